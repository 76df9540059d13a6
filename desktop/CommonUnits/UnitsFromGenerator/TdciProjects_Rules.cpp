// What the projects table adds to its generated family: rules, uniqueness and the
// project methods.
#include "QORSaver.h"
#include "TableFamilySupport.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TrsdProjects_Unit.h"

void TdciProjects::_Validate() {
    TQORDatabaseClassItem::_Validate();
    if (GetCaption().trimmed().isEmpty()) {
        throw EQORStateValueError(QStringLiteral("Caption should not be empty."));
    }
    const int emission = GetNutrientEmissionID();
    // Only substrate projects need a period, one of 2 to 5; for other cultivation types the value
    // is not looked at.
    if (GetCultivationType() == ctSubstrate && (emission < 2 || emission > 5)) {
        throw EQORStateValueError(
            QStringLiteral("Please select nutrient emission reference period"));
    }
    UniqueCheck1();
}

// The caption is the only value tested, so it must be unique among all projects, blanks at either
// end aside.
void TdciProjects::UniqueCheck1() {
    Saver()->Clear();
    AddCaptionForUniqueness(Saver(), TrsdProjects::cNameCaption, FCaptionOld, FCaptionNew);
    if (!Saver()->PrimaryKeyOK(TrsdProjects::cBrowseFrom, FItemState)) {
        throw EQORStateValueError(QStringLiteral("This Caption already exists in the database."));
    }
}

// Walks the project's own assessment list from the first row, which moves its current row, and
// closes it at the end. A caller must not rely on the list's position or on its being open
// afterwards.
int TdciProjects::nrOfSelectedAssessments() {
    TdcAssessments* assessments = Assessments();
    assessments->Open();
    int count = 0;
    for (assessments->First(); !assessments->Eof(); assessments->Next()) {
        if (assessments->Item()->GetSelectedForExecution()) ++count;
    }
    assessments->Close();
    return count;
}

// Looks at the emission id only, not at the cultivation type; 3 and 5 are two of the four values
// _Validate accepts for substrate.
bool TdciProjects::SoillessWithReusedFilterWater() {
    const int emission = GetNutrientEmissionID();
    return emission == 3 || emission == 5;
}

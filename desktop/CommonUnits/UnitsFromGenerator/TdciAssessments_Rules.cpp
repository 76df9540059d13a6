// What the assessments table adds to its generated family: rules, uniqueness within
// the project, the modification stamp, the data folder and the clearing of results.
#include "QORSaver.h"
#include "TableFamilySupport.h"
#include "TdcAssessments_Unit.h"
#include "TrsdAssessments_Unit.h"

// Has to be assigned before the first SetDataDir, which asserts that it is set. One function
// serves all assessments.
std::function<QString(int aProjectID, bool aTrailingSeparator)> TdciAssessments::ProjectDir;

void TdciAssessments::_Validate() {
    TQORDatabaseClassItem::_Validate();
    if (GetCaption().trimmed().isEmpty()) {
        throw EQORStateValueError(QStringLiteral("Caption should not be empty."));
    }
    if (GetCropCode().trimmed().isEmpty()) {
        throw EQORStateValueError(QStringLiteral("Crop should be selected."));
    }
    if (GetSubstanceGUID().trimmed().isEmpty()) {
        throw EQORStateValueError(QStringLiteral("Substance should be selected."));
    }
    const int interval = GetInterval();
    // The interval counts only while it is enabled; a value out of range is accepted otherwise.
    if (GetEnableInterval() && (interval < 1 || interval > 7)) {
        throw EQORStateValueError(QStringLiteral(
            "Minimal interval between application and discharge out of range [1 .. 7]"));
    }
    UniqueCheck1();
}

// Project and caption are tested as a pair, so two projects may each have an assessment with the
// same caption.
void TdciAssessments::UniqueCheck1() {
    Saver()->Clear();
    Saver()->AddValueAsInteger(TrsdAssessments::cNameProjectID, FProjectIDOld, FProjectIDNew);
    AddCaptionForUniqueness(Saver(), TrsdAssessments::cNameCaption, FCaptionOld, FCaptionNew);
    if (!Saver()->PrimaryKeyOK(TrsdAssessments::cBrowseFrom, FItemState)) {
        throw EQORStateValueError(
            QStringLiteral("This project already contains an assessment with this caption"));
    }
}

void TdciAssessments::SetDataDir(int aProjectID) {
    QOR_ASSERT(bool(ProjectDir), QStringLiteral("Assertion failure"));
    // The separator is asked for because the id is appended directly: a folder "p/3/" and id 12
    // give "p/3/12".
    FDataDir = ProjectDir(aProjectID, true) + QString::number(FASSESSMENTID);
}

// The flag is set before each of the two setters, so the second does not depend on the first
// leaving it on. Save comes last and covers both changes.
void TdciAssessments::InvalidateResults() {
    SetSkipIsLockedCheck(true);
    SetValidResults(false);
    SetSkipIsLockedCheck(true);
    SetAssessmentReport(QString());
    Save();
}

// What the applications table adds to its generated family: the parameter kinds of the
// application types, the new-row defaults, the rules and one application per date.
#include <QDate>

#include "QORSaver.h"
#include "TdcApplications_Unit.h"
#include "TrsdApplications_Unit.h"
#include "Utils.h"

// For these types the application parameter is a depth in metres, for type 5 a fraction
// intercepted. _Validate leaves the parameter of other types unchecked.
bool DoNeedDepth(int applicationTypeID) {
    return applicationTypeID == 7 || applicationTypeID == 8;
}

bool DoNeedFractionIntercepted(int applicationTypeID) {
    return applicationTypeID == 5;
}

// Cultivation type 2 starts with type 5, the one that needs a fraction; a cultivation type other
// than 1 and 2 leaves the application type empty.
int DefaultApplicationTypeID(int aCultivationType) {
    if (aCultivationType == 1) return 1;
    if (aCultivationType == 2) return 5;
    return cDefaultEmptyValueForInteger;
}

// Only the pair 2 and 5 gets a value, 0.5, which passes the rule for fractions. A row of type 7 or
// 8 starts empty and is refused until a depth is entered.
double DefaultApplicationParameter(int aCultivationType, int aApplicationTypeID) {
    return aCultivationType == 2 && aApplicationTypeID == 5 ? 0.5 : cDefaultEmptyValueForDouble;
}

TDateTime FirstOfJanuaryThisYear() {
    return EncodeDate(QDate::currentDate().year(), 1, 1);
}

// Rules run in a fixed order and the first one broken raises, so the user sees one message at a
// time; a date already taken is reported before a wrong dosage.
void TdciApplications::_Validate() {
    TQORDatabaseClassItem::_Validate();
    UniqueCheck();
    const double dosage = GetDosage();
    // The empty marker is a tiny positive number: it fails here too.
    if (!(dosage > 0.00005))
        throw EQORStateValueError(QStringLiteral("Dosage should be > 0.00005"));
    // The upper limit is included: 1000 passes.
    if (dosage > 1000) throw EQORStateValueError(QStringLiteral("Max Dosage = 1000 kg.ha-1"));
    const int search = GetSearchInterval();
    if (search < 0 || search > 7) {
        throw EQORStateValueError(QStringLiteral("Search interval out of range: [0 .. 7] days"));
    }
    const int type = GetApplicationTypeID();
    const double parameter = GetApplicationParameter();
    if (DoNeedDepth(type)) {
        // Emptiness has to be tested on its own: the empty marker is a tiny positive number and
        // would pass as a depth between 0 and 1. The fraction below needs its test for the same
        // reason.
        if (IsEmptyDouble(parameter))
            throw EQORStateValueError(QStringLiteral("Depth cannot be empty"));
        // Both limits are excluded here, while the fraction may be exactly 0 or 1.
        if (!(parameter > 0 && parameter < 1)) {
            throw EQORStateValueError(QStringLiteral("Depth should be > 0 and < 1  meter"));
        }
    }
    if (DoNeedFractionIntercepted(type)) {
        if (IsEmptyDouble(parameter)) {
            throw EQORStateValueError(QStringLiteral("Fraction intercepted cannot be empty"));
        }
        if (!(parameter >= 0 && parameter <= 1)) {
            throw EQORStateValueError(
                QStringLiteral("Fraction intercepted should be between [0 and 1]"));
        }
    }
}

// Date and assessment are tested together, so the same date may occur in another assessment. Old
// and new values both go in, with the item state, so that the test can tell a changed row from a
// new one.
void TdciApplications::UniqueCheck() {
    Saver()->Clear();
    Saver()->AddValueAsDateTime(TrsdApplications::cNameApplicationDate, FApplicationDateOld,
                                FApplicationDateNew);
    Saver()->AddValueAsInteger(TrsdApplications::cNameAssessmentID, FAssessmentIDOld,
                               FAssessmentIDNew);
    if (!Saver()->PrimaryKeyOK(TrsdApplications::cBrowseFrom, FItemState)) {
        throw EQORStateValueError(
            QStringLiteral("The application with date %1 cannot be saved because\rthere is already "
                           "another application with this date.")
                .arg(DayMonthDateToStr(FApplicationDateNew)));
    }
}

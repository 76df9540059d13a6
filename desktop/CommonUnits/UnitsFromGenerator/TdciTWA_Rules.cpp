// The exposure period of an assessment: its name, its length and one name per assessment.
#include "QORSaver.h"
#include "TdcTWA_Unit.h"
#include "TrsdDefaultTWA_Unit.h"
#include "TrsdTWA_Unit.h"

bool TdciTWA::AllowKey(QChar aChar) {
    const ushort c = aChar.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'_';
}

void TdciTWA::_Validate() {
    TQORDatabaseClassItem::_Validate();
    const QString name = GetCaption();
    if (name.trimmed().isEmpty()) throw EQORStateValueError(QStringLiteral("Enter a name"));
    for (const QChar c : name) {
        if (AllowKey(c)) continue;
        const QString shown = c == QLatin1Char(' ') ? QStringLiteral("space") : QString(c);
        throw EQORStateValueError(
            QStringLiteral(
                "Invalid character: '%1' in the Name. (only numbers, letters and underscore "
                "allowed)")
                .arg(shown));
    }
    if (GetTWA() <= 0) {
        // The empty marker is the lowest Integer, so an empty TWA ends here too.
        throw EQORStateValueError(QStringLiteral("TWA should be > 0, and only integer values."));
    }
    UniqueCheck1();
}

namespace {

// Refuses aName when the saver's values (filled by the caller) find it taken in aTable; the
// message names the TWA and then says by what.
void RefuseTakenName(TQORSaver* aSaver, const QString& aTable, TQORItemStates aState,
                     const QString& aName, const char* aTakenBy) {
    if (aSaver->PrimaryKeyOK(aTable, aState)) return;
    throw EQORStateValueError(
        QStringLiteral("The TWA with name \"%1\" cannot be saved because\r").arg(aName) +
        QLatin1String(aTakenBy));
}

}  // namespace

void TdciTWA::UniqueCheck1() {
    Saver()->Clear();
    Saver()->AddValueAsString(TrsdTWA::cNameCaption, FCaptionOld, FCaptionNew);
    Saver()->AddValueAsInteger(TrsdTWA::cNameAssessmentID, FAssessmentIDOld, FAssessmentIDNew);
    RefuseTakenName(Saver(), TrsdTWA::cBrowseFrom, FItemState, FCaptionNew,
                    "a TWA with this name is already in the database.");
    // The model gets the default periods and the assessment's own in one table of targets,
    // where a name must appear once.
    Saver()->Clear();
    Saver()->AddValueAsString(TrsdDefaultTWA::cNameCaption, FCaptionOld, FCaptionNew);
    RefuseTakenName(Saver(), TrsdDefaultTWA::cBrowseFrom, FItemState, FCaptionNew,
                    "a default TWA has this name.");
}

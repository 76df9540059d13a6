// The exposure period of an assessment: its name, its length and one name per assessment.
#include "QORSaver.h"
#include "TdcTWA_Unit.h"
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

void TdciTWA::UniqueCheck1() {
    Saver()->Clear();
    Saver()->AddValueAsString(TrsdTWA::cNameCaption, FCaptionOld, FCaptionNew);
    Saver()->AddValueAsInteger(TrsdTWA::cNameAssessmentID, FAssessmentIDOld, FAssessmentIDNew);
    if (!Saver()->PrimaryKeyOK(TrsdTWA::cBrowseFrom, FItemState)) {
        throw EQORStateValueError(
            QStringLiteral("The TWA with name \"%1\" cannot be saved because\ra "
                           "TWA with this name is already in the database.")
                .arg(FCaptionNew));
    }
}

/*
 * Joins a reason and the names it applies to into one message text; the first function quotes
 * names as comma text, the second joins them plainly.
 */
#include "InvalidResults.h"

#include "QORDialogs.h"
#include "TVOXAList.h"

void ReportInvalidResults(const QString& aReason, const QStringList& aCaptions) {
    if (!aCaptions.isEmpty()) MessageDlg(aReason + CommaText(aCaptions), mtInformation, mbOK);
}

void ReportInvalidAssessments(const QList<TInvalidAssessments>& aReasons) {
    QStringList paragraphs;
    for (const TInvalidAssessments& reason : aReasons)
        if (!reason.Names.isEmpty())
            paragraphs << reason.Reason + reason.Names.join(QStringLiteral(", "));
    if (!paragraphs.isEmpty())
        MessageDlg(paragraphs.join(QStringLiteral("\r\n\r\n")), mtInformation, mbOK);
}

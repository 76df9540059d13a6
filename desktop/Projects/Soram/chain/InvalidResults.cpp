#include "InvalidResults.h"

#include "QORDialogs.h"
#include "TVOXAList.h"

void ReportInvalidResults(const QString& aReason, const QStringList& aCaptions) {
    if (!aCaptions.isEmpty()) MessageDlg(aReason + CommaText(aCaptions), mtInformation, mbOK);
}

#include "InvalidResults.h"

#include "QORDialogs.h"
#include "TVOXAList.h"

namespace {

void ReportIfAny(const QString& aReason, const QStringList& aList, const QString& aText) {
    if (!aList.isEmpty()) MessageDlg(aReason + aText, mtInformation, mbOK);
}

}  // namespace

void ReportInvalidResults(const QString& aReason, const QStringList& aCaptions) {
    ReportIfAny(aReason, aCaptions, CommaText(aCaptions));
}

void ReportInvalidAssessments(const QString& aReason, const QStringList& aNames) {
    ReportIfAny(aReason, aNames, aNames.join(QStringLiteral(", ")));
}

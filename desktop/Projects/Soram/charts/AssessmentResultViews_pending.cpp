// Entry points of the graphs window and the report that are not built yet: each says so
// plainly. The graphs window's and the report's own files replace this file.
#include "AssessmentResultViews.h"
#include "QORDialogs.h"

void ShowGraphs(QWidget*, TdciAssessments*, const QString&, const QString&, TCultivationType) {
    MessageDlg("The graphs window is not available in this version.", mtInformation, mbOK);
}
void ShowReportAssessment(QWidget*, TdciAssessments*) {
    MessageDlg("The assessment report is not available in this version.", mtInformation, mbOK);
}

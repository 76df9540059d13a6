// Entry points of the editor windows that are not built yet: each says so plainly and
// changes nothing. The editor windows' own files replace this file.
#include "AssessmentEditors.h"
#include "QORDialogs.h"

namespace {
bool NotYetAvailable(const char* aWindow) {
    MessageDlg(QString("The %1 window is not available in this version.").arg(aWindow),
               mtInformation, mbOK);
    return false;
}
}  // namespace

bool EditApplications(QWidget*, TdciAssessments*, TCultivationType) {
    return NotYetAvailable("applications");
}
bool EditApplicationsReusedFilterWater(QWidget*, TdciAssessments*, TCultivationType, int, int) {
    return NotYetAvailable("applications");
}
bool EditMitigation(QWidget*, TdciAssessments*) {
    return NotYetAvailable("mitigation");
}
bool EditTWA(QWidget*, TdciAssessments*) {
    return NotYetAvailable("exposure periods");
}
void EditWaterModelFiles(QWidget*) {
    NotYetAvailable("water-model files");
}

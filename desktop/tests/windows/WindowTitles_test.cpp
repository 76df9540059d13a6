// Window captions are built from the application's title as it stands ("Soram 3.3.2 ", with
// its trailing blank), so two blanks stand before the dash.
#include <gtest/gtest.h>

#include "ApplicationTitle.h"
#include "TfrmMitigation.h"
#include "TfrmTWA.h"
#include "windows/EditorFixture.h"

namespace {

class WindowTitlesTest : public EditorWindowTest {};

TEST_F(WindowTitlesTest, EditorCaptionsBeginWithTheApplicationTitle) {
    SetApplicationTitle(QStringLiteral("Soram 3.3.2 "));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Soram 3.3.2 "));
    TdciAssessments* assessment = MakeAssessment(1, 2);
    TfrmTWA twa;
    twa.SetCurrentAssessment(assessment);
    twa.show();
    EXPECT_EQ(twa.windowTitle(), QStringLiteral("Soram 3.3.2  - TWA"));
    TfrmMitigation mitigation;
    mitigation.SetCurrentAssessment(assessment);
    mitigation.show();
    EXPECT_EQ(mitigation.windowTitle(), QStringLiteral("Soram 3.3.2  - Mitigation"));
}

}  // namespace

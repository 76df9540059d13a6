// The grid's Delete key in the editor windows runs the window's own delete, with the steps
// the window adds to the binding's: each case shows such a step, which the binding alone
// would leave out.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <functional>

#include "TfrmApplications.h"
#include "TfrmApplicationsReusedFilterWater.h"
#include "TfrmTWA.h"
#include "param_name.h"
#include "windows/EditorFixture.h"

namespace {

// Shared set-up for the key cases. The rows are written with plain SQL, so the assessment the
// forms get is read anew afterwards, and the key goes to the grid itself and not to the window's
// delete action.
class EditorKeysTest : public EditorWindowTest {
  protected:
    // The assessment's applications: 9 March and 20 April; aMore runs before the assessment
    // is read.
    TdciAssessments* WithTwoApplications(int aNutrientEmission, const QString& aMore = {}) {
        // Comes first because it sets FAssessmentID, which both inserts below need; the returned
        // object is dropped, as it was read before the rows existed.
        MakeAssessment(1, aNutrientEmission);
        Sql(QStringLiteral("insert into APPLICATIONS values (50, %1, 1, '2001-03-09 00:00:00', "
                           "1, NULL, 'False', 1);"
                           "insert into APPLICATIONS values (51, %1, 1, '2001-04-20 00:00:00', "
                           "2, NULL, 'False', 1)")
                .arg(FAssessmentID));
        // Run as it stands, without filling in %1, and after the two applications are stored, so
        // it may refer to them.
        if (!aMore.isEmpty()) Sql(aMore);
        return ReadAssessment();
    }
    // Presses the key in the grid, as a user does.
    static void PressDelete(TfrmEditorBase& aForm) {
        aForm.Grid()->setFocus();
        QTest::keyClick(aForm.Grid(), Qt::Key_Delete);
    }
};

// Declared ahead because TKeyCase's callback takes the fixture, while the fixture in turn needs
// TKeyCase as its parameter type.
class EditorDeleteKey;

struct TKeyCase {
    const char* Name;
    std::function<void(EditorDeleteKey&)> Run;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages; without it
// the parameter would be shown as raw bytes.
void PrintTo(const TKeyCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

// The cases are lambdas outside the class, so they cannot reach protected members; the using
// declarations make just the needed ones public.
class EditorDeleteKey : public EditorKeysTest, public ::testing::WithParamInterface<TKeyCase> {
  public:
    // The fixture's helpers, for the cases.
    using EditorKeysTest::FAnswers;
    using EditorKeysTest::FAsked;
    using EditorKeysTest::PressDelete;
    using EditorKeysTest::Sql;
    using EditorKeysTest::WithTwoApplications;
};

const TKeyCase cKeyCases[] = {
    {"ApplicationsReportAChangeWhateverTheAnswer",
     [](EditorDeleteKey& t) {
         TfrmApplications form;
         form.SetCurrentAssessment(t.WithTwoApplications(2));
         form.SetCultivationType(ctSubstrate);
         form.show();
         // The user declines, so both applications must remain, yet the window still has to report
         // a change.
         t.FAnswers = {mrCancel};
         t.PressDelete(form);
         ASSERT_EQ(t.FAsked.size(), 1u);
         EXPECT_EQ(t.Sql(QStringLiteral("select count(*) from APPLICATIONS")), QStringLiteral("2"));
         EXPECT_TRUE(form.ApplicationsChanged());
     }},
    {"ReusedFilterWaterPlacesTheApplicationsAgain",
     [](EditorDeleteKey& t) {
         // Filter water discharged on 10 March 2000 with a minimal interval of 3 days: the
         // application on 9 March cannot be placed, the one on 20 April can.
         TdciAssessments* assessment = t.WithTwoApplications(
             3, QStringLiteral("insert into WATERMODELDISCHARGE values (1, 2, '2000-03-10 "
                               "00:00:00');"
                               "update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=3"));
         TfrmApplicationsReusedFilterWater form;
         form.SetCurrentAssessment(assessment);
         form.SetCultivationType(ctSubstrate);
         form.SetNutrientEmissionID(3);
         form.SetHydrovanID(1);
         form.show();
         // The notice has to be up before the key is pressed, or its absence afterwards would
         // prove nothing.
         ASSERT_TRUE(form.gbxNoSolution()->isVisible());
         // The delete acts on the selected row, so this makes sure it is application 50 of 9
         // March; only 51 may then be left.
         ASSERT_EQ(form.Grid()->Cell(5, form.Grid()->Row()), QStringLiteral("09-Mar"));
         t.FAnswers = {mrOk};
         t.PressDelete(form);
         EXPECT_EQ(t.Sql(QStringLiteral("select APPLICATIONID from APPLICATIONS")),
                   QStringLiteral("51"));
         // Removing the row alone would leave the notice standing; it goes because the remaining
         // 20 April application is placed again.
         EXPECT_FALSE(form.gbxNoSolution()->isVisible());
         EXPECT_EQ(t.Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS where "
                                        "VALID='False'")),
                   QStringLiteral("0"));
     }},
    {"ExposurePeriodsShowTheHourglassWhileAsking",
     [](EditorDeleteKey& t) {
         TdciAssessments* assessment = t.WithTwoApplications(2);
         t.Sql(QStringLiteral("insert into TWA values (101, %1, 'Acute_7', 7, "
                              "'2001-03-05 00:00:00', '2001-10-20 00:00:00', 'False')")
                   .arg(assessment->GetASSESSMENTID()));
         TfrmTWA form;
         form.SetCurrentAssessment(assessment);
         form.show();
         // Starts as the arrow, so the test fails if no override cursor is set when the question
         // comes.
         Qt::CursorShape whileAsked = Qt::ArrowCursor;
         // Replaces the fixture's handler to look at the cursor at the moment of asking, and keeps
         // the old one. The new handler refers to locals of this case, so it must be taken out
         // before they go.
         const TMessageDlgHandler answer =
             SetMessageDlgHandler([&](const QString&, TMsgDlgType, int) {
                 if (QApplication::overrideCursor())
                     whileAsked = QApplication::overrideCursor()->shape();
                 return mrOk;
             });
         t.PressDelete(form);
         SetMessageDlgHandler(answer);
         EXPECT_EQ(whileAsked, Qt::WaitCursor);
         EXPECT_EQ(t.Sql(QStringLiteral("select count(*) from TWA")), QStringLiteral("0"));
         EXPECT_TRUE(form.TWAChanged());
         // A null override cursor shows that the hourglass was taken back once the delete was
         // done.
         EXPECT_EQ(QApplication::overrideCursor(), nullptr);
     }},
};

TEST_P(EditorDeleteKey, RunsTheWindowsOwnDelete) {
    GetParam().Run(*this);
}

// The case names become part of the test names, so each must be distinct.
INSTANTIATE_TEST_SUITE_P(Cases, EditorDeleteKey, ::testing::ValuesIn(cKeyCases),
                         [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

}  // namespace

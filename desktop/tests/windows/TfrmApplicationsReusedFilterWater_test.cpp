// The applications window for reused filter water: the checker places the applications
// again after every stored change, and a red notice shows when it cannot place one.
#include "TfrmApplicationsReusedFilterWater.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DayMonthSelector.h"
#include "SoramGrid.h"
#include "TfrmApplicationChecker.h"
#include "windows/EditorFixture.h"

namespace {

class ReusedFilterWaterWindowTest : public EditorWindowTest {
  protected:
    // A soilless project with reused filter water (emission 3, water-model file 2), whose
    // greenhouse discharges on 10 March 2000; a minimal interval of 3 days blocks the 8th
    // and the 9th. One application on 1 May (search interval 1).
    TdciAssessments* WithOneApplication() {
        MakeAssessment(1, 3);
        Sql(QStringLiteral(
                "insert into WATERMODELDISCHARGE values (1, 2, '2000-03-10 00:00:00');"
                "update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=3;"
                "insert into APPLICATIONS values (50, %1, 1, '2001-05-01 00:00:00', 1, NULL, "
                "'False', 1)")
                .arg(FAssessmentID));
        return ReadAssessment();
    }
    std::unique_ptr<TfrmApplicationsReusedFilterWater> Open(TdciAssessments* aAssessment) {
        auto form = std::make_unique<TfrmApplicationsReusedFilterWater>();
        form->SetCurrentAssessment(aAssessment);
        form->SetCultivationType(ctSubstrate);
        form->SetNutrientEmissionID(3);
        form->SetHydrovanID(1);
        form->show();
        return form;
    }
    static void ChooseDate(TfrmApplicationsReusedFilterWater& aForm, int aDay, int aMonth) {
        aForm.dmsAppDate()->setDayMonthStr(aDay, aMonth);
        emit aForm.dmsAppDate()->OnChange();
    }
};

TEST_F(ReusedFilterWaterWindowTest, TheNoticeShowsWhileAnApplicationCannotBePlaced) {
    auto form = Open(WithOneApplication());
    EXPECT_EQ(form->Grid()->Cell(0, 0), QStringLiteral("ItemID"));
    EXPECT_EQ(form->Grid()->Cell(1, 0), QStringLiteral("Valid"));
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("Yes"));
    EXPECT_EQ(form->Grid()->Cell(7, 1), QStringLiteral("1"));
    EXPECT_FALSE(form->gbxNoSolution()->isVisible());
    EXPECT_TRUE(form->memNoSolution()->toPlainText().startsWith(
        QStringLiteral("No solution found for one or more of your target\n")));

    // 9 March is blocked in 2000 and neither the 8th (blocked) nor the 10th (discharge)
    // lies within one day.
    ChooseDate(*form, 9, 3);
    form->actSave()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    EXPECT_TRUE(form->gbxNoSolution()->isVisible());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("No"));
    EXPECT_EQ(Sql(QStringLiteral("select VALIDAPPLICATION from APPLICATIONS")),
              QStringLiteral("False"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS where VALID='False'")),
              QStringLiteral("1"));

    // Two days reach the 7th, which is free.
    form->edtApplicationsSearchInterval()->setText(QStringLiteral("2"));
    form->actSave()->trigger();
    EXPECT_FALSE(form->gbxNoSolution()->isVisible());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("Yes"));
    EXPECT_EQ(Sql(QStringLiteral("select substr(APPLICATIONDATE,1,10) from TARGETAPPLICATIONS "
                                 "where APPLICATIONDATE like '2000%'")),
              QStringLiteral("2000-03-07"));
    EXPECT_TRUE(form->ApplicationsChanged());
}

TEST_F(ReusedFilterWaterWindowTest, OpeningWithAnUnplaceableApplicationShowsTheNotice) {
    TdciAssessments* assessment = WithOneApplication();
    Sql(QStringLiteral("update APPLICATIONS set APPLICATIONDATE='2001-03-09 00:00:00'"));
    auto form = Open(assessment);
    EXPECT_TRUE(form->gbxNoSolution()->isVisible());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("No"));
    // Deleting it runs the check again: nothing left to place.
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    EXPECT_FALSE(form->gbxNoSolution()->isVisible());
}

TEST_F(ReusedFilterWaterWindowTest, TheCheckButtonAsksToSaveFirstAndCancelKeepsTheCheckerClosed) {
    auto form = Open(WithOneApplication());
    form->edtApplicationsDosage()->setText(QStringLiteral("2"));
    FAnswers = {mrCancel};
    form->btnApplicationChecker()->click();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("You have to save the changes before you can continue.\rDo you want "
                             "to continue and save changes?"));
    EXPECT_EQ(FAsked[0].Buttons, mbYes | mbCancel);
    EXPECT_FALSE(form->frmAppCheck()->isVisible());
    EXPECT_TRUE(form->actSave()->isEnabled());
    EXPECT_EQ(Sql(QStringLiteral("select DOSAGE from APPLICATIONS")), QStringLiteral("1.0"));
    // Yes saves, and the calendar opens on the application's day.
    FAnswers = {mrYes};
    form->btnApplicationChecker()->click();
    EXPECT_TRUE(form->frmAppCheck()->isVisible());
    EXPECT_EQ(Sql(QStringLiteral("select DOSAGE from APPLICATIONS")), QStringLiteral("2.0"));
    EXPECT_EQ(form->frmAppCheck()->SelectedDate(), EncodeDate(2001, 5, 1));
    EXPECT_EQ(form->frmAppCheck()->grdDischarges()->Row(),
              TfrmApplicationChecker::DayRow(EncodeDate(2001, 5, 1)));
}

TEST_F(ReusedFilterWaterWindowTest, WithTheCheckerOpenTheCalendarFollowsTheSelection) {
    TdciAssessments* assessment = WithOneApplication();
    Sql(QStringLiteral("insert into APPLICATIONS values (51, %1, 1, '2001-08-15 00:00:00', 1, "
                       "NULL, 'False', 1)")
            .arg(FAssessmentID));
    auto form = Open(assessment);
    form->btnApplicationChecker()->click();
    ASSERT_TRUE(form->frmAppCheck()->isVisible());
    form->actLast()->trigger();
    EXPECT_EQ(form->frmAppCheck()->SelectedDate(), EncodeDate(2001, 8, 15));
    // A copy is placed and followed as well.
    form->actCopy()->trigger();
    EXPECT_EQ(form->frmAppCheck()->SelectedDate(), EncodeDate(2001, 8, 16));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("21"));
}

}  // namespace

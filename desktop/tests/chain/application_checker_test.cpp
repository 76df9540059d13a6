// The application checker places the applications of an assessment with reused filter water
// against the discharge days of 2000 to 2006 and stores the target applications.

#include <QTableWidget>

#include "ChainFixture.h"
#include "TfrmApplicationChecker.h"

namespace {

class ApplicationCheckerTest : public ChainTest {
  protected:
    // A soilless project with reused filter water (emission 3, water-model file 2) whose
    // greenhouse discharges on 10 March 2000 and 29 February 2004; one assessment with a
    // minimal interval of 3 days and applications on 27 February (search 2 days) and 9 March
    // (search 1 day).
    void SetUp() override {
        ChainTest::SetUp();
        Sql(
            QStringLiteral("insert into WATERMODELDISCHARGE values (1, 2, '2000-03-10 00:00:00');"
                           "insert into WATERMODELDISCHARGE values (2, 2, '2004-02-29 00:00:00')"));
        FProject = MakeProject(QStringLiteral("P"), 1, 3);
        FID = MakeAssessment(FProject, QStringLiteral("A"), QStringLiteral("{P}"), {}, 1);
        Sql(QStringLiteral(
            "update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=3, CROPCODE='1.1.1.1'"));
        Sql(QStringLiteral("insert into APPLICATIONS values (50, %1, 1, '2001-03-09 00:00:00', 1, "
                           "0, 'True', 1);"
                           "insert into APPLICATIONS values (51, %1, 1, '2001-02-27 00:00:00', 1, "
                           "0, 'True', 2)")
                .arg(FID));
    }

    TdciAssessments* Assessment() {
        TdcAssessments* list = FProject->Assessments();
        list->Open();
        list->LocateByItemID(QString::number(FID), true);
        return list->Item();
    }

    TdciProjects* FProject = nullptr;
    int FID = 0;
};

TEST_F(ApplicationCheckerTest, MovesOrRefusesEachYearsDate) {
    TfrmApplicationChecker checker;
    checker.SetHydrovanID(1);
    checker.SetNutrientEmissionID(3);
    checker.SetCurrentAssessment(Assessment());

    EXPECT_FALSE(checker.CheckAndSaveDischargeGrid());

    // 9 March 2000 is blocked by the discharge of the 10th and nothing is free within a day;
    // 27 February 2004 is blocked (discharge on the 29th, shown on the 28th) and moves two days
    // back to the 25th.
    EXPECT_EQ(
        Sql(QStringLiteral(
            "select APPLICATIONID || ' ' || substr(APPLICATIONDATE, 1, 10) || ' ' || VALID "
            "from TARGETAPPLICATIONS order by APPLICATIONID, APPLICATIONDATE")),
        QStringLiteral(
            "50 2000-03-09 False\n50 2001-03-09 True\n50 2002-03-09 True\n50 2003-03-09 True\n"
            "50 2004-03-09 True\n50 2005-03-09 True\n50 2006-03-09 True\n"
            "51 2000-02-27 True\n51 2001-02-27 True\n51 2002-02-27 True\n51 2003-02-27 True\n"
            "51 2004-02-25 True\n51 2005-02-27 True\n51 2006-02-27 True"));
    EXPECT_EQ(Sql(QStringLiteral(
                  "select APPLICATIONID || ' ' || VALIDAPPLICATION from APPLICATIONS order by 1")),
              QStringLiteral("50 False\n51 True"));
    // A second check replaces the rows.
    checker.CheckAndSaveDischargeGrid();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("14"));
}

TEST_F(ApplicationCheckerTest, TheDisplayMarksKeptMovedAndUnsolvedDays) {
    TfrmApplicationChecker checker;
    checker.SetHydrovanID(1);
    checker.SetNutrientEmissionID(3);
    checker.SetCurrentAssessment(Assessment());
    TDayTable table;
    checker.FillDischargeGrid(table, true);
    const int feb27 = 58, feb28 = 59, mar9 = 68;
    EXPECT_EQ(table.Cell(0, feb27), QStringLiteral("27-02  (1)"));
    EXPECT_EQ(table.Cell(0, mar9), QStringLiteral("09-03  (2)"));
    EXPECT_EQ(table.Cell(5, feb28), QStringLiteral("Discharge"));  // 2004
    EXPECT_EQ(table.Cell(5, feb27), QStringLiteral("2"));          // moved ...
    EXPECT_EQ(table.Cell(5, feb27 - 2), QStringLiteral("A (1)"));  // ... to the 25th
    EXPECT_EQ(table.Cell(5, feb27 - 1), QStringLiteral("X"));
    EXPECT_EQ(table.Cell(1, mar9), QStringLiteral("1"));  // 2000: no solution
    EXPECT_EQ(table.Cell(2, mar9), QStringLiteral("0"));  // 2001: kept
    TDayTable wrong(7, 366);
    EXPECT_TRUE(MessageOf([&] { checker.FillDischargeGrid(wrong, false); })
                    .startsWith(QStringLiteral(
                        "FillDischargeGrid: nr of expected grid columns = 8, recieved 7 ")));
}

TEST_F(ApplicationCheckerTest, TheGridColoursAnApplicationDayByWhetherItWasPlaced) {
    TfrmApplicationChecker checker;
    checker.SetHydrovanID(1);
    checker.SetNutrientEmissionID(3);
    checker.SetCurrentAssessment(Assessment());
    checker.Refresh();
    auto* grid = checker.findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    const int feb27 = 58, mar9 = 68;
    // 9 March has no solution in 2000: red; 27 February is placed in every year: green.
    ASSERT_NE(grid->item(mar9, 0), nullptr);
    EXPECT_EQ(grid->item(mar9, 0)->text(), QStringLiteral("09-03  (2)"));
    EXPECT_EQ(grid->item(mar9, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(mar9, 0)->background().color(), QColor(Qt::yellow));
    ASSERT_NE(grid->item(feb27, 0), nullptr);
    EXPECT_EQ(grid->item(feb27, 0)->foreground().color(), QColor(Qt::darkGreen));
    // Only the year without a solution has a red header.
    EXPECT_EQ(grid->item(0, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(0, 5)->foreground().style(), Qt::NoBrush);
}

TEST_F(ApplicationCheckerTest, TheManagerRefusesAnAssessmentWithAnUnplacedApplication) {
    FManager->SetCultivationType(1);
    EXPECT_FALSE(FManager->runProject(FProject));
    EXPECT_EQ(
        Column(FID, "ERRORMESSAGE"),
        QStringLiteral(
            "[ERROR]\r\nAssessment %1 has a target application with the following date 09-Mar "
            "that is not valid")
            .arg(FID));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("14"));
}

}  // namespace

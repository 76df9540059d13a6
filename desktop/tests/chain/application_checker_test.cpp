// The application checker places the applications of an assessment with reused filter water
// against the discharge days of 2000 to 2006 and stores the target applications.

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include "ChainFixture.h"
#include "DischargeCalendarImages.h"
#include "QORDialogs.h"
#include "SoramGrid.h"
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

    // The checker of the project's water-flow scenario and period, on the assessment.
    void Prepare(TfrmApplicationChecker& aChecker) {
        aChecker.SetHydrovanID(1);
        aChecker.SetNutrientEmissionID(3);
        aChecker.SetCurrentAssessment(Assessment());
    }

    TdciAssessments* Assessment() {
        TdcAssessments* list = FProject->Assessments();
        list->Open();
        list->LocateByItemID(QString::number(FID), true);
        return list->Item();
    }

    // The stored target applications ("<id> <application> <date> <valid>", in id order) and
    // the applications' valid flags.
    QString Targets() {
        return Sql(
            QStringLiteral("select group_concat(TARGETAPPLICATIONID || ' ' || "
                           "APPLICATIONID || ' ' || substr(APPLICATIONDATE, 1, 10) || "
                           "' ' || VALID, ',') from (select * from TARGETAPPLICATIONS "
                           "order by TARGETAPPLICATIONID)"));
    }
    QString Flags() {
        return Sql(
            QStringLiteral("select group_concat(APPLICATIONID || ' ' || VALIDAPPLICATION, "
                           "',') from (select * from APPLICATIONS order by 1)"));
    }

    TdciProjects* FProject = nullptr;
    int FID = 0;
};

TEST_F(ApplicationCheckerTest, MovesOrRefusesEachYearsDate) {
    TfrmApplicationChecker checker;
    Prepare(checker);

    EXPECT_FALSE(checker.CheckAndSaveDischargeGrid());

    // 9 March 2000 is blocked by the discharge of the 10th and nothing is free within a day;
    // 27 February 2004 is blocked by the discharge on the 29th (so is the 28th) and moves a day
    // back to the 26th.
    EXPECT_EQ(
        Sql(QStringLiteral(
            "select APPLICATIONID || ' ' || substr(APPLICATIONDATE, 1, 10) || ' ' || VALID "
            "from TARGETAPPLICATIONS order by APPLICATIONID, APPLICATIONDATE")),
        QStringLiteral(
            "50 2000-03-09 False\n50 2001-03-09 True\n50 2002-03-09 True\n50 2003-03-09 True\n"
            "50 2004-03-09 True\n50 2005-03-09 True\n50 2006-03-09 True\n"
            "51 2000-02-27 True\n51 2001-02-27 True\n51 2002-02-27 True\n51 2003-02-27 True\n"
            "51 2004-02-26 True\n51 2005-02-27 True\n51 2006-02-27 True"));
    EXPECT_EQ(Sql(QStringLiteral(
                  "select APPLICATIONID || ' ' || VALIDAPPLICATION from APPLICATIONS order by 1")),
              QStringLiteral("50 False\n51 True"));
    // A second check replaces the rows.
    checker.CheckAndSaveDischargeGrid();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("14"));
}

// Where only the later neighbour is free the application moves forward, also at the first
// day of the year; on the last day there is no later day to move to. 2000 discharges on
// 1 January, 10 March and 31 December; the interval of 3 blocks the two days before each.
TEST_F(ApplicationCheckerTest, MovesToTheLaterDayWhenOnlyThatOneIsFree) {
    Sql(QStringLiteral(
            "insert into WATERMODELDISCHARGE values (3, 2, '2000-01-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (4, 2, '2000-12-31 00:00:00');"
            "delete from APPLICATIONS;"
            "insert into APPLICATIONS values (52, %1, 1, '2001-01-01 00:00:00', 1, 0, 'True', 1);"
            "insert into APPLICATIONS values (53, %1, 1, '2001-03-10 00:00:00', 1, 0, 'True', 1);"
            "insert into APPLICATIONS values (54, %1, 1, '2001-12-31 00:00:00', 1, 0, 'True', 1)")
            .arg(FID));
    TfrmApplicationChecker checker;
    Prepare(checker);

    EXPECT_FALSE(checker.CheckAndSaveDischargeGrid());
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(substr(APPLICATIONDATE, 1, 10) || ' ' || "
                                 "VALID, ',') from (select * from TARGETAPPLICATIONS where "
                                 "APPLICATIONDATE < '2001-01-01' order by APPLICATIONID)")),
              QStringLiteral("2000-01-02 True,2000-03-11 True,2000-12-31 False"));
    // The other years keep every day.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS where VALID='True' and "
                                 "substr(APPLICATIONDATE, 6, 5) in ('01-01', '03-10', '12-31') "
                                 "and APPLICATIONDATE >= '2001-01-01'")),
              QStringLiteral("18"));
    EXPECT_EQ(Sql(QStringLiteral(
                  "select APPLICATIONID || ' ' || VALIDAPPLICATION from APPLICATIONS order by 1")),
              QStringLiteral("52 True\n53 True\n54 False"));

    TDayTable table;
    checker.FillDischargeGrid(table, true);
    const int jan1 = 1, mar10 = 70, dec31 = 366;
    EXPECT_EQ(table.Cell(1, jan1), QStringLiteral("2"));
    EXPECT_EQ(table.Cell(1, jan1 + 1), QStringLiteral("A (1)"));
    EXPECT_EQ(table.Cell(1, mar10 - 1), QStringLiteral("X"));
    EXPECT_EQ(table.Cell(1, mar10), QStringLiteral("2"));
    EXPECT_EQ(table.Cell(1, mar10 + 1), QStringLiteral("A (2)"));
    EXPECT_EQ(table.Cell(1, dec31), QStringLiteral("1"));
}

// The calendar of each year is its own: in 2000 and 2004 29 February is a day between the
// 28th and 1 March, in the other years there is none. A target that must leave 28 February
// moves to the 29th in a leap year and to 1 March in another, and is stored as that day,
// never as the 28th it left; the days blocked before a discharge on 1 March are counted the
// same way.
TEST_F(ApplicationCheckerTest, TwentyNinthFebruaryIsADayOfTheLeapYearsOnly) {
    Sql(QStringLiteral(
            "delete from WATERMODELDISCHARGE; delete from APPLICATIONS;"
            "insert into WATERMODELDISCHARGE values (11, 2, '2004-02-27 00:00:00');"
            "insert into WATERMODELDISCHARGE values (12, 2, '2004-02-28 00:00:00');"
            "insert into WATERMODELDISCHARGE values (13, 2, '2001-02-27 00:00:00');"
            "insert into WATERMODELDISCHARGE values (14, 2, '2001-02-28 00:00:00');"
            "update ASSESSMENTS set INTERVAL=1;"
            "insert into APPLICATIONS values (60, %1, 1, '2001-02-28 00:00:00', 1, 0, 'True', 1)")
            .arg(FID));
    TfrmApplicationChecker checker;
    Prepare(checker);
    EXPECT_TRUE(checker.CheckAndSaveDischargeGrid());
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(substr(APPLICATIONDATE, 1, 10) || ' ' || "
                                 "VALID, ',') from (select * from TARGETAPPLICATIONS order by "
                                 "APPLICATIONDATE)")),
              QStringLiteral("2000-02-28 True,2001-03-01 True,2002-02-28 True,2003-02-28 True,"
                             "2004-02-29 True,2005-02-28 True,2006-02-28 True"));
    const int feb27 = 58, feb28 = 59, feb29 = 60, mar1 = 61;
    TDayTable shown;
    checker.FillDischargeGrid(shown, true);
    EXPECT_EQ(shown.Cell(5, feb28), QStringLiteral("2"));      // 2004: moved ...
    EXPECT_EQ(shown.Cell(5, feb29), QStringLiteral("A (1)"));  // ... to the 29th
    EXPECT_EQ(shown.Cell(2, feb28), QStringLiteral("2"));      // 2001: moved ...
    EXPECT_EQ(shown.Cell(2, feb29), QStringLiteral("-"));      // ... over no day ...
    EXPECT_EQ(shown.Cell(2, mar1), QStringLiteral("A (1)"));   // ... to 1 March

    // A discharge on 1 March with an interval of 3 blocks the two days before it.
    Sql(
        QStringLiteral("delete from WATERMODELDISCHARGE;"
                       "insert into WATERMODELDISCHARGE values (15, 2, '2004-03-01 00:00:00');"
                       "insert into WATERMODELDISCHARGE values (16, 2, '2001-03-01 00:00:00');"
                       "update ASSESSMENTS set INTERVAL=3"));
    TfrmApplicationChecker blocking;
    Prepare(blocking);
    TDayTable table;
    blocking.FillDischargeGrid(table, false);
    EXPECT_EQ(QStringList({table.Cell(5, feb27), table.Cell(5, feb28), table.Cell(5, feb29),
                           table.Cell(5, mar1)}),
              QStringList({"", "X", "X", "Discharge"}));
    EXPECT_EQ(QStringList({table.Cell(2, feb27), table.Cell(2, feb28), table.Cell(2, feb29),
                           table.Cell(2, mar1)}),
              QStringList({"X", "X", "-", "Discharge"}));
}

TEST_F(ApplicationCheckerTest, TheDisplayMarksKeptMovedAndUnsolvedDays) {
    TfrmApplicationChecker checker;
    Prepare(checker);
    TDayTable table;
    checker.FillDischargeGrid(table, true);
    const int feb27 = 58, feb28 = 59, feb29 = 60, mar9 = 69;
    EXPECT_EQ(table.Cell(0, feb27), QStringLiteral("27-02  (1)"));
    EXPECT_EQ(table.Cell(0, feb29), QStringLiteral("29-02 "));
    EXPECT_EQ(table.Cell(0, mar9), QStringLiteral("09-03  (2)"));
    EXPECT_EQ(table.Cell(5, feb29), QStringLiteral("Discharge"));  // 2004
    EXPECT_EQ(table.Cell(5, feb28), QStringLiteral("X"));
    EXPECT_EQ(table.Cell(5, feb27), QStringLiteral("2"));          // moved ...
    EXPECT_EQ(table.Cell(5, feb27 - 1), QStringLiteral("A (1)"));  // ... to the 26th
    // 29 February is no day of 2001, 2002, 2003, 2005 and 2006.
    for (int c : {2, 3, 4, 6, 7}) EXPECT_EQ(table.Cell(c, feb29), QStringLiteral("-")) << c;
    EXPECT_EQ(table.Cell(1, feb29), QString());           // 2000 has one
    EXPECT_EQ(table.Cell(1, mar9), QStringLiteral("1"));  // 2000: no solution
    EXPECT_EQ(table.Cell(2, mar9), QStringLiteral("0"));  // 2001: kept
    TDayTable wrong(7, 367);
    EXPECT_TRUE(MessageOf([&] { checker.FillDischargeGrid(wrong, false); })
                    .startsWith(QStringLiteral(
                        "FillDischargeGrid: nr of expected grid columns = 8, recieved 7 ")));
}

TEST_F(ApplicationCheckerTest, TheGridColoursAnApplicationDayByWhetherItWasPlaced) {
    TfrmApplicationChecker checker;
    Prepare(checker);
    checker.Refresh();
    TSoramGrid* grid = checker.grdDischarges();
    const int feb26 = 57, feb27 = 58, feb29 = 60, mar8 = 68, mar9 = 69;
    auto cell = [grid](int aColumn, int aRow) { return grid->item(aRow - 1, aColumn); };
    // 9 March has no solution in 2000: red; 27 February is placed in every year: green.
    ASSERT_NE(cell(0, mar9), nullptr);
    EXPECT_EQ(grid->Cell(0, mar9), QStringLiteral("09-03  (2)"));
    EXPECT_EQ(cell(0, mar9)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(cell(0, mar9)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(cell(0, feb27)->foreground().color(), QColor(Qt::darkGreen));
    // Discharge and unusable days grey with a white font, blocked days silver on silver, a
    // new application day in a green font.
    const QColor grey(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(cell(5, feb29)->background().color(), grey);
    EXPECT_EQ(cell(5, feb29)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(cell(1, mar9)->background().color(), grey);
    EXPECT_EQ(cell(1, mar8)->background().color(), silver);
    EXPECT_EQ(cell(1, mar8)->foreground().color(), silver);
    EXPECT_EQ(cell(5, feb26)->foreground().color(), QColor(Qt::darkGreen));
    // 29 February of a year without one is no day: light grey, and its tip says why.
    EXPECT_EQ(grid->Cell(2, feb29), QStringLiteral("-"));
    EXPECT_EQ(cell(2, feb29)->background().color(), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(cell(2, feb29)->toolTip(), QStringLiteral("2001 has no 29 February"));
    // Only the year without a solution has a red header, and the no-solution box shows.
    EXPECT_TRUE(checker.ColumnHasError(1));
    EXPECT_FALSE(checker.ColumnHasError(5));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->horizontalHeaderItem(5)->foreground().style(), Qt::NoBrush);
    EXPECT_FALSE(checker.findChild<QGroupBox*>(QStringLiteral("gbNoSolution"))->isHidden());
}

// The window as the user sees it: the years stay in the header while the days scroll, the
// numbers of the calendar are images, the legend explains them, and the calendar fits.
TEST_F(ApplicationCheckerTest, TheWindowShowsTheCalendarWithImagesAndALegend) {
    TfrmApplicationChecker checker;
    Prepare(checker);
    checker.SetSelectedDate(QDateTimeToDateTime(QDateTime(QDate(2001, 3, 9), QTime(0, 0))));
    checker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&checker));
    TSoramGrid* grid = checker.grdDischarges();
    const int feb26 = 57, feb27 = 58, mar9 = 69;

    // A fixed header row with the years; the data rows are the 366 days of a leap year.
    QStringList header;
    for (int c = 0; c < 8; ++c) header << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, QStringList({"date (Applic. Nr)", "2000", "2001", "2002", "2003", "2004",
                                   "2005", "2006"}));
    EXPECT_EQ(grid->rowCount(), 366);
    EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("01-01 "));
    EXPECT_EQ(grid->Row(), mar9);
    EXPECT_EQ(grid->rowHeight(0), 18);

    // The numbers 0, 1 and 2 are drawn as the images of the same number; a new day shows
    // image 0 before its text.
    EXPECT_EQ(TDischargeCellDelegate::ImageOfText(grid->Cell(2, mar9)), diApplication);
    EXPECT_EQ(TDischargeCellDelegate::ImageOfText(grid->Cell(1, mar9)), diNoSolution);
    EXPECT_EQ(TDischargeCellDelegate::ImageOfText(grid->Cell(5, feb27)), diMoved);
    EXPECT_EQ(TDischargeCellDelegate::ImageOfText(QStringLiteral("A (1)")), -1);
    EXPECT_NE(dynamic_cast<TDischargeCellDelegate*>(grid->itemDelegate()), nullptr);
    EXPECT_FALSE(grid->item(feb26 - 1, 5)->icon().isNull());
    EXPECT_TRUE(grid->item(mar9 - 1, 1)->icon().isNull());
    // The image replaces the number: nothing of the text is drawn.
    QImage withImage(64, 18, QImage::Format_ARGB32), blank(64, 18, QImage::Format_ARGB32);
    for (auto [image, text] : {std::pair{&withImage, "1"}, std::pair{&blank, "7"}}) {
        image->fill(Qt::white);
        QPainter painter(image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 64, 18);
        option.widget = grid;
        QStandardItemModel model(1, 2);
        model.setData(model.index(0, 1), QString::fromLatin1(text));
        grid->itemDelegate()->paint(&painter, option, model.index(0, 1));
    }
    EXPECT_NE(withImage, blank);
    EXPECT_NE(withImage.pixel(32, 9), QColor(Qt::white).rgb());  // the image in the middle

    // The legend names the calendar's colours and images.
    auto* legend = checker.findChild<QGroupBox*>();
    QStringList captions;
    for (const QGroupBox* box : checker.findChildren<QGroupBox*>()) {
        if (box->title() != QStringLiteral(" Legend: ")) continue;
        legend = const_cast<QGroupBox*>(box);
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) captions << label->text();
    }
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(captions, QStringList({"Discharge", "Day of discharge",
                                     "Minimal interval between\napplication and discharge",
                                     "Application", "No solution found", "New application date"}));

    // Every year column is in view, and weeks of days.
    EXPECT_GE(grid->viewport()->width(), grid->columnViewportPosition(7) + grid->columnWidth(7));
    EXPECT_GE(grid->viewport()->height(), 28 * 18);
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

// The input files are written only after the checks of a calculation: an application that
// cannot be placed is named in an error box, whatever the option to go on after errors, and
// no model's input is written.
TEST_F(ApplicationCheckerTest, InputFilesRunTheChecksOfACalculation) {
    FManager->SetContinueOnError(false);
    FManager->SetCultivationType(1);
    QStringList errors;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&errors](const QString& aText, TMsgDlgType aType, int) {
            if (aType == mtError) errors << aText;
            return mrOk;
        });
    TdciAssessments* a = Assessment();
    EXPECT_FALSE(FManager->createAssessmentInput(a));
    SetMessageDlgHandler(previous);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Assessment %1 has a target application "
                                                 "with the following date 09-Mar that is not "
                                                 "valid")
                                      .arg(FID)});
    for (const char* model : {"WATERMODEL", "SUBSTANCE", "LIMNEX"})
        EXPECT_FALSE(QFileInfo::exists(a->DataDir() + QLatin1Char('/') + QLatin1String(model)))
            << model;
    // Once the application can be placed (a day later, free in every year) the files come.
    Sql(
        QStringLiteral("update APPLICATIONS set APPLICATIONDATE='2001-03-11 00:00:00' where "
                       "APPLICATIONID=50"));
    errors.clear();
    EXPECT_TRUE(FManager->createAssessmentInput(Assessment()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(a->DataDir() + QStringLiteral("/LIMNEX/%1.lmx").arg(FID)));
}

// The targets are replaced in one transaction: when an insert fails the old targets and the
// valid flags that belong to them stay, the checker raises, and the run of that assessment
// stops with the error in its Status.
TEST_F(ApplicationCheckerTest, ATargetThatCannotBeStoredKeepsTheOldTargetsAndFailsTheRun) {
    TfrmApplicationChecker checker;
    Prepare(checker);
    checker.CheckAndSaveDischargeGrid();
    auto targets = [this] { return Targets(); };
    auto flags = [this] { return Flags(); };
    const QString stored = targets();
    ASSERT_EQ(flags(), QStringLiteral("50 False,51 True"));
    // 9 March moves to 1 March, which every year places: the flags would all turn True.
    Sql(QStringLiteral(
        "update APPLICATIONS set APPLICATIONDATE='2001-03-01 00:00:00' where APPLICATIONID=50;"
        "create trigger refuse before insert on TARGETAPPLICATIONS when "
        "NEW.APPLICATIONDATE like '2004%' begin select raise(abort, 'disk full'); end"));
    const QString failure = MessageOf([&] { checker.CheckAndSaveDischargeGrid(); });
    EXPECT_TRUE(failure.startsWith(QStringLiteral(
        "The target applications could not be stored; the earlier ones were kept: disk full")))
        << failure.toStdString();
    EXPECT_EQ(targets(), stored);
    EXPECT_EQ(flags(), QStringLiteral("50 False,51 True"));
    EXPECT_FALSE(DB()->WithinTransaction());

    FManager->SetCultivationType(1);
    EXPECT_FALSE(FManager->runProject(FProject));
    EXPECT_EQ(Column(FID, "ERRORMESSAGE"),
              QStringLiteral("[ERROR]\r\nAssessment %1: ").arg(FID) + failure);
    EXPECT_EQ(Column(FID, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(targets(), stored);
    EXPECT_EQ(flags(), QStringLiteral("50 False,51 True"));
    // No model ran for it.
    EXPECT_FALSE(QFileInfo::exists(DataFolder(FProject->GetPROJECTID(), FID)));
}

// A calendar that cannot be read when the window is shown or activated is an error box; the
// window goes and the program goes on.
TEST_F(ApplicationCheckerTest, ACalendarThatCannotBeReadIsShownAsAnErrorBox) {
    QStringList shown;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType aType, int) {
            EXPECT_EQ(aType, mtError);
            shown << aText;
            return mrOk;
        });
    TfrmApplicationChecker checker;
    Prepare(checker);
    Sql(QStringLiteral("alter table WATERMODELFILES rename to WATERMODELFILES_GONE"));
    checker.show();
    checker.activateWindow();
    for (int i = 0; i < 20 && shown.isEmpty(); ++i) QTest::qWait(5);
    QApplication::processEvents();
    SetMessageDlgHandler(previous);
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("WATERMODELFILES"))) << shown[0].toStdString();
    EXPECT_FALSE(checker.isVisible());
}

// Targets and valid flags are stored together: when a flag cannot be saved, the new targets
// go with it and the old targets keep their old flags.
TEST_F(ApplicationCheckerTest, AFlagThatCannotBeStoredKeepsTheOldTargetsAndFlags) {
    TfrmApplicationChecker checker;
    Prepare(checker);
    checker.CheckAndSaveDischargeGrid();
    const QString stored = Targets();
    ASSERT_EQ(Flags(), QStringLiteral("50 False,51 True"));
    // 50 moves to 1 March, placed in every year; 51 moves to 9 March with a search of one
    // day, which 2000 cannot place. Both flags change, 50's first; 51's save is refused.
    Sql(QStringLiteral(
        "update APPLICATIONS set APPLICATIONDATE='2001-03-01 00:00:00' where APPLICATIONID=50;"
        "update APPLICATIONS set APPLICATIONDATE='2001-03-09 00:00:00', SEARCHINTERVAL=1 "
        "where APPLICATIONID=51;"
        "create trigger refuse before update of VALIDAPPLICATION on APPLICATIONS when "
        "NEW.APPLICATIONID = 51 begin select raise(abort, 'disk full'); end"));
    const QString failure = MessageOf([&] { checker.CheckAndSaveDischargeGrid(); });
    EXPECT_TRUE(failure.startsWith(QStringLiteral(
        "The target applications could not be stored; the earlier ones were kept: ")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("disk full"))) << failure.toStdString();
    EXPECT_EQ(Targets(), stored);
    EXPECT_EQ(Flags(), QStringLiteral("50 False,51 True"));
    EXPECT_FALSE(DB()->WithinTransaction());

    // Once the flag can be saved, the new targets and flags are stored together.
    Sql(QStringLiteral("drop trigger refuse"));
    EXPECT_FALSE(checker.CheckAndSaveDischargeGrid());
    EXPECT_EQ(Flags(), QStringLiteral("50 True,51 False"));
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(VALID, ',') from (select * from "
                                 "TARGETAPPLICATIONS where APPLICATIONID=51 order by "
                                 "APPLICATIONDATE)")),
              QStringLiteral("False,True,True,True,True,True,True"));
}

// Without discharge days the interval cannot be checked: every application stays valid, and
// the checker says why, naming the water-model file without days.
TEST_F(ApplicationCheckerTest, WithoutDischargeDaysTheCheckerSaysTheIntervalWasNotChecked) {
    const QString named = QStringLiteral(
        "The water-model file \"FruitVegetables 2015-2017_reused\" has no discharge days in "
        "2000-2006, so the minimal interval between application and discharge was not checked: "
        "every application counts as valid. The discharge days come from Help > Update, "
        "importing the water-model output.");
    const struct {
        const char* Name;
        const char* Change;  // applied after the changes of the cases before
        bool AllValid;
        QString Note;
    } cases[] = {
        {"days in 2000-2006", "select 1", false, QString()},
        {"days after 2006 only",
         "update WATERMODELDISCHARGE set DISCHARGEDATE='2007-03-10 00:00:00'", true, named},
        {"no days", "delete from WATERMODELDISCHARGE", true, named},
        {"no water-model file", "delete from WATERMODELFILES where WATERMODELFILESID=2", true,
         QStringLiteral("No water-model file belongs to this crop and nutrient emission period, "
                        "so there are no discharge days and the minimal interval between "
                        "application and discharge was not checked: every application counts "
                        "as valid.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Sql(QLatin1String(c.Change));
        TfrmApplicationChecker checker;
        checker.SetHydrovanID(1);
        checker.SetNutrientEmissionID(3);
        checker.SetCurrentAssessment(Assessment());
        EXPECT_EQ(checker.CheckAndSaveDischargeGrid(), c.AllValid);
        EXPECT_EQ(checker.UncheckedIntervalNote(), c.Note);
        if (c.AllValid) {
            EXPECT_EQ(Flags(), QStringLiteral("50 True,51 True"));
        }
        // The window shows the note beside the calendar.
        checker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&checker));
        auto* box = checker.findChild<QGroupBox*>(QStringLiteral("gbNoDischarges"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isVisible(), !c.Note.isEmpty());
        auto* label = box->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.Note);
        checker.hide();
    }
}

// A run whose interval could not be checked keeps its results and says why in its Status.
TEST_F(ApplicationCheckerTest, ARunWithoutDischargeDaysSaysSoInItsStatus) {
    InstallSevenYearWaterModel();
    Sql(QStringLiteral("delete from WATERMODELDISCHARGE"));
    TdciProjects* project = MakeProject(QStringLiteral("R"), 1, 3);
    const int id = MakeAssessment(project, QStringLiteral("R1"), QStringLiteral("{P}"), {1}, 2);
    Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=2 where "
                       "ASSESSMENTID=%1")
            .arg(id));
    FManager->SetCultivationType(1);
    EXPECT_TRUE(FManager->runProject(project));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(Column(id, "ERRORMESSAGE"),
              QStringLiteral("The water-model file \"FruitVegetables 2015-2017_reused\" has no "
                             "discharge days in 2000-2006, so the minimal interval between "
                             "application and discharge was not checked: every application "
                             "counts as valid. The discharge days come from Help > Update, "
                             "importing the water-model output."));
    EXPECT_FALSE(Column(id, "ASSESSMENTREPORT").isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("select VALIDAPPLICATION from APPLICATIONS a join ASSESSMENTS "
                                 "s on a.ASSESSMENTID = s.ASSESSMENTID where s.ASSESSMENTID=%1")
                      .arg(id)),
              QStringLiteral("True"));
    // With discharge days the interval is checked, and the Status holds no note.
    Sql(QStringLiteral("insert into WATERMODELDISCHARGE values (1, 2, '2000-06-10 00:00:00')"));
    EXPECT_TRUE(FManager->runProject(project));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(Column(id, "ERRORMESSAGE"), QString());
}

// A run that fails keeps the error of the model that failed: the note of an unchecked interval
// belongs to valid results only.
TEST_F(ApplicationCheckerTest, AFailedRunWithoutDischargeDaysKeepsItsModelError) {
    Sql(QStringLiteral("delete from WATERMODELDISCHARGE"));
    TdciProjects* project = MakeProject(QStringLiteral("R"), 1, 3);
    const int id = MakeAssessment(project, QStringLiteral("R1"), QStringLiteral("{P}"), {1}, 2);
    Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=2 where "
                       "ASSESSMENTID=%1")
            .arg(id));
    const QString program = FModels + QStringLiteral("WATERMODEL/WaterModelSoram");
    ASSERT_TRUE(QFile::remove(program));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FManager->SetCultivationType(1);
    EXPECT_FALSE(FManager->runProject(project));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_TRUE(
        Column(id, "ERRORMESSAGE").startsWith(QStringLiteral("running model WATERMODEL failed: ")))
        << Column(id, "ERRORMESSAGE").toStdString();
}

// An interval of 1 or less blocks no day, also the empty one of a field the user emptied.
TEST_F(ApplicationCheckerTest, AnIntervalBelowTwoBlocksNoDay) {
    for (int interval : {1, 0, -5, cDefaultEmptyValueForInteger}) {
        SCOPED_TRACE(interval);
        TdciAssessments* a = Assessment();
        a->SetInterval(interval);
        TfrmApplicationChecker checker;
        checker.SetHydrovanID(1);
        checker.SetNutrientEmissionID(3);
        checker.SetCurrentAssessment(a);
        TDayTable table;
        checker.FillDischargeGrid(table, false);
        int blocked = 0;
        for (int c = 1; c < 8; ++c)
            for (int r = 1; r < 367; ++r) blocked += table.Cell(c, r) == QStringLiteral("X");
        EXPECT_EQ(blocked, 0);
        EXPECT_EQ(table.Cell(1, 70), QStringLiteral("Discharge"));  // 10 March 2000
        a->CancelChanges();
    }
}

// Only an assessment with a minimal interval in a project with reused filter water has its
// applications placed; the others pass the check as they are.
TEST_F(ApplicationCheckerTest, OnlyReusedFilterWaterWithAnIntervalPlacesTheApplications) {
    const struct {
        const char* Name;
        int NutrientEmission;  // 3 reuses the filter water, 2 does not
        const char* EnableInterval;
        bool Placed;
    } cases[] = {{"reused water, interval", 3, "True", true},
                 {"reused water, no interval", 3, "False", false},
                 {"no reuse, interval", 2, "True", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Sql(QStringLiteral("update PROJECTS set NUTRIENTEMISSIONID=%1").arg(c.NutrientEmission));
        Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='%1'")
                .arg(QLatin1String(c.EnableInterval)));
        QList<QList<int>> calls;
        FManager->PlaceApplications = [&](TdciAssessments* aAssessment, int aEmission,
                                          int aHydrovan, QString&) {
            calls.append({aAssessment->GetASSESSMENTID(), aEmission, aHydrovan});
            return true;
        };
        TdcAssessments* list = FProject->Assessments();
        list->Open();
        ASSERT_TRUE(list->LocateByItemID(QString::number(FID), true));
        EXPECT_TRUE(FManager->CheckApplications(list->Item()));
        list->Close();
        // the project's emission 3 and the water-model scenario 1 of crop 1.1.1.1
        EXPECT_EQ(calls, c.Placed ? QList<QList<int>>({{FID, 3, 1}}) : QList<QList<int>>());
    }
}

}  // namespace

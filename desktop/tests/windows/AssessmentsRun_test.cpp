// Through the assessments window from a project to results: an assessment made with a
// substance and a crop, Calculate with the stand-in models and LIMNEX_M, "Finished", the
// Results column and the results window's pages; a run stopped by closing the window; the
// about box.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "ModelErrorText.h"
#include "SubstanceComboBox.h"
#include "TfrmAbout.h"
#include "TfrmCrops.h"
#include "TfrmReports_Unit.h"
#include "TfrmResults.h"
#include "support/ChildPrograms.h"
#include "support/CompilerDate.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

const QString cResultsNotKept = QStringLiteral(
    "The results of this run were not kept: SoramDesk was closed during the calculation");

class AssessmentsRun : public AssessmentsWindowTest {
  protected:
    // Chooses the crop through the crops window as the user does.
    void ChooseCrop(const QString& aCode) {
        QTimer::singleShot(
            0, [aCode] { ChooseInCropsWindow(QApplication::activeModalWidget(), aCode); });
        window->btnCrop()->click();
    }
    void ChooseSubstance(const QString& aGUID) {
        const int index = window->GetSubstanceIndexFromGUID(aGUID);
        ASSERT_GE(index, 0);
        window->cbxAssessmentsSubstanceCode()->setCurrentIndex(index);
        emit window->cbxAssessmentsSubstanceCode()->activated(index);
    }
    // Applications of the saved assessment on the given days of January (type 5, soil-bound).
    void AddApplications(TdciAssessments* aAssessment, QList<int> aDays) {
        TdcApplications* apps = aAssessment->Applications();
        apps->SetCultivationType(2);
        apps->Open();
        for (int day : aDays) {
            apps->Insert();
            apps->Item()->SetApplicationTypeID(5);
            apps->Item()->SetApplicationDate(EncodeDate(2001, 1, day));
            apps->Item()->SetDosage(1.5);
            apps->Item()->SetApplicationParameter(0.2);
            ASSERT_TRUE(apps->Item()->Save());
        }
        apps->Close();
    }
    // The program aProgram of the models folder ("KORVA/Korvamodel") replaced by a script that
    // runs aBefore, the program, and aAfter, and ends with the program's exit status.
    void WrapModel(const char* aProgram, const QByteArray& aBefore, const QByteArray& aAfter) {
        const QString path = FModels + QLatin1String(aProgram);
        ASSERT_TRUE(QFile::remove(path));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + aBefore + "\"" SORAM_MODELS_DIR "/" + QByteArray(aProgram) +
                     "\" \"$@\"\nstatus=$?\n" + aAfter + "exit $status\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    // The soil leaching stand-in and LIMNEX_M go on running for a while after their work is
    // done, so that the window handles its events while each of them runs.
    void KeepModelsRunning() {
        for (const char* program : {"KORVA/Korvamodel", "LIMNEX/LIMNEX_M"})
            WrapModel(program, QByteArray(), "sleep 0.7\n");
    }

    // A run of the assessments A and B, both with results, closed while A's program aProgram
    // ("KORVA/Korvamodel" or "LIMNEX/LIMNEX_M") runs. The stop question is answered with
    // aAnswer once the program has ended by itself (aAfterItEnded), or at once, while it waits
    // two seconds before its work.
    struct TStopAnswered {
        int ProjectID, First, Second;
        QString Korva, Limnex;  // A's run folders
    };
    TStopAnswered StopTheRun(TModalResult aAnswer, const char* aProgram = "LIMNEX/LIMNEX_M",
                             bool aAfterItEnded = true) {
        KeepModelsRunning();
        if (!aAfterItEnded) WrapModel(aProgram, "sleep 2\n", QByteArray());
        TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
        TStopAnswered run{project->GetPROJECTID(),
                          MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5),
                          MakeAssessment(project, QStringLiteral("B"), cPestox, {1}, 5),
                          {},
                          {}};
        run.Korva = DataFolder(run.ProjectID, run.First) + QStringLiteral("/KORVA/");
        run.Limnex = DataFolder(run.ProjectID, run.First) + QStringLiteral("/LIMNEX/");
        const QString program = QLatin1String(aProgram);
        const QString folder = program.startsWith(QStringLiteral("KORVA")) ? run.Korva : run.Limnex;
        Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True', "
                           "ASSESSMENTREPORT='old'")
                .arg(cTomato));
        StoreChecksums();
        ShowWindow(run.ProjectID);
        int asked = 0;
        bool runningWhenAsked = false;
        const TMessageDlgHandler previous =
            SetMessageDlgHandler([&](const QString& aText, TMsgDlgType, int) {
                shown.append(aText);
                if (!aText.startsWith(QStringLiteral("A calculation is running."))) return mrOk;
                ++asked;
                runningWhenAsked = ChildProgramRuns(program);
                if (!aAfterItEnded) return aAnswer;
                for (int i = 0; i < 3000 && ChildProgramRuns(program); ++i) QTest::qWait(10);
                QTest::qWait(100);  // the run learns of the end
                return aAnswer;
            });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!QFileInfo::exists(folder + QStringLiteral("run_%1.log").arg(run.First))) return;
            watch.stop();
            window->close();
        });
        watch.start(5);
        shown.clear();
        window->actRun()->trigger();
        watch.stop();
        SetMessageDlgHandler(previous);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(runningWhenAsked);
        EXPECT_FALSE(window->Running());
        EXPECT_FALSE(ProgramStopRequested());
        return run;
    }
    // Shows the window again, as at the next start, with A selected; A's Status.
    QString StatusAfterARestart(const TStopAnswered& aRun) {
        window.reset();
        projects.reset();
        choices = 0;
        ShowWindow(aRun.ProjectID);
        SelectRow(RowOf(QStringLiteral("A")));
        EXPECT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("A"))), QStringLiteral("False"));
        EXPECT_EQ(window->edtResults()->text(), QStringLiteral("not available or invalid"));
        return window->mmErrorMessage()->toPlainText();
    }

    // The pages of the results window of the selected assessment: caption and text.
    QList<QPair<QString, QString>> ResultPages(int aFileType) {
        TfrmResults results(window.get());
        results.setCurrentAssessment(window->GetSelectedAssessment());
        results.setFileType(aFileType);
        results.show();
        QList<QPair<QString, QString>> pages;
        for (int i = 0; i < results.pcModels()->count(); ++i)
            pages.append(
                {results.pcModels()->tabText(i),
                 static_cast<QPlainTextEdit*>(results.pcModels()->widget(i))->toPlainText()});
        EXPECT_EQ(results.windowTitle(), aFileType == 0 ? QStringLiteral("Input files")
                                                        : QStringLiteral("Summary output"));
        return pages;
    }
};

TEST_F(AssessmentsRun, AnAssessmentMadeInTheWindowRunsToResults) {
    TdciProjects* project = MakeProject(QStringLiteral("Lettuce field"), 2, 1);
    const int projectID = project->GetPROJECTID();
    answers = {mrNo};  // the no-assessments hint
    ShowWindow(projectID);

    window->actInsertAssessments()->trigger();
    Type(window->edtAssessmentsCaption(), QStringLiteral("Run 1"));
    ChooseSubstance(cPestox);
    ChooseCrop(cTomato);
    EXPECT_EQ(window->edtAssessmentsCropCode()->text(), QStringLiteral("Tomato, round"));
    window->rbOutputOption1()->click();
    ASSERT_TRUE(window->actSaveAssessments()->isEnabled());
    window->actSaveAssessments()->trigger();
    const QString id = Sql(QStringLiteral("select ASSESSMENTID from ASSESSMENTS"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("select CAPTION || '|' || SUBSTANCEGUID || '|' || CROPCODE || "
                                 "'|' || OUTPUTOPTION from ASSESSMENTS")),
              QStringLiteral("Run 1|%1|%2|1").arg(cPestox, cTomato));
    AddApplications(Selected(), {1, 15});
    window->grdAssessmentsDblClick();
    EXPECT_EQ(Grid()->Cell(1, 1), QStringLiteral("Yes"));

    shown.clear();
    window->actRun()->trigger();

    EXPECT_EQ(shown, QStringList{QStringLiteral("Finished")})
        << Sql(QStringLiteral("select ERRORMESSAGE from ASSESSMENTS")).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select VALIDRESULTS from ASSESSMENTS")), QStringLiteral("True"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("True"));
    EXPECT_EQ(window->pcAssessment()->currentIndex(), 2);
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("available"));
    EXPECT_FALSE(window->Running());
    EXPECT_TRUE(window->pnlTop()->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(FDataPath + QString::number(projectID) + QLatin1Char('/') + id +
                                  QStringLiteral("/LIMNEX/limnex.ok")));

    // One page per model of the chain, each with the model's own file.
    const auto summaries = ResultPages(1);
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[0].first, QStringLiteral("KORVA"));
    EXPECT_EQ(summaries[1].first, QStringLiteral("LIMNEX"));
    EXPECT_TRUE(summaries[1].second.contains(QStringLiteral("LIMNEX REPORT")))
        << summaries[1].second.toStdString();
    const auto inputs = ResultPages(0);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_TRUE(inputs[1].second.contains(QStringLiteral("end_table")))
        << inputs[1].second.toStdString();
}

TEST_F(AssessmentsRun, InputFilesAreWrittenAndShownWithoutARun) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True'").arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    ASSERT_NE(Selected(), nullptr);
    QStringList pages;
    QTimer::singleShot(0, [&pages] {
        auto* results = qobject_cast<TfrmResults*>(QApplication::activeModalWidget());
        ASSERT_NE(results, nullptr);
        for (int i = 0; i < results->pcModels()->count(); ++i)
            pages << results->pcModels()->tabText(i);
        results->accept();
    });
    window->actInputFiles()->trigger();
    EXPECT_EQ(pages, QStringList({QStringLiteral("KORVA"), QStringLiteral("LIMNEX")}));
    // The option is back as it was; the stored results are untouched.
    EXPECT_TRUE(TModelManager::GetSingleton()->ContinueOnError());
    EXPECT_EQ(Sql(QStringLiteral("select VALIDRESULTS from ASSESSMENTS")), QStringLiteral("True"));
}

// Input files makes the checks of Calculate first: an assessment without applications is
// named in an error box and neither written nor shown, whatever the option to go on after
// errors.
TEST_F(AssessmentsRun, InputFilesShowAFailedCheckAndWriteNothing) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), cPestox, {}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1'").arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    ASSERT_NE(Selected(), nullptr);
    bool resultsShown = false;
    QTimer::singleShot(0, [&resultsShown] {
        if (auto* results = qobject_cast<TfrmResults*>(QApplication::activeModalWidget())) {
            resultsShown = true;
            results->accept();
        }
    });
    shown.clear();
    window->actInputFiles()->trigger();
    EXPECT_FALSE(resultsShown);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Assessment %1 has no applications.").arg(id)});
    EXPECT_FALSE(
        QFileInfo::exists(DataFolder(project->GetPROJECTID(), id) + QStringLiteral("/KORVA")));
    EXPECT_TRUE(TModelManager::GetSingleton()->ContinueOnError());
}

TEST_F(AssessmentsRun, ClosingDuringARunAsksStopsTheModelAndLeavesTheOthersAlone) {
    // The soil leaching model waits before its work, so that the close reaches it running
    // whatever the machine's load: a model that ends in the same wait as the close keeps its
    // results, and only the next one is not started.
    WrapModel("KORVA/Korvamodel", "sleep 2\n", QByteArray());
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int first = MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5);
    const int second = MakeAssessment(project, QStringLiteral("B"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True', "
                       "ASSESSMENTREPORT='old'")
            .arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    // The first event the window processes during the run is the user closing it.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(window->Running());
        EXPECT_FALSE(window->actRun()->isEnabled());
        EXPECT_FALSE(window->actInputFiles()->isEnabled());
        EXPECT_FALSE(window->actEditSubstances()->isEnabled());
        answers = {mrYes};
        window->close();
    });
    shown.clear();
    window->actRun()->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("A calculation is running.\rDo you want to stop it "
                                            "and close Soram? The assessment in progress keeps no "
                                            "results."));
    EXPECT_FALSE(shown.contains(QStringLiteral("Finished")));
    EXPECT_FALSE(window->Running());
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Column(first, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(Column(second, "VALIDRESULTS || '|' || ASSESSMENTREPORT"),
              QStringLiteral("True|old"));
    EXPECT_FALSE(ProgramStopRequested());

    // At the next start the Status says why the run ended, one item a line, unquoted.
    window.reset();
    projects.reset();
    choices = 0;
    ShowWindow(project->GetPROJECTID());
    SelectRow(RowOf(QStringLiteral("A")));
    const QString status = window->mmErrorMessage()->toPlainText();
    EXPECT_EQ(status, ReadableErrorMessage(Column(first, "ERRORMESSAGE")));
    EXPECT_TRUE(status.startsWith(QStringLiteral("running model "))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(":\nError in model: "))) << status.toStdString();
    EXPECT_TRUE(
        status.contains(QStringLiteral(" did not run to its end: SoramDesk was closed during "
                                       "the calculation")))
        << status.toStdString();
    EXPECT_FALSE(status.contains(QLatin1Char('"'))) << status.toStdString();
}

// From the moment a run clears an assessment's results, the window shows them cleared: while
// its models run, its Results cell and Status say so, and every row shows what is stored.
TEST_F(AssessmentsRun, WhileItsModelsRunAnAssessmentShowsNoResults) {
    KeepModelsRunning();
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int first = MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5);
    const int second = MakeAssessment(project, QStringLiteral("B"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True', "
                       "ERRORMESSAGE='old note'")
            .arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    ASSERT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("A"))), QStringLiteral("True"));

    // What the window shows each time it handles its events while a model program runs.
    struct TSight {
        QString Model, Selected, Results, ErrorMessage, CellA, CellB, StoredA, StoredB;
    };
    QList<TSight> sights;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QString model;
        for (const char* program : {"KORVA/Korvamodel", "LIMNEX/LIMNEX_M"})
            if (ChildProgramRuns(QLatin1String(program))) model = QLatin1String(program);
        if (model.isEmpty()) return;
        sights.append({model, Grid()->Cell(3, Grid()->Row()), window->edtResults()->text(),
                       window->mmErrorMessage()->toPlainText(),
                       Grid()->Cell(5, RowOf(QStringLiteral("A"))),
                       Grid()->Cell(5, RowOf(QStringLiteral("B"))), Column(first, "VALIDRESULTS"),
                       Column(second, "VALIDRESULTS")});
    });
    watch.start(5);
    shown.clear();
    window->actRun()->trigger();
    watch.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Finished")});

    QSet<QString> seen;
    for (const TSight& sight : sights) {
        SCOPED_TRACE((sight.Selected + QLatin1Char(' ') + sight.Model).toStdString());
        seen.insert(sight.Selected + QLatin1Char(' ') + sight.Model);
        EXPECT_EQ(sight.Results, QStringLiteral("not available or invalid"));
        EXPECT_EQ(sight.ErrorMessage, QString());
        // The list shows what the database holds: B keeps its results until its turn.
        EXPECT_EQ(sight.CellA, sight.StoredA);
        EXPECT_EQ(sight.CellB, sight.StoredB);
        const bool firstRuns = sight.Selected == QStringLiteral("A");
        EXPECT_EQ(sight.StoredA, firstRuns ? QStringLiteral("False") : QStringLiteral("True"));
        EXPECT_EQ(sight.StoredB, firstRuns ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // The window was looked at while each model of each assessment ran.
    EXPECT_EQ(
        seen,
        QSet<QString>({QStringLiteral("A KORVA/Korvamodel"), QStringLiteral("A LIMNEX/LIMNEX_M"),
                       QStringLiteral("B KORVA/Korvamodel"), QStringLiteral("B LIMNEX/LIMNEX_M")}));
    EXPECT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("A"))), QStringLiteral("True"));
    EXPECT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("B"))), QStringLiteral("True"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("available"));
}

// The stop question promises that the assessment in progress keeps no results. It is asked
// while A's LIMNEX_M runs and answered after that ended by itself: Yes keeps the promise (the
// model's complete files stay in the run folder, the database holds no results and says why,
// and B is not run), No lets the run go on to its results.
TEST_F(AssessmentsRun, AStopAnsweredYesAfterTheModelEndedKeepsNoResults) {
    const TStopAnswered run = StopTheRun(mrYes);
    EXPECT_FALSE(shown.contains(QStringLiteral("Finished")));
    EXPECT_EQ(Column(run.First, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(Column(run.First, "ERRORMESSAGE"), cResultsNotKept);
    EXPECT_EQ(Column(run.First, "ASSESSMENTREPORT"), QString());
    EXPECT_TRUE(QFileInfo::exists(run.Limnex + QStringLiteral("limnex.ok")));
    EXPECT_EQ(Column(run.Second, "VALIDRESULTS || '|' || ASSESSMENTREPORT"),
              QStringLiteral("True|old"));
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());

    // At the next start the window shows what the database holds, and why.
    EXPECT_EQ(StatusAfterARestart(run), cResultsNotKept);
}

// Closed while the soil leaching model runs and answered Yes after it ended by itself: the
// surface-water model is not started, and the Status says so rather than that it was stopped.
// The soil leaching model's report block is not kept either.
TEST_F(AssessmentsRun, AStopAnsweredYesBetweenTwoModelsSaysTheNextWasNotStarted) {
    const TStopAnswered run = StopTheRun(mrYes, "KORVA/Korvamodel");
    EXPECT_FALSE(shown.contains(QStringLiteral("Finished")));
    EXPECT_EQ(Column(run.First, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(Column(run.First, "ERRORMESSAGE"),
              QStringLiteral("running model LIMNEX failed: \"Error in model: LIMNEX\",\"LIMNEX_M "
                             "was not started: SoramDesk was closed during the calculation\""));
    EXPECT_EQ(Column(run.First, "ASSESSMENTREPORT"), QString());
    // The soil leaching model ran to its end; the surface-water model has its input files but
    // never ran.
    EXPECT_TRUE(QFileInfo::exists(run.Korva + QStringLiteral("korva.ok")));
    EXPECT_TRUE(QFileInfo::exists(run.Limnex + QStringLiteral("%1.lmx").arg(run.First)));
    EXPECT_FALSE(QFileInfo::exists(run.Limnex + QStringLiteral("run_%1.log").arg(run.First)));
    EXPECT_FALSE(QFileInfo::exists(run.Limnex + QStringLiteral("%1.sum").arg(run.First)));
    EXPECT_EQ(Column(run.Second, "VALIDRESULTS || '|' || ASSESSMENTREPORT"),
              QStringLiteral("True|old"));
    EXPECT_EQ(StatusAfterARestart(run),
              QStringLiteral("running model LIMNEX failed:\nError in model: LIMNEX\nLIMNEX_M was "
                             "not started: SoramDesk was closed during the calculation"));
}

// Stopped while the surface-water model runs, after the soil leaching model had added its
// block to the report: the assessment keeps no report at all, only why it has none.
TEST_F(AssessmentsRun, AStopDuringTheLastModelKeepsNoReportOfTheModelsBefore) {
    const TStopAnswered run = StopTheRun(mrYes, "LIMNEX/LIMNEX_M", false);
    EXPECT_FALSE(shown.contains(QStringLiteral("Finished")));
    EXPECT_TRUE(QFileInfo::exists(run.Korva + QStringLiteral("korva.ok")));
    EXPECT_FALSE(QFileInfo::exists(run.Limnex + QStringLiteral("limnex.ok")));
    EXPECT_EQ(Column(run.First, "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(Column(run.First, "ASSESSMENTREPORT"), QString());
    EXPECT_EQ(Column(run.First, "ERRORMESSAGE"),
              QStringLiteral("running model LIMNEX failed: \"Error in model: LIMNEX\",\"LIMNEX_M "
                             "did not run to its end: SoramDesk was closed during the "
                             "calculation\""));
    EXPECT_EQ(Column(run.Second, "VALIDRESULTS || '|' || ASSESSMENTREPORT"),
              QStringLiteral("True|old"));
}

TEST_F(AssessmentsRun, AStopAnsweredNoAfterTheModelEndedKeepsTheResults) {
    const TStopAnswered run = StopTheRun(mrNo);
    EXPECT_TRUE(shown.contains(QStringLiteral("Finished")));
    for (int id : {run.First, run.Second}) {
        EXPECT_EQ(Column(id, "VALIDRESULTS || '|' || ERRORMESSAGE"), QStringLiteral("True|"));
        EXPECT_TRUE(Column(id, "ASSESSMENTREPORT").contains(QStringLiteral("LIMNEX REPORT")));
    }
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("A"))), QStringLiteral("True"));
}

// "Finished" stays; when an assessment failed, the box names it and says where to read why.
TEST_F(AssessmentsRun, FinishedNamesTheAssessmentsThatFailed) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int good = MakeAssessment(project, QStringLiteral("Good"), cPestox, {1}, 5);
    const int empty = MakeAssessment(project, QStringLiteral("Empty window"), cPestox, {1}, 5);
    MakeAssessment(project, QStringLiteral("Not selected"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', SELECTEDFOREXECUTION=case when "
                       "CAPTION = 'Not selected' then 'False' else 'True' end")
            .arg(cTomato));
    Sql(QStringLiteral("update ASSESSMENTS set MAXCONCWINDOWSTART='2001-04-01 00:00:00', "
                       "MAXCONCWINDOWEND='2001-04-01 00:00:00' where ASSESSMENTID=%1")
            .arg(empty));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    shown.clear();
    window->actRun()->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Finished\r\rThe following assessments failed:\r- Empty window\rSelect "
                         "one and read why under \"ErrorMessage:\" on its \"Status\" tab.")});
    EXPECT_EQ(Column(good, "VALIDRESULTS"), QStringLiteral("True"));
    SelectRow(RowOf(QStringLiteral("Empty window")));
    EXPECT_EQ(window->pcAssessment()->currentIndex(), 2);
    EXPECT_TRUE(window->mmErrorMessage()->toPlainText().contains(
        QStringLiteral("starts and ends on 01-Apr")))
        << window->mmErrorMessage()->toPlainText().toStdString();
}

// Without "Continue multiple runs on error" a check that fails at the start of a run shows its
// error box; by then the assessment's results are cleared in the database and in the list.
TEST_F(AssessmentsRun, AFailedCheckShowsItsBoxOverClearedResults) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int id = MakeAssessment(project, QStringLiteral("Empty window"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True', "
                       "ASSESSMENTREPORT='old', MAXCONCWINDOWSTART='2001-04-01 00:00:00', "
                       "MAXCONCWINDOWEND='2001-04-01 00:00:00'")
            .arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    ASSERT_EQ(Grid()->Cell(5, RowOf(QStringLiteral("Empty window"))), QStringLiteral("True"));
    window->actContinuemultiplerunsonerror()->trigger();
    ASSERT_FALSE(TModelManager::GetSingleton()->ContinueOnError());
    // What the window and the database say while the error box shows.
    QStringList seen;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType, int) {
            shown.append(aText);
            if (aText.startsWith(QStringLiteral("The time window")))
                seen << Grid()->Cell(5, RowOf(QStringLiteral("Empty window")))
                     << window->edtResults()->text()
                     << Column(id, "VALIDRESULTS || '|' || ASSESSMENTREPORT");
            return mrOk;
        });
    shown.clear();
    window->actRun()->trigger();
    SetMessageDlgHandler(previous);
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0],
              QStringLiteral("The time window for selecting the maximum concentration starts and "
                             "ends on 01-Apr, so it holds no day to select from. Set its end after "
                             "its start on the \"Output options\" tab."));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Finished"))) << shown[1].toStdString();
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("False"), QStringLiteral("not available or invalid"),
                           QStringLiteral("False|")}));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("False"));
}

// Results whose files cannot be read: the read's error, and no graphs window without graphs.
TEST_F(AssessmentsRun, GraphsThatCannotBeReadOpenNoWindow) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', VALIDRESULTS='True'").arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    SelectRow(1);
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    shown.clear();
    window->actGraphs()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(opened, QString());
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Failed to read output file ") + FDataPath +
        QStringLiteral("%1/%2/LIMNEX/%2.out").arg(project->GetPROJECTID()).arg(id)))
        << shown[0].toStdString();
}

// The crop action checks the applications of the row as edited: an emptied or non-positive
// interval is refused before the checker runs, and the crop stays.
TEST_F(AssessmentsRun, AChangedCropNeedsAPositiveIntervalForTheCheck) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 3);
    const int id = MakeAssessment(project, QStringLiteral("A"), cPestox, {1, 15}, 2);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', ENABLEINTERVAL='True', INTERVAL=3")
            .arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    SelectRow(1);
    ASSERT_TRUE(window->edtAssessmentsInterval()->isEnabled());
    for (const QString& interval : {QString(), QStringLiteral("0"), QStringLiteral("-2")}) {
        SCOPED_TRACE(interval.toStdString());
        // As a paste does: typed, a lone "-" is read as empty and the field shows that.
        window->edtAssessmentsInterval()->setText(interval);
        emit window->edtAssessmentsInterval()->textEdited(interval);
        shown.clear();
        ChooseCrop(QStringLiteral("1.1.1.2"));
        EXPECT_EQ(shown, QStringList{QStringLiteral(
                             "The crop was not changed: enter a minimal interval between "
                             "application and discharge of at least 1 day first.")});
        EXPECT_EQ(Selected()->GetCropCode(), cTomato);
        EXPECT_EQ(window->edtAssessmentsCropCode()->text(), QStringLiteral("Tomato, round"));
        EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")),
                  QStringLiteral("0"));
        EXPECT_EQ(Column(id, "CROPCODE"), cTomato);
    }
    // With an interval, the smallest one included, the question comes, and Yes runs the
    // checker for the new crop.
    Type(window->edtAssessmentsInterval(), QStringLiteral("1"));
    shown.clear();
    answers = {mrYes};
    ChooseCrop(QStringLiteral("1.1.1.2"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("You selected a different crop, this might alter "
                                                "the applications.\rDo you want to continue?")});
    EXPECT_EQ(Selected()->GetCropCode(), QStringLiteral("1.1.1.2"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("14"));
}

// A minimal interval written as 2,5 is named as no whole number at once, and Calculate asks
// about that text before anything runs, instead of a refusal of the interval it did not get.
TEST_F(AssessmentsRun, AnIntervalThatIsNoWholeNumberIsNamedBeforeTheRun) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 3);
    const int id = MakeAssessment(project, QStringLiteral("A"), cPestox, {1, 15}, 2);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', ENABLEINTERVAL='True', INTERVAL=3, "
                       "VALIDRESULTS='True'")
            .arg(cTomato));
    StoreChecksums();
    ShowWindow(project->GetPROJECTID());
    SelectRow(1);
    Type(window->edtAssessmentsInterval(), QStringLiteral("2,5"));
    const QString why = QStringLiteral("\"2,5\" is not a whole number.");
    EXPECT_EQ(window->edtAssessmentsInterval()->toolTip(), why);
    shown.clear();
    answers = {mrCancel};
    window->actRun()->trigger();
    EXPECT_EQ(shown, QStringList{why + QStringLiteral("\rInvalid input provided, do you want to "
                                                      "lose these changes?")});
    EXPECT_EQ(window->edtAssessmentsInterval()->text(), QStringLiteral("2,5"));
    EXPECT_EQ(Column(id, "INTERVAL") + Column(id, "VALIDRESULTS"), QStringLiteral("3True"));
}

TEST_F(AssessmentsRun, AGroundwaterChainHasOneResultsPage) {
    TModelManager::GetSingleton()->SetCultivationType(3);
    TModelManager::GetSingleton()->InitModelList();
    TdciProjects* project = MakeProject(QStringLiteral("P"), 3, 1);
    MakeAssessment(project, QStringLiteral("A"), cPestox, {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1'").arg(cTomato));
    ShowWindow(project->GetPROJECTID());
    const auto pages = ResultPages(0);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].first, QStringLiteral("KORVA"));
}

TEST_F(AssessmentsRun, TheAboutBoxShowsTheVersions) {
    ShowWindow(cNoProject);
    TfrmAbout about(window.get());
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Soram 3.3.2 - About"));
    EXPECT_EQ(about.VersionText(), QStringLiteral("Soram 3.3.2 "));
    // The day of the program's build, as the report gives it too, labelled: "Build date:"
    // stands on the date's line, before it.
    ASSERT_FALSE(about.BuildDateText().isEmpty());
    EXPECT_TRUE(ProgramBuildDays().contains(about.BuildDateText().chopped(1)))
        << about.BuildDateText().toStdString();
    EXPECT_TRUE(about.BuildDateText().endsWith(QLatin1Char('.')));
    EXPECT_EQ(ProgramReportSources().BuildDate, about.BuildDateText().chopped(1));
    QLabel* label = nullptr;
    QLabel* date = nullptr;
    for (QLabel* l : about.findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Build date:")) label = l;
        if (l->text() == about.BuildDateText()) date = l;
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(label->isVisible());
    const QRect labelBox(label->mapTo(&about, QPoint()), label->size());
    const QRect dateBox(date->mapTo(&about, QPoint()), date->size());
    EXPECT_LT(labelBox.right(), dateBox.left());
    EXPECT_LE(std::abs(labelBox.center().y() - dateBox.center().y()), 2);
    EXPECT_EQ(about.VersionOf(QStringLiteral("Database version:")), QStringLiteral("3"));
    EXPECT_EQ(about.VersionOf(QStringLiteral("VOXA substance database:")),
              QStringLiteral("1.0 stand-in"));
}

}  // namespace

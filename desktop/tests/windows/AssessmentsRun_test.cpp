// Through the assessments window from a project to results: an assessment made with a
// substance and a crop, Calculate with the stand-in models and LIMNEX_M, "Finished", the
// Results column and the results window's pages; a run stopped by closing the window; the
// about box.
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "ModelErrorText.h"
#include "SubstanceComboBox.h"
#include "TfrmAbout.h"
#include "TfrmCrops.h"
#include "TfrmResults.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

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

TEST_F(AssessmentsRun, ClosingDuringARunAsksStopsTheModelAndLeavesTheOthersAlone) {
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
    EXPECT_EQ(about.BuildDateText(), QStringLiteral("23-Mar-2016."));
    EXPECT_EQ(about.VersionOf(QStringLiteral("Database version:")), QStringLiteral("3"));
    EXPECT_EQ(about.VersionOf(QStringLiteral("VOXA substance database:")),
              QStringLiteral("1.0 stand-in"));
}

}  // namespace

// The pictures of the user manual, made from the program's own windows: a throw-away data
// folder with the shipped scenarios, models and substance library, a soilless project run
// through its chain, and a project that reuses filter water. Each window is shown offscreen
// and grabbed into the folder named by SORAM_MANUAL_IMAGES (scripts/manual_pictures.sh); the
// report page is also copied to SORAM_MANUAL_REPORT when that names a file.
// Not a test: it is built on demand and never run by ctest.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include "TCollectionGenerator_Unit.h"
#include "TOrvantoReport2_Unit.h"
#include "TfrmApplicationChecker.h"
#include "TfrmApplications.h"
#include "TfrmApplicationsReusedFilterWater.h"
#include "TfrmShowGraphs.h"
#include "frmGraphs_Unit.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

class ManualPictures : public AssessmentsWindowTest {
  protected:
    bool UsesShippedScenarios() const override { return true; }

    void SetUp() override {
        FImages = qEnvironmentVariable("SORAM_MANUAL_IMAGES");
        if (FImages.isEmpty()) GTEST_SKIP() << "SORAM_MANUAL_IMAGES names no folder";
        AssessmentsWindowTest::SetUp();
        // The program's models folder: the one the build fills, with the water-flow model's
        // installation files.
        QDir(FDir.filePath(QStringLiteral("models"))).removeRecursively();
        ASSERT_TRUE(
            QFile::link(QStringLiteral(SORAM_MODELS_DIR), FDir.filePath(QStringLiteral("models"))));
    }

    // Shows the window at its size, lets it paint and saves what it shows.
    void Picture(QWidget* aWindow, const char* aName) {
        aWindow->show();
        aWindow->raise();
        QTest::qWait(300);
        const QString file =
            FImages + QLatin1Char('/') + QLatin1String(aName) + QStringLiteral(".png");
        ASSERT_TRUE(aWindow->grab().save(file)) << file.toStdString();
    }

    // The applications of an assessment: type, day of 2001, dosage, parameter, search days.
    struct TApplication {
        int Type;
        int Month;
        int Day;
        double Dosage;
        const char* Parameter;
        int Search;
    };
    void Applications(int aAssessmentID, std::initializer_list<TApplication> aList) {
        Sql(QStringLiteral("delete from APPLICATIONS where ASSESSMENTID=%1").arg(aAssessmentID));
        int id = 9000 + 10 * aAssessmentID;
        for (const TApplication& a : aList)
            Sql(QStringLiteral("insert into APPLICATIONS values (%1, %2, %3, "
                               "'2001-%4-%5 00:00:00', %6, %7, 'True', %8)")
                    .arg(++id)
                    .arg(aAssessmentID)
                    .arg(a.Type)
                    .arg(a.Month, 2, 10, QLatin1Char('0'))
                    .arg(a.Day, 2, 10, QLatin1Char('0'))
                    .arg(a.Dosage)
                    .arg(QLatin1String(a.Parameter))
                    .arg(a.Search));
    }

    QString FImages;
};

TEST_F(ManualPictures, OfTheMainWindows) {
    // A soilless project with two assessments of tomatoes; the first is calculated.
    TdciProjects* soilless = MakeProject(QStringLiteral("Tomatoes 2015-2017"), 1, 2);
    const int spring = MakeAssessment(soilless, QStringLiteral("Pestox spring"), cPestox, {1}, 1);
    const int autumn = MakeAssessment(soilless, QStringLiteral("Pestox autumn"), cPestox, {1}, 1);
    Sql(QStringLiteral("update PROJECTS set DESCRIPTION='Fruit vegetables on substrate'"));
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', SELECTEDFOREXECUTION='False'")
            .arg(cTomato));
    Sql(QStringLiteral("update ASSESSMENTS set DESCRIPTION='Dosing in April, spraying in "
                       "August', SELECTEDFOREXECUTION='True' where ASSESSMENTID=%1")
            .arg(spring));
    Sql(QStringLiteral("update ASSESSMENTS set DESCRIPTION='Fogging in October' where "
                       "ASSESSMENTID=%1")
            .arg(autumn));
    Applications(spring, {{1, 4, 15, 1.0, "NULL", 0}, {2, 8, 20, 0.5, "NULL", 0}});
    Applications(autumn, {{4, 10, 5, 0.75, "NULL", 0}});

    // A soilless project that reuses filter water: the greenhouse discharges near the
    // intended dates, so applications move, and one cannot be placed.
    TdciProjects* reused = MakeProject(QStringLiteral("Tomatoes, filter water reused"), 1, 3);
    const int managed = MakeAssessment(reused, QStringLiteral("Pestox managed"), cPestox, {1}, 1);
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', ENABLEINTERVAL='True', INTERVAL=3, "
                       "SELECTEDFOREXECUTION='False' where ASSESSMENTID=%2")
            .arg(cTomato)
            .arg(managed));
    Applications(
        managed,
        {{1, 4, 15, 1.0, "NULL", 3}, {2, 6, 10, 0.5, "NULL", 0}, {1, 8, 20, 1.0, "NULL", 2}});
    const int hydrovan = getHydrovanID(cTomato);
    const QString files = Sql(QStringLiteral("select WATERMODELFILESID from WATERMODELFILES "
                                             "where HYDROVANID=%1 and NUTRIENTEMISSIONID=3")
                                  .arg(hydrovan));
    ASSERT_FALSE(files.isEmpty());
    int discharge = 9000;
    for (int year = 2000; year <= 2006; ++year)
        for (const QDate& day : {QDate(year, 4, 14 + year % 3), QDate(year, 6, 12),
                                 QDate(year, 8, 21 + year % 2), QDate(year, 11, 3)})
            Sql(QStringLiteral("insert into WATERMODELDISCHARGE values (%1, %2, '%3 00:00:00')")
                    .arg(++discharge)
                    .arg(files, day.toString(Qt::ISODate)));
    StoreChecksums();
    // The end-of-pipe removal rows of the substance itself, as saving the choice makes them.
    Sql(QStringLiteral("insert into MITIGATION select 9500 + ASSESSMENTID, ASSESSMENTID, "
                       "'Pestox', '%1', 0 from ASSESSMENTS")
            .arg(cPestox));

    // The assessments window after "Calculate".
    ShowWindow(soilless->GetPROJECTID());
    window->resize(1024, 718);
    window->actRun()->trigger();
    ASSERT_EQ(Stored(QStringLiteral("Pestox spring"), "VALIDRESULTS"), QStringLiteral("True"))
        << Stored(QStringLiteral("Pestox spring"), "ERRORMESSAGE").toStdString();
    SelectRow(RowOf(QStringLiteral("Pestox spring")));
    window->pcAssessment()->setCurrentIndex(0);
    Picture(window.get(), "assessments");

    // The applications window of the calculated assessment.
    {
        TfrmApplications form;
        form.SetCurrentAssessment(Selected());
        form.SetCultivationType(ctSubstrate);
        Picture(&form, "applications");
    }

    // The report, as a browser would show its top.
    QString page;
    const auto opener = TOrvantoReport2::FileOpener;
    TOrvantoReport2::FileOpener = [&page](const QString& aFile, const QString& aDir,
                                          const std::function<void()>&) {
        page = QDir(aDir).filePath(aFile);
        return true;
    };
    window->actReport()->trigger();
    TOrvantoReport2::FileOpener = opener;
    ASSERT_FALSE(page.isEmpty());
    // The page itself, for a browser's picture of it (the script's, where it has one).
    const QString copy = qEnvironmentVariable("SORAM_MANUAL_REPORT");
    if (!copy.isEmpty()) {
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(page, copy));
    }
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextBrowser browser;
        browser.setHtml(QString::fromUtf8(file.readAll()));
        browser.resize(900, 1000);
        Picture(&browser, "report");
    }

    // The concentration in the percentile year, as "Show Graph" draws it.
    {
        TdciAssessments* a = Selected();
        a->SetDataDir(soilless->GetPROJECTID());
        TfrmGraphs graphs(nullptr, TModelManager::GetSingleton()->Library());
        graphs.SetCurrentAssessment(a, a->DataDir());
        graphs.SetSubstanceCode(QStringLiteral("Pestox"));
        graphs.SetCultivationType(ctSubstrate);
        bool drawn = false;
        graphs.ShowChart = [&](TfrmShowGraph& aChart) {
            aChart.resize(900, 560);
            Picture(&aChart, "graph");
            drawn = true;
        };
        graphs.show();
        graphs.Activate();
        QTest::qWait(100);
        graphs.findChild<QRadioButton*>(QStringLiteral("rbPercentile"))->setChecked(true);
        graphs.findChild<QPushButton*>(QStringLiteral("btnShowGraph"))->click();
        ASSERT_TRUE(drawn) << shown.join(QLatin1Char('\n')).toStdString();
    }

    // The project that reuses filter water: its applications window and the checker.
    OpenProject(reused->GetPROJECTID());
    SelectRow(RowOf(QStringLiteral("Pestox managed")));
    ASSERT_NE(Selected(), nullptr);
    {
        TfrmApplicationChecker checker;
        checker.SetHydrovanID(hydrovan);
        checker.SetNutrientEmissionID(3);
        checker.SetCurrentAssessment(Selected());
        checker.CheckAndSaveDischargeGrid();
    }
    {
        TfrmApplicationsReusedFilterWater form;
        form.SetCurrentAssessment(Selected());
        form.SetCultivationType(ctSubstrate);
        form.SetNutrientEmissionID(3);
        form.SetHydrovanID(hydrovan);
        Picture(&form, "applications_reused");
    }
    {
        TfrmApplicationChecker checker;
        checker.SetHydrovanID(hydrovan);
        checker.SetNutrientEmissionID(3);
        checker.SetCurrentAssessment(Selected());
        checker.show();
        QTest::qWait(300);
        // The calendar at the first application.
        for (QPushButton* button : checker.findChildren<QPushButton*>())
            if (button->text() == QLatin1String("First")) button->click();
        Picture(&checker, "checker");
    }
}

}  // namespace

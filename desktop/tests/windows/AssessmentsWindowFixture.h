#pragma once
// The assessments window as the program builds it: a database copied from the template with
// the chain tests' scenario templates, the stand-in models and LIMNEX_M in the program's
// models folder, the substance library (the stand-in, or one that records what it is asked),
// the model manager and the crop classification. Message boxes are answered by the test.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <deque>

#include "ApplicationSettings.h"
#include "ApplicationTitle.h"
#include "DBVersion.h"
#include "ExecuteAndWait.h"
#include "GeneralConstants.h"
#include "SoramStartup.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TfrmAssessments.h"
#include "TfrmCrops.h"
#include "TfrmProjects_Unit.h"
#include "VersionInfo.h"
#include "chain/ChainFixture.h"
#include "support/VoxaTestLibrary.h"

// A crop of the classification that soilless and soil-bound projects may choose.
inline const QString cTomato = QStringLiteral("1.1.1.1");
inline const QString cPestox = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}");
inline const QString cPestoxM1 = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A02}");

class AssessmentsWindowTest : public ChainTest {
  protected:
    // The substance library file; the stand-in unless a test wants another.
    virtual QString LibraryFile() const { return QStringLiteral(VOXA_STANDIN_LIBRARY); }

    void SetUp() override {
        ChainTest::SetUp();
        // The tests' short scenarios: one year of the tomato crop (the shipped ones have it).
        if (!UsesShippedScenarios())
            Sql(QStringLiteral("insert into CROP_SCENARIOS values (91, '%1', 1, 1, 1, 1, 1, 2.5, "
                               "2000, 2000)")
                    .arg(cTomato));
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            shown.append(aText);
            if (answers.empty()) return mrOk;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The data path: the manager's projects folder is the chain tests' one.
        WriteRegistryKeyValue(HKEY_CURRENT_USER, QLatin1String(cRegSoftwareKey),
                              QLatin1String(cRegDataPath), true,
                              FDir.filePath(QStringLiteral("data")) + QLatin1Char('/'));
        TApplicationSettings::SetProgramFolder(FDir.path() + QLatin1Char('/'));
        TVersionInfo::CreateSingleton();
        FOldTitle = ApplicationTitle();
        SetApplicationTitle(QStringLiteral("%1 %2 ").arg(
            cApplicationTitle, TVersionInfo::GetSingleton()->MinimalVersionWithoutBuild()));
        TDBVersion::CreateSingleton();
        TModelManager::CreateSingleton();
        ASSERT_TRUE(CreateDTG_List());
        for (const char* name : {"Substances.csv", "Metabolites.csv"})
            QFile::copy(QStringLiteral(SORAM_DATA_DIR "/") + QLatin1String(name),
                        FDir.filePath(QLatin1String(name)));
        home.SetUserLibrary(LibraryFile());
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        LoadDefaultSubstances();
    }

    void TearDown() override {
        window.reset();
        projects.reset();
        TVOXAInterface::DestroySingleton();
        RemoveDTG_List();
        TModelManager::DestroySingleton();
        TDBVersion::DestroySingleton();
        TVersionInfo::DestroySingleton();
        ClearProgramStopRequest();
        SetApplicationTitle(FOldTitle);
        TApplicationSettings::SetProgramFolder(QString());
        SetMessageDlgHandler(nullptr);
        ChainTest::TearDown();
    }

    // The project choice that the user cancels.
    static constexpr int cNoProject = -1;
    // The main window and the projects window, shown; the first project choice picks
    // aProjectID (cNoProject: the choice is cancelled).
    void ShowWindow(int aProjectID) {
        projects = std::make_unique<TfrmProjects>();
        window = std::make_unique<TfrmAssessments>();
        window->SetProjectsWindow(projects.get());
        window->SetProjectChooser([this] {
            ++choices;
            if (chooseProject == cNoProject) return false;
            projects->OpenProject(QString::number(chooseProject));
            return true;
        });
        chooseProject = aProjectID;
        window->show();
        // The first activation asks for a project at once.
        for (int i = 0; i < 200 && choices == 0; ++i) QTest::qWait(5);
        ASSERT_EQ(choices, 1);
    }
    // Opens another project through the "Projects" action.
    void OpenProject(int aProjectID) {
        chooseProject = aProjectID;
        window->actProjects()->trigger();
    }

    // Stores the library's checksum of each assessment's substance and the mitigation row of
    // the metabolite Pestox forms in recirculation water, as saving a choice does: the check on
    // opening a project then keeps the stored results.
    void StoreChecksums() {
        for (const QString& guid : {cPestox, cPestoxM1})
            Sql(QStringLiteral("update ASSESSMENTS set SUBSTANCECHECKSUM='%1' where "
                               "SUBSTANCEGUID='%2'")
                    .arg(TVOXAInterface::GetSingleton()->GetSubstanceChecksumByGUID(guid), guid));
        Sql(QStringLiteral("insert into MITIGATION select 9000 + ASSESSMENTID, ASSESSMENTID, "
                           "'PestoxM1', '%1', 0 from ASSESSMENTS s where SUBSTANCEGUID='%2' and "
                           "not exists (select 1 from MITIGATION m where m.ASSESSMENTID = "
                           "s.ASSESSMENTID)")
                .arg(cPestoxM1, cPestox));
    }

    // A saved project with assessments of the tomato crop and the substance, selected or not.
    int Project(int aType, const QStringList& aCaptions, bool aSelected = false,
                const QString& aSubstance = cPestox) {
        TdciProjects* p = MakeProject(QStringLiteral("P%1").arg(aType), aType, aType == 1 ? 2 : 1);
        for (const QString& caption : aCaptions)
            MakeAssessment(p, caption, aSubstance, {1, 15}, aType == 1 ? 2 : 5);
        Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='%1', SELECTEDFOREXECUTION='%2'")
                .arg(cTomato, aSelected ? QStringLiteral("True") : QStringLiteral("False")));
        StoreChecksums();
        return p->GetPROJECTID();
    }
    QString Stored(const QString& aCaption, const char* aColumn) {
        return Sql(QStringLiteral("select %1 from ASSESSMENTS where CAPTION='%2'")
                       .arg(QLatin1String(aColumn), aCaption));
    }
    TSoramGrid* Grid() const { return window->grdAssessments(); }
    TdciAssessments* Selected() const { return window->GetSelectedAssessment(); }
    // The grid row that shows the assessment with this caption; 0 when none does.
    int RowOf(const QString& aCaption) const {
        for (int row = 1; row < Grid()->RowCount(); ++row)
            if (Grid()->Cell(3, row) == aCaption) return row;
        return 0;
    }
    void SelectRow(int aRow) { ASSERT_TRUE(Grid()->SetRow(aRow)); }
    // The crop of aCode chosen in the crops window aModal, as the user chooses it.
    static void ChooseInCropsWindow(QWidget* aModal, const QString& aCode) {
        auto* crops = qobject_cast<TfrmCrops*>(aModal);
        ASSERT_NE(crops, nullptr);
        const auto found = crops->TreeViewCrop()->findItems(
            aCode + QStringLiteral(". "), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        crops->TreeViewCrop()->setCurrentItem(found.first());
        crops->accept();
    }
    void Type(QLineEdit* aEdit, const QString& aText) {
        aEdit->selectAll();
        QTest::keyClick(aEdit, Qt::Key_Delete);
        QTest::keyClicks(aEdit, aText);
    }

    VoxaHome home;
    std::unique_ptr<TfrmProjects> projects;
    std::unique_ptr<TfrmAssessments> window;
    int chooseProject = cNoProject;
    int choices = 0;
    QStringList shown;
    std::deque<TModalResult> answers;
    QString FOldTitle;
};

// The program's start in a fresh home folder (data folder chosen, template copied, database
// opened, projects window shown) and the projects window's create, edit, save, copy and
// delete, checked in the database with the sqlite3 command line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>

#include "ApplicationSettings.h"
#include "ApplicationTitle.h"
#include "GeneralConstants.h"
#include "QORDatabaseConnection.h"
#include "SoramStartup.h"
#include "SubstanceComboBox.h"
#include "TDTG_unit.h"
#include "TVOXAInterface.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdciProjects_Unit.h"
#include "TfrmAssessments.h"
#include "TfrmProjects_Unit.h"
#include "Utils.h"
#include "rows/rows_database_fixture.h"
#include "support/VoxaTestLibrary.h"

namespace {

class FreshHome : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        FOldHome = qgetenv("HOME");
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", FHome.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/.config")).toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           FHome.path() + QStringLiteral("/.config"));
        // The program's folder: the INI file named after the program and the template.
        FProgram = FHome.path() + QStringLiteral("/program/");
        ASSERT_TRUE(QDir().mkpath(FProgram));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORAM_TEMPLATE_DB), FProgram + "_Soram.MDB"));
        QFile::setPermissions(FProgram + "_Soram.MDB", QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORAM_INI_FILE), IniPath()));
        TApplicationSettings::SetProgramFolder(FProgram);
        TApplicationSettings::SetFolderChooser([this](const QString& aStart) {
            chooserStart = aStart;
            chooserStarts << aStart;
            if (choices.empty()) return chosen;
            const QString choice = choices.front();
            choices.pop_front();
            return choice;
        });
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            shown.append(aText);
            if (answers.empty()) return mrOk;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
        chosen = FHome.path() + QStringLiteral("/SoramData");
    }
    void TearDown() override {
        projects.reset();
        DestroyAllSingletonObjects();
        SetMessageDlgHandler(nullptr);
        TApplicationSettings::SetFolderChooser(nullptr);
        TApplicationSettings::SetProgramFolder(QString());
        qputenv("HOME", FOldHome);
        if (FOldConfig.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", FOldConfig);
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromLocal8Bit(FOldHome) + QStringLiteral("/.config"));
    }
    QString IniPath() const {
        return FProgram + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
               QStringLiteral(".ini");
    }
    QString DataPath() const {
        return ReadRegistryKeyValue(HKEY_CURRENT_USER, QLatin1String(cRegSoftwareKey),
                                    QLatin1String(cRegDataPath));
    }
    QString Database() const { return chosen + QStringLiteral("/Database/Soram.MDB"); }
    QString Sql(const QString& aSql) const { return lfSqlite3(Database(), aSql); }
    void Type(QLineEdit* aEdit, const QString& aText) {
        aEdit->selectAll();
        QTest::keyClick(aEdit, Qt::Key_Delete);
        QTest::keyClicks(aEdit, aText);
    }
    void Click(QButtonGroup* aGroup, int aIndex) { aGroup->button(aIndex)->click(); }
    // An empty file with the folders above it.
    static bool MakeFile(const QString& aPath) {
        return QDir().mkpath(QFileInfo(aPath).path()) && QFile(aPath).open(QIODevice::WriteOnly);
    }

    QTemporaryDir FHome;
    QByteArray FOldHome;
    QByteArray FOldConfig;
    QString FProgram;
    QString chosen;
    QString chooserStart;
    QStringList chooserStarts;
    // The folders the chooser answers first, one a question; then chosen.
    std::deque<QString> choices;
    QStringList shown;
    std::deque<TModalResult> answers;
    std::unique_ptr<TfrmProjects> projects;
};

TEST_F(FreshHome, StartsAsksForTheDataFolderCopiesTheTemplateAndShowsTheProjects) {
    ASSERT_TRUE(StartMainWindow()) << shown.join(QStringLiteral(" | ")).toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(),
              QStringLiteral("Soram is started for the first time. \n\r\n\rPlease select in the "
                             "next dialog the folder where to create the Soram projects directory "
                             "and database directory."));
    EXPECT_EQ(chooserStart, FHome.path() + QStringLiteral("/Documents/"));
    EXPECT_EQ(DataPath(), chosen + QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(chosen + QStringLiteral("/Database")).isDir());
    EXPECT_TRUE(QFileInfo::exists(Database()));
    EXPECT_TRUE(TQORDatabaseConnection::GetSingleton()->QORDatabase()->Connected());
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Soram 3.3.2 "));
    // Qt appends a display name to every window title once one is set: none is.
    EXPECT_EQ(QApplication::applicationDisplayName(), QCoreApplication::applicationName());
    const auto* settings = TApplicationSettings::GetSingleton();
    EXPECT_EQ(settings->DataBasePath(), chosen + QStringLiteral("/Database/"));
    EXPECT_EQ(settings->AppDir(), FProgram);

    projects = std::make_unique<TfrmProjects>();
    projects->show();
    EXPECT_EQ(projects->windowTitle(), QStringLiteral("Soram 3.3.2  - Projects"));
    TSoramGrid* grid = projects->grdProjects();
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("<not available>"));
    EXPECT_FALSE(projects->actCopyProjects()->isEnabled());
    EXPECT_TRUE(projects->actInsertProjects()->isEnabled());

    // Create: a soilless project with its nutrient period.
    projects->actInsertProjects()->trigger();
    Type(projects->edtProjectsCaption(), QStringLiteral("Tomatoes 2024"));
    Type(projects->edtProjectsDescription(), QStringLiteral("first"));
    Click(projects->rgrCultivationType(), 0);
    EXPECT_TRUE(projects->gbNutrientEmission()->isEnabled());
    Click(projects->rgrNutrientEmission(), 1);
    ASSERT_TRUE(projects->actSaveProjects()->isEnabled());
    projects->actSaveProjects()->trigger();
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION || '|' || DESCRIPTION || '|' || CULTIVATIONTYPE "
                                 "|| '|' || NUTRIENTEMISSIONID FROM PROJECTS")),
              QStringLiteral("Tomatoes 2024|first|1|3"));
    EXPECT_EQ(grid->Cell(2, 1), QStringLiteral("Tomatoes 2024"));
    EXPECT_EQ(grid->Cell(4, 1), cSUBSTRATE);

    // Edit: soil-bound stores nutrient period 1 and clears the choice.
    Type(projects->edtProjectsDescription(), QStringLiteral("edited"));
    Click(projects->rgrCultivationType(), 1);
    EXPECT_FALSE(projects->gbNutrientEmission()->isEnabled());
    EXPECT_EQ(TfrmProjects::ItemIndex(projects->rgrNutrientEmission()), -1);
    projects->actSaveProjects()->trigger();
    EXPECT_EQ(Sql(QStringLiteral("SELECT DESCRIPTION || '|' || CULTIVATIONTYPE || '|' || "
                                 "NUTRIENTEMISSIONID FROM PROJECTS")),
              QStringLiteral("edited|2|1"));
    // Back to soilless: the nutrient choice is open again.
    Click(projects->rgrCultivationType(), 0);
    EXPECT_TRUE(projects->gbNutrientEmission()->isEnabled());
    answers = {mrOk};
    projects->actCancelProjects()->trigger();
    EXPECT_EQ(TfrmProjects::ItemIndex(projects->rgrCultivationType()), 1);

    // Copy: the copy is saved and selected.
    ASSERT_TRUE(projects->actCopyProjects()->isEnabled());
    projects->actCopyProjects()->trigger();
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("2"));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(projects->GetSelectedProject()->GetCaption(), QStringLiteral("Tomatoes 2024_copy"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT DESCRIPTION FROM PROJECTS WHERE CAPTION = "
                                 "'Tomatoes 2024_copy'")),
              QStringLiteral("edited"));

    // Delete the copy: the binding's own question.
    answers = {mrOk};
    projects->actDeleteProjects()->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("Do you really want to delete this item of Projects ?"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM PROJECTS")), QStringLiteral("Tomatoes 2024"));
    EXPECT_EQ(grid->RowCount(), 2);

    // A refused row: a repeated caption.
    projects->actInsertProjects()->trigger();
    Type(projects->edtProjectsCaption(), QStringLiteral("Tomatoes 2024"));
    Click(projects->rgrCultivationType(), 2);
    const qsizetype before = shown.size();
    projects->actSaveProjects()->trigger();
    EXPECT_GT(shown.size(), before);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("1"));
    EXPECT_TRUE(projects->actSaveProjects()->isEnabled());

    // Open returns OK, Cancel returns Cancel.
    answers = {mrNo};
    QTimer::singleShot(0, [this] { projects->actOpen()->trigger(); });
    EXPECT_TRUE(projects->SelectProject());
    QTimer::singleShot(0, [this] { projects->actCancel()->trigger(); });
    EXPECT_FALSE(projects->SelectProject());
}

TEST_F(FreshHome, EveryWayOfClosingAsksBeforeAnEditIsLost) {
    ASSERT_TRUE(StartMainWindow());
    projects = std::make_unique<TfrmProjects>();
    projects->show();
    projects->actInsertProjects()->trigger();
    Type(projects->edtProjectsCaption(), QStringLiteral("Kept"));
    Click(projects->rgrCultivationType(), 1);
    projects->actSaveProjects()->trigger();
    ASSERT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM PROJECTS")), QStringLiteral("Kept"));

    const struct {
        const char* Way;
        std::function<void()> Close;
    } ways[] = {
        {"Open", [this] { projects->actOpen()->trigger(); }},
        {"Cancel", [this] { projects->actCancel()->trigger(); }},
        {"Escape", [this] { QTest::keyClick(projects.get(), Qt::Key_Escape); }},
        {"CloseBox", [this] { projects->close(); }},
    };
    const QString question = QStringLiteral("Save the item of Projects ?");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        const QString edited = QStringLiteral("Edited ") + QLatin1String(way.Way);
        Type(projects->edtProjectsCaption(), edited);
        // Cancel in the question: the window stays with the edit, nothing is saved.
        shown.clear();
        answers = {mrCancel};
        way.Close();
        EXPECT_EQ(shown, QStringList{question});
        EXPECT_TRUE(projects->isVisible());
        EXPECT_EQ(projects->edtProjectsCaption()->text(), edited);
        EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM PROJECTS")), QStringLiteral("Kept"));
        // Yes: the edit is saved and the window closes.
        shown.clear();
        answers = {mrYes};
        way.Close();
        EXPECT_EQ(shown, QStringList{question});
        EXPECT_FALSE(projects->isVisible());
        EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM PROJECTS")), edited);
        projects->show();
        Type(projects->edtProjectsCaption(), QStringLiteral("Kept"));
        projects->actSaveProjects()->trigger();
    }
}

TEST_F(FreshHome, AProjectWithAssessmentsKeepsItsTypeAndAsksBeforeDeleting) {
    ASSERT_TRUE(StartMainWindow());
    {
        TdcProjects list;
        list.Open();
        list.Insert();
        TdciProjects* p = list.Item();
        p->SetCaption(QStringLiteral("Roses"));
        p->SetNutrientEmissionID(2);
        ASSERT_TRUE(p->Save());
        TdcAssessments* assessments = p->Assessments();
        assessments->SetCultivationType(GetCultivationType(p->GetCultivationType()));
        assessments->Open();
        for (const char* caption : {"A1", "A2", "A3"}) {
            assessments->Insert();
            assessments->Item()->SetCaption(QLatin1String(caption));
            assessments->Item()->SetCropCode(QStringLiteral("1.1.1.1"));
            assessments->Item()->SetSubstanceGUID(QStringLiteral("{GUID-1}"));
            ASSERT_TRUE(assessments->Item()->Save());
        }
        assessments->Close();
    }
    projects = std::make_unique<TfrmProjects>();
    projects->show();
    EXPECT_EQ(TfrmProjects::ItemIndex(projects->rgrCultivationType()), 0);
    EXPECT_EQ(TfrmProjects::ItemIndex(projects->rgrNutrientEmission()), 0);
    EXPECT_FALSE(projects->gbCultivationType()->isEnabled());
    EXPECT_FALSE(projects->gbNutrientEmission()->isEnabled());
    EXPECT_TRUE(projects->edtProjectsCaption()->isEnabled());

    // The run folders of the project's assessments, and another project's.
    const QString projectsFolder = chosen + QStringLiteral("/Projects/");
    const QString project = Sql(QStringLiteral("SELECT PROJECTID FROM PROJECTS"));
    const QString assessment = Sql(QStringLiteral("SELECT MIN(ASSESSMENTID) FROM ASSESSMENTS"));
    const QString runFile =
        projectsFolder + project + QLatin1Char('/') + assessment + QStringLiteral("/LIMNEX/1.sum");
    const QString otherFile = projectsFolder + QStringLiteral("999/5/LIMNEX/5.sum");
    for (const QString& file : {runFile, otherFile}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    }

    // The grid's Delete key asks what the Delete button asks. A cancelled deletion keeps the
    // project, its assessments and their run folders.
    answers = {mrCancel};
    projects->grdProjects()->setFocus();
    QTest::keyClick(projects->grdProjects(), Qt::Key_Delete);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Deleting this item will also delete 3 item(s) from "
                                           "table Assessments, do you want to continue ?"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(runFile));

    answers = {mrCancel};
    projects->actDeleteProjects()->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Deleting this item will also delete 3 item(s) from "
                                           "table Assessments, do you want to continue ?"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("1"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM ASSESSMENTS")), QStringLiteral("3"));
    EXPECT_TRUE(QFileInfo::exists(runFile));

    // Going on: the run folders of the project's assessments go with it; another project's
    // stay.
    const qsizetype asked = shown.size();
    answers = {mrOk};
    projects->actDeleteProjects()->trigger();
    EXPECT_EQ(shown.size(), asked + 1);  // asked once, not again by the binding
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM ASSESSMENTS")), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(projectsFolder + project));
    EXPECT_TRUE(QFileInfo::exists(otherFile));
}

// A project folder that cannot be removed: a link in place of Projects/<id>, to a folder
// elsewhere or to nothing. The project goes, the link stays and is never followed, and the user
// is told which folder is left.
TEST_F(FreshHome, AProjectFolderThatCannotBeRemovedIsNamedAfterTheDeletion) {
    ASSERT_TRUE(StartMainWindow());
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString keptFile = elsewhere.filePath(QStringLiteral("1/LIMNEX/1.sum"));
    ASSERT_TRUE(MakeFile(keptFile));
    const struct {
        const char* Name;
        QString LinkTarget;  // empty: no folder at all
        bool Warned;
    } cases[] = {
        {"a link to a folder elsewhere", elsewhere.path(), true},
        {"a dangling link", elsewhere.filePath(QStringLiteral("gone")), true},
        {"no folder", QString(), false},
    };
    {
        TdcProjects list;
        list.Open();
        for (const auto& c : cases) {
            list.Insert();
            list.Item()->SetCaption(QLatin1String(c.Name));
            list.Item()->SetCultivationType(ctSurfaceWater);
            list.Item()->SetNutrientEmissionID(1);
            ASSERT_TRUE(list.Item()->Save());
        }
    }
    const QString projectsFolder = chosen + QStringLiteral("/Projects/");
    ASSERT_TRUE(QDir().mkpath(projectsFolder));
    projects = std::make_unique<TfrmProjects>();
    projects->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString id = Sql(QStringLiteral("SELECT PROJECTID FROM PROJECTS WHERE CAPTION = '%1'")
                                   .arg(QLatin1String(c.Name)));
        const QString folder = projectsFolder + id;
        if (!c.LinkTarget.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.LinkTarget, folder));
        }
        // The projects are listed by id: the first row is the next case's.
        ASSERT_TRUE(projects->grdProjects()->SetRow(1));
        ASSERT_EQ(projects->GetSelectedProject()->GetCaption(), QLatin1String(c.Name));
        shown.clear();
        answers = {mrOk};
        projects->actDeleteProjects()->trigger();
        EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS WHERE PROJECTID = %1").arg(id)),
                  QStringLiteral("0"));
        QStringList expected{
            QStringLiteral("Do you really want to delete this item of Projects ?")};
        if (c.Warned)
            expected << QStringLiteral(
                            "The project was deleted, but the run folders of its "
                            "assessments could not be removed:\r") +
                            folder;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(QFileInfo(folder).isSymLink(), !c.LinkTarget.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(keptFile));
    }
}

// A project without assessments is deleted after the binding's own question; Cancel there
// keeps the project and whatever stands at Projects/<id>: its folder with the files in it, or
// a link in its place with the folder it points to.
TEST_F(FreshHome, ACancelledDeletionOfAProjectWithoutAssessmentsKeepsItsFolder) {
    ASSERT_TRUE(StartMainWindow());
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString keptFile = elsewhere.filePath(QStringLiteral("1/LIMNEX/1.sum"));
    ASSERT_TRUE(MakeFile(keptFile));
    {
        TdcProjects list;
        list.Open();
        list.Insert();
        list.Item()->SetCaption(QStringLiteral("Empty"));
        list.Item()->SetCultivationType(ctSurfaceWater);
        list.Item()->SetNutrientEmissionID(1);
        ASSERT_TRUE(list.Item()->Save());
    }
    const QString id = Sql(QStringLiteral("SELECT PROJECTID FROM PROJECTS"));
    const QString folder = chosen + QStringLiteral("/Projects/") + id;
    const QString runFile = folder + QStringLiteral("/7/LIMNEX/7.sum");
    projects = std::make_unique<TfrmProjects>();
    projects->show();
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link in place of the folder" : "the project's folder");
        // A link goes as a link, never emptied through.
        if (!QFile::remove(folder)) QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(chosen + QStringLiteral("/Projects")));
        if (link) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
        } else {
            ASSERT_TRUE(MakeFile(runFile));
        }
        shown.clear();
        answers = {mrCancel};
        projects->actDeleteProjects()->trigger();
        EXPECT_EQ(
            shown,
            QStringList({QStringLiteral("Do you really want to delete this item of Projects ?")}));
        EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM PROJECTS")), QStringLiteral("1"));
        EXPECT_EQ(QFileInfo(folder).isSymLink(), link);
        EXPECT_TRUE(QFileInfo::exists(link ? keptFile : runFile));
    }
}

TEST_F(FreshHome, ASecondStartFindsItsDataFolderAgain) {
    ASSERT_TRUE(StartMainWindow());
    // The crop classification is read at the start and freed at the end.
    ASSERT_NE(DTG_List(), nullptr);
    EXPECT_EQ(DTG_List()->size(), 3u);
    DestroyAllSingletonObjects();
    EXPECT_EQ(DTG_List(), nullptr);
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    shown.clear();
    chosen = QStringLiteral("/nonexistent-should-not-be-asked");
    ASSERT_TRUE(CreateAllSingletonObjects()) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QFileInfo(FHome.path() + QStringLiteral("/SoramData/Database/Soram.MDB")).isFile());
}

const QString cNoFolderChosen = QStringLiteral(
    "No directory for the Soram projects was chosen.\r\rSoram keeps its projects and database "
    "in that folder and cannot start without it. Start Soram again to choose one.");

// Cancel in the folder question is the user's choice: after the question one box says that
// no folder was chosen, and the start ends.
TEST_F(FreshHome, ACancelledFolderChoiceEndsTheStartWithOneBox) {
    chosen.clear();
    EXPECT_FALSE(StartMainWindow());
    EXPECT_FALSE(ApplicationCanStart());
    ApplicationCanStart() = true;
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Soram is started for the first time.")));
    EXPECT_EQ(shown[1], cNoFolderChosen);
    EXPECT_TRUE(DataPath().isEmpty());  // nothing written
}

// A folder that cannot be written is refused in words that name it, nothing is stored, and
// the question comes again from that folder: the next folder is taken, or a cancel ends the
// start as it does at once. The folders are ones that even root cannot write into (a file in
// place of the Database folder, the kernel's own folder /sys), and a read-only folder for
// other users.
TEST_F(FreshHome, AFolderThatCannotBeWrittenIsRefusedAndAskedForAgain) {
    const QString blocked = FHome.path() + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked));
    ASSERT_TRUE(QFile(blocked + QStringLiteral("/Database")).open(QIODevice::WriteOnly));
    const QString readOnly = FHome.path() + QStringLiteral("/read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    ASSERT_TRUE(QFileInfo(QStringLiteral("/sys")).isDir());
    const QString advice = QStringLiteral(
        "\rSoram keeps its projects and database there: please choose a folder in which you can "
        "make files.");
    const struct {
        const char* Name;
        QString Folder;
        QString Refused;  // the folder the box names
        bool RootToo;     // not written by root either
    } cases[] = {
        {"a file in place of its Database folder", blocked, blocked + QStringLiteral("/Database"),
         true},
        {"the kernel's folder", QStringLiteral("/sys"), QStringLiteral("/sys"), true},
        {"a read-only folder", readOnly, readOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.RootToo && geteuid() == 0) {
            // Permission bits do not stop root; the two cases above fail for root as well.
            continue;
        }
        for (const bool cancelNext : {false, true}) {
            SCOPED_TRACE(cancelNext ? "then cancelled" : "then a good folder");
            DestroyAllSingletonObjects();
            DeleteRegistryKeyValue(HKEY_CURRENT_USER, QLatin1String(cRegSoftwareKey),
                                   QLatin1String(cRegDataPath));
            QDir(chosen).removeRecursively();
            shown.clear();
            chooserStarts.clear();
            choices = {c.Folder, cancelNext ? QString() : chosen};
            EXPECT_EQ(StartMainWindow(), !cancelNext);
            ApplicationCanStart() = true;
            ASSERT_GE(shown.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(
                shown[0].startsWith(QStringLiteral("Soram is started for the first time.")));
            ASSERT_TRUE(shown[1].startsWith(
                QStringLiteral("Soram cannot write into the folder \"%1\": ").arg(c.Refused)))
                << shown[1].toStdString();
            EXPECT_TRUE(shown[1].endsWith(QStringLiteral(".") + advice)) << shown[1].toStdString();
            // The reason in words, not an assertion of the program.
            EXPECT_FALSE(shown[1].contains(QStringLiteral(".cpp"))) << shown[1].toStdString();
            // Asked again, from the folder refused.
            EXPECT_EQ(chooserStarts,
                      QStringList({FHome.path() + QStringLiteral("/Documents/"), c.Folder}));
            if (cancelNext) {
                EXPECT_EQ(shown.mid(2), QStringList({cNoFolderChosen}));
                EXPECT_TRUE(DataPath().isEmpty());  // nothing stored
            } else {
                for (const QString& box : shown.mid(2)) {
                    EXPECT_FALSE(box.startsWith(QStringLiteral("Soram cannot write")) ||
                                 box.startsWith(QStringLiteral("Unable to start")))
                        << box.toStdString();
                }
                EXPECT_EQ(DataPath(), chosen + QStringLiteral("/"));
                EXPECT_TRUE(QFileInfo::exists(Database()));
            }
        }
    }
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/Database")).isFile());
}

// A data folder chosen before, in which the database can no longer be made: the start says
// so in words, naming the database, the template and the folder that cannot be written.
TEST_F(FreshHome, ADatabaseThatCannotBeMadeIsSaidInWords) {
    ASSERT_TRUE(StartMainWindow());
    DestroyAllSingletonObjects();
    const QString folder = chosen + QStringLiteral("/Database");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    shown.clear();
    EXPECT_FALSE(CreateAllSingletonObjects());
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
    const QString start =
        QStringLiteral(
            "The database %1 could not be made from %2.\rSoram cannot write into the "
            "folder \"%3\": ")
            .arg(Database(), FProgram + QStringLiteral("_Soram.MDB"), folder);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("Unable to start [create singleton objects]") + start))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(start)) << shown[1].toStdString();
    EXPECT_EQ(DataPath(), chosen + QStringLiteral("/"));  // kept: it was a good choice
}

TEST_F(FreshHome, MissingIniFileOrKeyIsReported) {
    ASSERT_TRUE(QFile::remove(IniPath()));
    EXPECT_FALSE(CreateAllSingletonObjects());
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Unable to start [create singleton objects]File \"%1\" not "
                                       "found\"")
                            .arg(IniPath()));
    DestroyAllSingletonObjects();
    {
        QFile ini(IniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\nDatabaseName=Soram.MDB\nUserName=\n");
    }
    shown.clear();
    EXPECT_FALSE(CreateAllSingletonObjects());
    ASSERT_GE(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(
        "Unable to start [create singleton objects]Ini file variable Password in section "
        "Database not found")))
        << shown[0].toStdString();
}

// A folder in the database's place is named as a folder, not as a missing file.
TEST_F(FreshHome, ADatabaseThatIsAFolderIsNamedAsOne) {
    ASSERT_TRUE(StartMainWindow());
    DestroyAllSingletonObjects();
    ASSERT_TRUE(QFile::remove(Database()));
    ASSERT_TRUE(QDir().mkdir(Database()));
    shown.clear();
    EXPECT_FALSE(CreateAllSingletonObjects());
    const QString connect =
        QStringLiteral(
            "Could not connect to database.\rPlease verify the database settings in "
            "the .ini file.\r\r(ErrorMessage = File '%1' is a folder, not a file, "
            "ErrorClass = Exception)")
            .arg(Database());
    EXPECT_EQ(shown, QStringList({QStringLiteral("Unable to start [create singleton objects]") +
                                      connect + QLatin1Char('"'),
                                  connect}));
}

TEST_F(FreshHome, AReadOnlyProgramFolderUsesAnOwnerOnlyCopyOfTheIniFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    QFile::setPermissions(FProgram, QFile::ReadOwner | QFile::ExeOwner);
    const QString path = TApplicationSettings::IniFilePath();
    QFile::setPermissions(FProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(path.startsWith(FHome.path() + QStringLiteral("/.config/"))) << path.toStdString();
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
}

// The whole program's run in the fresh home, with the stand-in substance library registered.
class ProgramRun : public FreshHome {
  protected:
    void SetUp() override {
        FreshHome::SetUp();
        FOldName = QCoreApplication::applicationName();
        FOldTitle = ApplicationTitle();
        FVoxa.SetUserLibrary(QStringLiteral(VOXA_STANDIN_LIBRARY));
        // A message loop that runs is ended at once and noted.
        FLoopGuard.setInterval(20);
        QObject::connect(&FLoopGuard, &QTimer::timeout, [this] {
            if (QThread::currentThread()->loopLevel() == 0) return;
            loopRan = true;
            inLoop();
        });
        FLoopGuard.start();
    }
    void TearDown() override {
        FLoopGuard.stop();
        ApplicationCanStart() = true;
        QCoreApplication::setApplicationName(FOldName);
        SetApplicationTitle(FOldTitle);
        FreshHome::TearDown();
    }

    VoxaHome FVoxa;
    QTimer FLoopGuard;
    QString FOldName;
    QString FOldTitle;
    bool loopRan = false;
    // What each tick of a running message loop does; at first it ends the loop at once.
    std::function<void()> inLoop = [] { QApplication::exit(7); };
};

TEST_F(ProgramRun, AFailedStartShowsItsBoxesOpensNoWindowAndEndsAsAFailure) {
    chosen.clear();  // the data folder choice is cancelled
    EXPECT_EQ(RunSoramDesk(*qApp), 1);
    EXPECT_FALSE(loopRan);
    EXPECT_FALSE(ApplicationCanStart());
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shown[1], cNoFolderChosen);
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
    // Everything the start made is freed again, the substance library included.
    EXPECT_THROW(TVOXAInterface::GetSingleton(), Exception);
    EXPECT_THROW(TQORDatabaseConnection::GetSingleton(), Exception);
    EXPECT_TRUE(DataPath().isEmpty());
}

// The first box of a fresh start, the substance library's question for its file, bears the
// title of every later box: the name and the version.
TEST_F(ProgramRun, EveryBoxOfTheStartBearsTheTitleWithTheVersion) {
    FVoxa.SetUserLibrary(FHome.path() + QStringLiteral("/moved/voxa_dll.so"));
    QStringList boxes;  // title | text
    SetMessageDlgHandler([&boxes](const QString& aText, TMsgDlgType, int) {
        boxes << ApplicationTitle() + QLatin1Char('|') + aText;
        return mrOk;
    });
    int dialogs = 0;
    inLoop = [&dialogs] {
        // The open dialog for the library's file is cancelled.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
            return;
        }
        QApplication::exit(7);
    };
    EXPECT_EQ(RunSoramDesk(*qApp), 1);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(boxes.size(), 2) << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("Soram 3.3.2 |Cannot find the file voxa_dll.so, it has "
                                       "possibly been moved to another location.\r\rPlease use "
                                       "the open dialog to locate this file yourself."));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Soram 3.3.2 |Unable to start: ")))
        << boxes[1].toStdString();
}

TEST_F(ProgramRun, AStartedProgramShowsItsWindowsAndEndsWhenTheMainWindowCloses) {
    for (const QString& name :
         {QStringLiteral("Substances.csv"), QStringLiteral("Metabolites.csv")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORAM_DATA_DIR "/") + name, FProgram + name));
    QStringList seen;  // the windows the user meets, in turn
    int ticks = 0;
    inLoop = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = dynamic_cast<TfrmProjects*>(modal)) {
            seen << chooser->windowTitle();
            chooser->actCancel()->trigger();
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!modal && window->isVisible() && dynamic_cast<TfrmAssessments*>(window)) {
                seen << window->windowTitle();
                window->close();
                return;
            }
        }
        if (++ticks > 100) QApplication::exit(7);  // the program did not end by itself
    };
    EXPECT_EQ(RunSoramDesk(*qApp), 0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Soram 3.3.2  - Projects"),
                                 QStringLiteral("Soram 3.3.2  - Assessments")}));
    EXPECT_TRUE(ApplicationCanStart());
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Soram is started for the first time.")));
    EXPECT_TRUE(QFileInfo::exists(Database()));
    // Everything the start made is freed at the end.
    EXPECT_THROW(TVOXAInterface::GetSingleton(), Exception);
    EXPECT_THROW(TQORDatabaseConnection::GetSingleton(), Exception);
}

// Cancel in the projects window at start-up: the window shows the first project (the one the
// start lists before the choice, whatever row the user moved to) opened as "Open" opens it,
// with its substances listed, so an edit can be saved; the next start shows the edit.
TEST_F(ProgramRun, ACancelledChoiceAtStartUpOpensTheShownProjectWithItsSubstances) {
    for (const QString& name :
         {QStringLiteral("Substances.csv"), QStringLiteral("Metabolites.csv")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORAM_DATA_DIR "/") + name, FProgram + name));
    // An earlier session: the data folder with two projects, the first with an assessment.
    ASSERT_TRUE(StartMainWindow());
    {
        TdcProjects list;
        list.Open();
        for (const char* caption : {"Roses", "Tulips"}) {
            list.Insert();
            list.Item()->SetCaption(QLatin1String(caption));
            list.Item()->SetCultivationType(ctSurfaceWater);
            list.Item()->SetNutrientEmissionID(1);
            ASSERT_TRUE(list.Item()->Save());
        }
        list.First();
        TdcAssessments* assessments = list.Item()->Assessments();
        assessments->SetCultivationType(GetCultivationType(ctSurfaceWater));
        assessments->Open();
        assessments->Insert();
        assessments->Item()->SetCaption(QStringLiteral("A1"));
        assessments->Item()->SetCropCode(QStringLiteral("1.1.1.1"));
        assessments->Item()->SetSubstanceGUID(
            QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}"));  // Pestox of Substances.csv
        ASSERT_TRUE(assessments->Item()->Save());
        assessments->Close();
    }
    DestroyAllSingletonObjects();

    const QString edited = QStringLiteral("edited after a cancel");
    // One start of the program: Cancel in the projects window after moving to "Tulips", then
    // aInMainWindow in the assessments window, which is closed afterwards.
    const auto start = [&](const std::function<void(TfrmAssessments*)>& aInMainWindow) {
        bool cancelled = false;
        int ticks = 0;
        inLoop = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* chooser = dynamic_cast<TfrmProjects*>(modal)) {
                ASSERT_TRUE(chooser->grdProjects()->SetRow(2));
                ASSERT_EQ(chooser->GetSelectedProject()->GetCaption(), QStringLiteral("Tulips"));
                cancelled = true;
                chooser->actCancel()->trigger();
                return;
            }
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* main = dynamic_cast<TfrmAssessments*>(window);
                if (modal || !cancelled || !main || !main->isVisible()) continue;
                cancelled = false;
                aInMainWindow(main);
                main->close();
                return;
            }
            if (++ticks > 200) QApplication::exit(7);  // the program did not end by itself
        };
        shown.clear();
        EXPECT_EQ(RunSoramDesk(*qApp), 0);
    };

    start([&](TfrmAssessments* aWindow) {
        ASSERT_NE(aWindow->Project(), nullptr);
        EXPECT_EQ(aWindow->Project()->GetCaption(), QStringLiteral("Roses"));
        EXPECT_TRUE(aWindow->windowTitle().contains(QStringLiteral("Roses")));
        // The substances are listed: in the grid's Substance column and in the choice.
        EXPECT_EQ(aWindow->grdAssessments()->Cell(6, 1),
                  QStringLiteral("Pestox - Pestox (illustrative)"));
        EXPECT_EQ(aWindow->cbxAssessmentsSubstanceCode()->ItemCount(), 3);
        EXPECT_EQ(aWindow->GetSelectedSubstanceGUID(),
                  QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}"));
        Type(aWindow->edtAssessmentsDescription(), edited);
        aWindow->actSaveAssessments()->trigger();
        EXPECT_FALSE(aWindow->actSaveAssessments()->isEnabled());
    });
    // Opening the project checked its substance: the assessment had no mitigation row for
    // the metabolite yet. The save gave it one.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Results of next assessments are invalid because "
                                                "metabolites of used substance are changed: A1")});
    EXPECT_EQ(Sql(QStringLiteral("SELECT DESCRIPTION || '|' || SUBSTANCEGUID FROM ASSESSMENTS")),
              edited + QStringLiteral("|{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}"));

    // The next start: the same cancel shows the stored edit.
    start([&](TfrmAssessments* aWindow) {
        EXPECT_EQ(aWindow->edtAssessmentsDescription()->text(), edited);
        EXPECT_EQ(aWindow->grdAssessments()->Cell(4, 1), edited);
    });
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace

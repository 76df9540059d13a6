// The run folders on disk: their paths, making and emptying an assessment's folder for a
// run, and removing the folders of deleted projects and assessments, which keeps to the
// projects folder and never follows a link.
#include "TRunFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ApplicationSettings.h"
#include "Utils.h"
#include "support/VoxaTestLibrary.h"

namespace {

class RunFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FData.isValid());
        ASSERT_TRUE(FOutside.isValid());
        FProjects = FData.path() + QStringLiteral("/Projects/");
        ASSERT_TRUE(QDir().mkpath(FProjects));
        FKept = FOutside.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(MakeFile(FKept));
    }
    static bool MakeFile(const QString& aPath) {
        if (!QDir().mkpath(QFileInfo(aPath).path())) return false;
        QFile file(aPath);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }
    // A run folder as a run leaves it: files in sub-folders, a hidden folder, and a link to
    // the file outside, which goes as a link.
    void FillRunFolder(const QString& aFolder) {
        ASSERT_TRUE(MakeFile(aFolder + QStringLiteral("/LIMNEX/5.sum")));
        ASSERT_TRUE(MakeFile(aFolder + QStringLiteral("/.hidden/x")));
        ASSERT_TRUE(QFile::link(FKept, aFolder + QStringLiteral("/LIMNEX/link")));
    }

    QTemporaryDir FData;
    QTemporaryDir FOutside;
    QString FProjects;
    QString FKept;
};

TEST_F(RunFoldersTest, PathsLieBelowTheProjectsFolder) {
    const TRunFolders folders(FData.path() + QStringLiteral("/Projects"));
    EXPECT_EQ(folders.ProjectsFolder(), FProjects);
    EXPECT_EQ(folders.ProjectDir(12, false), FProjects + QStringLiteral("12"));
    EXPECT_EQ(folders.ProjectDir(12, true), FProjects + QStringLiteral("12/"));
    EXPECT_EQ(folders.AssessmentDir(12, 305), FProjects + QStringLiteral("12/305"));
    EXPECT_EQ(TRunFolders::ProjectsFolderOf(QStringLiteral("/d")), QStringLiteral("/d/Projects/"));
    EXPECT_EQ(TRunFolders::ProjectsFolderOf(QStringLiteral("/d/")), QStringLiteral("/d/Projects/"));
    EXPECT_EQ(TRunFolders::ProjectsFolderOf(QString()), QString());
}

// The windows take the folders of the data folder the user chose; without one, nothing is
// removed.
TEST_F(RunFoldersTest, TheUsersRunFoldersFollowTheChosenDataFolder) {
    VoxaHome home;
    const QString key = QLatin1String(cRegSoftwareKey);
    EXPECT_EQ(TRunFolders::OfUsersDataFolder().ProjectsFolder(), QString());
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FData.path()));
    ASSERT_TRUE(MakeFile(FData.path() + QStringLiteral("/12/5/x")));
    EXPECT_FALSE(TRunFolders::OfUsersDataFolder().RemoveProjectDir(12));
    EXPECT_TRUE(QFileInfo::exists(FData.path() + QStringLiteral("/12/5/x")));
    ASSERT_TRUE(QDir::setCurrent(cwd));
    WriteRegistryKeyValue(HKEY_CURRENT_USER, key, QLatin1String(cRegDataPath), true,
                          FData.path() + QLatin1Char('/'));
    EXPECT_EQ(TRunFolders::OfUsersDataFolder().ProjectsFolder(), FProjects);
}

TEST_F(RunFoldersTest, ADeletedProjectsFolderGoesWithItsRunFoldersAndNothingOutside) {
    const TRunFolders folders(FProjects);
    FillRunFolder(FProjects + QStringLiteral("12/5"));
    FillRunFolder(FProjects + QStringLiteral("13/6"));
    EXPECT_TRUE(folders.RemoveProjectDir(12));
    EXPECT_FALSE(QFileInfo::exists(FProjects + QStringLiteral("12")));
    EXPECT_TRUE(QFileInfo::exists(FProjects + QStringLiteral("13/6/LIMNEX/5.sum")));
    EXPECT_TRUE(QFileInfo::exists(FKept));
    // An assessment's folder alone; the project's folder stays.
    EXPECT_TRUE(folders.RemoveAssessmentDir(13, 6));
    EXPECT_FALSE(QFileInfo::exists(FProjects + QStringLiteral("13/6")));
    EXPECT_TRUE(QFileInfo(FProjects + QStringLiteral("13")).isDir());
    // A folder that is not there is no folder left.
    EXPECT_TRUE(folders.RemoveProjectDir(99));
    EXPECT_TRUE(folders.RemoveAssessmentDir(13, 99));
    EXPECT_TRUE(QFileInfo::exists(FKept));
}

// A link in the place of a project's or an assessment's folder, or on the way to it, is
// refused and kept, and the folder it points to is not touched.
TEST_F(RunFoldersTest, ALinkInPlaceOfARunFolderIsRefusedAndKept) {
    const TRunFolders folders(FProjects);
    const QString gone = FOutside.filePath(QStringLiteral("gone"));
    const struct {
        const char* Name;
        QString Link;
        QString Target;
        bool Project;  // else the assessment 12/5
    } cases[] = {
        {"a link to a folder elsewhere as the project", FProjects + "12", FOutside.path(), true},
        {"a dangling link as the project", FProjects + "12", gone, true},
        {"a link to a folder elsewhere as the assessment", FProjects + "12/5", FOutside.path(),
         false},
        {"a link as the project, on the way to the assessment", FProjects + "12", FOutside.path(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The link of the case before goes as a link: removing it as a folder would empty
        // the folder it points to.
        const QString project = FProjects + QStringLiteral("12");
        if (!QFile::remove(project)) QDir(project).removeRecursively();
        ASSERT_FALSE(QFileInfo(project).isSymLink());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.Link).path()));
        ASSERT_TRUE(QFile::link(c.Target, c.Link));
        QDir().mkpath(FOutside.filePath(QStringLiteral("5")));
        const bool removed =
            c.Project ? folders.RemoveProjectDir(12) : folders.RemoveAssessmentDir(12, 5);
        EXPECT_FALSE(removed);
        EXPECT_TRUE(QFileInfo(c.Link).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(FKept));
        EXPECT_TRUE(QFileInfo(FOutside.filePath(QStringLiteral("5"))).isDir());
    }
}

// An assessment's folder is made for a run, and emptied first when the run asks for it: a
// folder that cannot be emptied (a link in its place) fails the run.
TEST_F(RunFoldersTest, AnAssessmentsFolderIsMadeAndEmptiedForARun) {
    const TRunFolders folders(FProjects);
    EXPECT_TRUE(folders.CreateProjectDir(12));
    EXPECT_TRUE(QFileInfo(FProjects + QStringLiteral("12")).isDir());
    const QString dir = folders.AssessmentDir(12, 5);
    EXPECT_TRUE(folders.CreateAssessmentDir(dir, true));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    FillRunFolder(dir);
    // Without removal what is there stays.
    EXPECT_TRUE(folders.CreateAssessmentDir(dir, false));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/LIMNEX/5.sum")));
    EXPECT_TRUE(folders.CreateAssessmentDir(dir, true));
    EXPECT_TRUE(
        QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo::exists(FKept));
    // One level only: the project's folder must be there.
    EXPECT_FALSE(folders.CreateAssessmentDir(folders.AssessmentDir(14, 1), false));
    EXPECT_FALSE(QFileInfo::exists(FProjects + QStringLiteral("14")));
    // A link in the folder's place is not emptied through.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    ASSERT_TRUE(QFile::link(FOutside.path(), dir));
    EXPECT_FALSE(folders.CreateAssessmentDir(dir, true));
    EXPECT_TRUE(QFileInfo::exists(FKept));
    // Outside the projects folder nothing is removed.
    const QString outside = FOutside.filePath(QStringLiteral("run"));
    ASSERT_TRUE(MakeFile(outside + QStringLiteral("/x")));
    EXPECT_FALSE(folders.CreateAssessmentDir(outside, true));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/x")));
    // Nor the projects folder itself.
    EXPECT_FALSE(folders.CreateAssessmentDir(FProjects, true));
    EXPECT_TRUE(QFileInfo::exists(FProjects + QStringLiteral("12")));
}

}  // namespace

// General utilities, version information and the log file.
#include "Utils.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

#include "Logging.h"
#include "QORDialogs.h"
#include "QORException.h"
#include "VersionInfo.h"
#include "support/ExceptionText.h"

namespace {

// ASSERT_TRUE returns from this helper alone, so after a failed open the calling test carries on
// with the failure recorded. The file is closed on return, so callers can use the contents at
// once.
void WriteFile(const QString& aPath, const QByteArray& aText) {
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << aPath.toStdString();
    file.write(aText);
}

QStringList Lines(const QString& aPath) {
    QFile file(aPath);
    // An unreadable file gives an empty list, which callers notice by checking the number of lines
    // before they index. Blank lines are dropped, including the one after the last line break.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(RemoveDirectoryTest, RefusesEmptyPathRootAndLinks) {
    QTemporaryDir dir;
    EXPECT_FALSE(RemoveDirectory(QString(), dir.path()));
    EXPECT_FALSE(RemoveDirectory(QStringLiteral("   "), dir.path()));
    EXPECT_FALSE(RemoveDirectory(QStringLiteral("/"), QStringLiteral("/")));
    // The path is judged by where it leads: "/tmp/.." is the root directory, although its text
    // looks like a folder below it.
    EXPECT_FALSE(RemoveDirectory(QStringLiteral("/tmp/.."), QStringLiteral("/")));
    EXPECT_FALSE(RemoveDirectory(dir.path(), dir.path()));  // the root itself
    EXPECT_TRUE(QFileInfo::exists(dir.path()));
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The file in the target shows whether a refused removal through the link has touched what the
    // link points to.
    WriteFile(target + QStringLiteral("/keep.txt"), "keep");
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(RemoveDirectory(link, dir.path()));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/keep.txt")));
    // A folder that does not exist gives false too, so false does not mean that something is left.
    EXPECT_FALSE(RemoveDirectory(dir.filePath(QStringLiteral("missing")), dir.path()));
}

// data/Projects/1/2/../../../../sibling/sub reads as inside data/Projects but is not.
TEST(RemoveDirectoryTest, RefusesFoldersOutsideItsRoot) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("data/Projects"));
    const QString sibling = dir.filePath(QStringLiteral("sibling/sub"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/1/2")));
    ASSERT_TRUE(QDir().mkpath(sibling));
    WriteFile(sibling + QStringLiteral("/keep.txt"), "keep");
    // The four ".." climb from 2 to 1, Projects, data and the temporary folder, so the path ends
    // at sibling/sub. A comparison of the texts alone would accept it, because it begins with the
    // root.
    EXPECT_FALSE(RemoveDirectory(root + QStringLiteral("/1/2/../../../../sibling/sub"), root));
    EXPECT_FALSE(RemoveDirectory(sibling, root));
    EXPECT_TRUE(QFileInfo::exists(sibling + QStringLiteral("/keep.txt")));
    // Another spelling of a folder inside the root is fine.
    EXPECT_TRUE(RemoveDirectory(root + QStringLiteral("/1/./2/"), root));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/1/2")));
    // Removal stops at the named folder; its parent stays even when it is now empty.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/1")));
}

// A link among the parent components below the root is not followed.
TEST(RemoveDirectoryTest, RefusesAPathThroughALinkBelowTheRoot) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("data"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/run"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    WriteFile(elsewhere + QStringLiteral("/keep.txt"), "keep");
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("elsewhere")), root + QStringLiteral("/linked")));
    // The last component, run, is a real folder, so a check of the final component alone would not
    // notice the link before it.
    EXPECT_FALSE(RemoveDirectory(root + QStringLiteral("/linked/run"), root));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/keep.txt")));
}

// A root named through a link still holds its folders.
TEST(RemoveDirectoryTest, AcceptsARootNamedThroughALink) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/run")));
    const QString alias = dir.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(real, alias));
    // Path and root go through the same link and so still agree once resolved. A link in the
    // root's own name is therefore allowed, unlike one below the root.
    EXPECT_TRUE(RemoveDirectory(alias + QStringLiteral("/run"), alias));
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/run")));
    EXPECT_TRUE(QFileInfo::exists(real));
}

TEST(RemoveDirectoryTest, RemovesTreeWithHiddenEntriesWithoutFollowingLinks) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(outside));
    // Qt's directory listings leave out hidden entries unless asked for them. Overlooking one
    // would leave the folder non-empty, and the removal would fail.
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/.hidden/deeper")));
    WriteFile(outside + QStringLiteral("/precious.txt"), "x");
    WriteFile(tree + QStringLiteral("/.hidden/deeper/a.txt"), "a");
    WriteFile(tree + QStringLiteral("/.dotfile"), "b");
    // The link itself must go along with the tree, but the folder behind it must keep its file.
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/link-to-outside")));
    EXPECT_TRUE(RemoveDirectory(tree, dir.path()));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
}

// A read-only folder keeps its file; root ignores permissions, so then the removal runs
// in a child process as the unprivileged user "nobody".
bool RemovalReportsLeftovers(const QString& aTree) {
    // Failed preparations return false, the same as a failed check, so they cannot pass for
    // success. The result is a plain bool because in the forked child it has to travel as an exit
    // code.
    if (!QDir().mkpath(aTree + QStringLiteral("/locked"))) return false;
    QFile file(aTree + QStringLiteral("/locked/a.txt"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
    // Deleting a file needs write permission on its folder, not on the file. Read and execute
    // remain, so the folder can still be listed and entered.
    QFile::setPermissions(aTree + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);
    const bool removed = RemoveDirectory(aTree, QFileInfo(aTree).path());
    const bool left = QFileInfo::exists(aTree + QStringLiteral("/locked/a.txt"));
    // Write permission comes back so that the temporary directory can be cleaned up at the end of
    // the test.
    QFile::setPermissions(aTree + QStringLiteral("/locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Both halves matter: the file must really have survived, and the function must have said so.
    return !removed && left;
}

TEST(RemoveDirectoryTest, ReportsFailureWhenSomethingIsLeft) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    if (geteuid() != 0) {
        EXPECT_TRUE(RemovalReportsLeftovers(tree));
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The child creates the tree itself after giving up its rights, so the temporary folder has to
    // belong to that user first.
    ASSERT_EQ(chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user ID is no longer root's, the process may not
        // switch groups any more.
        const bool ok = setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0 &&
                        RemovalReportsLeftovers(tree);
        // _exit skips destructors and exit handlers. With a normal return the child would delete
        // the parent's temporary folder and go on running the remaining tests.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED is checked first because the exit code has no meaning when a signal ended the
    // child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MonthsTest, MonthNumbersAndDayMonthTexts) {
    for (const char* text : {"mar", "MAR", "Mar"})
        EXPECT_EQ(GetMonthNr(QLatin1String(text)), 3) << text;
    EXPECT_EQ(GetMonthNr(QStringLiteral("Jan")), 1);
    EXPECT_EQ(GetMonthNr(QStringLiteral("dec")), 12);
    // Case is ignored but blanks are not trimmed, and a full month name is refused. The two blanks
    // in the message are its own and the one from the input.
    EXPECT_EQ(MessageOf([] { GetMonthNr(QStringLiteral(" Mar")); }),
              QStringLiteral("invalid month:  Mar"));
    EXPECT_EQ(MessageOf([] { GetMonthNr(QStringLiteral("March")); }),
              QStringLiteral("invalid month: March"));
    EXPECT_EQ(KorvaModelDateToStr(EncodeDateTime(2001, 3, 5)), QStringLiteral("05-Mar"));
    // The time of day is dropped, not rounded: 18:00 on 31 December still shows that day.
    EXPECT_EQ(DayMonthDateToStr(EncodeDateTime(2001, 12, 31, 18)), QStringLiteral("31-Dec"));
}

TEST(TmpDirTest, TakesTmpThenTempAndEndsWithSeparator) {
    // The environment belongs to the whole process, so the old values are kept and put back at the
    // end. qgetenv gives a null array for an unset variable, which then stays unset.
    const QByteArray oldTmp = qgetenv("TMP"), oldTemp = qgetenv("TEMP");
    qputenv("TMP", "/some/folder");
    EXPECT_EQ(GetTmpDir(), QStringLiteral("/some/folder/"));
    qunsetenv("TMP");
    qputenv("TEMP", "/other/");
    // A separator already present is not doubled.
    EXPECT_EQ(GetTmpDir(), QStringLiteral("/other/"));
    qunsetenv("TEMP");
    // With neither variable set the folder depends on the machine, so just the closing separator
    // is checked.
    EXPECT_TRUE(GetTmpDir().endsWith(QLatin1Char('/')));
    if (!oldTmp.isNull()) qputenv("TMP", oldTmp);
    if (!oldTemp.isNull()) qputenv("TEMP", oldTemp);
    // One trailing separator of either kind is removed, while those inside the path keep their
    // form.
    EXPECT_EQ(WqPathNormalize(QStringLiteral("a\\b\\")), QStringLiteral("a\\b"));
    EXPECT_EQ(WqPathNormalize(QStringLiteral("a/b/")), QStringLiteral("a/b"));
    EXPECT_EQ(WqPathNormalize(QString()), QString());
}

TEST(ShellTest, ProgramsStartWithoutShellAndFailuresAreReported) {
    QTemporaryDir dir;
    EXPECT_TRUE(WqFileRun(QStringLiteral("/bin/true"), QStringLiteral("a 'b c'"), dir.path()));
    EXPECT_FALSE(WqFileRun(dir.filePath(QStringLiteral("missing")), QString(), QString()));
    // The program exists, so the refusal comes from the length of the argument text, 256
    // characters.
    EXPECT_FALSE(WqFileRun(QStringLiteral("/bin/true"), QString(256, QLatin1Char('x')), QString()));
    // The result follows the convention of the Windows ShellExecute call, where values up to 32
    // mean failure.
    EXPECT_LE(
        WqFileExecute(dir.filePath(QStringLiteral("missing.txt")), QString(), dir.path(), SW_SHOW),
        32);
}

TEST(VersionsTest, VersionFileLinesInOrder) {
    QTemporaryDir dir;
    // The starting "x" shows that existing contents are overwritten even when there is no version
    // file to read.
    QString water = QStringLiteral("x"), substance, limnex, korva, solvar;
    GetVersions(&water, &substance, &limnex, &korva, &solvar, dir.path());
    for (const QString* text : {&water, &substance, &limnex, &korva, &solvar}) {
        EXPECT_EQ(*text, QStringLiteral("Unknown version"));
    }
    // Lines are matched to the outputs by position, not by the name in them. The value is what
    // follows the first "=", trimmed, so "LIMNEX=1.2=b" gives "1.2=b"; a line without "=" is taken
    // whole.
    WriteFile(dir.filePath(QStringLiteral("versionnum.dat")),
              "HYDROVAN = 3.3.5\r\n3.3.5\nLIMNEX=1.2=b\n");
    // A null pointer skips that output. The file has no fifth line, so solvar becomes empty;
    // "Unknown version" is kept for a missing file.
    GetVersions(&water, &substance, &limnex, nullptr, &solvar, dir.path());
    EXPECT_EQ(water, QStringLiteral("3.3.5"));
    EXPECT_EQ(substance, QStringLiteral("3.3.5"));
    EXPECT_EQ(limnex, QStringLiteral("1.2=b"));
    EXPECT_EQ(solvar, QString());
}

// The build writes the versions of the chain's models beside SoramDesk, the folder that
// holds the models folder.
TEST(VersionsTest, TheBuildPutsTheModelVersionsBesideTheProgram) {
    const QString programFolder = QFileInfo(QStringLiteral(SORAM_MODELS_DIR)).path();
    QString water, substance, limnex, korva, solvar;
    GetVersions(&water, &substance, &limnex, &korva, &solvar, programFolder);
    EXPECT_EQ(limnex, QStringLiteral("3.3.5"));  // as LIMNEX_M writes in its report header
    for (const QString* text : {&water, &substance, &korva, &solvar}) {
        EXPECT_EQ(*text, QStringLiteral("stand-in"));
    }
}

TEST(MessageBoxTest, AnErrorOfAnActionIsShownInTheErrorBox) {
    struct {
        const char* Name;
        std::function<void()> Action;
        QStringList Shown;
    } cases[] = {
        {"none", [] {}, {}},
        {"program's error",
         [] { throw Exception(QStringLiteral("Caption is required")); },
         {"Caption is required"}},
        {"other error", [] { throw std::runtime_error("no such file"); }, {"no such file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList shown;
        bool after = false;
        // The handler takes the place of the dialog, so no window waits for an answer. It refers
        // to variables of this loop round and must be taken out again before they end.
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType aType, int aButtons) {
            EXPECT_EQ(aType, mtError);
            EXPECT_EQ(aButtons, mbOK);
            shown << aText;
            return mrOk;
        });
        // The flag is set after the action, so it stays false when an exception cuts the action
        // short.
        RunShowingErrors([&] {
            c.Action();
            after = true;
        });
        SetMessageDlgHandler(nullptr);
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(after, c.Shown.isEmpty());  // an error ends the action where it arose
    }
}

TEST(RegistryTest, ValuesPerHiveAndMissingKeys) {
    QTemporaryDir dir;
    // User settings are redirected to the temporary folder before the first access, which keeps
    // the test away from the real ones.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    EXPECT_EQ(ReadRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                                   QStringLiteral("DataPath")),
              QString());
    // The bool decides whether a missing key may be created. With false nothing is stored, as the
    // next read shows; with true the key and value appear.
    WriteRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                          QStringLiteral("DataPath"), false, QStringLiteral("/d"));
    EXPECT_EQ(ReadRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                                   QStringLiteral("DataPath")),
              QString());
    WriteRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                          QStringLiteral("DataPath"), true, QStringLiteral("/d"));
    EXPECT_EQ(ReadRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                                   QStringLiteral("DataPath")),
              QStringLiteral("/d"));
    // The key exists by now, so false is enough even for a value that is new: the flag concerns
    // the key, not the value.
    WriteRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                          QStringLiteral("Other"), false, QStringLiteral("o"));
    EXPECT_EQ(ReadRegistryKeyValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Soram"),
                                   QStringLiteral("Other")),
              QStringLiteral("o"));
    // The last argument chooses how a missing value is reported: true throws with the full path,
    // false just returns false.
    EXPECT_TRUE(HKCUVarExists(QStringLiteral("Software\\Soram"), QStringLiteral("DataPath"), true));
    EXPECT_FALSE(HKCUVarExists(QStringLiteral("Software\\Soram"), QStringLiteral("Nope"), false));
    EXPECT_EQ(MessageOf([] {
                  HKCUVarExists(QStringLiteral("Software\\Soram"), QStringLiteral("Nope"), true);
              }),
              QStringLiteral("Key\\Variable: HKEY_CURRENT_USER\\Software\\Soram\\Nope not found"));
    // The path setting is static in QSettings and would otherwise keep pointing later tests at a
    // deleted folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

TEST(VersionInfoTest, ShortVersionDropsTrailingZeros) {
    TVersionInfo::CreateSingleton();
    EXPECT_EQ(TVersionInfo::GetSingleton()->Build(), QStringLiteral("0"));
    // This expectation is tied to the program's own version number and has to change along with
    // it.
    EXPECT_EQ(TVersionInfo::GetSingleton()->MinimalVersionWithoutBuild(), QStringLiteral("3.3.2"));
    TVersionInfo::DestroySingleton();
    // Zeros are dropped from the end only, so 3.0.1 keeps its middle zero, while 0.0.0 leaves
    // nothing at all.
    const struct {
        const char *major, *minor, *release, *text;
    } cases[] = {{"3", "3", "2", "3.3.2"},
                 {"3", "0", "0", "3"},
                 {"3", "0", "1", "3.0.1"},
                 {"0", "0", "0", ""},
                 {"", "", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TVersionInfo::MinimalVersionText(QLatin1String(c.major), QLatin1String(c.minor),
                                                   QLatin1String(c.release)),
                  QLatin1String(c.text));
    }
}

TEST(LoggingTest, FileNamesPerModeAndAppendedLines) {
    QTemporaryDir dir;
    EXPECT_EQ(MessageOf([] { TLogging::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TLogging.CreateSingleton."));
    TLogging::CreateSingleton(dir.path(), lfmTagForDateLogFiles);
    TLogging* log = TLogging::GetSingleton();
    // Day 36965 is 15 March 2001, which gives the file name 20010315.log. A text of blanks is
    // ignored before any file is created.
    log->LogText(QStringLiteral("   "), 36965);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("20010315.log"))));
    log->LogText(QStringLiteral("SQL=SELECT 1"), 36965);
    // A negative day selects the error file of the same date: -36965 writes to 20010315_error.log.
    log->LogTimeTaggedText(QStringLiteral("failed"), -36965);
    TLogging::DestroySingleton();
    const QStringList lines = Lines(dir.filePath(QStringLiteral("20010315.log")));
    // A new log file starts with a heading line, so one logged text makes two lines. The ASSERT
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Log file created on: ")));
    EXPECT_EQ(lines[1], QStringLiteral("SQL=SELECT 1"));
    const QStringList errors = Lines(dir.filePath(QStringLiteral("20010315_error.log")));
    ASSERT_EQ(errors.size(), 2);
    // The line starts with a time that varies, so its end alone is compared.
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral(" : failed")));

    TLogging::CreateSingleton(dir.path(), lfmSimpleLogFile);
    TLogging::GetSingleton()->LogText(QStringLiteral("plain"));
    // In this mode the file is named after the running program instead of a date.
    EXPECT_EQ(
        TLogging::GetSingleton()->FilePath(),
        dir.filePath(QFileInfo(PathToRunningExe()).completeBaseName() + QStringLiteral(".log")));
    TLogging::DestroySingleton();
}

TEST(LoggingTest, UnwritableFolderFailsAfterRetries) {
    // Creation succeeds even though the folder is missing; the error shows up at the first write.
    TLogging::CreateSingleton(QStringLiteral("/nonexistent/folder"), lfmSimpleLogFile);
    // Without a pause the repeated attempts do not slow the test down.
    TLogging::GetSingleton()->SetRetryPauseMs(0);
    EXPECT_THROW(TLogging::GetSingleton()->LogText(QStringLiteral("x")), Exception);
    TLogging::DestroySingleton();
}

}  // namespace

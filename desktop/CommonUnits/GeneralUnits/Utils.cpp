/*
 * Gives the desktop program its helpers for the system around it: string values kept in settings
 * files, date texts, message boxes, guarded folder removal and the launching of files and
 * programs. The registry functions open their hive through OpenHive for each access and bring keys
 * into one form with GroupOf. WqFileRun and DoShellExecute lead to WqFileExecute, which starts
 * programs itself, or to OpenWithDesktop, which hands documents and addresses to the desktop. The
 * one setting held in memory between calls is the wait for the desktop's handler.
 */
#include "Utils.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "QORDialogs.h"
#include "QORException.h"

// The order carries the meaning: GetMonthNr answers the index plus 1, and KorvaModelDateToStr
// reads at the month minus 1.
const QStringList Months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                            QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                            QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                            QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

namespace {

// Each hive is one settings file of the program, per user or for the machine.
std::unique_ptr<QSettings> OpenHive(TRegistryRoot aRootKey) {
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat,
        aRootKey == HKEY_CURRENT_USER ? QSettings::UserScope : QSettings::SystemScope,
        QStringLiteral("Soram"), QStringLiteral("Registry"));
    // Without this, a value missing from the user's file would be looked up in the system-wide
    // settings as well, and the two hives would run together.
    settings->setFallbacksEnabled(false);
    return settings;
}

// QSettings separates groups with "/", so \Software\Korva becomes Software/Korva. Backslashes are
// turned first, so that the loop also removes leading ones.
QString GroupOf(const QString& aKey) {
    QString group = aKey;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/'))) group.remove(0, 1);
    return group;
}

// A key "opens" when it holds values or sub-keys.
bool KeyExists(QSettings& aSettings, const QString& aKey) {
    aSettings.beginGroup(GroupOf(aKey));
    const bool exists = !aSettings.childKeys().isEmpty() || !aSettings.childGroups().isEmpty();
    // Returns to the top level; otherwise the full path that WriteRegistryKeyValue uses next would
    // be taken as lying below this key.
    aSettings.endGroup();
    return exists;
}

}  // namespace

// A missing value reads as an empty text; RegistryVarExists tells it apart from a value that is
// empty.
QString ReadRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident) {
    auto settings = OpenHive(aRootKey);
    return settings->value(GroupOf(aKey) + QLatin1Char('/') + ident).toString();
}

void WriteRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident,
                           bool aCancreate, const QString& aValue) {
    auto settings = OpenHive(aRootKey);
    // A hive that cannot be written, as the machine's often is for an ordinary user, leaves the
    // value unchanged without any report.
    if (!settings->isWritable()) return;
    // Without aCancreate, the value is written only into a key that already holds something.
    if (!aCancreate && !KeyExists(*settings, aKey)) return;
    settings->setValue(GroupOf(aKey) + QLatin1Char('/') + ident, aValue);
    settings->sync();
}

// With aMustExist a missing value raises an exception, so false comes back only without it. A
// value that is present but empty counts as existing.
bool HKCUVarExists(const QString& aSoftwareKey, const QString& aVarName, bool aMustExist) {
    QOR_ASSERT(!aVarName.isEmpty(), QStringLiteral("HKCUVarExists: empty variable name"));
    const bool exists = RegistryVarExists(HKEY_CURRENT_USER, aSoftwareKey, aVarName);
    if (!exists && aMustExist) {
        throw Exception(QStringLiteral("Key\\Variable: HKEY_CURRENT_USER\\%1\\%2 not found")
                            .arg(aSoftwareKey, aVarName));
    }
    return exists;
}

bool RegistryVarExists(TRegistryRoot aRootKey, const QString& aKey, const QString& ident) {
    auto settings = OpenHive(aRootKey);
    return settings->contains(GroupOf(aKey) + QLatin1Char('/') + ident);
}

void DeleteRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident) {
    auto settings = OpenHive(aRootKey);
    if (!settings->isWritable()) return;
    // QSettings removes what lies below the name as well, so a sub-key called ident goes together
    // with the value.
    settings->remove(GroupOf(aKey) + QLatin1Char('/') + ident);
    settings->sync();
}

int GetMonthNr(const QString& monthStr) {
    // Only the whole abbreviation matches: "mar" gives 3, while "March" raises.
    for (int i = 0; i < Months.size(); ++i) {
        if (Months[i].compare(monthStr, Qt::CaseInsensitive) == 0) return i + 1;
    }
    throw Exception(QStringLiteral("invalid month: %1").arg(monthStr));
}

// The 5th of March gives "05-" and Months[2], so "05-Mar"; the year is left out. aDate must
// convert to a valid date, since Months has no entry for month 0.
QString KorvaModelDateToStr(TDateTime aDate) {
    const QDate date = DateTimeToQDateTime(aDate).date();
    return QString::asprintf("%.2d-", date.day()) + Months[date.month() - 1];
}

QString DayMonthDateToStr(TDateTime aDate) {
    return KorvaModelDateToStr(aDate);
}

void Warning(const QString& mes) {
    MessageDlg(mes, mtWarning, mbOK);
}
void ErrorMes(const QString& mes) {
    MessageDlg(mes, mtError, mbOK);
}
void InfoMes(const QString& mes) {
    MessageDlg(mes, mtInformation, mbOK);
}

void RunShowingErrors(const std::function<void()>& aAction) {
    // What is thrown as neither of the two types below still reaches the caller.
    try {
        aAction();
    } catch (const Exception& e) {
        ErrorMes(e.Message());
    } catch (const std::exception& e) {
        ErrorMes(QString::fromLocal8Bit(e.what()));
    }
}

namespace {

// Depth first; links are removed as links, never followed.
void RemoveEntries(const QString& aDir) {
    // Hidden and system entries are listed too, because rmdir removes only an empty folder. On
    // Unix the System filter also brings in links whose target is gone.
    const QFileInfoList entries = QDir(aDir).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so the isSymLink test is what keeps a link to a folder out of the
        // recursion. Such a link goes to QFile::remove, which deletes the link and not its target.
        if (entry.isDir() && !entry.isSymLink()) {
            RemoveEntries(entry.absoluteFilePath());
            QDir().rmdir(entry.absoluteFilePath());
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

}  // namespace

namespace {

// The part of aPath below aRoot ("a/b"), or empty when aPath is not strictly inside it.
QString PathBelow(const QString& aPath, const QString& aRoot) {
    if (aRoot.isEmpty()) return QString();
    // The closing slash keeps out siblings that begin with the same name: for root /data/run,
    // /data/run/a/b gives "a/b", but /data/run2/a gives an empty text, as does the root itself.
    const QString prefix = aRoot.endsWith(QLatin1Char('/')) ? aRoot : aRoot + QLatin1Char('/');
    return aPath.startsWith(prefix) ? aPath.mid(prefix.size()) : QString();
}

}  // namespace

// Nothing is deleted until the text of the path and then each folder on the way down have passed
// their checks.
bool RemoveDirectory(const QString& aDir, const QString& aRoot) {
    if (aDir.trimmed().isEmpty() || aRoot.trimmed().isEmpty()) return false;
    const QString dir = QDir(aDir).absolutePath();
    // ".." is never resolved: through a link it leads somewhere else than it reads.
    if (dir.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return false;
    const QString path = QDir::cleanPath(dir);
    const QString rootCanonical = QFileInfo(aRoot).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing root refuses the
    // removal.
    if (rootCanonical.isEmpty()) return false;
    // The root may be named through links of its own; below it nothing may be a link.
    QString below = PathBelow(path, QDir::cleanPath(QDir(aRoot).absolutePath()));
    // aDir may be written with the root as given or with its resolved form. If /tmp/w links to
    // /data/w, both /tmp/w/a and /data/w/a give "a".
    if (below.isEmpty()) below = PathBelow(path, rootCanonical);
    if (below.isEmpty()) return false;
    // Starts at the resolved root and adds one part at a time, so links are noticed in the middle
    // of the path and not only at its end. For "a/b" it tests root/a, then root/a/b; a part that
    // is missing fails isDir and refuses too.
    QString walked = rootCanonical;
    for (const QString& part : below.split(QLatin1Char('/'))) {
        walked += QLatin1Char('/') + part;
        const QFileInfo step(walked);
        if (step.isSymLink() || !step.isDir()) return false;
    }
    RemoveEntries(walked);
    QDir().rmdir(walked);
    // The single removals do not report failure, so the answer rests on whether the folder is
    // still there.
    return !QFileInfo::exists(walked);
}

QString FolderWriteProblem(const QString& aFolder) {
    const QByteArray folder = QFile::encodeName(aFolder);
    std::error_code error;
    // A folder that is already there is no error here, and a failure arrives in error rather than
    // as an exception.
    std::filesystem::create_directories(folder.toStdString(), error);
    if (error) return QString::fromLocal8Bit(error.message());
    if (!QFileInfo(aFolder).isDir()) return QStringLiteral("it is a file, not a folder");
    // mkstemp overwrites the six X with a name not yet in use, so no existing file is touched, and
    // trial afterwards holds the name to unlink.
    QByteArray trial = folder + "/.soram-write-test-XXXXXX";
    const int fd = ::mkstemp(trial.data());
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(trial.constData());
    return QString();
}

QString GetTmpDir() {
    QString dir = qEnvironmentVariable("TMP");
    if (dir.isEmpty()) dir = qEnvironmentVariable("TEMP");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // Callers can append a file name directly. The folder itself is not tested for existence.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString WqPathNormalize(const QString& Path) {
    // Only one separator goes: "/a/b/" gives "/a/b", but "/a//" gives "/a/".
    if (Path.endsWith(QLatin1Char('\\')) || Path.endsWith(QLatin1Char('/'))) return Path.chopped(1);
    return Path;
}

namespace {

// Answers a reference, so that SetDesktopHandlerWaitMs changes the same variable that
// OpenWithDesktop reads.
int& DesktopHandlerWaitMs() {
    static int wait = cDesktopHandlerWaitMs;
    return wait;
}

}  // namespace

void SetDesktopHandlerWaitMs(int aMs) {
    DesktopHandlerWaitMs() = aMs;
}

bool OpenWithDesktop(const QUrl& aUrl, const std::function<void()>& aLateFailure) {
    // The freedesktop handler tells by its exit status whether a program took the
    // document; Qt's own call only tells whether the handler started.
    const QString handler = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // On this path aLateFailure is never called.
    if (handler.isEmpty()) return QDesktopServices::openUrl(aUrl);
    // Lives on the heap because the handler may outlast this call. The early returns delete it;
    // otherwise the finished slot below does.
    auto* process = new QProcess();
    process->setProgram(handler);
    process->setArguments({aUrl.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(DesktopHandlerWaitMs())) {
        delete process;
        return false;
    }
    // Starting and finishing each get the full wait, so at 5000 ms the call can block its thread
    // for almost ten seconds.
    if (process->waitForFinished(DesktopHandlerWaitMs())) {
        const bool opened =
            process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // A handler still at work has handed the document on, or is still trying programs one
    // after the other: it is left to end on its own, and a failure is told then.
    QObject::connect(process, &QProcess::finished, process,
                     [process, aLateFailure](int aExitCode, QProcess::ExitStatus aStatus) {
                         // The process is still emitting its signal here, so it may only be
                         // deleted later, from the event loop. aLateFailure was captured by copy,
                         // but whatever it refers to must still exist when it runs.
                         process->deleteLater();
                         if ((aStatus != QProcess::NormalExit || aExitCode != 0) && aLateFailure)
                             aLateFailure();
                     });
    return true;
}

int WqFileExecute(const QString& FileName, const QString& Params, const QString& DefaultDir,
                  int /*ShowCmd*/, const std::function<void()>& aLateFailure) {
    constexpr int cShellFailure = 2;  // "file not found", as the shell answers
    constexpr int cShellSuccess = 42;
    // Longer texts are answered as a failure before the disk is looked at.
    if (FileName.size() > 255 || Params.size() > 255 || DefaultDir.size() > 255)
        return cShellFailure;
    const QFileInfo info(FileName);
    // Folders usually carry the execute permission too, so isFile is needed to send them to the
    // desktop instead of trying to start them.
    if (info.isFile() && info.isExecutable()) {
        // The program runs on independently of this one; success means only that it started, not
        // how it ended. Params and DefaultDir have an effect only on this path.
        const bool started =
            QProcess::startDetached(FileName, QProcess::splitCommand(Params), DefaultDir);
        return started ? cShellSuccess : cShellFailure;
    }
    if (!info.exists()) return cShellFailure;
    return OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()), aLateFailure)
               ? cShellSuccess
               : cShellFailure;
}

// Without DefaultDir the program starts in its own folder, /opt/k for /opt/k/run. The answer
// compares the code with 32, so 42 gives true and 2 gives false.
bool WqFileRun(const QString& ProgramFile, const QString& Params, const QString& DefaultDir,
               const std::function<void()>& aLateFailure) {
    QString dir = DefaultDir.isEmpty() ? QFileInfo(ProgramFile).path() : DefaultDir;
    dir = WqPathNormalize(dir);
    return WqFileExecute(ProgramFile, Params, dir, SW_SHOWNORMAL, aLateFailure) > 32;
}

bool DoShellExecute(const QString& sCommand) {
    // Serves an immediate failure as well as one that comes after this function has returned true,
    // so it holds its own copy of sCommand.
    const auto tell = [sCommand] {
        ErrorMes(QStringLiteral("\"%1\" could not be opened: no program to open it was found.")
                     .arg(sCommand));
    };
    const QFileInfo info(sCommand);
    bool opened = false;
    // The order decides the meaning: a program is started, any other existing path is opened as a
    // document, and whatever is not found on disk is treated as an address.
    if (info.isFile() && info.isExecutable())
        opened = WqFileExecute(sCommand, QString(), info.path(), SW_SHOW) > 32;
    else if (info.exists())
        opened = OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()), tell);
    else
        opened = OpenWithDesktop(QUrl(sCommand), tell);  // an address
    if (!opened) tell();
    return opened;
}

void GetVersions(QString* aWatermodel, QString* aSubstancemodel, QString* aLimnex, QString* aKorva,
                 QString* aSolvar, const QString& aFolder) {
    // The order must match the lines of versionnum.dat, because the names before "=" are not
    // looked at.
    QString* targets[] = {aWatermodel, aSubstancemodel, aLimnex, aKorva, aSolvar};
    for (QString* target : targets) {
        if (target) target->clear();
    }
    const QString folder = aFolder.isEmpty() ? QFileInfo(PathToRunningExe()).path() : aFolder;
    QFile file(QDir(folder).filePath(QStringLiteral("versionnum.dat")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (QString* target : targets) {
            if (target) *target = QStringLiteral("Unknown version");
        }
        return;
    }
    QTextStream in(&file);
    for (QString* target : targets) {
        // A file with fewer lines leaves the remaining versions empty, as cleared above, whereas a
        // file that cannot be opened gives "Unknown version" for all.
        if (in.atEnd()) break;
        // The line is read even for a null target; otherwise the later versions would each move up
        // by one.
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Takes what follows the first "=", so "x = 1.2" gives "1.2"; a line without "=" is taken
        // whole.
        if (target) *target = (eq < 0 ? line : line.mid(eq + 1)).trimmed();
    }
}

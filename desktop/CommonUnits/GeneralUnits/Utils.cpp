#include "Utils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <memory>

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
    settings->setFallbacksEnabled(false);
    return settings;
}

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
    aSettings.endGroup();
    return exists;
}

TMessageHandler& Handler() {
    static TMessageHandler handler;
    return handler;
}

void ShowMessage(QMessageBox::Icon aIcon, const QString& aText) {
    if (Handler()) {
        Handler()(aIcon, aText);
        return;
    }
    QString text = aText;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(aIcon, QString(), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

QString ReadRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident) {
    auto settings = OpenHive(aRootKey);
    return settings->value(GroupOf(aKey) + QLatin1Char('/') + ident).toString();
}

void WriteRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident,
                           bool aCancreate, const QString& aValue) {
    auto settings = OpenHive(aRootKey);
    if (!settings->isWritable()) return;
    if (!aCancreate && !KeyExists(*settings, aKey)) return;
    settings->setValue(GroupOf(aKey) + QLatin1Char('/') + ident, aValue);
    settings->sync();
}

bool HKCUVarExists(const QString& aSoftwareKey, const QString& aVarName, bool aMustExist) {
    QOR_ASSERT(!aVarName.isEmpty(), QStringLiteral("HKCUVarExists: empty variable name"));
    auto settings = OpenHive(HKEY_CURRENT_USER);
    const bool exists = settings->contains(GroupOf(aSoftwareKey) + QLatin1Char('/') + aVarName);
    if (!exists && aMustExist) {
        throw Exception(QStringLiteral("Key\\Variable: HKEY_CURRENT_USER\\%1\\%2 not found")
                            .arg(aSoftwareKey, aVarName));
    }
    return exists;
}

int GetMonthNr(const QString& monthStr) {
    for (int i = 0; i < Months.size(); ++i) {
        if (Months[i].compare(monthStr, Qt::CaseInsensitive) == 0) return i + 1;
    }
    throw Exception(QStringLiteral("invalid month: %1").arg(monthStr));
}

QString KorvaModelDateToStr(TDateTime aDate) {
    const QDate date = DateTimeToQDateTime(aDate).date();
    return QString::asprintf("%.2d-", date.day()) + Months[date.month() - 1];
}

QString DayMonthDateToStr(TDateTime aDate) {
    return KorvaModelDateToStr(aDate);
}

void SetMessageHandler(TMessageHandler aHandler) {
    Handler() = std::move(aHandler);
}
void Warning(const QString& mes) {
    ShowMessage(QMessageBox::Warning, mes);
}
void ErrorMes(const QString& mes) {
    ShowMessage(QMessageBox::Critical, mes);
}
void InfoMes(const QString& mes) {
    ShowMessage(QMessageBox::Information, mes);
}

namespace {

// Depth first; links are removed as links, never followed.
void RemoveEntries(const QString& aDir) {
    const QFileInfoList entries = QDir(aDir).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            RemoveEntries(entry.absoluteFilePath());
            QDir().rmdir(entry.absoluteFilePath());
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

}  // namespace

bool RemoveDirectory(const QString& aDir) {
    if (aDir.trimmed().isEmpty()) return false;
    const QFileInfo info(aDir);
    if (info.isSymLink()) return false;
    if (!info.isDir()) return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (QDir(path).isRoot()) return false;
    RemoveEntries(path);
    QDir().rmdir(path);
    return !QFileInfo::exists(path);
}

QString GetTmpDir() {
    QString dir = qEnvironmentVariable("TMP");
    if (dir.isEmpty()) dir = qEnvironmentVariable("TEMP");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString WqPathNormalize(const QString& Path) {
    if (Path.endsWith(QLatin1Char('\\')) || Path.endsWith(QLatin1Char('/'))) return Path.chopped(1);
    return Path;
}

int WqFileExecute(const QString& FileName, const QString& Params, const QString& DefaultDir,
                  int /*ShowCmd*/) {
    constexpr int cShellFailure = 2;  // "file not found", as the shell answers
    constexpr int cShellSuccess = 42;
    if (FileName.size() > 255 || Params.size() > 255 || DefaultDir.size() > 255)
        return cShellFailure;
    const QFileInfo info(FileName);
    if (info.isFile() && info.isExecutable()) {
        const bool started =
            QProcess::startDetached(FileName, QProcess::splitCommand(Params), DefaultDir);
        return started ? cShellSuccess : cShellFailure;
    }
    if (!info.exists()) return cShellFailure;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? cShellSuccess
                                                                                   : cShellFailure;
}

bool WqFileRun(const QString& ProgramFile, const QString& Params, const QString& DefaultDir) {
    QString dir = DefaultDir.isEmpty() ? QFileInfo(ProgramFile).path() : DefaultDir;
    dir = WqPathNormalize(dir);
    return WqFileExecute(ProgramFile, Params, dir, SW_SHOWNORMAL) > 32;
}

void DoShellExecute(const QString& sCommand) {
    const QFileInfo info(sCommand);
    if (info.exists()) {
        WqFileExecute(sCommand, QString(), info.path(), SW_SHOW);
    } else {
        QDesktopServices::openUrl(QUrl(sCommand));  // an address
    }
}

void GetVersions(QString* aWatermodel, QString* aSubstancemodel, QString* aLimnex, QString* aKorva,
                 QString* aSolvar, const QString& aFolder) {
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
        if (in.atEnd()) break;
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (target) *target = (eq < 0 ? line : line.mid(eq + 1)).trimmed();
    }
}

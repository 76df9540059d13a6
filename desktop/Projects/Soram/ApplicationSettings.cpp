/*
 * Settles where the program keeps its data and which database login it uses. The constructor takes
 * the data folder from the per-user registry, asking for one on the first start, then makes the
 * folders and reads the database section of the INI file. Folder paths are kept with a trailing
 * slash, so that names can be appended directly. The folder chooser and the program folder
 * override live outside the singleton and can therefore be set before it is created. A failed step
 * raises out of the constructor, so no partly filled settings object remains.
 */
#include "ApplicationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "QORException.h"
#include "TfrmDataFolderDialog.h"
#include "Utils.h"

namespace {

constexpr int cCSIDL_PERSONAL = 5;  // the user's documents

TFolderChooser& FolderChooser() {
    static TFolderChooser chooser;
    return chooser;
}

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

// Only "/" counts as a delimiter, the separator Qt uses in paths on every platform: "D:/Work"
// becomes "D:/Work/", while "D:/Work/" stays as it is.
QString WithDelimiter(const QString& aPath) {
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

QString ChooseFolder(const QString& aStart) {
    // An empty std::function tests false, so the real dialog appears until SetFolderChooser has
    // set a chooser.
    if (FolderChooser()) return FolderChooser()(aStart);
    return TfrmDataFolderDialog::Choose(aStart);
}

constexpr QFileDevice::Permissions cOwnerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

QString DataFolderProblem(const QString& aFolder) {
    const QString folder = QDir::cleanPath(QDir(aFolder).absolutePath());
    // The folder itself is tested before its Database folder, so the message names the outer one
    // when both fail.
    for (const QString& needed : {folder, WithDelimiter(folder) + QLatin1String(cDatabaseDir)}) {
        const QString problem = FolderWriteProblem(needed);
        if (!problem.isEmpty()) {
            return QStringLiteral("Soram cannot write into the folder \"%1\": %2.")
                .arg(QDir::toNativeSeparators(needed), problem);
        }
    }
    return QString();
}

QString GetSystemDirectory(int aCSIDL_CONSTANT) {
    QString path;
    if (aCSIDL_CONSTANT == cCSIDL_PERSONAL)
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return WithDelimiter(path);
}

QString HelpFileURL() {
    return ManualPage(QStringLiteral("index.html"));
}

QString ManualPage(const QString& aPage) {
    return TApplicationSettings::ProgramFolder() + QStringLiteral("manual/") + aPage;
}

void TApplicationSettings::SetFolderChooser(TFolderChooser aChooser) {
    FolderChooser() = std::move(aChooser);
}

void TApplicationSettings::SetProgramFolder(const QString& aFolder) {
    ProgramFolderOverride() = aFolder;
}

QString TApplicationSettings::ProgramFolder() {
    if (!ProgramFolderOverride().isEmpty()) return WithDelimiter(ProgramFolderOverride());
    return WithDelimiter(QFileInfo(PathToRunningExe()).path());
}

QString TApplicationSettings::SelectFolder(const QString& aStartFolder) {
    // Only a folder that takes the database is answered; the user is asked again, from the
    // folder refused, until one does or the choice is cancelled.
    QString start = aStartFolder;
    for (;;) {
        const QString chosen = ChooseFolder(start);
        if (chosen.trimmed().isEmpty()) return QString();
        const QString problem = DataFolderProblem(chosen);
        if (problem.isEmpty()) return chosen;
        ErrorMes(problem + QStringLiteral("\rSoram keeps its projects and database there: please "
                                          "choose a folder in which you can make files."));
        start = chosen;
    }
}

QString TApplicationSettings::IniFilePath() {
    // completeBaseName cuts only the last suffix: a program "Soram.test.exe" looks for
    // "Soram.test.ini".
    const QString program = QFileInfo(PathToRunningExe()).completeBaseName();
    const QString name =
        (program.isEmpty() ? QStringLiteral("SoramDesk") : program) + QStringLiteral(".ini");
    const QString beside = ProgramFolder() + name;
    // The folder's writability decides here, not the file's existence. In a writable folder this
    // path is answered even when no file is there, and GetIniFile then raises.
    if (QFileInfo(ProgramFolder()).isWritable()) return beside;
    // A read-only installation: the user's own copy, made once from the one beside the
    // program; it holds a password, so only its owner may read it.
    const QString own =
        WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) + name;
    // An existing own copy is never replaced, so later changes to the file beside the program do
    // not reach a user who already has one.
    if (!QFileInfo::exists(own) && QFileInfo::exists(beside)) {
        QDir().mkpath(QFileInfo(own).path());
        if (QFile::copy(beside, own)) QFile::setPermissions(own, cOwnerReadWrite);
    }
    // When the copy could not be made, the file beside the program is still the one to read.
    return QFileInfo::exists(own) ? own : beside;
}

std::unique_ptr<QSettings> TApplicationSettings::GetIniFile() {
    const QString path = IniFilePath();
    // QSettings opens a missing file without complaint and simply holds no values, so the absence
    // has to be caught here, where the path can be named.
    if (!QFileInfo::exists(path))
        throw Exception(QStringLiteral("File \"%1\" not found").arg(path));
    auto ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
    ini->setFallbacksEnabled(false);
    return ini;
}

TApplicationSettings::TApplicationSettings() {
    const QString key = QLatin1String(cRegSoftwareKey);
    const QString value = QLatin1String(cRegDataPath);
    // Only a missing value counts as a first start. A value that exists but is empty skips the
    // dialog and raises further down.
    if (!HKCUVarExists(key, value, false)) {
        InfoMes(QStringLiteral(
            "Soram is started for the first time. \n\r\n\rPlease select in the next dialog the "
            "folder where to create the Soram projects directory and database directory."));
        const QString chosen = SelectFolder(GetSystemDirectory(cCSIDL_PERSONAL));
        // Thrown before anything is written, so the registry stays without the value and the next
        // start asks again.
        if (chosen.trimmed().isEmpty()) throw ENoDataFolderChosen();
        WriteRegistryKeyValue(HKEY_CURRENT_USER, key, value, true,
                              WithDelimiter(QDir(chosen).absolutePath()));
    }
    // The value is read back even when it was just written, so a first start and a later one go on
    // from the same source.
    const QString dataPath = ReadRegistryKeyValue(HKEY_CURRENT_USER, key, value);
    if (dataPath.isEmpty())
        throw Exception(QStringLiteral("No value found in registry for ") + key);
    // With "D:/Work" in the registry and "x.mdb" as DatabaseName, the data path is "D:/Work/", the
    // database path "D:/Work/Database/" and the database name "D:/Work/Database/x.mdb".
    FDataPath = WithDelimiter(dataPath);
    FDataBasePath = FDataPath + QLatin1String(cDatabaseDir) + QLatin1Char('/');
    QDir().mkpath(FDataPath);
    QDir().mkpath(FDataBasePath);

    std::unique_ptr<QSettings> ini = GetIniFile();
    ini->beginGroup(QLatin1String(cIniSectionDatabase));
    QString values[3];
    // The order of the keys fixes the field each value ends in below (0 the database, 1 the user,
    // 2 the password); change both together.
    const char* keys[3] = {cIniVarDatabaseName, cIniVarUserName, cIniVarPassword};
    for (int i = 0; i < 3; ++i) {
        QOR_ASSERT(ini->contains(QLatin1String(keys[i])),
                   QString::fromLatin1(cErrorTemplate)
                       .arg(QLatin1String(keys[i]), QLatin1String(cIniSectionDatabase)));
        values[i] = ini->value(QLatin1String(keys[i]), QLatin1String(cIniDefaultError)).toString();
    }
    FDatabaseName = FDataBasePath + values[0];
    FUserName = values[1];
    FPassword = values[2];
    FAppDir = ProgramFolder();
}

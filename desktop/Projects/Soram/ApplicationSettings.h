#pragma once
// The user's settings: the data folder chosen on the first start (kept per user as
// "DataPath"), and the database section of the INI file named after the program.

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

#include "QORException.h"
#include "QORSingleton.h"

inline constexpr const char* cRegSoftwareKey = "SOFTWARE\\Modelvale\\Soram3";
inline constexpr const char* cRegDataPath = "DataPath";
inline constexpr const char* cIniSectionDatabase = "Database";
inline constexpr const char* cIniVarDatabaseName = "DatabaseName";
inline constexpr const char* cIniVarUserName = "UserName";
inline constexpr const char* cIniVarPassword = "Password";
inline constexpr const char* cIniDefaultError = "ERROR";
inline constexpr const char* cErrorTemplate = "Ini file variable %1 in section %2 not found";
inline constexpr const char* cDatabaseDir = "Database";

// The folder dialog of the first start: answers the chosen folder, empty when cancelled.
using TFolderChooser = std::function<QString(const QString& aStartFolder)>;

// The user cancelled the first start's folder choice: the program cannot start.
class ENoDataFolderChosen : public Exception {
  public:
    ENoDataFolderChosen()
        : Exception(QStringLiteral("No directory for the Soram projects was chosen.")) {}
    QString ClassName() const override { return QStringLiteral("ENoDataFolderChosen"); }
};

class TApplicationSettings : public TQORSingleton<TApplicationSettings> {
    QOR_SINGLETON(TApplicationSettings)

  public:
    TApplicationSettings();

    const QString& DataPath() const { return FDataPath; }
    const QString& DataBasePath() const { return FDataBasePath; }
    const QString& DatabaseName() const { return FDatabaseName; }
    const QString& UserName() const { return FUserName; }
    const QString& Password() const { return FPassword; }
    const QString& AppDir() const { return FAppDir; }

    // The INI file: next to the program and named after it; when the program's folder
    // cannot be written, the user's own copy of it (made on first use, owner-only).
    static std::unique_ptr<QSettings> GetIniFile();
    static QString IniFilePath();

    // The folder dialog (default: the platform's) and the program folder (default: the
    // running program's); the tests replace both.
    static void SetFolderChooser(TFolderChooser aChooser);
    static void SetProgramFolder(const QString& aFolder);
    static QString ProgramFolder();
    // The folder dialog (or the tests' chooser) for the data folder: the chosen folder, empty
    // when cancelled. A folder that cannot be written is refused in words (DataFolderProblem)
    // and the dialog is shown again.
    static QString SelectFolder(const QString& aStartFolder);

  protected:
    ~TApplicationSettings() override = default;

  private:
    QString FDataPath;
    QString FDataBasePath;
    QString FDatabaseName;
    QString FUserName;
    QString FPassword;
    QString FAppDir;
};

// The user manual: its first page, in the folder manual beside the program.
QString HelpFileURL();
// The page aPage ("results.html") of the user manual beside the program.
QString ManualPage(const QString& aPage);

// Why aFolder cannot be the data folder, in words naming the folder that cannot be written
// (the folder itself or its Database folder, which are made when missing); empty when it can.
QString DataFolderProblem(const QString& aFolder);

// The path of a special folder of the user with a trailing separator (5: documents).
QString GetSystemDirectory(int aCSIDL_CONSTANT);

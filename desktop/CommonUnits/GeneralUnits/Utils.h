#pragma once
// General routines of the desktop program: string values in the registry (QSettings),
// month names and day-month texts, the standard message boxes, folder removal, the
// temporary folder, opening files and programs through the desktop, and the model
// versions of versionnum.dat.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>

#include "QORExtTypes.h"

// The registry's two hives: per-user values and machine values.
enum TRegistryRoot : std::uint8_t { HKEY_CURRENT_USER = 0, HKEY_LOCAL_MACHINE = 1 };

// Window modes of WqFileExecute.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// English month abbreviations, index 0 = January.
extern const QStringList Months;

QString ReadRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident);
void WriteRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident,
                           bool aCancreate, const QString& aValue);
bool HKCUVarExists(const QString& aSoftwareKey, const QString& aVarName, bool aMustExist);
// True when the key aKey of the hive holds a value named ident.
bool RegistryVarExists(TRegistryRoot aRootKey, const QString& aKey, const QString& ident);
// Removes the value ident of key aKey; a missing value or key is no error.
void DeleteRegistryKeyValue(TRegistryRoot aRootKey, const QString& aKey, const QString& ident);

// 1 to 12 for "Jan" to "Dec" in any letter case; raises "invalid month: %s" otherwise.
int GetMonthNr(const QString& monthStr);
// "%.2d-%s": day of the month and month abbreviation, as 05-Mar.
QString KorvaModelDateToStr(TDateTime aDate);
QString DayMonthDateToStr(TDateTime aDate);

// Modal message boxes with one OK button, shown through MessageDlg (QORDialogs.h).
void Warning(const QString& mes);
void ErrorMes(const QString& mes);
void InfoMes(const QString& mes);
// Runs aAction and shows an error it raises in the error box, so that the error does not
// leave the event handler that called it.
void RunShowingErrors(const std::function<void()>& aAction);

// Removes the folder tree aDir, which must lie inside the folder aRoot (never aRoot
// itself). Refuses (false) an empty path, a ".." component, a folder outside aRoot and a
// path that passes through a link below aRoot; links inside the tree are removed, never
// followed. True only when the folder is gone afterwards.
bool RemoveDirectory(const QString& aDir, const QString& aRoot);
// Why no file can be made in the folder aFolder, which is made first (with its parents)
// when it is not there: the system's reason ("Permission denied", "Read-only file system"),
// or empty when a file could be made. The trial file is removed again. Permission bits are
// not asked: a file is made, so that what holds for the program's user is what counts.
QString FolderWriteProblem(const QString& aFolder);
// The temporary folder with a trailing separator: TMP, else TEMP, else the system's.
QString GetTmpDir();
// Removes one trailing separator.
QString WqPathNormalize(const QString& Path);

// Opens FileName through the desktop, or starts it when it is a program, with Params
// (split like a command line, never run through a shell) in DefaultDir. Answers a code
// above 32 on success, as the shell did. A desktop handler that fails only after the wait
// of OpenWithDesktop runs aLateFailure then.
int WqFileExecute(const QString& FileName, const QString& Params, const QString& DefaultDir,
                  int ShowCmd, const std::function<void()>& aLateFailure = {});
bool WqFileRun(const QString& ProgramFile, const QString& Params, const QString& DefaultDir,
               const std::function<void()>& aLateFailure = {});
// How long the desktop's handler is waited for before it counts as having opened the
// document (ms).
inline constexpr int cDesktopHandlerWaitMs = 5000;
// The wait of OpenWithDesktop (the tests shorten it).
void SetDesktopHandlerWaitMs(int aMs);
// Opens a document or an address with the program the desktop associates with it; false
// when no program took it. A handler still at work after the wait counts as having taken
// it; should it fail later, aLateFailure runs then.
bool OpenWithDesktop(const QUrl& aUrl, const std::function<void()>& aLateFailure = {});
// Opens a document, an address or a program; when that fails, an error box names it.
bool DoShellExecute(const QString& sCommand);

// The five model versions of versionnum.dat in aFolder (the program's folder when empty);
// null pointers are skipped.
void GetVersions(QString* aWatermodel, QString* aSubstancemodel, QString* aLimnex, QString* aKorva,
                 QString* aSolvar, const QString& aFolder = QString());

#pragma once
// The start and the end of SoramDesk: the singletons of the program built in order and
// freed in reverse, the default substance import, and the program's run.

#include <QString>

class QApplication;

inline const QString cApplicationTitle = QStringLiteral("Soram");
// The database's texts of the Boolean values.
inline const QString cDBBoolTrue = QStringLiteral("True");
inline const QString cDBBoolFalse = QStringLiteral("False");

// False once the main window's creation failed; the program then ends without a window.
bool& ApplicationCanStart();

// Settings, database file (copied from the template when missing), connection with the
// schema check, saver and version reader. True when all exist and the database is open.
// A failure shows "Unable to start [create singleton objects]" with its message; a
// cancelled first-start folder choice is raised as ENoDataFolderChosen without a box.
bool CreateAllSingletonObjects();
// Frees every singleton CreateAllSingletonObjects made, in reverse order; those that do
// not exist are skipped.
void DestroyAllSingletonObjects();
// Imports the default substance files of the program folder into the substance library
// when its database is open; a failure shows "Unable to load default substances " and the
// start goes on.
void LoadDefaultSubstances();
// Sets the application title to cApplicationTitle, a blank, the program's version without
// its build number and a blank ("Soram 3.3.2 "), reading the version first when it was not
// read yet.
void SetApplicationTitleWithVersion();
// The main window's start duties: version and title, the singletons, the default
// substances. False (after its boxes) when the program cannot start; a cancelled
// first-start folder choice gives one box that says so.
bool StartMainWindow();
// The whole program: start, the assessments window (main window) with the projects window,
// the message loop, shutdown. The exit code is 1 when the program could not start.
int RunSoramDesk(QApplication& aApplication);

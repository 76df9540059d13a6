#pragma once
// Starts a model program and waits for it while the window stays responsive.

#include <QString>
#include <QStringList>

// Length of one wait slice in ms; the window processes its events after every slice.
inline constexpr int cWaitInterval = 500;

// Asks the program that ExecuteAndWait is waiting for to end (the window that started the run
// is closing): it is told to terminate and, when it has not ended after cStopGrace ms, killed.
// While the request stands no program is started. Cleared by ClearProgramStopRequest.
inline constexpr int cStopGrace = 3000;
void RequestProgramStop();
void ClearProgramStopRequest();
bool ProgramStopRequested();

// Starts aProgram directly (no shell) with aArguments in the folder aDefaultDir (the
// current folder when empty); standard output and error go to aLogFile (appended; none
// when empty). Waits in slices of cWaitInterval and lets the application process its
// events after each. Answers the exit status, or -1 when the program cannot be started or
// did not end normally (crashed, killed, stopped on request).
int ExecuteAndWait(const QString& aProgram, const QStringList& aArguments,
                   const QString& aDefaultDir, const QString& aLogFile);

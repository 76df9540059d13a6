/*
 * Runs a program to its end in a loop that alternates short waits with event processing. A static
 * flag connects the loop with the stop functions: a handler run by processEvents can set it, and
 * the loop sees it directly afterwards.
 */
#include "ExecuteAndWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {
bool& StopRequest() {
    static bool requested = false;
    return requested;
}
}  // namespace

void RequestProgramStop() {
    StopRequest() = true;
}

void ClearProgramStopRequest() {
    StopRequest() = false;
}

bool ProgramStopRequested() {
    return StopRequest();
}

int ExecuteAndWait(const QString& aProgram, const QStringList& aArguments,
                   const QString& aDefaultDir, const QString& aLogFile) {
    QProcess process;
    process.setProgram(aProgram);
    process.setArguments(aArguments);
    process.setWorkingDirectory(aDefaultDir.isEmpty() ? QDir::currentPath() : aDefaultDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (aLogFile.isEmpty())
        process.setStandardOutputFile(QProcess::nullDevice());
    else
        process.setStandardOutputFile(aLogFile, QIODevice::Append);
    process.setStandardInputFile(QProcess::nullDevice());
    if (StopRequest()) return -1;
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    for (;;) {
        const bool ended = process.waitForFinished(cWaitInterval);
        QCoreApplication::processEvents();
        // The state is tested too, because the program may end while events are processed. Its
        // exit code then counts even if a stop was requested meanwhile.
        if (ended || process.state() == QProcess::NotRunning) break;
        if (StopRequest()) {
            process.terminate();
            if (!process.waitForFinished(cStopGrace)) {
                process.kill();
                process.waitForFinished(-1);
            }
            return -1;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    // A nonzero code is passed on unjudged; what it means is left to the caller.
    return process.exitCode();
}

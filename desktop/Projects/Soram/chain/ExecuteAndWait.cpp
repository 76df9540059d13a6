#include "ExecuteAndWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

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
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    for (;;) {
        const bool ended = process.waitForFinished(cWaitInterval);
        QCoreApplication::processEvents();
        if (ended || process.state() == QProcess::NotRunning) break;
    }
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

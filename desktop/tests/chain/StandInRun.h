#pragma once
// Running a stand-in model on its own in a folder, and reading its labelled report lines.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "ModelTextFile.h"

// The words of the first line of a file that starts with aLabel (the label's own words
// included); empty when there is none.
inline QStringList LineOf(const QString& aPath, const QString& aLabel) {
    for (const QString& line : LoadModelLines(aPath)) {
        if (line.startsWith(aLabel)) return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

inline double LastNumber(const QString& aPath, const QString& aLabel) {
    const QStringList words = LineOf(aPath, aLabel);
    bool ok = false;
    const double value = words.isEmpty() ? 0.0 : words.last().toDouble(&ok);
    EXPECT_TRUE(ok) << aLabel.toStdString() << " in " << aPath.toStdString();
    return value;
}

// Runs a stand-in program in a folder; true when it ended with status 0.
inline bool RunStandIn(const QString& aProgram, const QString& aFolder, const QString& aArgument) {
    QProcess process;
    process.setWorkingDirectory(aFolder);
    process.start(QStringLiteral(SORAM_MODELS_DIR "/") + aProgram, {aArgument});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

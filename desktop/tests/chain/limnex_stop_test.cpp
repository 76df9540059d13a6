// Stopping a LIMNEX_M run the way the desktop stops a program (ExecuteAndWait: terminate,
// then kill after cStopGrace) ends the run through its error end: the error file and the log
// say why, no scratch file of the run is left and no marker is written.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "ExecuteAndWait.h"

namespace {

QString ReadAll(const QString& aPath) {
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(file.readAll());
}

TEST(ChainLimnexStop, StoppedRunLeavesItsReasonAndNoScratchFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Three years of the greenhouse example: a run of some seconds.
    const QString script =
        QStringLiteral(SORAMDESK_TEST_DATA "/../../scripts/make_long_greenhouse.py");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"), {script, QStringLiteral("3"), dir.path()}), 0);
    const QString log = dir.filePath(QStringLiteral("run.log"));

    // The window asks for the stop once the model shows its substance phase.
    ClearProgramStopRequest();
    QTimer watch;
    bool requested = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ReadAll(log).contains(QStringLiteral("Done"))) {
            requested = true;
            RequestProgramStop();
            watch.stop();
        }
    });
    watch.start(20);
    const int status = ExecuteAndWait(QStringLiteral(SORAM_MODELS_DIR "/LIMNEX/LIMNEX_M"),
                                      {QStringLiteral("greenhouse.lmx")}, dir.path(), log);
    ClearProgramStopRequest();

    ASSERT_TRUE(requested) << ReadAll(log).right(500).toStdString();
    EXPECT_EQ(status, -1);
    // Ended by its own error end, not by the kill that follows the grace time.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("greenhouse.ERR"))),
              QStringLiteral("Run stopped by signal 15\n"));
    EXPECT_TRUE(ReadAll(log).contains(QStringLiteral("Run stopped by signal 15")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("limnex.ok"))));
    EXPECT_EQ(QDir(dir.path())
                  .entryList({QStringLiteral("*.tmp"), QStringLiteral("*.part")}, QDir::Files),
              QStringList());
}

}  // namespace

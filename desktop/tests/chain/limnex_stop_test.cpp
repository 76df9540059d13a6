// Stopping a LIMNEX_M run the way the desktop stops a program (ExecuteAndWait: terminate,
// then kill after cStopGrace) ends the run through its error end: the error file and the log
// say why, no scratch file of the run is left and no marker is written. The runner stores the
// model's own words as the assessment's error message, and the Status shows them readably.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "ChainFixture.h"
#include "ExecuteAndWait.h"
#include "ModelErrorText.h"
#include "TVelmorModelLimnex.h"

namespace {

QString ReadAll(const QString& aPath) {
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(file.readAll());
}

// Three years of the greenhouse example, a run of some seconds, in aFolder.
void WriteLongGreenhouse(const QString& aFolder) {
    const QString script =
        QStringLiteral(SORAMDESK_TEST_DATA "/../../scripts/make_long_greenhouse.py");
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"), {script, QStringLiteral("3"), aFolder}),
              0);
}

// Asks for the stop, as the window does when it is closed, once the run's log aLog shows the
// model's substance phase; the watch ends with the test.
class StopWhenRunning {
  public:
    explicit StopWhenRunning(const QString& aLog) {
        ClearProgramStopRequest();
        QObject::connect(&FWatch, &QTimer::timeout, [this, aLog] {
            if (!ReadAll(aLog).contains(QStringLiteral("Done"))) return;
            FRequested = true;
            RequestProgramStop();
            FWatch.stop();
        });
        FWatch.start(20);
    }
    ~StopWhenRunning() { ClearProgramStopRequest(); }
    bool Requested() const { return FRequested; }

  private:
    QTimer FWatch;
    bool FRequested = false;
};

TEST(ChainLimnexStop, StoppedRunLeavesItsReasonAndNoScratchFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteLongGreenhouse(dir.path());
    const QString log = dir.filePath(QStringLiteral("run.log"));

    const StopWhenRunning stop(log);
    const int status = ExecuteAndWait(QStringLiteral(SORAM_MODELS_DIR "/LIMNEX/LIMNEX_M"),
                                      {QStringLiteral("greenhouse.lmx")}, dir.path(), log);
    const bool requested = stop.Requested();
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

// The assessment of a stopped run keeps the model's own reason, not its start banner.
class ChainLimnexStopRunner : public ChainTest {};

// The runner with its run step open to the test.
class TStoppableLimnex : public TVelmorModelLimnex {
  public:
    using TVelmorModelLimnex::executeModel;
    using TVelmorModelLimnex::TVelmorModelLimnex;
};

TEST_F(ChainLimnexStopRunner, TheStoppedAssessmentKeepsTheModelsReason) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 2);
    TdcAssessments* list = project->Assessments();
    list->Open();
    list->LocateByItemID(QString::number(id), true);
    TdciAssessments* a = list->Item();
    a->SetDataDir(project->GetPROJECTID());
    TStoppableLimnex limnex(FModels, &FLibrary);
    limnex.SetCurrentAssessment(a);
    ASSERT_TRUE(limnex.createModelDir(true));
    // The long example under the assessment's run id.
    const QString dir = a->DataDir() + QStringLiteral("/LIMNEX/");
    WriteLongGreenhouse(dir);
    const QString runID = QString::number(id);
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("greenhouse.lmx"),
                              dir + runID + QStringLiteral(".lmx")));
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("greenhouse.q2l"),
                              dir + runID + QStringLiteral(".q2l")));
    a->SetInputFileName(dir + runID + QStringLiteral(".lmx"));

    const StopWhenRunning stop(dir + QStringLiteral("run_") + runID + QStringLiteral(".log"));
    EXPECT_FALSE(limnex.executeModel());
    ASSERT_TRUE(stop.Requested());

    const QString stored = Column(id, "ERRORMESSAGE");
    EXPECT_EQ(stored, QStringLiteral("\"Error in model: LIMNEX\",\"LIMNEX_M did not run to its "
                                     "end: SoramDesk was closed during the calculation\",\"Run "
                                     "stopped by signal 15\""));
    // As the manager records it and the Status tab shows it.
    EXPECT_EQ(ReadableErrorMessage(QStringLiteral("running model LIMNEX failed: ") + stored),
              QStringLiteral("running model LIMNEX failed:\nError in model: LIMNEX\nLIMNEX_M "
                             "did not run to its end: SoramDesk was closed during the "
                             "calculation\nRun stopped by signal 15"));
}

}  // namespace

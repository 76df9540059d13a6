// A stop signal noted by the handler ends the run at the next safe point of the shell (a
// record read of the input file or of any other file) through the fatal-error path.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "../support/param_name.h"
#include "shell/shell_io.h"
#include "shell/stop_signals.h"
#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

class StopSignalTest : public ShellTest {
  protected:
    // No note may outlive a test: the test program drives many runs.
    void TearDown() override {
        stopsignals::Take();
        ShellTest::TearDown();
    }
};

TEST_F(StopSignalTest, NoteIsTakenOnce) {
    EXPECT_FALSE(stopsignals::Pending());
    stopsignals::Request(SIGHUP);
    EXPECT_TRUE(stopsignals::Pending());
    EXPECT_EQ(stopsignals::Take(), SIGHUP);
    EXPECT_FALSE(stopsignals::Pending());
    EXPECT_EQ(stopsignals::Take(), 0);
}

TEST_F(StopSignalTest, ReadOfTheInputFileStopsTheRunAndRemovesScratchFiles) {
    std::ostringstream& screen = this->screen();
    SISHELLLMX& shell = start({"1.5 DepWat"});
    for (const char* scratch : {"limnex.tmp", "evtfil.tmp", "MeteoDat.tmp", "Tgtfil.tmp",
                                "WatTem.tmp", "twa.tmp", "expcon1.tmp"})
        writeFile(scratch, {"x"});
    shell.addScratchFile("expcon1.tmp");
    stopsignals::Request(SIGTERM);
    ::testing::internal::CaptureStdout();
    const Lines err = expectStop([&] { shell.GETRECORD("DepWat", 2, ""); });
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, (Lines{"Run stopped by signal 15"}));
    // Shown on the console whatever the console mode (here: not a positioned console), with
    // no header blaming the input file.
    EXPECT_EQ(screen.str(), " Run stopped by signal 15\n");
    EXPECT_EQ(output, "An error occurred - program stopped\n");
    for (const char* scratch : {"limnex.tmp", "evtfil.tmp", "MeteoDat.tmp", "Tgtfil.tmp",
                                "WatTem.tmp", "twa.tmp", "expcon1.tmp"})
        EXPECT_FALSE(exists(scratch)) << scratch;
    EXPECT_FALSE(stopsignals::Pending());
}

// Without a stop, an error end keeps the temperatures of an unfinished temperature phase and
// a normal end the maximum TWA table, as before.
TEST_F(StopSignalTest, OtherEndsKeepTheirFiles) {
    SISHELLLMX& shell = start({"No OptDelOutFiles"});
    writeFile("WatTem.tmp", {"x"});
    writeFile("MeteoDat.tmp", {"x"});
    ::testing::internal::CaptureStdout();
    expectStop([&] { shell.FATALERROR(-1, "Test", "An error"); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists("WatTem.tmp"));
    EXPECT_FALSE(exists("MeteoDat.tmp"));

    SISHELLLMX& second = start({"No OptDelOutFiles"});
    writeFile("twa.tmp", {"x"});
    ::testing::internal::CaptureStdout();
    second.CLOSEALLFILES(0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists("twa.tmp"));
    EXPECT_TRUE(exists("WatTem.tmp"));
}

TEST_F(StopSignalTest, WithoutANoteTheReadGoesOn) {
    SISHELLLMX& shell = start({"1.5 DepWat"});
    shell.GETRECORD("DepWat", 2, "");
    EXPECT_EQ(shell.WORD(1), "1.5");
}

TEST_F(StopSignalTest, ReadOfAnotherFileIsASafePoint) {
    SISHELLLMX& shell = start({"x"});
    writeFile("run1.met", {"first", "second"});
    const int unit = io::openOldFile(modules_, "Test", "run1.met");
    EXPECT_EQ(io::nextLine(modules_, unit), "first");
    stopsignals::Request(SIGINT);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(expectStop([&] { io::nextLine(modules_, unit); }),
              (Lines{"Run stopped by signal 2"}));
    ::testing::internal::GetCapturedStdout();
}

// The error end of another error does not add the stop to it, nor does a normal end that
// has begun turn into an error: the run is ending anyway.
TEST_F(StopSignalTest, NoStopOnceTheEndHasBegun) {
    SISHELLLMX& shell = start({"No OptDelOutFiles"});
    ::testing::internal::CaptureStdout();
    try {
        shell.FATALERROR(-1, "Test", "First error");
    } catch (const LimnexStop& stop) {
        // The signal comes while the run ends; the end reads OptDelOutFiles from the input.
        stopsignals::Request(SIGTERM);
        shell.ENDAFTERSTOP(stop);
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(readLines("run1.ERR"), (Lines{"First error"}));
    stopsignals::Take();

    SISHELLLMX& second = start({"No OptDelOutFiles"});
    ::testing::internal::CaptureStdout();
    stopsignals::Request(SIGTERM);
    // The end reads OptDelOutFiles from the input file: no safe point any more.
    second.CLOSEALLFILES(0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "End of program\n");
    EXPECT_TRUE(exists("limnex.ok"));
}

// The dispositions the program sets at its start, from the ones it was started with: a
// stop signal that was ignored (nohup, a background job of a script) stays ignored, every
// other one is noted by the handler; SIGXFSZ and SIGPIPE are ignored whatever they were.
struct StartCase {
    const char* name;
    int ignored;  // ignored when the program starts; 0 for none
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class SignalsAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SignalsAtStart, IgnoredStopSignalStaysIgnored) {
    const int ignored = GetParam().ignored;
    // In a child: the dispositions belong to the whole process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ, SIGPIPE})
            ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        stopsignals::Install();
        int code = 0;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) != 0) ::_exit(9);
            if (signal == ignored && now.sa_handler != SIG_IGN) code |= 1;
            if (signal != ignored && (now.sa_handler == SIG_IGN || now.sa_handler == SIG_DFL))
                code |= 2;
        }
        for (int signal : {SIGXFSZ, SIGPIPE}) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_IGN) code |= 4;
        }
        // The handler that was installed notes its signal.
        if (ignored != SIGTERM) {
            ::raise(SIGTERM);
            if (stopsignals::Take() != SIGTERM) code |= 8;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1 the ignored signal got the handler, 2 another stop signal got none, 4 SIGXFSZ or "
           "SIGPIPE not ignored, 8 SIGTERM not noted";
}

INSTANTIATE_TEST_SUITE_P(Starts, SignalsAtStart,
                         ::testing::Values(StartCase{"NoneIgnored", 0},
                                           StartCase{"HangupIgnored", SIGHUP},
                                           StartCase{"InterruptIgnored", SIGINT},
                                           StartCase{"TerminateIgnored", SIGTERM}),
                         [](const auto& info) { return ParamName(info.param.name); });

}  // namespace
}  // namespace limnex::testing

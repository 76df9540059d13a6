// The program itself under signals: a file-size limit makes the write that exceeds it fail
// with the usual error, and SIGTERM, SIGINT or SIGHUP stop a running LIMNEX_M at its next
// safe point through the error end (message in .ERR and on the console, scratch files gone,
// no marker), well within the 3 s after which the desktop kills a program it stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(LIMNEX_TEST_DATA).parent_path().parent_path();

// How the test starts LIMNEX_M: its console (console.txt when none is given) and its limits.
struct ModelStart {
    int console = -1;          // a descriptor for standard output and error
    rlim_t fileSizeLimit = 0;  // RLIMIT_FSIZE when not 0
    rlim_t memoryLimit = 0;    // RLIMIT_AS when not 0
    int ignored = 0;           // a signal ignored from the start (nohup, a background job)
};

// LIMNEX_M started in the folder with the run id greenhouse; every signal at its default
// action (as a shell or the desktop starts it) but the one ignored, the limits of start set.
pid_t startModel(const fs::path& folder, const ModelStart& start = {}) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    const int out = start.console >= 0 ? start.console
                                       : ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(121);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ, SIGPIPE})
        ::signal(signal, signal == start.ignored ? SIG_IGN : SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& [resource, value] :
         {std::pair{RLIMIT_FSIZE, start.fileSizeLimit}, {RLIMIT_AS, start.memoryLimit}}) {
        const rlimit limit{value, value};
        if (value != 0 && ::setrlimit(resource, &limit) != 0) ::_exit(122);
    }
    ::execl(LIMNEX_EXE, LIMNEX_EXE, "greenhouse.lmx", static_cast<char*>(nullptr));
    ::_exit(127);
}

// Waits for the process to end, at most the time given; its wait status, or nothing.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void expectNoScratchFiles(const RunFolder& folder) {
    EXPECT_FALSE(folder.exists("limnex.ok"));
    for (const std::string& name : folder.files()) {
        const std::string extension = fs::path(name).extension().string();
        EXPECT_TRUE(extension != ".tmp" && extension != ".part") << name;
    }
}

TEST(SignalEnd, FileSizeLimitIsAWriteError) {
    RunFolder folder;
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        folder.write(name, RunFolder::example(name));
    const pid_t pid = startModel(folder.path(), {.fileSizeLimit = 40 * 1024});  // ulimit -f 40
    ASSERT_GT(pid, 0);
    const auto status = waitFor(pid, std::chrono::seconds(120));
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const auto error = folder.lines("greenhouse.ERR");
    ASSERT_EQ(error.size(), 3u) << folder.read("greenhouse.ERR") << folder.read("console.txt");
    EXPECT_EQ(error[0].rfind("Cannot complete file greenhouse", 0) == 0 ||
                  error[0].rfind("Cannot write file greenhouse", 0) == 0,
              true)
        << error[0];
    EXPECT_EQ(error[1], "File too large");
    EXPECT_EQ(error[2], "The results of this run are incomplete");
    EXPECT_NE(folder.read("console.txt").find("File too large"), std::string::npos);
    expectNoScratchFiles(folder);
}

const char* const kGreenhouseFiles[] = {"greenhouse.lmx", "Westland.met", "Westland_C.s2l",
                                        "greenhouse.q2l"};

// The greenhouse example as a large run: 1000 segments over 500 sediment layers.
std::string largeGreenhouse() {
    std::string input = RunFolder::example("greenhouse.lmx");
    input = std::regex_replace(input, std::regex("\n100   4       1.0"), "\n100   1000    1.0");
    input = std::regex_replace(input, std::regex("\n0.01    2\n0.04    2\n"),
                               "\n0.01    250\n0.04    250\n");
    return input;
}

TEST(SignalEnd, NoMemoryEndsThroughTheErrorEnd) {
    RunFolder folder;
    for (const char* name : kGreenhouseFiles) folder.write(name, RunFolder::example(name));
    folder.write("greenhouse.lmx", largeGreenhouse());
    folder.write("limnex.ok", "Run succesfully terminated!\n");
    // Room for the program and the example (it runs in 16 MiB), far too little for this run,
    // which needs more than 96 MiB.
    const pid_t pid = startModel(folder.path(), {.memoryLimit = rlim_t{64} << 20});
    ASSERT_GT(pid, 0);
    const auto status = waitFor(pid, std::chrono::seconds(120));
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the run did not end within 120 s";
    }
    const std::string console = folder.read("console.txt");
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << console;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << console;
    const auto error = folder.lines("greenhouse.ERR");
    ASSERT_EQ(error.size(), 3u) << folder.read("greenhouse.ERR") << console;
    EXPECT_EQ(error[0], "Not enough memory to complete the run");
    EXPECT_EQ(error[2], "The results of this run are incomplete");
    EXPECT_NE(console.find("Not enough memory to complete the run"), std::string::npos) << console;
    EXPECT_NE(console.find("An error occurred - program stopped"), std::string::npos) << console;
    EXPECT_EQ(console.find("terminate"), std::string::npos) << console;
    EXPECT_FALSE(folder.exists("limnex.ok"));
    for (const std::string& name : folder.files()) {
        const std::string extension = fs::path(name).extension().string();
        EXPECT_TRUE(extension != ".tmp" && extension != ".part") << name;
    }
}

TEST(SignalEnd, ClosedConsolePipeLosesOnlyTheConsole) {
    RunFolder folder;
    for (const char* name : kGreenhouseFiles) folder.write(name, RunFolder::example(name));
    const RunResult normal = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << normal.output;
    const char* const results[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                                   "greenhouse.WRN", "greenhouse.log", "greenhouse.hyd",
                                   "greenhouse.tem"};
    std::vector<std::string> expected;
    for (const char* name : results) expected.push_back(withoutRunClock(folder.read(name)));
    fs::remove(folder.path() / "limnex.ok");

    // As in "LIMNEX_M greenhouse.lmx | head -n 3".
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);  // the model keeps no read end of its own
    const pid_t pid = startModel(folder.path(), {.console = fds[1]});
    ASSERT_GT(pid, 0);
    ::close(fds[1]);
    int lines = 0;
    char ch = 0;
    while (lines < 3 && ::read(fds[0], &ch, 1) == 1)
        if (ch == '\n') ++lines;
    ::close(fds[0]);
    const auto status = waitFor(pid, std::chrono::seconds(120));
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the run did not end within 120 s";
    }
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(folder.exists("limnex.ok"));
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(withoutRunClock(folder.read(results[k])), expected[k]) << results[k];
}

struct SignalCase {
    int signal;
    const char* phaseText;  // the signal comes once the console shows this
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << "signal " << c.signal << " at " << c.phaseText;
}

// A run of three years of the greenhouse example, made once for the signal cases.
class LongRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        longRun_ = new RunFolder;
        const std::string command = "python3 '" +
                                    (kSource / "scripts" / "make_long_greenhouse.py").string() +
                                    "' 3 '" + longRun_->path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() {
        delete longRun_;
        longRun_ = nullptr;
    }
    // LIMNEX_M started on a copy of the long run in the folder.
    static pid_t startLongRun(const RunFolder& folder, const ModelStart& start = {}) {
        for (const auto& entry : fs::directory_iterator(longRun_->path()))
            fs::copy_file(entry.path(), folder.path() / entry.path().filename());
        return startModel(folder.path(), start);
    }
    // Whether the console showed the text before the run ended.
    static bool waitUntilShown(const RunFolder& folder, pid_t pid, const std::string& text) {
        for (;;) {
            if (folder.read("console.txt").find(text) != std::string::npos) return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static RunFolder* longRun_;
};
RunFolder* LongRun::longRun_ = nullptr;

class SignalStop : public LongRun, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalStop, EndsThroughTheErrorEndWithinTheDesktopsGrace) {
    const auto [signal, phaseText] = GetParam();
    RunFolder folder;
    const pid_t pid = startLongRun(folder);
    ASSERT_GT(pid, 0);
    // The signal comes once the console shows the phase.
    ASSERT_TRUE(waitUntilShown(folder, pid, phaseText))
        << "the run ended before it showed " << phaseText << "\n"
        << folder.read("console.txt");
    ASSERT_EQ(::kill(pid, signal), 0);
    auto status = waitFor(pid, std::chrono::milliseconds(3000));
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "LIMNEX_M did not end within 3 s of signal " << signal;
    }
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string message = "Run stopped by signal " + std::to_string(signal);
    EXPECT_EQ(folder.read("greenhouse.ERR"), message + "\n");
    const std::string console = folder.read("console.txt");
    EXPECT_NE(console.find(message), std::string::npos) << console.substr(console.size() - 400);
    EXPECT_NE(console.find("An error occurred - program stopped"), std::string::npos);
    expectNoScratchFiles(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalStop,
                         ::testing::Values(SignalCase{SIGTERM, "Hydrology simulated"},
                                           SignalCase{SIGTERM, "Temperature simulated"},
                                           SignalCase{SIGTERM, "Done"}, SignalCase{SIGINT, "Done"},
                                           SignalCase{SIGHUP, "Done"}),
                         [](const auto& info) {
                             return ParamName("signal", info.param.signal, info.param.phaseText);
                         });

// A run started with a stop signal ignored, as nohup starts it or a script its background
// job, stays deaf to that signal: it runs on to its normal end. The other stop signals still
// stop it.
struct IgnoredCase {
    int ignored;   // at the start, and sent once the console shows phase C
    int stopWith;  // sent a while after it; 0 for none
};

void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << "signal " << c.ignored << " ignored, then " << c.stopWith;
}

class IgnoredSignal : public LongRun, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredSignal, DoesNotStopTheRun) {
    const auto [ignored, stopWith] = GetParam();
    RunFolder folder;
    const pid_t pid = startLongRun(folder, {.ignored = ignored});
    ASSERT_GT(pid, 0);
    const auto ended = [&](std::chrono::milliseconds limit) {
        const auto status = waitFor(pid, limit);
        if (!status) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return status;
    };
    ASSERT_TRUE(waitUntilShown(folder, pid, "Temperature simulated")) << folder.read("console.txt");
    ASSERT_EQ(::kill(pid, ignored), 0);
    // Were it noted, the run would stop at its next step, within a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (stopWith != 0) {
        ASSERT_EQ(::kill(pid, stopWith), 0);
        const auto status = ended(std::chrono::milliseconds(3000));
        ASSERT_TRUE(status.has_value()) << "no end within 3 s of signal " << stopWith;
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(folder.read("greenhouse.ERR"),
                  "Run stopped by signal " + std::to_string(stopWith) + "\n");
        expectNoScratchFiles(folder);
        return;
    }
    const auto status = ended(std::chrono::seconds(300));
    ASSERT_TRUE(status.has_value()) << "the run did not end within 300 s";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(folder.exists("limnex.ok")) << folder.read("greenhouse.ERR");
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal,
                         ::testing::Values(IgnoredCase{SIGHUP, 0}, IgnoredCase{SIGINT, 0},
                                           IgnoredCase{SIGHUP, SIGTERM}),
                         [](const auto& info) {
                             return ParamName("ignored", info.param.ignored, "then",
                                              info.param.stopWith);
                         });

}  // namespace
}  // namespace limnex::e2e

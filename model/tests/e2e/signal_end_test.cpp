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
#include <string>
#include <thread>
#include <vector>

#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(LIMNEX_TEST_DATA).parent_path().parent_path();

// LIMNEX_M started in the folder with the run id greenhouse, its console in console.txt;
// every signal at its default action (as a shell or the desktop starts it), the file size
// limited when fileSizeLimit is not 0.
pid_t startModel(const fs::path& folder, rlim_t fileSizeLimit = 0) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    const int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(121);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (fileSizeLimit != 0) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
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
    const pid_t pid = startModel(folder.path(), 40 * 1024);  // ulimit -f 40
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

struct SignalCase {
    int signal;
    const char* phaseText;  // the signal comes once the console shows this
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << "signal " << c.signal << " at " << c.phaseText;
}

// A run of three years of the greenhouse example, made once for the signal cases.
class SignalStop : public ::testing::TestWithParam<SignalCase> {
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
    static RunFolder* longRun_;
};
RunFolder* SignalStop::longRun_ = nullptr;

TEST_P(SignalStop, EndsThroughTheErrorEndWithinTheDesktopsGrace) {
    const auto [signal, phaseText] = GetParam();
    RunFolder folder;
    for (const auto& entry : fs::directory_iterator(longRun_->path()))
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    const pid_t pid = startModel(folder.path());
    ASSERT_GT(pid, 0);
    // The signal comes once the console shows the phase.
    bool shown = false;
    while (!shown) {
        if (folder.read("console.txt").find(phaseText) != std::string::npos) {
            shown = true;
            break;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(shown) << "the run ended before it showed " << phaseText << "\n"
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

}  // namespace
}  // namespace limnex::e2e

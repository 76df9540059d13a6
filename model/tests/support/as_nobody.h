#pragma once
// Work done in a child process as the ordinary user nobody: tests of file rights run as root,
// who may do everything. The child's standard output and error are gathered.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace limnex::testing {

inline constexpr uid_t kNobody = 65534;
// The exit code of a child that could not become nobody: the test is skipped then.
inline constexpr int kNotNobody = 77;

struct ChildEnd {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string output;
};

// Runs work (its result is the exit code; it may also exec a program) as nobody. From a test
// process that is not root, the child cannot change its user and ends with kNotNobody.
inline ChildEnd AsNobody(const std::function<int()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        if (::geteuid() != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kNotNobody);
        ::_exit(work());
    }
    ::close(fds[1]);
    ChildEnd end;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) end.output.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    return end;
}

}  // namespace limnex::testing

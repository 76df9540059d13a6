// The working-folder lock: one holder at a time, free again after release.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../support/as_nobody.h"
#include "../support/param_name.h"

namespace limnex {
namespace {

TEST(WorkingFolderLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    e2e::RunFolder folder;
    const std::string dir = folder.path().string();
    WorkingFolderLock first;
    WorkingFolderLock second;
    ASSERT_EQ(first.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Taken);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Busy);
    EXPECT_FALSE(second.Held());
    // Taking again what is held changes nothing.
    EXPECT_EQ(first.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Taken);
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(second.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Taken);
    // The lock file stands while the lock is held and goes with it.
    EXPECT_EQ(folder.files(), std::vector<std::string>{"limnex.lock"});
    second.Release();
    EXPECT_TRUE(folder.files().empty());
}

// Two users with different rights on one folder: one that may read it (root) and one that
// may only write into it (nobody). Whichever holds the lock, the other is refused, and the
// lock file goes with the lock of either.
TEST(WorkingFolderLock, UsersWithDifferentRightsSeeOneLock) {
    e2e::RunFolder folder;
    const std::filesystem::path dir = folder.path() / "shared";
    std::filesystem::create_directory(dir);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0733), 0);  // nobody: write and search, no read
    const std::string shared = dir.string();
    const std::string lockFile = (dir / "limnex.lock").string();

    // Root holds it; nobody is refused.
    {
        WorkingFolderLock root;
        ASSERT_EQ(root.Take(shared, "limnex.lock"), WorkingFolderLock::Result::Taken);
        const auto end = testing::AsNobody([&] {
            WorkingFolderLock other;
            return other.Take(shared, "limnex.lock") == WorkingFolderLock::Result::Busy ? 0 : 1;
        });
        if (end.exitCode == testing::kNotNobody) GTEST_SKIP() << "cannot act as nobody here";
        EXPECT_EQ(end.exitCode, 0) << "nobody took the lock that root holds";
    }
    EXPECT_NE(::access(lockFile.c_str(), F_OK), 0);

    // Nobody holds it until root has tried; root is refused.
    int toRoot[2];
    int toNobody[2];
    ASSERT_EQ(::pipe(toRoot), 0);
    ASSERT_EQ(::pipe(toNobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char done = 0;
        if (::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0) ::_exit(77);
        WorkingFolderLock nobody;
        const char taken = nobody.Take(shared, "limnex.lock") == WorkingFolderLock::Result::Taken;
        if (::write(toRoot[1], &taken, 1) != 1 || ::read(toNobody[0], &done, 1) != 1) ::_exit(2);
        nobody.Release();
        ::_exit(::access(lockFile.c_str(), F_OK) == 0 ? 3 : 0);
    }
    char taken = 0;
    ASSERT_EQ(::read(toRoot[0], &taken, 1), 1);
    EXPECT_EQ(taken, 1);
    WorkingFolderLock root;
    EXPECT_EQ(root.Take(shared, "limnex.lock"), WorkingFolderLock::Result::Busy)
        << "root took the lock that nobody holds";
    ASSERT_EQ(::write(toNobody[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 no answer, 3 lock file left";
    EXPECT_EQ(root.Take(shared, "limnex.lock"), WorkingFolderLock::Result::Taken);
}

// A folder that can be written but not read is locked the same way: the lock file stands
// while the lock is held and goes with it. Root reads every folder, so the check runs in a
// child process as an ordinary user.
TEST(WorkingFolderLock, UnreadableFolderUsesALockFileThatGoesWithTheLock) {
    e2e::RunFolder folder;
    const std::filesystem::path dir = folder.path() / "writeonly";
    std::filesystem::create_directory(dir);
    const std::string lockFile = (dir / "limnex.lock").string();
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(77);
        if (::chmod(dir.c_str(), 0300) != 0) ::_exit(78);
        int code = 0;
        {
            WorkingFolderLock lock;
            WorkingFolderLock other;
            if (lock.Take(dir.string(), "limnex.lock") != WorkingFolderLock::Result::Taken)
                code = 1;
            else if (::access(lockFile.c_str(), F_OK) != 0)
                code = 2;
            else if (other.Take(dir.string(), "limnex.lock") != WorkingFolderLock::Result::Busy)
                code = 3;
            lock.Release();
            if (code == 0 && ::access(lockFile.c_str(), F_OK) == 0) code = 4;
            if (code == 0 &&
                other.Take(dir.string(), "limnex.lock") != WorkingFolderLock::Result::Taken)
                code = 5;
            other.Release();
            if (code == 0 && ::access(lockFile.c_str(), F_OK) == 0) code = 6;
        }
        ::chmod(dir.c_str(), 0700);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 not taken, 2 no lock file while held, 3 second "
                                         "holder not refused, 4/6 lock file left, 5 not free";
}

// Something else than a regular file under the lock file's name: a FIFO there would hold
// every run in its open until some writer came. Each is refused at once and left as it is.
struct PlantedCase {
    const char* name;
    // Puts the thing at the path; false when it cannot be made here.
    bool (*plant)(const std::string& path);
};

void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedLockFile : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLockFile, IsRefusedWithoutWaiting) {
    e2e::RunFolder folder;
    const std::string dir = folder.path().string();
    const std::filesystem::path lockFile = folder.path() / "limnex.lock";
    ASSERT_TRUE(GetParam().plant(lockFile.string())) << std::strerror(errno);
    const auto kind = std::filesystem::symlink_status(lockFile).type();
    const auto names = folder.files();
    // In a child that an alarm ends: a lock that waits must fail the test, not hang it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        WorkingFolderLock lock;
        const auto result = lock.Take(dir, "limnex.lock");
        ::_exit(result == WorkingFolderLock::Result::NotAFile && !lock.Held() ? 0
                : result == WorkingFolderLock::Result::Taken                  ? 1
                                                                              : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status))
        << "the lock waited (ended by signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 taken, 2 refused as another failure";
    EXPECT_EQ(std::filesystem::symlink_status(lockFile).type(), kind);
    EXPECT_EQ(folder.files(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedLockFile,
    ::testing::Values(
        PlantedCase{"Fifo",
                    [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
        PlantedCase{"Folder",
                    [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }},
        PlantedCase{
            "LinkToADevice",
            [](const std::string& path) { return ::symlink("/dev/null", path.c_str()) == 0; }},
        PlantedCase{"LinkToAFifo",
                    [](const std::string& path) {
                        const std::string fifo = path + ".fifo";
                        return ::mkfifo(fifo.c_str(), 0644) == 0 &&
                               ::symlink("limnex.lock.fifo", path.c_str()) == 0;
                    }},
        PlantedCase{"Socket",
                    [](const std::string& path) {
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        if (path.size() >= sizeof address.sun_path) return false;
                        std::strcpy(address.sun_path, path.c_str());
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        const bool bound =
                            fd >= 0 &&
                            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                        if (fd >= 0) ::close(fd);
                        return bound;
                    }}),
    [](const auto& info) { return ParamName(info.param.name); });

// A lock file of an earlier run that stays (one this run may not remove) is a regular file
// and is locked as it is, also through a link.
TEST(WorkingFolderLock, RegularFileThatIsThereOrLinkedIsLocked) {
    e2e::RunFolder folder;
    const std::string dir = folder.path().string();
    folder.write("limnex.lock", "");
    {
        WorkingFolderLock lock;
        EXPECT_EQ(lock.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Taken);
    }
    folder.write("elsewhere", "");
    std::filesystem::create_symlink("elsewhere", folder.path() / "limnex.lock");
    WorkingFolderLock lock;
    EXPECT_EQ(lock.Take(dir, "limnex.lock"), WorkingFolderLock::Result::Taken);
}

// A lock file of another user that this run may not open: refused with the reason, and left.
TEST(WorkingFolderLock, LockFileThatCannotBeOpenedFailsWithTheReason) {
    e2e::RunFolder folder;
    const std::filesystem::path dir = folder.path() / "shared";
    std::filesystem::create_directory(dir);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the lock file of another user";
    std::ofstream(dir / "limnex.lock") << "";
    ASSERT_EQ(::chmod((dir / "limnex.lock").c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    const auto end = testing::AsNobody([&] {
        WorkingFolderLock lock;
        const auto result = lock.Take(dir.string(), "limnex.lock");
        if (result != WorkingFolderLock::Result::Failed || lock.Held()) return 1;
        return lock.Error() == EACCES ? 0 : 2;
    });
    if (end.exitCode == testing::kNotNobody) GTEST_SKIP() << "cannot act as nobody here";
    EXPECT_EQ(end.exitCode, 0) << "1 not refused as a failure, 2 another reason";
    EXPECT_TRUE(std::filesystem::exists(dir / "limnex.lock"));
}

TEST(WorkingFolderLock, MissingFolderFails) {
    WorkingFolderLock lock;
    EXPECT_EQ(lock.Take("/nonexistent/limnex_folder", "limnex.lock"),
              WorkingFolderLock::Result::Failed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace limnex

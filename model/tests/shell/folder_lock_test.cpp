// The working-folder lock: one holder at a time, free again after release.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../e2e/e2e_run.h"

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
    // A folder lock creates no file.
    EXPECT_TRUE(folder.files().empty());
}

// A folder that can be written but not read cannot be locked itself: the lock file stands in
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

TEST(WorkingFolderLock, MissingFolderFails) {
    WorkingFolderLock lock;
    EXPECT_EQ(lock.Take("/nonexistent/limnex_folder", "limnex.lock"),
              WorkingFolderLock::Result::Failed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace limnex

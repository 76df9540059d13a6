// The working-folder lock: one holder at a time, free again after release.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>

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

TEST(WorkingFolderLock, MissingFolderFails) {
    WorkingFolderLock lock;
    EXPECT_EQ(lock.Take("/nonexistent/limnex_folder", "limnex.lock"),
              WorkingFolderLock::Result::Failed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace limnex

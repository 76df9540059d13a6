// One run per working folder: a run started while another one holds the folder is refused
// at once and leaves every file of the folder as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "../support/as_nobody.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// Holds the folder's lock as a running model would: the lock file limnex.lock in it.
class HeldFolder {
  public:
    explicit HeldFolder(const std::filesystem::path& dir)
        : fd_(::open((dir / "limnex.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot lock the test folder");
    }
    ~HeldFolder() { ::close(fd_); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

  private:
    int fd_;
};

std::map<std::string, std::string> snapshot(const RunFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& name : folder.files()) files[name] = folder.read(name);
    return files;
}

// The folder in the middle of a run of run1: its files as far as they are written, its
// scratch files, and the marker of an earlier run of another id.
void fillAsDuringARun(const RunFolder& folder) {
    folder.copySupportFiles();
    folder.write("run1.lmx", RunFolder::fixture("minimal.lmx"));
    folder.write("run2.lmx", RunFolder::fixture("minimal.lmx"));
    folder.write("run1.out", "results so far\n");
    folder.write("run1.log", "log so far\n");
    folder.write("run1.ERR", "");
    folder.write("MeteoDat.tmp", "weather\n");
    folder.write("WatTem.tmp", "temperatures\n");
    folder.write("limnex.tmp", "words\n");
    folder.write("limnex.ok", "Run succesfully terminated!\n");
}

class FolderLock : public ::testing::TestWithParam<const char*> {};

TEST_P(FolderLock, SecondRunIsRefusedAndTouchesNothing) {
    RunFolder folder;
    fillAsDuringARun(folder);
    HeldFolder first(folder.path());
    const auto before = snapshot(folder);

    const auto result = folder.run({GetParam()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.output.find(" Another run of LIMNEX is using this working folder"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Working folder in use - no error file generated"),
              std::string::npos);
    EXPECT_EQ(snapshot(folder), before);
}

// The same id would truncate the first run's files; another id would share its scratch
// files and marker.
INSTANTIATE_TEST_SUITE_P(RunIds, FolderLock, ::testing::Values("run1.lmx", "run2.lmx"));

// A run of a user who may write into the folder but not read it sees the lock of a run that
// may read it (here root's).
TEST(FolderLockUsers, RunThatMayOnlyWriteIsRefusedBesideARunThatMayRead) {
    RunFolder folder;
    const std::filesystem::path dir = folder.path() / "shared";
    std::filesystem::create_directory(dir);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(LIMNEX_TEST_DATA) / "e2e" / "fixtures"))
        if (entry.path().extension() != ".lmx")
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    std::ofstream(dir / "run1.lmx") << RunFolder::fixture("minimal.lmx");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0733), 0);  // others: write and search, no read
    HeldFolder first(dir);
    const auto end = testing::AsNobody([&] {
        if (::chdir(dir.c_str()) != 0) return 120;
        ::execl(LIMNEX_EXE, LIMNEX_EXE, "run1.lmx", static_cast<char*>(nullptr));
        return 127;
    });
    if (end.exitCode == testing::kNotNobody) GTEST_SKIP() << "cannot act as nobody here";
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_NE(end.output.find(" Another run of LIMNEX is using this working folder"),
              std::string::npos)
        << end.output;
    for (const char* name : {"run1.out", "run1.log", "run1.sum", "run1.ERR", "limnex.ok"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

// A FIFO planted as the lock file would hold the run in its open for ever, deaf to SIGTERM:
// the run is refused at once instead, and every file stays as it was.
TEST(FolderLockFile, FifoIsRefusedAtOnce) {
    RunFolder folder;
    fillAsDuringARun(folder);
    const auto before = snapshot(folder);
    ASSERT_EQ(::mkfifo((folder.path() / "limnex.lock").c_str(), 0644), 0);
    // Killed after 60 s, should it wait all the same.
    const RunResult result = folder.run({"run1.lmx"}, 60);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output,
              " Cannot lock the working folder\n limnex.lock is not a regular file\n Remove it, or "
              "start this run in a folder of its own\nWorking folder cannot be locked - no error "
              "file generated\n");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.path() / "limnex.lock"));
    std::filesystem::remove(folder.path() / "limnex.lock");
    EXPECT_EQ(snapshot(folder), before);
}

TEST(FolderLockEnd, RunReleasesTheFolderAtItsEnd) {
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run1.lmx", RunFolder::fixture("minimal.lmx"));
    auto result = folder.run({"run1.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output;
    // Nothing of the lock is left behind, and the folder can be locked again.
    EXPECT_FALSE(folder.exists("limnex.lock"));
    EXPECT_NO_THROW(HeldFolder again(folder.path()));
}

}  // namespace
}  // namespace limnex::e2e

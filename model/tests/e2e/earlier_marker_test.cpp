// The success marker of an earlier run that the new run may not remove (a read-only folder,
// or a sticky folder where the marker is another user's) stops the new run at once with a
// message on the console: nothing is computed beside the old marker, and it stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/as_nobody.h"
#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

struct MarkerCase {
    const char* name;
    mode_t folderMode;    // of the folder, owned by root, where nobody runs
    const char* message;  // on the console
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlierMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(EarlierMarker, ThatCannotBeRemovedStopsTheRunAtOnce) {
    const MarkerCase& c = GetParam();
    RunFolder folder;
    const fs::path dir = folder.path() / "run";
    fs::create_directory(dir);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the marker of another user";
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        std::ofstream(dir / name) << RunFolder::example(name);
    const std::string marker = "Run succesfully terminated!\n";
    std::ofstream(dir / "limnex.ok") << marker;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
    const auto end = testing::AsNobody([&] {
        if (::chdir(dir.c_str()) != 0) return 120;
        ::execl(LIMNEX_EXE, LIMNEX_EXE, "greenhouse.lmx", static_cast<char*>(nullptr));
        return 127;
    });
    if (end.exitCode == testing::kNotNobody) GTEST_SKIP() << "cannot act as nobody here";
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_NE(end.output.find(c.message), std::string::npos) << end.output;
    EXPECT_EQ(folder.read("run/limnex.ok"), marker);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Westland.met", "Westland_C.s2l", "greenhouse.lmx",
                                               "greenhouse.q2l", "limnex.ok"}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, EarlierMarker,
    ::testing::Values(
        MarkerCase{"StickyFolderMarkerOfAnotherUser", 01777,
                   " Cannot remove limnex.ok, the success marker of an earlier run: Operation not "
                   "permitted\n Remove it, or start this run in a folder where it may be "
                   "removed\nMarker of an earlier run cannot be removed - no error file "
                   "generated\n"},
        MarkerCase{"ReadOnlyFolder", 0555,
                   " Cannot lock the working folder\n limnex.lock: Permission denied\n"}),
    [](const auto& info) { return ParamName(info.param.name); });

// Markers in any letter case go at the start of a run; other names stay, the longer and the
// shorter ones that share the marker's first letters too, and the run goes on beside them
// (a folder that cannot be removed would stop it).
TEST(EarlierMarkers, AreRemovedInAnyLetterCase) {
    RunFolder folder;
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        folder.write(name, RunFolder::example(name));
    folder.write("greenhouse.lmx", withRecord(RunFolder::example("greenhouse.lmx"), "OptHyd",
                                              "Stationary"));  // no .hyd: an error at start
    const std::vector<std::string> stay = {"limnex.okk", "limnexok", "limnex",   "L",
                                           "l",          "Limnex.o", "LIMNEX.O", "limnex."};
    for (const std::string& name : stay) folder.write(name, "Run succesfully terminated!\n");
    for (const char* name : {"Limnex.ok", "LIMNEX.OK", "limnex.ok", "limnex.oK"})
        folder.write(name, "Run succesfully terminated!\n");
    // A folder of a marker's first letters, with a file in it, and an empty one.
    fs::create_directory(folder.path() / "Limnex");
    folder.write("Limnex/kept", "x\n");
    fs::create_directory(folder.path() / "LIMNEX.");
    const RunResult result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("greenhouse.ERR")) << result.output;
    std::vector<std::string> names = folder.files();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        EXPECT_TRUE(fs::path(name).extension() != ".ok" && fs::path(name).extension() != ".OK" &&
                    fs::path(name).extension() != ".oK")
            << name;
    for (const std::string& name : stay)
        EXPECT_EQ(folder.read(name), "Run succesfully terminated!\n") << name;
    EXPECT_EQ(folder.read("Limnex/kept"), "x\n");
    EXPECT_TRUE(fs::is_directory(folder.path() / "LIMNEX."));
}

}  // namespace
}  // namespace limnex::e2e

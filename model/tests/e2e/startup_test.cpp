// Start-up of a LIMNEX_M run: the run header per calling program, the console mode, the
// progress display and a result file that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The search is literal, spaces and line breaks included, so a part that ends in "\n" also fixes
// where its line ends.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs the input under the name run1.lmx, which is why the tests read run1.out, run1.log and
// run1.ERR afterwards. It does not check that the run succeeded: some callers expect it to stop,
// so each test judges the outcome itself.
RunResult runInput(RunFolder& folder, const std::string& input) {
    folder.copySupportFiles();
    folder.write("run1.lmx", input);
    return folder.run({"run1.lmx"});
}

// callingProgram is both the value put into the input record and the name of the test case, so it
// must be unique and hold only characters GoogleTest accepts in a name. versionLines holds whole
// lines, each with its line break.
struct HeaderCase {
    const char* callingProgram;
    const char* versionLines;
};

// GoogleTest finds this by argument-dependent lookup and shows the program's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.callingProgram;
}

class RunHeader : public ::testing::TestWithParam<HeaderCase> {};

// The header is written before the water body is read, so it stands in the result file
// whether or not the rest of the input suits the calling program.
TEST_P(RunHeader, VersionLinesFollowTheCallingProgram) {
    RunFolder folder;
    runInput(folder, withRecord(RunFolder::fixture("minimal.lmx"), "CallingProgram",
                                GetParam().callingProgram));
    const auto out = folder.read("run1.out");
    const std::string rule = "* " + std::string(78, '-') + "\n";
    // Rule, version lines and creation line are sought as one unbroken text, so an extra, missing
    // or reordered line between them fails. For VELMOR the model version must follow the rule
    // directly, with no line of its own before it.
    EXPECT_TRUE(
        contains(out, rule + GetParam().versionLines + "* LIMNEX created on       : 19-Jan-2016\n"))
        << out;
}

INSTANTIATE_TEST_SUITE_P(Startup, RunHeader,
                         ::testing::Values(HeaderCase{"ZENTRO",
                                                      "* ZENTRO  LIMNEX version   : 1.0\n"
                                                      "* LIMNEX model version    : 3.3.5\n"},
                                           HeaderCase{"VELMOR",
                                                      "* LIMNEX model version    : 3.3.5-A\n"},
                                           HeaderCase{"SORAM",
                                                      "* SORAM version             : 1.0\n"
                                                      "* LIMNEX model version    : 3.3.5\n"},
                                           HeaderCase{"Marela",
                                                      "* Marela LIMNEX version    : 1.0\n"
                                                      "* LIMNEX model version    : 3.3.5\n"}),
                         [](const auto& info) { return std::string(info.param.callingProgram); });

TEST(Startup, ProgressLinesOfEachPhase) {
    RunFolder folder;
    const auto result = runInput(folder, RunFolder::fixture("minimal.lmx"));
    // Each line is sought on its own, so the test does not fix the order in which they appear.
    for (const char* line : {"  The run ID is: run1\n", "  Hydrology simulated: 02-Jan-2000\n",
                             "  Temperature simulated: 02-Jan-2000\n",
                             "  Mass balance simulated: 02-Jan-2000 ;     Mass in water layer : "
                             "0  mg\n",
                             "  Done                  :    100.00 % ;     Mass in sediment    : "
                             "0  mg\n",
                             "  End of LIMNEX\n", "End of program\n"}) {
        EXPECT_TRUE(contains(result.output, line)) << line << "\nin\n" << result.output;
    }
}

TEST(Startup, StdOutModeInACommentTurnsTheDisplayOff) {
    RunFolder folder;
    const auto result = runInput(folder, "* IOMode_StdOut\n" + RunFolder::fixture("minimal.lmx"));
    // The marker shows that the run completed, so the texts missing below are not just the result
    // of an early stop.
    EXPECT_TRUE(folder.exists("limnex.ok"));
    EXPECT_FALSE(contains(result.output, "Working directory")) << result.output;
    EXPECT_FALSE(contains(result.output, "simulated")) << result.output;
    EXPECT_FALSE(contains(result.output, "The run time was")) << result.output;
    // The run time must still reach the log: only the console goes without it.
    EXPECT_TRUE(contains(folder.read("run1.log"), "*  The run time was "));
}

TEST(Startup, ResultFileThatCannotBeMadeStopsTheRun) {
    RunFolder folder;
    // A folder of that name with something in it cannot be replaced by the result file.
    std::filesystem::create_directories(folder.path() / "run1.out" / "kept");
    const auto result = runInput(folder, RunFolder::fixture("minimal.lmx"));
    // The exit status is 0 for a stopped run too, so failure shows only in the absent marker and
    // the .ERR file.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    // The whole file is compared, so any further message would fail; the middle line is the
    // system's own text for the error.
    EXPECT_EQ(folder.read("run1.ERR"),
              "Cannot create file run1.out\nIs a directory\n"
              "The results of this run are incomplete\n")
        << result.output;
}

}  // namespace
}  // namespace limnex::e2e

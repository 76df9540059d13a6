// A run that fails or is stopped leaves no stored file that blocks the next run: with OptHyd
// and OptTem Automatic the rerun in the same folder computes what the failed run did not
// complete and gives the results of a fresh run, digit for digit; a complete stored file of an
// earlier run is reused as before.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../support/param_name.h"
#include "in_process_run.h"
#include "main/limnex.h"
#include "shell/stop_signals.h"

namespace limnex::testing {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kInputs = {"greenhouse.lmx", "Westland.met", "Westland_C.s2l",
                                       "greenhouse.q2l"};
const char* const kResults[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                                "greenhouse.WRN", "greenhouse.hyd", "greenhouse.tem"};

void removeAllButInputs(const e2e::RunFolder& folder) {
    for (const std::string& name : folder.files())
        if (kInputs.count(name) == 0) fs::remove(folder.path() / name);
}

// The greenhouse run stopped by SIGTERM at the n-th call of a recorded call, in-process.
void stopAt(const e2e::RunFolder& folder, const char* call, int occurrence) {
    std::ostringstream console;
    LIMNEX run({"LIMNEX_M", "greenhouse.lmx"}, console, false);
    int seen = 0;
    run.SETCALLRECORDER([&](std::string_view name) {
        if (name == call && ++seen == occurrence) stopsignals::Request(SIGTERM);
    });
    InFolder inFolder(folder.path());
    run.RUNTOEND();
    stopsignals::Take();
}

struct RerunCase {
    const char* name;
    void (*before)(const e2e::RunFolder& folder);  // what the earlier run did
    const char* temperatureLog;                    // what the rerun says of greenhouse.tem
    const char* hydrologyLog;                      // and of greenhouse.hyd
};

void PrintTo(const RerunCase& c, std::ostream* os) {
    *os << c.name;
}

class RerunAfterFailure : public ::testing::TestWithParam<RerunCase> {};

TEST_P(RerunAfterFailure, ComputesAgainWhatTheFailedRunLeftUnfinished) {
    const RerunCase& c = GetParam();
    e2e::RunFolder folder;
    const std::string input = e2e::withRecord(
        e2e::withRecord(e2e::RunFolder::example("greenhouse.lmx"), "OptHyd", "Automatic"), "OptTem",
        "Automatic");
    folder.write("greenhouse.lmx", input);
    for (const char* name : {"Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        folder.write(name, e2e::RunFolder::example(name));

    // A fresh run: the results to expect.
    const e2e::RunResult fresh = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << fresh.output;
    std::map<std::string, std::string> expected;
    for (const char* name : kResults) expected[name] = e2e::withoutRunClock(folder.read(name));
    removeAllButInputs(folder);

    c.before(folder);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const e2e::RunResult rerun = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << rerun.output << folder.read("greenhouse.ERR");
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
    for (const char* name : kResults)
        EXPECT_EQ(e2e::withoutRunClock(folder.read(name)), expected[name]) << name;
    const std::string log = folder.read("greenhouse.log");
    EXPECT_NE(log.find(c.temperatureLog), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find(c.hydrologyLog), std::string::npos) << log.substr(0, 2000);
}

constexpr const char* kTemAgain = "\n File not found - run temperature again...\n";
constexpr const char* kHydAgain = "\n File not found - run hydrology again...\n";

INSTANTIATE_TEST_SUITE_P(
    EarlierRuns, RerunAfterFailure,
    ::testing::Values(
        // A discharge out of its range ends the hydrology phase.
        RerunCase{"BadDischarge",
                  [](const e2e::RunFolder& folder) {
                      const std::string good = e2e::RunFolder::example("Westland_C.s2l");
                      std::string bad = good;
                      const std::string record = "02-Jan-2000-00h00  0.0131";
                      bad.replace(bad.find(record), record.size(), "02-Jan-2000-00h00  5000.");
                      folder.write("Westland_C.s2l", bad);
                      const e2e::RunResult failed = folder.run({"greenhouse.lmx"});
                      EXPECT_TRUE(folder.exists("greenhouse.ERR")) << failed.output;
                      folder.write("Westland_C.s2l", good);
                  },
                  kTemAgain, kHydAgain},
        RerunCase{
            "StopAtStartUp",
            [](const e2e::RunFolder& folder) { stopAt(folder, "LIMNEX.PRINTDATETOSCREEN(1)", 1); },
            kTemAgain, kHydAgain},
        RerunCase{
            "StopInHydrologyPhase",
            [](const e2e::RunFolder& folder) { stopAt(folder, "HYDROLOGY.WRITEHYDFILE", 20); },
            kTemAgain, kHydAgain},
        // The complete hydrology file of the stopped run is reused.
        RerunCase{
            "StopInTemperaturePhase",
            [](const e2e::RunFolder& folder) { stopAt(folder, "TEMPERATURE.WRITETEMFILE(2)", 30); },
            kTemAgain, "\n File found - hydrology skipped\n"},
        // What a killed run (or a run of the hydrology alone) leaves: an empty .tem.
        RerunCase{"EmptyTemperatureFile",
                  [](const e2e::RunFolder& folder) { folder.write("greenhouse.tem", ""); },
                  "\n File is empty - run temperature again...\n", kHydAgain},
        // A complete run's stored files are reused as they are.
        RerunCase{"CompleteEarlierRun",
                  [](const e2e::RunFolder& folder) {
                      folder.run({"greenhouse.lmx"});
                      std::filesystem::remove(folder.path() / "limnex.ok");
                  },
                  "\n File found - temperature skipped\n", "\n File found - hydrology skipped\n"}),
    [](const auto& info) { return ParamName(info.param.name); });

}  // namespace
}  // namespace limnex::testing

// A stop signal ends a whole run at the next safe point: before the next step of the phase
// that runs, before the next water step, or at the next record read during start-up. The
// signal is noted here as the handler notes it; the handler itself is tried on the program
// (tests/e2e/signal_end_test.cpp).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/param_name.h"
#include "in_process_run.h"
#include "main/limnex.h"
#include "shell/stop_signals.h"

namespace limnex::testing {
namespace {

namespace fs = std::filesystem;

struct StopCase {
    const char* call;  // the recorded call after which the signal comes
    int occurrence;    // at its n-th call
    int signal;
    const char* notAfter = nullptr;  // a call the run must not reach (else: the same call)
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.call << " #" << c.occurrence << " signal " << c.signal;
}

class StopSignalRun : public ::testing::TestWithParam<StopCase> {
  protected:
    void TearDown() override { stopsignals::Take(); }
};

TEST_P(StopSignalRun, EndsBeforeTheNextStep) {
    const StopCase& c = GetParam();
    e2e::RunFolder folder;
    const fs::path examples = fs::path(LIMNEX_TEST_DATA).parent_path() / "examples";
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        fs::copy_file(examples / name, folder.path() / name);
    std::ostringstream console;
    LIMNEX run({"LIMNEX_M", "greenhouse.lmx"}, console, false);
    int seen = 0;
    std::vector<std::string> after;  // the calls made after the signal
    run.SETCALLRECORDER([&](std::string_view name) {
        if (seen >= c.occurrence) after.emplace_back(name);
        if (name == c.call && ++seen == c.occurrence) stopsignals::Request(c.signal);
    });
    bool stopped = false;
    {
        InFolder inFolder(folder.path());
        try {
            run.RUN();
        } catch (const LimnexStop& stop) {
            stopped = true;
            run.ENDAFTERSTOP(stop);
        }
    }
    ASSERT_TRUE(stopped);
    ASSERT_EQ(seen, c.occurrence);
    for (const std::string& name : after) EXPECT_NE(name, c.notAfter ? c.notAfter : c.call);
    EXPECT_EQ(folder.read("greenhouse.ERR"),
              "Run stopped by signal " + std::to_string(c.signal) + "\n");
    EXPECT_FALSE(folder.exists("limnex.ok"));
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(extension != ".tmp" && extension != ".part") << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, StopSignalRun,
    ::testing::Values(
        // Start-up: the reads of the input file are the safe points before any phase.
        StopCase{"LIMNEX.SETMODELSTAMP", 1, SIGTERM, "LIMNEX.PRINTDATETOSCREEN(1)"},
        StopCase{"LIMNEX.PRINTDATETOSCREEN(1)", 1, SIGINT, "HYDROLOGY.GETHYDROLOGICALSTATUS(1)"},
        // Each phase's steps.
        StopCase{"HYDROLOGY.WRITEHYDFILE", 20, SIGTERM},
        StopCase{"TEMPERATURE.WRITETEMFILE(2)", 30, SIGHUP},
        StopCase{"LIMNEX.GETCOMPOUNDSTATUS(2)", 40, SIGTERM},
        // The water steps inside one shell step.
        StopCase{"WATERLAYERFLUXES.UPDATEFLMWATLAY", 100, SIGINT}),
    [](const auto& info) {
        return ParamName(info.param.call, info.param.occurrence, info.param.signal);
    });

}  // namespace
}  // namespace limnex::testing

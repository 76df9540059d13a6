// A failure that is not the model's own stop (no memory, any other exception) ends the run
// through the error end like every reported error: the message in .ERR and on the console,
// the scratch files and the unfinished stored files removed, no marker. The program itself
// under a real memory limit is tried in tests/e2e/signal_end_test.cpp
// (SignalEnd.NoMemoryEndsThroughTheErrorEnd).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/param_name.h"
#include "in_process_run.h"
#include "main/limnex.h"

namespace limnex::testing {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
    const char* name;
    const char* call;  // the recorded call at which the failure comes
    int occurrence;
    std::function<void()> raise;
    std::vector<std::string> error;  // the lines of .ERR
    bool hydKept;                    // the hydrology phase completed greenhouse.hyd
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProgramFailure, EndsThroughTheErrorEnd) {
    const FailureCase& c = GetParam();
    e2e::RunFolder folder;
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        folder.write(name, e2e::RunFolder::example(name));
    folder.write("limnex.ok", "Run succesfully terminated!\n");
    std::ostringstream console;
    LIMNEX run({"LIMNEX_M", "greenhouse.lmx"}, console, false);
    int seen = 0;
    run.SETCALLRECORDER([&](std::string_view name) {
        if (name == c.call && ++seen == c.occurrence) c.raise();
    });
    {
        InFolder inFolder(folder.path());
        EXPECT_NO_THROW(run.RUNTOEND());
    }
    ASSERT_EQ(seen, c.occurrence);
    EXPECT_EQ(folder.lines("greenhouse.ERR"), c.error);
    EXPECT_NE(console.str().find(c.error.front()), std::string::npos) << console.str();
    EXPECT_FALSE(folder.exists("limnex.ok"));
    // Every error end keeps WatTem.tmp, the temperatures of an unfinished temperature phase.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(entry.path().filename() == "WatTem.tmp" ||
                    (extension != ".tmp" && extension != ".part"))
            << entry.path();
    }
    // The stored files that start-up emptied and no phase completed are gone; a completed
    // one stays for the next run.
    EXPECT_FALSE(folder.exists("greenhouse.tem"));
    EXPECT_EQ(folder.exists("greenhouse.hyd"), c.hydKept);
    if (c.hydKept) EXPECT_EQ(folder.lines("greenhouse.hyd").size(), 2u + 1u + 31u * 24u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProgramFailure,
    ::testing::Values(
        FailureCase{"NoMemory",
                    "TEMPERATURE.WRITETEMFILE(2)",
                    30,
                    [] { throw std::bad_alloc(); },
                    {"Not enough memory to complete the run",
                     "Free memory, raise the memory limit of the run, or use fewer segments or "
                     "sediment layers",
                     "The results of this run are incomplete"},
                    true},
        FailureCase{
            "StandardException",
            "HYDROLOGY.WRITEHYDFILE",
            20,
            [] { throw std::runtime_error("vector::_M_range_check"); },
            {"Unexpected error: vector::_M_range_check", "The results of this run are incomplete"},
            false},
        FailureCase{
            "UnknownException",
            "LIMNEX.PRINTDATETOSCREEN(1)",
            1,
            [] { throw 7; },
            {"Unexpected error of an unknown kind", "The results of this run are incomplete"},
            false}),
    [](const auto& info) { return ParamName(info.param.name); });

}  // namespace
}  // namespace limnex::testing

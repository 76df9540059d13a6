// A discharge below zero at the upstream end of the weir reach (the discharge file's range
// holds it) drains the reach: the water at the weir sinks below the crest whatever the time
// step of the hydrology, and the run says so instead of asking for a shorter step. A reach
// that still gains water runs on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

struct BackflowCase {
    const char* name;
    double dischargeFactor;          // times the example's discharge
    std::vector<std::string> error;  // the report; none: the hydrology runs through
};

void PrintTo(const BackflowCase& c, std::ostream* os) {
    *os << c.name;
}

class WeirBackflow : public ::testing::TestWithParam<BackflowCase> {};

TEST_P(WeirBackflow, NamesTheDischargeWhereNoStepHelps) {
    const BackflowCase& c = GetParam();
    RunFolder folder;
    for (const char* file : {"greenhouse.q2l", "Westland.met"})
        folder.write(file, RunFolder::example(file));
    folder.write("Westland_C.s2l", scaledExampleDischarge(c.dischargeFactor));
    std::string input = withRecord(RunFolder::example("greenhouse.lmx"), "OptHyd", "Only");
    input = withRecord(input, "TimEnd", "02-Jan-2000");
    folder.write("greenhouse.lmx", input);
    const RunResult result = folder.run({"greenhouse.lmx"});
    if (c.error.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines("greenhouse.ERR"), c.error) << result.output;
}

// By hand. The inflow at the upstream end is the discharge of the file plus the water of the
// greenhouse of AreaPntInp 1 ha: 0.0006 m3.m-2.h-1 in the first hour, 10000 x 0.0006 / 3600 =
// 0.0016667 m3.s-1. Ten times the first discharge reversed: -0.1010 + 0.0016667 = -0.0993 m3.s-1;
// the water at the weir starts at the crest, so the first sub-step takes it below.
// A fifth of the first reversed, -0.0020 as written, loses: -0.0020 + 0.0016667 = -0.0003.
// The stop names both parts and the line of the file's record in force (line 3, the record of
// the first hour, after two lines of comment).
// A tenth of the largest discharge of the month reversed (-0.0014) is less than the
// greenhouse's least water (0.0016667): the reach always gains.
INSTANTIATE_TEST_SUITE_P(
    Runs, WeirBackflow,
    ::testing::Values(
        BackflowCase{"TenfoldReversed",
                     -10.0,
                     {" Calculated water depth lower then height of weir",
                      " The reach loses water: the discharge at its upstream end is   -0.0993 "
                      "m3.s-1, the sum of -0.1010 m3.s-1 in line 3 of file Westland_C.s2l and "
                      "0.0017 m3.s-1 from the greenhouse (AreaPntInp times the water of its .q2l "
                      "file)",
                      " No time step for hydrology (TimStpHyd) keeps the water at the weir up to "
                      "the crest"}},
        BackflowCase{"AFifthReversedMoreThanTheGreenhouseWater",
                     -0.2,
                     {" Calculated water depth lower then height of weir",
                      " The reach loses water: the discharge at its upstream end is   -0.0003 "
                      "m3.s-1, the sum of -0.0020 m3.s-1 in line 3 of file Westland_C.s2l and "
                      "0.0017 m3.s-1 from the greenhouse (AreaPntInp times the water of its .q2l "
                      "file)",
                      " No time step for hydrology (TimStpHyd) keeps the water at the weir up to "
                      "the crest"}},
        BackflowCase{"ATenthReversedLessThanTheGreenhouseWater", -0.1, {}}),
    [](const ::testing::TestParamInfo<BackflowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::e2e

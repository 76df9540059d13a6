// The water steps of the greenhouse example: its upstream segment (25 m) is flushed at about
// 0.25 m.s-1, so a step of 600 s moves the water six segment lengths and the explicit scheme
// takes more out of a segment than it holds: a genuine stability limit, not a fault. The
// calculated steps stay within it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

std::string readExample(const std::string& name) {
    return RunFolder::example(name);
}

struct ExampleRun {
    // The greenhouse example with this input, and this discharge file where one is given.
    explicit ExampleRun(const std::string& input, const std::string& discharge = "") {
        for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
            folder.write(name, readExample(name));
        if (!discharge.empty()) folder.write("Westland_C.s2l", discharge);
        folder.write("greenhouse.lmx", input);
        result = folder.run({"greenhouse.lmx"});
    }
    RunFolder folder;
    RunResult result;
};

// Steps taken from the input that are too long for the segments: a diagonal of the scheme
// turns negative, the warning names the first failing condition of the run, and the first
// negative concentration stops the run with a report that names the step to take, one that
// the sediment step of 600 s holds a whole number of times. The limits, by hand from
// dt cap / (cap - rdd) with the totals of segment 1 in the step that stops (600 s): 600 x
// 0.025209 / (0.025209 + 0.137398) = 93.0, so 600 / 8 = 75 (600 / 7 = 85.714 does not divide
// 600). With shorter steps segment 2 stops first, less what the negative weight of segment 1
// carries into it; every limit is again between 75 and 85.7.
struct TooLongStep {
    const char* name;
    int step;    // s, the water step of the input
    int numSeg;  // segments of the 100 m
    const char* timEnd;
    const char* conditionWarned;
    const char* causeWarned;
    const char* cause;  // the second line of the report
    const char* named;  // the step the report names (s)
};

void PrintTo(const TooLongStep& c, std::ostream* os) {
    *os << c.name;
}

class GreenhouseTooLongSteps : public ::testing::TestWithParam<TooLongStep> {};

std::string withSteps(const std::string& wat, int numSeg, const char* timEnd) {
    std::string input = readExample("greenhouse.lmx");
    input = withRecord(input, "TimStpWat", wat + " TimStpWat (s) !");
    input = withRecord(input, "TimEnd", std::string(timEnd) + " TimEnd !");
    const std::string table = "100   4       1.0";
    input.replace(input.find(table), table.size(),
                  "100   " + std::to_string(numSeg) + "       1.0");
    return input;
}

TEST_P(GreenhouseTooLongSteps, StopNamesAStepTheSedimentStepHolds) {
    const TooLongStep& c = GetParam();
    ExampleRun run(withSteps(std::to_string(c.step), c.numSeg, c.timEnd));
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    const std::string warnings = run.folder.read("greenhouse.WRN");
    EXPECT_NE(warnings.find(c.conditionWarned), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(c.causeWarned), std::string::npos) << warnings;
    const std::vector<std::string> lines = run.folder.lines("greenhouse.ERR");
    ASSERT_EQ(lines.size(), 4u) << run.folder.read("greenhouse.ERR");
    EXPECT_EQ(lines[2], " Negative concentration of compound encountered in layer");
    EXPECT_EQ(lines[3], c.cause);
    // Where the diagnostic row is that of the segment named, the step named keeps its
    // printed right-hand diagonal at or above zero.
    std::istringstream row(lines[1]);
    std::string date;
    double tim = 0, c0 = 0, seg = 0, conc = 0, dt = 0, len = 0, rdd = 0, advMin = 0, advPlus = 0,
           disMin = 0, disPlus = 0, cap = 0;
    row >> date >> tim >> c0 >> seg >> conc >> dt >> len >> rdd >> advMin >> advPlus >> disMin >>
        disPlus >> cap;
    ASSERT_TRUE(row) << lines[1];
    EXPECT_EQ(dt, c.step);
    char segment[8];
    std::snprintf(segment, sizeof segment, "%3d", static_cast<int>(seg));
    if (lines[3].find(std::string("segment ") + segment + " (rdd") != std::string::npos)
        EXPECT_LE(std::stod(c.named), dt * cap / (cap - rdd));
}

// The step named, with every other input as it stands (the sediment step of 600 s too), gets
// the run past the step that stopped, and on to the end.
TEST_P(GreenhouseTooLongSteps, TheNamedStepRunsThrough) {
    const TooLongStep& c = GetParam();
    ExampleRun run(withSteps(c.named, c.numSeg, c.timEnd));
    EXPECT_TRUE(run.folder.exists("limnex.ok"))
        << run.result.output << run.folder.read("greenhouse.ERR");
    EXPECT_FALSE(run.folder.exists("greenhouse.ERR"));
}

const char* const rddWarned = "Positivity condition 5 (rdd >= 0) not fulfilled";
const char* const rbdWarned = "Positivity condition 4 (rbd >= 0) not fulfilled";
const char* const lengthsCause = "Segment lengths of waterbody too long";

// The runs of 100 segments stop on their first day: they run to its end only.
INSTANTIATE_TEST_SUITE_P(
    Example, GreenhouseTooLongSteps,
    ::testing::Values(
        TooLongStep{
            "Step600", 600, 4, "31-Jan-2000", rddWarned, "Time step of  600.000 s is too large",
            " Time step of  600.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
            "to at most   75 s",
            "75"},
        TooLongStep{
            "Step300", 300, 4, "31-Jan-2000", rbdWarned, lengthsCause,
            " Time step of  300.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
            "to at most   75 s",
            "75"},
        TooLongStep{
            "Step200", 200, 4, "31-Jan-2000", rbdWarned, lengthsCause,
            " Time step of  200.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
            "to at most   75 s",
            "75"},
        TooLongStep{
            "Step150", 150, 4, "31-Jan-2000", rbdWarned, lengthsCause,
            " Time step of  150.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
            "to at most   75 s",
            "75"},
        // Shorter segments ask for shorter steps: no advice to raise NumSeg goes round in a
        // circle with one to shorten the step.
        TooLongStep{
            "EightSegmentsStep60", 60, 8, "31-Jan-2000", rbdWarned, lengthsCause,
            " Time step of   60.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
            "to at most   30 s",
            "30"},
        TooLongStep{
            "SixteenSegmentsStep60", 60, 16, "31-Jan-2000", rbdWarned, lengthsCause,
            " Time step of   60.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
            "to at most   15 s",
            "15"},
        TooLongStep{
            "HundredSegmentsStep10", 10, 100, "01-Jan-2000", rbdWarned, lengthsCause,
            " Time step of   10.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
            "to at most    3 s",
            "3"},
        // Segments of 1 m at 60 s: below a second, in the thousandths the input takes.
        TooLongStep{
            "HundredSegmentsStep60", 60, 100, "01-Jan-2000", rddWarned,
            "Time step of   60.000 s is too large",
            " Time step of   60.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
            "to at most 0.75 s",
            "0.75"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the calculated steps and 600 s only as their upper bound the chooser takes steps of
// about 100 s, which keep every right-hand diagonal non-negative, and the month runs through.
TEST(GreenhouseExampleSteps, CalculatedStepsUpToSixHundredSecondsRunThrough) {
    std::string input = readExample("greenhouse.lmx");
    input = withRecord(input, "OptTimStp", "Calc");
    input = withRecord(input, "MaxTimStpWat", "600 MaxTimStpWat (s) !");
    ExampleRun run(input);
    EXPECT_TRUE(run.folder.exists("limnex.ok"))
        << run.result.output << run.folder.read("greenhouse.ERR");
}

// Where no input of the step can give one short enough, the report says what is wrong
// without a number.
TEST(ExampleStepsWithoutAdvice, DailyInputHasAFixedStep) {
    // The example's ditch with water 100 times as fast: it crosses a segment of 25 m in
    // 216 s, and daily input steps 600 s.
    std::string input = readExample("example.lmx");
    input = withRecord(input, "OptInp", "Daily OptInp");
    input = withRecord(input, "VelWatFlwBas", "10000 VelWatFlwBas (m.d-1) !");
    input = withRecord(input, "ConSysWatIni", "0.001 ConSysWatIni (g.m-3) !");
    RunFolder folder;
    folder.write("Westland.met", readExample("Westland.met"));
    folder.write("example.lmx", input);
    const RunResult result = folder.run({"example.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const std::vector<std::string> lines = folder.lines("example.ERR");
    ASSERT_EQ(lines.size(), 4u) << result.output << folder.read("example.ERR");
    EXPECT_EQ(lines[3],
              " Time step of  600.000 s is too large for segment   1 (rdd < 0); the water step of "
              "daily input is fixed");
}

TEST(ExampleStepsWithoutAdvice, SegmentWithoutWaterNeedsNoShorterStep) {
    // The greenhouse ditch as one segment of 400 m, with 100 times the discharge at its
    // upstream end: its bottom lies 0.3 m above the bottom at the weir, above the water that
    // stands at the crest (0.2 m) at the start. The hydrology stops on the dry segment, before
    // any step of the substance phase is tried.
    std::string input = readExample("greenhouse.lmx");
    const std::string table = "100   4       1.0";
    input.replace(input.find(table), table.size(), "400   1       1.0");
    ExampleRun run(input, scaledExampleDischarge(100.0));
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    const std::vector<std::string> lines = run.folder.lines("greenhouse.ERR");
    ASSERT_EQ(lines.size(), 3u) << run.result.output << run.folder.read("greenhouse.ERR");
    EXPECT_EQ(lines[0], " Segment   1 lies dry at 01-Jan-2000: its water depth is -0.1000 m");
}

}  // namespace
}  // namespace limnex::e2e

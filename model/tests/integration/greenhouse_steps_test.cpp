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
    explicit ExampleRun(const std::string& input) {
        for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
            folder.write(name, readExample(name));
        folder.write("greenhouse.lmx", input);
        result = folder.run({"greenhouse.lmx"});
    }
    RunFolder folder;
    RunResult result;
};

// Steps taken from the input that are too long: the right-hand diagonal of the upstream
// segment turns negative, the warning names the first failing condition of the run, and the
// first negative concentration stops the run with a report that names the step the segment
// allows. The limits were worked out by hand from dt cap / (cap - rdd) with the totals of
// segment 1 in the step that stops: 600 0.025209 / (0.025209 + 0.137398) = 93.0 and
// 300 0.038052 / (0.038052 + 0.095059) = 85.8.
struct TooLongStep {
    int step;  // s
    const char* conditionWarned;
    const char* causeWarned;
    int limit;  // s
};

class GreenhouseTooLongSteps : public ::testing::TestWithParam<TooLongStep> {};

std::string withSteps(int wat, int sed) {
    std::string input = readExample("greenhouse.lmx");
    input = withRecord(input, "TimStpWat", std::to_string(wat) + " TimStpWat (s) !");
    return withRecord(input, "TimStpSed", std::to_string(sed) + " TimStpSed (s) !");
}

TEST_P(GreenhouseTooLongSteps, StopNamesTheLargestStepTheSegmentAllows) {
    const TooLongStep& c = GetParam();
    ExampleRun run(withSteps(c.step, 600));
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    const std::string warnings = run.folder.read("greenhouse.WRN");
    EXPECT_NE(warnings.find(c.conditionWarned), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(c.causeWarned), std::string::npos) << warnings;
    const std::vector<std::string> lines = run.folder.lines("greenhouse.ERR");
    ASSERT_EQ(lines.size(), 4u) << run.folder.read("greenhouse.ERR");
    char limit[8];
    std::snprintf(limit, sizeof limit, "%4d", c.limit);
    char step[8];
    std::snprintf(step, sizeof step, "%4d", c.step);
    EXPECT_EQ(lines[2], " Negative concentration of compound encountered in layer");
    EXPECT_EQ(lines[3], std::string(" Time step of ") + step +
                            "s is too large for segment   1 (rdd < 0): set TimStpWat to at most " +
                            limit + " s");
    // Where the diagnostic row is that of segment 1, its printed totals give the limit too.
    std::istringstream row(lines[1]);
    std::string date;
    double tim = 0, c0 = 0, seg = 0, conc = 0, dt = 0, len = 0, rdd = 0, advMin = 0, advPlus = 0,
           disMin = 0, disPlus = 0, cap = 0;
    row >> date >> tim >> c0 >> seg >> conc >> dt >> len >> rdd >> advMin >> advPlus >> disMin >>
        disPlus >> cap;
    ASSERT_TRUE(row) << lines[1];
    EXPECT_EQ(dt, c.step);
    if (seg == 1) EXPECT_EQ(static_cast<int>(std::floor(dt * cap / (cap - rdd))), c.limit);
}

// Steps of the limit named run through the month: no concentration turns negative.
TEST_P(GreenhouseTooLongSteps, TheNamedLimitRunsThrough) {
    const int limit = GetParam().limit;
    ExampleRun run(withSteps(limit, limit));
    EXPECT_TRUE(run.folder.exists("limnex.ok"))
        << run.result.output << run.folder.read("greenhouse.ERR");
    EXPECT_FALSE(run.folder.exists("greenhouse.ERR"));
}

INSTANTIATE_TEST_SUITE_P(
    Example, GreenhouseTooLongSteps,
    ::testing::Values(TooLongStep{600, "Positivity condition 5 (rdd >= 0) not fulfilled",
                                  "Time step of  600s is too large", 93},
                      TooLongStep{300, "Positivity condition 4 (rbd >= 0) not fulfilled",
                                  "Segment lengths of waterbody too long", 85}));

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

}  // namespace
}  // namespace limnex::e2e

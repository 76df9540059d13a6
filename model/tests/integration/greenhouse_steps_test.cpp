// The water steps of the greenhouse example: its upstream segment (25 m) is flushed at about
// 0.25 m.s-1, so a step of 600 s moves the water six segment lengths and the explicit scheme
// takes more out of a segment than it holds: a genuine stability limit, not a fault. The
// calculated steps stay within it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// 600 s steps taken from the input: the right-hand diagonal of the upstream segment turns
// negative, the warning names the step, and the first negative concentration stops the run.
TEST(GreenhouseExampleSteps, SixHundredSecondStepsFromTheInputAreTooLarge) {
    ExampleRun run(withRecord(readExample("greenhouse.lmx"), "TimStpWat", "600 TimStpWat (s) !"));
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    const std::string warnings = run.folder.read("greenhouse.WRN");
    EXPECT_NE(warnings.find("Positivity condition 5 (rdd >= 0) not fulfilled"), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("Time step of  600s is too large"), std::string::npos) << warnings;
    EXPECT_NE(run.folder.read("greenhouse.ERR")
                  .find("Negative concentration of compound encountered in layer"),
              std::string::npos);
}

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

#include "shell/lmxtim.h"

#include <gtest/gtest.h>

#include "in_process_run.h"
#include "shell/sishell.h"

namespace limnex {
namespace {

std::string input(const char* optHyd, const char* optInp) {
    return e2e::withRecord(
        e2e::withRecord(e2e::RunFolder::fixture("minimal.lmx"), "OptHyd", optHyd), "OptInp",
        optInp);
}

struct StepCase {
    const char* optHyd;
    const char* optInp;
    double delTimWat;  // s
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "OptHyd " << c.optHyd << ", OptInp " << c.optInp;
}

class WaterStep : public ::testing::TestWithParam<StepCase> {};

// A hydrology-only run never chooses water steps; its balance terms use the shell step.
TEST_P(WaterStep, HydrologyOnlyRunsUseTheShellStep) {
    testing::InProcessRun model(input(GetParam().optHyd, GetParam().optInp));
    ASSERT_EQ(model.start(), "");
    EXPECT_DOUBLE_EQ(model.run.modules().timer->GETDELTIMWAT(), GetParam().delTimWat);
}

INSTANTIATE_TEST_SUITE_P(Timer, WaterStep,
                         ::testing::Values(StepCase{"Only", "Hourly", 3600.0},
                                           StepCase{"Only", "Daily", 86400.0},
                                           StepCase{"OnLine", "Hourly", 600.0}),
                         [](const auto& info) {
                             return std::string(info.param.optHyd) + info.param.optInp;
                         });

// The substance clock follows the water steps and restarts at the shell time.
TEST(Timer, SubstanceClockAdvancesByWaterStepsAndResynchronises) {
    testing::InProcessRun model(e2e::RunFolder::fixture("minimal.lmx"));
    ASSERT_EQ(model.start(), "");
    auto& timer = *model.run.modules().timer;
    auto& shell = *model.run.modules().shell;
    // After the run the clock stands at the end of the last shell step.
    EXPECT_NEAR(timer.GETTIMLMX(), shell.TIMEND(), 1e-9);
    timer.SYNCHRONIZETIMLMX();
    const double start = timer.GETTIMLMX();
    EXPECT_EQ(start, shell.TIMSHELL());
    timer.UPDATETIMLMX();
    EXPECT_DOUBLE_EQ(timer.GETTIMLMX(), start + 600.0 / 86400.0);
}

}  // namespace
}  // namespace limnex

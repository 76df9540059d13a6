// Whole runs under constant flow: the state at the end of each hour is the constant state,
// for the calculated water steps (OptTimStp Calc) and the water volume that read it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "balance/balance.h"
#include "hydrology/hydr.h"
#include "in_process_run.h"
#include "integration/integral.h"
#include "shell/lmxtim.h"

namespace limnex {
namespace {

// The drift fixture (SORAM, a weir course of 4 segments of 25 m at constant flow, 0.3 m
// deep) with calculated steps, from 01-Jan-2000 to the end of 02-Jan-2000: 48 hourly shell
// steps.
std::string driftWithCalculatedSteps(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string input = e2e::RunFolder::fixture("drift_on_ditch.lmx");
    input = testing::withValue(input, "TimEnd", "02-Jan-2000");
    input = testing::withValue(input, "OptTimStp", "Calc");
    for (const auto& [keyword, value] : changes) input = testing::withValue(input, keyword, value);
    return input;
}

constexpr int HoursOfRun = 48;

// Runs the input and counts the water steps of the substance phase.
int waterStepsOfRun(testing::InProcessRun& model) {
    int steps = 0;
    model.run.SETCALLRECORDER([&](std::string_view name) {
        if (name == "TIMER.UPDATETIMLMX") ++steps;
    });
    EXPECT_EQ(model.start(), "");
    return steps;
}

// Without dispersion the water limit is the Courant step L / u: with x = u dt / L the first
// segment's diagonal gives x = 1 / (1/2 + x/2) (outflow u / (2 L), and the correction u^2 dt
// / 2 for the numerical dispersion of the explicit step), so x = 1, and every segment below
// takes the same. At 100 m/d through 25 m that is 25 x 86400 / 100 = 21600 s, more than
// MaxTimStpWat 600 s (and MaxTimStpSed 600 s): 6 steps of 600 s an hour, 288 in the run.
// Computed from a depth below 0 m, as the weir's slope put it, the limit fell to the 0.01 s
// floor: 360,000 steps an hour.
TEST(CalculatedStepsRun, ConstantFlowWithoutDispersionTakesTheLargestStepAllowed) {
    testing::InProcessRun model(driftWithCalculatedSteps({{"CofDisPhsInp", "0"}}));
    EXPECT_EQ(waterStepsOfRun(model), HoursOfRun * 6);
    EXPECT_EQ(model.run.modules().timer->GETDELTIMWAT(), 600.0);
}

// With dispersion D the limit binds. u = 1728 m/d = 0.02 m/s and D = 21600 m2/d = 0.25 m2/s
// through L = 25 m give P = D / (u L) = 0.5, no transformation (DT50 1e6 d at every
// temperature) and no volatilisation (no vapour pressure); the sorption to suspended solids
// multiplies both the capacity and every rate, so it drops out. With x = u dt / L and the
// boundary coefficients D + u^2 dt / 2:
//   segment 1:    x^2 + (1 + 2P) x - 2 = 0       x1 = sqrt(3) - 1 = 0.73205  (915.06 s)
//   segments 2-3: x^2 + (x_prev + 4P) x - 2 = 0  x2 = 0.60020 (750.245 s), x3 = 0.62091
//   segment 4:    x = 2 / (1 + 2P + x3)          x4 = 0.76310
// (python: b=lambda c: (-c+(c*c+8)**.5)/2; x1=b(2); x2=b(x1+2); x3=b(x2+2); 2/(2+x3)).
// The limit is segment 2's 750.2446 s: 5 steps of 720 s an hour, 240 in the run. It is the
// limit of the level at the end of the hour as well as of the one at its start.
TEST(CalculatedStepsRun, ConstantFlowStepIsTheLimitOfTheConstantState) {
    testing::InProcessRun model(driftWithCalculatedSteps({{"VelWatFlwBas", "1728"},
                                                          {"CofDisPhsInp", "21600"},
                                                          {"MaxTimStpWat", "3600"},
                                                          {"MaxTimStpSed", "3600"},
                                                          {"DT50WatRef_Sub", "1e6"},
                                                          {"MolEntTraWat_Sub", "0"},
                                                          {"PreVapRef_Sub", "0"}}));
    EXPECT_EQ(waterStepsOfRun(model), HoursOfRun * 5);
    Modules& m = model.run.modules();
    EXPECT_EQ(m.timer->GETDELTIMWAT(), 720.0);
    HYDROLOGY& h = *m.hydrology;
    double atEnd = 3600.0;
    m.integral->CALCULATEDELTIMWAT(1, atEnd, h.wl.QBOUNEW, h.wl.DEPWATNEW);
    EXPECT_NEAR(atEnd, 750.2446169951596, 1e-3);
    double atStart = 3600.0;
    m.integral->CALCULATEDELTIMWAT(1, atStart, h.wl.QBOUOLD, h.wl.DEPWATOLD);
    EXPECT_NEAR(atStart, 750.2446169951596, 1e-3);
}

// The water volume at the end of every hour is that of the constant depth: 4 segments of
// 25 m, 1 m wide at the bottom with sides 1:1, 0.3 m deep hold 100 x (1 x 0.3 + 0.3^2) =
// 39 m3. Nothing enters or leaves but the constant flow, so no volume error is booked in any
// hour (the weir's slope once made the first hour's volume -4.67 m3 and its error 43.67 m3).
TEST(ConstantFlowRun, WaterVolumeIsThatOfTheConstantDepth) {
    std::string input = e2e::RunFolder::fixture("drift_on_ditch.lmx");
    input = testing::withValue(input, "TimEnd", "02-Jan-2000");
    input += "Yes print_VolErrWatLay\n";
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    EXPECT_NEAR(model.run.modules().balance->VOLWATLAY(), 39.0, 1e-12);
    std::istringstream out(model.folder.read("run1.out"));
    int rows = 0;
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] == '*' || line.find(" VolErrWatLay ") == std::string::npos)
            continue;
        ++rows;
        EXPECT_NE(line.find("VolErrWatLay     0.000000000000000E+00"), std::string::npos) << line;
    }
    EXPECT_EQ(rows, 1 + HoursOfRun);  // the start and every hour
}

}  // namespace
}  // namespace limnex

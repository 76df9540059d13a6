// The step advice of a weir reach holds for the inflows of the run so far, not only the
// present one: a head that an earlier inflow raised falls in sub-steps that the present
// inflow alone would allow. Following the advice gets the run through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// The example's weir reach: Len 100 + DstWeiWatCrs 100 m, WidWatSys 1 m, SloSidWatSys 1,
// SloBotWatCrs 0.001, a crest 1 m wide and 0.2 m high, and 1 ha of greenhouse that gives
// 0.0006 m3.m-2.h-1 = 0.0016667 m3.s-1 in the first seven hours. The discharge file gives
// 0.9983333 m3.s-1 for six hours, then nothing for two days: 1 m3.s-1 in all, then 0.0016667.
std::string risingThenDry() {
    std::string file = "* Discharge at the upstream end of the water course\n";
    for (int hour = 1; hour <= 48; ++hour) {
        char line[64];
        std::snprintf(line, sizeof line, "  %.4f  %02d-Jan-2000-%02dh00  %s\n", hour / 24.0,
                      1 + hour / 24, hour % 24, hour <= 6 ? "0.9983333" : "0");
        file += line;
    }
    return file;
}

// By a short script from the storage equation: sub-steps of 400 s swing about the head at
// which the weir passes 1 m3.s-1, H = (1 / 1.7)^(2/3) = 0.702049 m, and settle there in six
// hours; the first sub-step of the seventh hour takes the water 0.0647 m below the crest.
// The longest step that holds the water from H down: S / (1.5 x 1.7 x 1 x sqrt(H)), S = 200
// (1 + 2 x 0.2 - 0.001 x 200) = 240 m2 the reach's storage per metre of depth at the crest:
// 112.3278 s, 112.327 s in thousandths. The present inflow alone would allow 947 s.
TEST(WeirStepAdvice, HoldsForTheHighestHeadOfTheRun) {
    for (const char* step : {"400", "112.327"}) {
        RunFolder folder;
        for (const char* file : {"greenhouse.q2l", "Westland.met"})
            folder.write(file, RunFolder::example(file));
        folder.write("Westland_C.s2l", risingThenDry());
        std::string input = withRecord(RunFolder::example("greenhouse.lmx"), "OptHyd", "Only");
        input = withRecord(input, "TimEnd", "02-Jan-2000");
        input.replace(input.find("60               TimStpHyd"), 2, step);
        folder.write("greenhouse.lmx", input);
        const RunResult result = folder.run({"greenhouse.lmx"});
        if (std::string(step) == "400") {
            EXPECT_FALSE(folder.exists("limnex.ok"));
            EXPECT_EQ(folder.lines("greenhouse.ERR"),
                      (std::vector<std::string>{
                          " Calculated water depth lower then height of weir",
                          " Numerical solution becomes unstable, take smaller time step for "
                          "hydrology (TimStpHyd)",
                          " The reach (Len + DstWeiWatCrs 200 m, WidWatSys 1 m) takes an inflow "
                          "of    0.0017 m3.s-1 (file Westland_C.s2l) over WidCreWatCrs 1 m: set "
                          "TimStpHyd to at most 112.327 s"}))
                << result.output;
        } else {
            EXPECT_TRUE(folder.exists("limnex.ok"))
                << result.output << folder.read("greenhouse.ERR");
        }
    }
}

}  // namespace
}  // namespace limnex::e2e

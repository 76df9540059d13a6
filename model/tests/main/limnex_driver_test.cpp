// The order of the calls in one shell step of the substance driver decides which time
// level every routine sees. The run records its calls through the recorder hook; the
// expected order is written out here from the model's definition of a shell step.
#include <gtest/gtest.h>

#include <algorithm>

#include "in_process_run.h"
#include "main/limnex.h"
#include "shell/lmxtim.h"
#include "shell/sishell_error.h"

namespace limnex {
namespace {

// One shell step of calling program SORAM with constant flow and no loading event.
std::vector<std::string> expectedShellStep(int numWaterSteps, int waterStepsPerSedimentStep) {
    std::vector<std::string> calls = {"TIMER.SYNCHRONIZETIMLMX", "BALANCE.PRINTBALANCE(1)",
                                      "HYDROLOGY.UPDATEFLVSED", "WATERLAYERFLUXES.UPDATECOFTRFLIQ"};
    for (int i = 1; i <= numWaterSteps; ++i) {
        for (const char* name :
             {"WATERLAYERFLUXES.UPDATEFLMEXCWATATM", "TRANSFORMATION.UPDATEVMRFORWAT",
              "TRANSFORMATION.UPDATEVMRFORSED"}) {
            calls.push_back(name);
        }
        if (i == 1) {
            for (const char* name :
                 {"TIMER.GETNUMTIMSTPWAT", "HYDROLOGY.UPDATEDELDEPWAT", "HYDROLOGY.UPDATEDELQBOU",
                  "WATERLAYERFLUXES.UPDATEDELFLMLAT"}) {
                calls.push_back(name);
            }
        }
        for (const char* name :
             {"HYDROLOGY.UPDATEWATERSYSTEM", "WATERLAYERFLUXES.UPDATECOFDISPHSOLD",
              "WATERLAYERFLUXES.UPDATECOFDISPHS", "WATERLAYERFLUXES.UPDATEFLMWATLAY",
              "WATERLAYERFLUXES.UPDATEFLMSEDWATLAY", "TIMER.UPDATETIMLMX",
              "SYSTEMCONCENTRATION.UPDATECONLIQWATLAY", "EXPOSURE.UPDATETGTEXPCON",
              "PARTITIONING.UPDATEPARTITIONINGWATERLAYER",
              "SYSTEMCONCENTRATION.UPDATECONLIQWATLAYEXCSED(1)", "UPDATESEDIMENTTIMESTEP"}) {
            calls.push_back(name);
        }
        if (i % waterStepsPerSedimentStep == 0) {
            for (const char* name :
                 {"SEDIMENTLIQUIDFLUXES.UPDATEFLMLIQSED", "SYSTEMCONCENTRATION.UPDATECONLIQSED",
                  "PARTITIONING.UPDATEPARTITIONINGSEDIMENT",
                  "SYSTEMCONCENTRATION.UPDATECONLIQWATLAYEXCSED(2)"}) {
                calls.push_back(name);
            }
        }
        for (const char* name : {"BALANCE.UPDATECUMULATIVE(2)",
                                 "BALANCE.UPDATETWAEXPOSURECNTSED(1)", "BALANCE.PRINTBALANCE(2)"}) {
            calls.push_back(name);
        }
    }
    for (const char* name :
         {"BALANCE.UPDATECUMULATIVE(8)", "BALANCE.UPDATECUMULATIVE(10)", "BALANCE.PRINTBALANCE(3)",
          "BALANCE.PRINTBALANCE(4)", "EVENTHANDLER.GETEVT", "SYSTEMCONCENTRATION.ADDLOAWATLAY",
          "BALANCE.UPDATEMAXCON", "EXPOSURE.UPDATENLTWAEXPOSURECONC(2)",
          "BALANCE.UPDATETWAEXPOSURECNTSED(2)"}) {
        calls.push_back(name);
    }
    return calls;
}

TEST(SubstanceDriver, OneShellStepCallsInTheModelsOrder) {
    testing::InProcessRun model(e2e::RunFolder::fixture("minimal.lmx"));
    std::vector<std::string> calls;
    model.run.SETCALLRECORDER([&](std::string_view name) { calls.emplace_back(name); });
    ASSERT_EQ(model.start(), "");
    // The calls between the driver's entry for the first shell step and the main
    // program's next call.
    const auto begin = std::find(calls.begin(), calls.end(), "LIMNEX.GETCOMPOUNDSTATUS(2)");
    ASSERT_NE(begin, calls.end());
    const auto end = std::find(begin + 1, calls.end(), "HYDROLOGY.UPDATEHYDCUM");
    ASSERT_NE(end, calls.end());
    const std::vector<std::string> step(begin + 1, end);

    const auto numWaterSteps = std::count(step.begin(), step.end(), "TIMER.UPDATETIMLMX");
    ASSERT_GE(numWaterSteps, 2) << "the fixture should give more than one water step";
    const int perSedimentStep = model.run.modules().timer->GETNUMSTPWATINTIMSTPSED();
    ASSERT_GE(perSedimentStep, 1);
    EXPECT_EQ(step, expectedShellStep(static_cast<int>(numWaterSteps), perSedimentStep));
}

}  // namespace
}  // namespace limnex

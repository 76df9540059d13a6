// The order of the calls in one shell step of the substance driver decides which time
// level every routine sees. The run records its calls through the recorder hook; the
// expected order is written out here from the model's definition of a shell step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "hydrology/hydr.h"
#include "in_process_run.h"
#include "integration/integral.h"
#include "main/limnex.h"
#include "properties/partitioning.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell_error.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

// One shell step of calling program SORAM with constant flow and no loading event.
std::vector<std::string> expectedShellStep(int numWaterSteps, int waterStepsPerSedimentStep) {
    std::vector<std::string> calls = {"TIMER.SYNCHRONIZETIMLMX", "BALANCE.PRINTBALANCE(1)",
                                      "HYDROLOGY.UPDATEFLVSED", "WATERLAYERFLUXES.UPDATECOFTRFLIQ"};
    for (int i = 1; i <= numWaterSteps; ++i) {
        for (const char* name :
             {"WATERLAYERFLUXES.UPDATEFLMEXCWATATM", "TRANSFORMATION.UPDATEVMRFORWAT"}) {
            calls.push_back(name);
        }
        // The sediment rates: at the first water step and before every sediment step.
        if (i == 1 || i % waterStepsPerSedimentStep == 0)
            calls.push_back("TRANSFORMATION.UPDATEVMRFORSED");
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

// The minimal ditch with water steps of at most 120 s, so that a sediment step of 600 s
// spans several of them.
std::string shortWaterSteps() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    for (const char* keyword : {"TimStpWat", "MaxTimStpWat"})
        input = testing::withValue(input, keyword, "120");
    return testing::withValue(input, "ConSysWatIni", "1.0");
}

class ShellStepOrder : public ::testing::TestWithParam<bool> {};

TEST_P(ShellStepOrder, OneShellStepCallsInTheModelsOrder) {
    testing::InProcessRun model(GetParam() ? shortWaterSteps()
                                           : e2e::RunFolder::fixture("minimal.lmx"));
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
    if (GetParam()) EXPECT_GE(perSedimentStep, 2) << "the sediment step should span water steps";
    EXPECT_EQ(step, expectedShellStep(static_cast<int>(numWaterSteps), perSedimentStep));
}

INSTANTIATE_TEST_SUITE_P(SubstanceDriver, ShellStepOrder, ::testing::Bool(), [](const auto& info) {
    return info.param ? "SedimentStepOfSeveralWaterSteps" : "SedimentStepOfOneWaterStep";
});

// The sediment transformation rates are recomputed only for the water steps that end in a
// sediment step (and at the first water step of a shell step). A sediment step must still
// read the rates of the sediment content the previous sediment step left, at the temperature
// of the current shell step: ln 2 / (30 d) x exp(-(65.4 kJ.mol-1 / R) x (1/T - 1/293.15 K))
// x ConSysSed.
TEST(SubstanceDriver, EverySedimentStepReadsTheRatesOfTheCurrentState) {
    testing::InProcessRun model(shortWaterSteps());
    Modules& m = model.run.modules();
    const double kRef = std::log(2.0) / (30.0 * 86400.0);
    const double gas = 8.31432;  // J.mol-1.K-1
    double kShell = 0.0;
    std::vector<double> temperatures, content;
    int sedimentSteps = 0, contentChanges = 0, waterSteps = 0, rateCalls = 0;
    double previousContent = 0.0;
    model.run.SETCALLRECORDER([&](std::string_view name) {
        const int numSeg = m.waterLayer->GETNUMSEG();
        const int numLay = m.sediment->GETNUMLAY();
        if (name == "TIMER.UPDATETIMLMX") ++waterSteps;
        if (name == "TRANSFORMATION.UPDATEVMRFORSED") ++rateCalls;
        if (name == "LIMNEX.GETCOMPOUNDSTATUS(2)") {
            const double t = m.hydrology->TEMSED(numLay);
            temperatures.push_back(t);
            kShell = kRef * std::exp(-(65400.0 / gas) * (1.0 / t - 1.0 / 293.15));
        }
        // The content before this water step's sediment update.
        if (name == "UPDATESEDIMENTTIMESTEP") {
            content.clear();
            for (int seg = 1; seg <= numSeg; ++seg) {
                for (int lay = 1; lay <= numLay; ++lay)
                    content.push_back(m.partitioning->CONSYSSED(lay, seg, 1));
            }
        }
        if (name != "BALANCE.UPDATECUMULATIVE(2)" || !m.integral->FLGSEDSTP) return;
        ++sedimentSteps;
        if (content.front() != previousContent) ++contentChanges;
        previousContent = content.front();
        std::size_t k = 0;
        for (int seg = 1; seg <= numSeg; ++seg) {
            for (int lay = 1; lay <= numLay; ++lay, ++k) {
                const double expected = kShell * content[k];
                ASSERT_NEAR(m.transformation->VMRTRASED(lay, seg, 1), expected,
                            1e-12 * std::fabs(expected))
                    << "sediment step " << sedimentSteps << " layer " << lay << " segment " << seg;
            }
        }
    });
    ASSERT_EQ(model.start(), "");
    // The check saw many sediment steps with new contents, at more than one temperature, and
    // the rates were left out in some water steps.
    EXPECT_GE(sedimentSteps, 24);
    EXPECT_GE(contentChanges, 24);
    std::sort(temperatures.begin(), temperatures.end());
    EXPECT_GE(std::unique(temperatures.begin(), temperatures.end()) - temperatures.begin(), 2);
    EXPECT_LT(rateCalls, waterSteps);
}

}  // namespace
}  // namespace limnex

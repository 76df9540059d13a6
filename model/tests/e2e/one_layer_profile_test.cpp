// A sediment profile of one layer: the sediment of the substance phase exchanges each layer
// with the layer below it, so a run that simulates substances refuses such a profile when it
// reads it, before its first phase, naming NumLay and the rule. A run of the hydrology or the
// temperature alone does not use that sediment and runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system_inputs.h"

namespace limnex::e2e {
namespace {

// The example (SORAM, constant flow) over the profile given, its target and eroding layers
// the whole profile.
std::string withProfile(const std::string& rows, const std::string& optHyd,
                        const std::string& optTem) {
    Choice example{"SORAM", "WaterCourse", "Constant"};
    example.optHyd = optHyd;
    std::string text = input(example);
    text = replaced(text, "0.01    2\n0.04    2\n", rows);
    text = replaced(text, "0.01             ThiLayErs", "0.05 ThiLayErs");
    text = replaced(text, "0.01             ThiLayTgt", "0.05 ThiLayTgt");
    return replaced(text, "OnLine           OptTem", optTem + " OptTem");
}

struct ProfileCase {
    const char* name;
    const char* rows;
    const char* optHyd;
    const char* optTem;
    bool refused;
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.name;
}

class OneLayerProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(OneLayerProfile, IsRefusedWhereTheSubstanceIsSimulated) {
    const ProfileCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("run.lmx", withProfile(c.rows, c.optHyd, c.optTem));
    const RunResult result = folder.run({"run.lmx"});
    EXPECT_EQ(folder.exists("limnex.ok"), !c.refused) << result.output << folder.read("run.ERR");
    if (!c.refused) return;
    EXPECT_EQ(folder.lines("run.ERR"),
              (std::vector<std::string>{
                  "Number of layers in table SedimentProfile must be >= 2 in all; NumLay adds up "
                  "to 1",
                  "The sediment of the substance phase exchanges each layer with the layer below "
                  "it: a profile of one layer has none",
                  "Divide a horizon into two layers or more (NumLay), or add a horizon"}));
    // Refused at start-up: no phase has run.
    EXPECT_EQ(result.output.find("simulated"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Sediment, OneLayerProfile,
    ::testing::Values(ProfileCase{"SubstanceRun", "0.05 1\n", "OnLine", "OnLine", true},
                      ProfileCase{"SubstanceRunWithAutomaticTemperature", "0.05 1\n", "OnLine",
                                  "Automatic", true},
                      ProfileCase{"HydrologyAlone", "0.05 1\n", "Only", "OnLine", false},
                      ProfileCase{"TemperatureAlone", "0.05 1\n", "OnLine", "Only", false},
                      // Two horizons of one layer each make a profile of two.
                      ProfileCase{"TwoHorizonsOfOneLayer", "0.01 1\n0.04 1\n", "OnLine", "OnLine",
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e

// Loads that enter the water layer in a whole run: the spray drift of an event and the
// atmospheric deposition after an application, in still water where nothing else moves the
// substance, so that each shows as load / volume.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../main/in_process_run.h"
#include "properties/sysconc.h"

namespace limnex {
namespace {

std::string stillWater() {
    return testing::stillWaterInput();
}

std::string withLoadings(std::string input, const std::string& rows) {
    const std::string empty = "table Loadings\nend_table\n";
    return input.replace(input.find(empty), empty.size(),
                         "table Loadings\n" + rows + "end_table\n");
}

// Decay over n water steps of 600 s.
double decay(int steps) {
    const double k = std::log(2.0) / (1.0e6 * 86400.0);
    return std::pow(1.0 - k * 600.0, steps);
}

// Depth 0.3 m in a trapezium of bottom width 1 m and side slope 1: surface width 1.6 m,
// cross-section 0.39 m2.
constexpr double Width = 1.6;
constexpr double Area = 0.39;

// 5 mg.m-2 on the first 50 m of four 25 m segments at 02-Jan-2000 00:00, followed by a day
// of 144 steps.
TEST(LateralLoads, SprayDriftRaisesTheLoadedStretchByLoadOverVolume) {
    std::string input = stillWater();
    input = testing::withValue(input, "PreVapRef_Sub", "0") + "Yes print_ConLiqWatLayCur\n";
    testing::InProcessRun model(withLoadings(input, "02-Jan-2000 D 5.0 0 50\n"));
    ASSERT_EQ(model.start(), "");
    SYSTEMCONCENTRATION& c = *model.run.modules().systemConcentration;
    const double loaded = 0.005 * Width / Area * decay(144);
    EXPECT_NEAR(c.CONLIQWATLAY(1, 1), loaded, 1e-12 * loaded);
    EXPECT_NEAR(c.CONLIQWATLAY(2, 1), loaded, 1e-12 * loaded);
    EXPECT_EQ(c.CONLIQWATLAY(3, 1), 0.0);
    EXPECT_EQ(c.CONLIQWATLAY(4, 1), 0.0);
    // 5 mg.m-2 over 1.6 m x 50 m is 400 mg, on the console and in the result rows.
    EXPECT_NE(model.console.str().find("Mass in water layer : 400.00  mg"), std::string::npos)
        << model.console.str();
    const std::string out = model.folder.read("run1.out");
    EXPECT_NE(
        out.find("03-Jan-2000       ConLiqWatLayCur_Sub    0.2051E-01   0.2051E-01   0.0000E+00   "
                 "0.0000E+00"),
        std::string::npos)
        << out;
}

// A VELMOR run fed by a soil leaching model's file: applications of 1.2 kg.ha-1 at 05-Jan-2000
// 09:00 and 0.8 kg.ha-1 a day later. The deposition of each runs in the 24 hourly shell
// steps that follow it.
// 0.001 Pa lies in the class of 0.221 % a day; the solubility is high enough that nothing
// volatilises. The crop edge lies 5.6 m from the centre of the ditch.
TEST(LateralLoads, DepositionAfterAnApplicationRaisesTheWaterByLoadOverVolume) {
    std::string input = stillWater();
    for (const auto& [keyword, value] :
         {std::pair<std::string, std::string>{"CallingProgram", "VELMOR"},
          {"OptLoa", "KORVA"},
          {"TimEnd", "07-Jan-2000"},
          {"PreVapRef_Sub", "0.001"},
          {"MolEntVap_Sub", "0"},
          {"SlbWatRef_Sub", "2e9"},
          {"XCrpWatSysTop", "5"}})
        input = testing::withValue(input, keyword, value);
    testing::InProcessRun model(
        withLoadings(input, "01-Jan-2000 L 0 0 100\n01-Jan-2000 L 0 0 100\n"));
    testing::addKorvaLoadingsAndWeather(model);
    ASSERT_EQ(model.start(), "");
    const double perPercentDay = 0.01 / 86400.0 * 0.221 * std::exp(-0.05446 * 4.6);
    const double load = (24 * 0.12 + 24 * 0.08) * perPercentDay * Width * 3600.0;
    SYSTEMCONCENTRATION& c = *model.run.modules().systemConcentration;
    for (int seg = 1; seg <= 4; ++seg)
        EXPECT_NEAR(c.CONLIQWATLAY(seg, 1), load / Area, 2e-6 * load / Area);
}

}  // namespace
}  // namespace limnex

// The greenhouse example over two days on sediment profiles whose top two layers are equal or
// not: the exchange between the water and the sediment is one exchange, booked alike on both
// sides, so every run ends with its marker alone, the water layer and the sediment each hold
// what their booked terms brought, and what the water lost to the sediment is what the
// sediment gained from it; also where a sediment step runs across the end of an hour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct Profile {
    std::string name;
    std::string rows;       // the horizons of table SedimentProfile
    std::string thiLayTop;  // the top layer's thickness, for ThiLayErs and ThiLayTgt (m)
};

void PrintTo(const Profile& p, std::ostream* os) {
    *os << p.name;
}

const Profile profiles[] = {
    {"EqualTopLayers", "0.01    2\n0.04    2\n", "0.005"},
    {"OneCentimetreOverFour", "0.01    1\n0.04    1\n", "0.01"},
    {"OneCentimetreOverTwo", "0.01    1\n0.02    1\n", "0.01"},
    {"OneCentimetreOverElevenMillimetres", "0.01    1\n0.011   1\n", "0.01"},
    {"FourCentimetresOverOne", "0.04    1\n0.01    1\n", "0.04"},
    {"ThreeHorizons", "0.005   1\n0.02    2\n0.03    1\n", "0.005"},
};

const char* const sedimentTerms[] = {"AmaTraSed",       "AmaForSed", "AmaWatLayInSed",
                                     "AmaWatLayOutSed", "AmaDwnSed", "AmaErsSed"};

std::string input(const Profile& p) {
    std::string text = RunFolder::example("greenhouse.lmx");
    text = withRecord(text, "TimEnd", "03-Jan-2000 TimEnd");
    const std::string rows = "0.01    2\n0.04    2\n";
    text.replace(text.find(rows), rows.size(), p.rows);
    text = withRecord(text, "ThiLayErs", p.thiLayTop + " ThiLayErs (m)");
    text = withRecord(text, "ThiLayTgt", p.thiLayTop + " ThiLayTgt (m)");
    // Every digit the output file can carry.
    text = withRecord(text, "RealFormat", "e24.15 RealFormat");
    text += "Yes print_AmaWatLay\nYes print_AmaSed\n";
    for (const char* term : waterLayerTerms) text += std::string("Yes print_") + term + "\n";
    for (const char* term : sedimentTerms) text += std::string("Yes print_") + term + "\n";
    return text;
}

// Runs the input beside the example's files: it ends with its marker and no balance warning,
// and the water layer and the sediment each hold what their booked terms brought.
void runBalanced(const RunFolder& folder, const std::string& text) {
    for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
    folder.write("greenhouse.lmx", text);
    const RunResult result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    expectNoBalanceWarning(folder, "greenhouse.WRN");
    auto values = outValues(folder, "greenhouse.out", "Sub");
    expectClosing(values, "AmaWatLay", waterLayerTerms);
    expectClosing(values, "AmaSed", {std::begin(sedimentTerms), std::end(sedimentTerms)});
}

class SedimentProfileBalance : public ::testing::TestWithParam<Profile> {};

TEST_P(SedimentProfileBalance, BooksOneExchangeOnBothSides) {
    RunFolder folder;
    ASSERT_NO_FATAL_FAILURE(runBalanced(folder, input(GetParam())));
    auto values = outValues(folder, "greenhouse.out", "Sub");

    // The water books what it loses to the sediment as a negative entry, the sediment what it
    // gains from the water as a positive one: the two are one exchange. The water side adds
    // its water steps, the sediment its steps over the mean of the water: they meet to the
    // rounding of those sums.
    const double toSediment = -(sum(values["AmaSedInWatLay"]) + sum(values["AmaSedOutWatLay"]));
    const double fromWater = sum(values["AmaWatLayInSed"]) + sum(values["AmaWatLayOutSed"]);
    ASSERT_GT(toSediment, 1e-5);
    EXPECT_NEAR(fromWater, toSediment, 1e-9 * toSediment);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SedimentProfileBalance, ::testing::ValuesIn(profiles),
                         [](const auto& info) { return info.param.name; });

// Steps from the input whose sediment steps run across the end of the hour: 60 water steps of
// 60 s fill the hour and 24 a sediment step, so every second hour ends 12 water steps into a
// sediment step, which the sediment books only when it ends; a day holds 60 whole sediment
// steps. With seepage through the sediment, as in the input that found it.
TEST(SedimentStepAcrossHours, ExchangeAgreesOverTheStepsBothSidesBooked) {
    std::string text = input(profiles[0]);
    text = withRecord(text, "TimStpWat", "60 TimStpWat (s)");
    text = withRecord(text, "TimStpSed", "1440 TimStpSed (s)");
    text = withRecord(text, "FlwWatSpg", "0.0005884 FlwWatSpg (m3.m-2.d-1)");
    RunFolder folder;
    ASSERT_NO_FATAL_FAILURE(runBalanced(folder, text));
    auto values = outValues(folder, "greenhouse.out", "Sub");
    // Every print ends a day, and so a sediment step: the exchange of each day is one on
    // both sides.
    const std::size_t prints = values["AmaSedInWatLay"].size();
    ASSERT_EQ(prints, 3u);
    for (const char* term : {"AmaSedOutWatLay", "AmaWatLayInSed", "AmaWatLayOutSed"})
        ASSERT_EQ(values[term].size(), prints) << term;
    for (std::size_t k = 1; k < prints; ++k) {
        const double toSediment = -(values["AmaSedInWatLay"][k] + values["AmaSedOutWatLay"][k]);
        const double fromWater = values["AmaWatLayInSed"][k] + values["AmaWatLayOutSed"][k];
        ASSERT_GT(toSediment, 1e-5) << "day " << k;
        EXPECT_NEAR(fromWater, toSediment, 1e-9 * toSediment) << "day " << k;
    }
}

// One day in sediment steps of 3000 s: 28.8 of them, the last cut by the end of the run after
// 40 of its 50 water steps of 60 s. That step closes with the run, so what the water lost to
// the sediment is what the sediment gained from it over the whole run, to the printed digits
// (the old run left the last 2400 s out of the sediment: 2.0426e-4 g against 2.0828e-4 g).
TEST(SedimentStepCutByRunEnd, BothSidesBookTheWholeRun) {
    std::string text = input(profiles[0]);
    text = withRecord(text, "TimEnd", "01-Jan-2000 TimEnd");
    text = withRecord(text, "TimStpSed", "3000 TimStpSed (s)");
    text = withRecord(text, "MaxTimStpSed", "3000 MaxTimStpSed (s)");
    RunFolder folder;
    ASSERT_NO_FATAL_FAILURE(runBalanced(folder, text));
    auto values = outValues(folder, "greenhouse.out", "Sub");
    ASSERT_EQ(values["AmaSedInWatLay"].size(), 1u);
    const double toSediment = -(sum(values["AmaSedInWatLay"]) + sum(values["AmaSedOutWatLay"]));
    const double fromWater = sum(values["AmaWatLayInSed"]) + sum(values["AmaWatLayOutSed"]);
    ASSERT_GT(toSediment, 1e-5);
    EXPECT_NEAR(fromWater, toSediment, 1e-14 * toSediment);
}

}  // namespace
}  // namespace limnex::e2e

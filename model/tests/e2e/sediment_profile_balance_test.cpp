// The greenhouse example over two days on sediment profiles whose top two layers are equal or
// not: the exchange between the water and the sediment is one exchange, booked alike on both
// sides, so every run ends with its marker alone, the water layer and the sediment each hold
// what their booked terms brought, and what the water lost to the sediment is what the
// sediment gained from it.
#include <gtest/gtest.h>

#include <cmath>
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

class SedimentProfileBalance : public ::testing::TestWithParam<Profile> {};

TEST_P(SedimentProfileBalance, BooksOneExchangeOnBothSides) {
    RunFolder folder;
    for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
    folder.write("greenhouse.lmx", input(GetParam()));
    const RunResult result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    const std::string warnings = folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;

    auto values = outValues(folder, "greenhouse.out", "Sub");
    expectClosing(values, "AmaWatLay", waterLayerTerms);
    expectClosing(values, "AmaSed", {std::begin(sedimentTerms), std::end(sedimentTerms)});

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

}  // namespace
}  // namespace limnex::e2e

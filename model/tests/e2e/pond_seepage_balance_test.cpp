// A Marela pond that seeps into its sediment: the seepage water carries the substance of the
// water layer into the top sediment layer. The water layer loses it, the balance books it as
// mass from the water into the sediment, and the sediment holds it: every run ends with its
// marker and no balance warning, the sediment's mass is what its booked terms brought (in the
// output file to the rounding of its sums, and in the annual row of the summary to its
// printed digits), and what the water lost to the sediment is what the sediment gained.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct PondCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> records;  // fixture's line, new line
    std::string waterBody;  // the row of table WaterBody, when not the fixture's
};

void PrintTo(const PondCase& c, std::ostream* os) {
    *os << c.name;
}

const PondCase cases[] = {
    // Linear sorption: the pond seeps 5.9e-10 m.s-1 from its second hour on, below the
    // 1e-9 m.s-1 at the interface from which the column's seepage step runs.
    {"LinearSorption", {}, ""},
    // Sloped banks lined up to 0.5 m: the perimeter at the interface differs from those
    // below it, and so does the seepage the column sees at its boundaries.
    {"SlopedBanks", {}, "100 1 10 1 0.5"},
    // Freundlich sorption in a pond of 0.1 ha seeping 1.4e-5 m.s-1: the seepage step runs.
    {"FreundlichFastSeepage",
     {{"0 KomSed_Sub", "50 KomSed_Sub"},
      {"1 ExpFreSed_Sub", "0.9 ExpFreSed_Sub"},
      {"4.362e-05 CofRatSpgInp", "1 CofRatSpgInp"},
      {"61.54 AreaSurPndInp", "0.1 AreaSurPndInp"}},
     ""},
    // Calculated steps: the sediment sees the mean of the water over several water steps.
    {"CalculatedSteps", {{"Input            OptTimStp", "Calc OptTimStp"}}, ""},
    // Sediment steps of three water steps of 45 s: 80 water steps an hour are no whole
    // number of sediment steps, so a sediment step runs across the end of an hour, where the
    // pond's seepage changes (none in the first hour, then 1.4e-5 m.s-1).
    {"SeepageChangesWithinASedimentStep",
     {{"0 KomSed_Sub", "50 KomSed_Sub"},
      {"1 ExpFreSed_Sub", "0.9 ExpFreSed_Sub"},
      {"4.362e-05 CofRatSpgInp", "1 CofRatSpgInp"},
      {"61.54 AreaSurPndInp", "0.1 AreaSurPndInp"},
      {"60               TimStpWat", "45 TimStpWat"},
      {"60 TimStpSed", "135 TimStpSed"},
      {"60               MaxTimStpWat", "45 MaxTimStpWat"},
      {"60 MaxTimStpSed", "135 MaxTimStpSed"}},
     ""},
};

const char* const sedimentTerms[] = {"AmaTraSed",       "AmaForSed", "AmaWatLayInSed",
                                     "AmaWatLayOutSed", "AmaDwnSed", "AmaErsSed"};

std::string input(const PondCase& c) {
    std::string text = RunFolder::fixture("pond_seepage.lmx");
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find("\n" + from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at + 1, from.size(), to);
    };
    for (const auto& [from, to] : c.records) replace(from, to);
    if (!c.waterBody.empty()) replace("100 1 10 0 0\n", c.waterBody + "\n");
    // Every digit the output file can carry, and the output file kept.
    text = withRecord(text, "RealFormat", "e24.15");
    text = withRecord(text, "OptDelOutFiles", "No");
    return text;
}

// The numbers of the first row after the header of the annual sediment balance in .sum:
// year, DelAmaSed, AmaIniSed, AmaErs, AmaWatIn, AmaWatOut, AmaDwnSed, AmaTraSed, AmaForSed.
std::vector<double> annualSedimentRow(const std::string& summary) {
    const std::string title = "Annual mass balance terms (g) in sediment system";
    std::istringstream in(summary.substr(summary.find(title)));
    std::string line;
    std::getline(in, line);  // the rest of the title's line
    while (std::getline(in, line) && (line.empty() || line[0] == '*')) {
    }
    std::istringstream words(line);
    return {std::istream_iterator<double>(words), std::istream_iterator<double>()};
}

class PondSeepageBalance : public ::testing::TestWithParam<PondCase> {};

TEST_P(PondSeepageBalance, SedimentHoldsWhatTheSeepageBrought) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("pond_seepage.met"));
    folder.write("pond.lmx", input(GetParam()));
    const RunResult result = folder.run({"pond.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");
    expectNoBalanceWarning(folder, "pond.WRN");

    // The sediment starts clean (the water does not, and its initial mass is no printed term).
    auto values = outValues(folder, "pond.out", "Sub");
    expectClosing(values, "AmaSed", {std::begin(sedimentTerms), std::end(sedimentTerms)});
    const double toSediment = -(sum(values["AmaSedInWatLay"]) + sum(values["AmaSedOutWatLay"]));
    const double fromWater = sum(values["AmaWatLayInSed"]) + sum(values["AmaWatLayOutSed"]);
    ASSERT_GT(toSediment, 1e-3);
    EXPECT_NEAR(fromWater, toSediment, 1e-9 * toSediment);

    // The summary's row: the change of the sediment's mass is the sum of its terms, each
    // printed with four decimals.
    const std::vector<double> row = annualSedimentRow(folder.read("pond.sum"));
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0], 2017.0);
    double terms = 0.0;
    for (std::size_t k = 3; k < row.size(); ++k) terms += row[k];
    EXPECT_GT(row[1], 1e-3);
    EXPECT_NEAR(row[1], terms, 3.5e-4);
}

INSTANTIATE_TEST_SUITE_P(Ponds, PondSeepageBalance, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::e2e

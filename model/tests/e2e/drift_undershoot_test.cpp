// Spray drift on a flowing ditch: the water that enters upstream carries none of the
// substance, so the concentration rises steeply from zero at the upstream end (and at the
// trailing edge of a drift on part of the ditch), where the scheme's weights are not
// positive. The limiter hands back what the transfers through those weights undershoot,
// also where a segment it lifted to zero in one step transfers in the next what its solution
// lost: a low-order mass of zero up to rounding. Each run ends with its marker, no
// concentration below zero, and a water-layer balance that closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct DriftCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> records;  // keyword, record text
    int numSeg = 4;
    std::string loadings;    // rows of table Loadings, or the fixture's
    bool product = false;    // a product Met formed from Sub in the water
    bool washesOut = false;  // nothing left in the water layer at the end
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string wholeDitch = "02-Jan-2000 Drift 5.0 0.0 100.0";

const DriftCase cases[] = {
    {"FischerDispersion", {{"OptDis", "Fischer"}}},
    {"InputDispersion1", {{"CofDisPhsInp", "1 CofDisPhsInp (m2.d-1)"}}},
    {"InputDispersion10", {{"CofDisPhsInp", "10 CofDisPhsInp (m2.d-1)"}}},
    {"InputDispersion50", {{"CofDisPhsInp", "50 CofDisPhsInp (m2.d-1)"}}},
    {"EightSegments", {{"OptDis", "Fischer"}}, 8},
    {"SixteenSegments", {{"OptDis", "Fischer"}}, 16},
    // A drift on the downstream 40 m only, in steps of 60 s: the trailing edge of the drift
    // is the front.
    {"TrailingEdgeOfAPartialDrift",
     {{"CofDisPhsInp", "10 CofDisPhsInp (m2.d-1)"},
      {"TimStpWat", "60 TimStpWat (s)"},
      {"TimStpSed", "60 TimStpSed (s)"}},
     4,
     "02-Jan-2000 Drift 5.0 60.0 100.0"},
    // A second drift a day later, on the upstream 20 m, while the product formed behind the
    // first drift's front is in the water: the event takes no time, so the product keeps
    // its concentration in it and its balance closes as the parent's does.
    {"ProductInTheEventStep",
     {{"CofDisPhsInp", "10 CofDisPhsInp (m2.d-1)"}, {"TimEnd", "04-Jan-2000"}},
     4,
     "02-Jan-2000 Drift 5.0 60.0 100.0\n03-Jan-2000 Drift 5.0 0.0 20.0",
     true},
    // A drift at the run's start time, with the product: the start-up mixes it in once, the
    // product formed from it later takes no step in that event, and both balances close.
    {"ProductWithADriftAtTheStart",
     {{"CofDisPhsInp", "10 CofDisPhsInp (m2.d-1)"}, {"TimEnd", "04-Jan-2000"}},
     4,
     "01-Jan-2000 Drift 5.0 0.0 100.0",
     true},
    // Strong Freundlich sorption to suspended solids with a small exponent, in a fast flow
    // without physical dispersion: near zero concentration a segment stores some 1e16 m3 of
    // water's worth per metre, so the trailing edge washes out into subnormal concentrations
    // whose masses are still normal numbers. An undershoot there is formed from a
    // concentration rounded to the smallest subnormal and is handed back all the same.
    {"StrongSorptionWashedOutToSubnormal",
     {{"ConSus", "78140 ConSus (g.m-3)"},
      {"CntOmSusSol", "0.9435 CntOmSusSol (kg.kg-1)"},
      {"KomSusSol_Sub", "10970 KomSusSol_Sub (L.kg-1)"},
      {"ConLiqRefSusSol_Sub", "0.1295 ConLiqRefSusSol_Sub (mg.L-1)"},
      {"ExpFreSusSol_Sub", "0.13 ExpFreSusSol_Sub (-)"},
      {"CofDisPhsInp", "0 CofDisPhsInp (m2.d-1)"},
      {"VelWatFlwBas", "3000 VelWatFlwBas (m.d-1)"}},
     4,
     "01-Jan-2000 Drift 5.0 0.0 100.0",
     false,
     true},
};

std::string input(const DriftCase& c) {
    std::string text = RunFolder::fixture("drift_on_ditch.lmx");
    for (const auto& [keyword, value] : c.records) text = withRecord(text, keyword, value);
    const std::string table = "100   4       1.0";
    text.replace(text.find(table), table.size(),
                 "100   " + std::to_string(c.numSeg) + "       1.0");
    if (!c.loadings.empty()) text.replace(text.find(wholeDitch), wholeDitch.size(), c.loadings);
    if (c.product) {
        text = withSecondCompound(text);
        const std::string empty = "table FraPrtDauWat (mol.mol-1)\nend_table\n";
        text.replace(text.find(empty), empty.size(),
                     "table FraPrtDauWat (mol.mol-1)\n0.3 Sub -> Met\nend_table\n");
    }
    return text;
}

class DriftOnFlowingDitch : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DriftOnFlowingDitch, RunsThroughWithTheBalanceClosed) {
    const DriftCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("drift.lmx", input(c));
    const RunResult result = folder.run({"drift.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("drift.ERR");
    EXPECT_FALSE(folder.exists("drift.ERR"));
    const std::string warnings = folder.read("drift.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;

    for (const char* compound : {"Sub", "Met"}) {
        if (!c.product && std::string(compound) == "Met") continue;
        SCOPED_TRACE(compound);
        auto values = outValues(folder, "drift.out", compound);
        const std::vector<double>& conc = values["ConLiqWatLay"];
        ASSERT_EQ(conc.size(), static_cast<std::size_t>(c.numSeg) * 24 * (c.product ? 4 : 3));
        const double highest = *std::max_element(conc.begin(), conc.end());
        ASSERT_GT(highest, 0.0);
        // No segment below zero beyond rounding, and the limiter did its work: a segment the
        // drift reached was lifted to zero exactly.
        const auto reached = std::find_if(conc.begin(), conc.end(), [](double v) { return v > 0; });
        EXPECT_GE(*std::min_element(conc.begin(), conc.end()), -1e-15 * highest);
        EXPECT_NE(std::find(reached, conc.end(), 0.0), conc.end());
        // The water layer holds what its terms brought, the product's as the parent's.
        if (c.washesOut)
            expectBalanced(values, "AmaWatLay", waterLayerTerms);
        else
            expectClosing(values, "AmaWatLay", waterLayerTerms);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DriftOnFlowingDitch, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::e2e

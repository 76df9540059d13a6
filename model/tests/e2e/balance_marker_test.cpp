// Runs of a valid input whose water-layer balance closes: the marker of success is written,
// and no warning of a mass balance error stands beside it. The drift on the flowing ditch
// with strong Freundlich sorption to the suspended solids, whose event step creeps where the
// exponent is small, and with the water flowing towards the upstream end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct BalanceCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> records;  // keyword, record text
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.name;
}

// ConSus 100 g.m-3 sorbing 0.09 x 10000 L.kg-1 at 1 g.m-3: F(c) = 0.09 c^(N - 1), which the
// event step of the drift (clean water, 5 mg.m-2) meets at about 2e-3 g.m-3 as F = 0.09 x
// 500^(1 - N), above 20 at N = 0.1.
std::vector<std::pair<std::string, std::string>> freundlich(const char* exponent) {
    return {{"TimEnd", "10-Jan-2000"},
            {"ConSus", "100 ConSus (g.m-3)"},
            {"KomSusSol_Sub", "10000 KomSusSol_Sub (L.kg-1)"},
            {"ExpFreSusSol_Sub", std::string(exponent) + " ExpFreSusSol_Sub (-)"}};
}

const BalanceCase cases[] = {
    {"FreundlichEventStepExponent01", freundlich("0.1")},
    {"FreundlichEventStepExponent02", freundlich("0.2")},
    {"FreundlichEventStepExponent03", freundlich("0.3")},
    {"FlowTowardsTheUpstreamEnd", {{"VelWatFlwBas", "-100 VelWatFlwBas (m.d-1)"}}},
    {"FlowTowardsTheUpstreamEndWithFreundlich",
     {{"VelWatFlwBas", "-100 VelWatFlwBas (m.d-1)"},
      {"ConSus", "100 ConSus (g.m-3)"},
      {"KomSusSol_Sub", "10000 KomSusSol_Sub (L.kg-1)"},
      {"ExpFreSusSol_Sub", "0.1 ExpFreSusSol_Sub (-)"}}},
};

std::string input(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string text = RunFolder::fixture("drift_on_ditch.lmx");
    for (const auto& [keyword, value] : records) text = withRecord(text, keyword, value);
    return text;
}

// The values of one variable of the run in folder, at every print.
std::vector<double> printed(const RunFolder& folder, const std::string& variable) {
    return outValues(folder, "drift.out", "Sub")[variable];
}

class BalanceOfAValidRun : public ::testing::TestWithParam<BalanceCase> {};

// Every print of the water layer holds what its booked terms brought, to the rounding of the
// printed digits (15) summed over the prints; the steps keep the mass of the scheme on the
// isotherm to rounding, so nothing more is allowed than 1e-12 of the turnover.
TEST_P(BalanceOfAValidRun, ClosesAndEndsWithTheMarkerAlone) {
    const BalanceCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("drift.lmx", input(c.records));
    const RunResult result = folder.run({"drift.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("drift.ERR");
    const std::string warnings = folder.read("drift.WRN");
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;

    auto values = outValues(folder, "drift.out", "Sub");
    const std::vector<double>& amount = values["AmaWatLay"];
    ASSERT_FALSE(amount.empty());
    double worst = 0.0;
    for (std::size_t k = 0; k < amount.size(); ++k) {
        double sumOfTerms = 0.0, turnover = 0.0;
        for (const char* term : waterLayerTerms) {
            const std::vector<double>& v = values[term];
            ASSERT_EQ(v.size(), amount.size()) << term;
            for (std::size_t j = 0; j <= k; ++j) {
                sumOfTerms += v[j];
                turnover += std::abs(v[j]);
            }
        }
        if (turnover > 0.0) worst = std::max(worst, std::abs(amount[k] - sumOfTerms) / turnover);
    }
    EXPECT_LT(worst, 1e-12);
    EXPECT_GT(amount.back(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceOfAValidRun, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

// The water course with the flow reversed is the mirror image of the fixture's: clean water
// enters at the downstream end, and what leaves at the upstream end is what leaves at the
// downstream end of the fixture's run, print by print, with the concentrations of the
// segments in the opposite order.
TEST(FlowTowardsTheUpstreamEnd, IsTheMirrorImageOfTheFlowDownstream) {
    RunFolder downstream, upstream;
    for (RunFolder* folder : {&downstream, &upstream})
        folder->write("Westland.met", RunFolder::example("Westland.met"));
    downstream.write("drift.lmx", input({}));
    upstream.write("drift.lmx", input({{"VelWatFlwBas", "-100 VelWatFlwBas (m.d-1)"}}));
    for (RunFolder* folder : {&downstream, &upstream}) {
        const RunResult result = folder->run({"drift.lmx"});
        ASSERT_TRUE(folder->exists("limnex.ok")) << result.output;
    }
    const std::vector<double> out = printed(downstream, "AmaDwnWatLay");
    const std::vector<double> in = printed(upstream, "AmaUpsWatLay");
    ASSERT_EQ(in.size(), out.size());
    ASSERT_LT(*std::min_element(in.begin(), in.end()), 0.0);
    for (std::size_t k = 0; k < out.size(); ++k)
        EXPECT_NEAR(in[k], out[k], 1e-12 * std::abs(out[k])) << k;
    for (double v : printed(upstream, "AmaDwnWatLay")) EXPECT_EQ(v, 0.0);
    for (double v : printed(downstream, "AmaUpsWatLay")) EXPECT_EQ(v, 0.0);
    const std::vector<double> forward = printed(downstream, "ConLiqWatLay");
    const std::vector<double> reversed = printed(upstream, "ConLiqWatLay");
    ASSERT_EQ(forward.size(), reversed.size());
    for (std::size_t k = 0; k < forward.size(); k += 4) {
        for (std::size_t seg = 0; seg < 4; ++seg)
            EXPECT_NEAR(reversed[k + seg], forward[k + 3 - seg], 1e-12 * forward[k + 3 - seg])
                << k / 4 << " " << seg + 1;
    }
}

// A single segment lets the water out at its downstream end only: a negative velocity there
// is refused with its reason, and no marker is written.
TEST(FlowTowardsTheUpstreamEnd, OfASingleSegmentIsRefused) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    std::string text = input({{"VelWatFlwBas", "-100 VelWatFlwBas (m.d-1)"}});
    const std::string table = "100   4       1.0";
    text.replace(text.find(table), table.size(), "100   1       1.0");
    folder.write("drift.lmx", text);
    const RunResult result = folder.run({"drift.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok")) << result.output;
    const std::string error = folder.read("drift.ERR");
    for (const char* line :
         {"VelWatFlwBas below 0 (water flowing towards the upstream end) needs NumSeg 2 or more; "
          "it is -100.00 m.d-1 with NumSeg 1",
          "A single segment lets the water out at its downstream end only",
          "With one segment the direction changes nothing: give the velocity without its sign"})
        EXPECT_NE(error.find(line), std::string::npos) << error;
}

}  // namespace
}  // namespace limnex::e2e

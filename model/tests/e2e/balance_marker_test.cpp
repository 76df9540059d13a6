// Runs of a valid input whose water-layer balance closes: the marker of success is written,
// and no warning of a mass balance error stands beside it. The drift on the flowing ditch
// with strong Freundlich sorption to the suspended solids, whose event step creeps where the
// exponent is small.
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
};

std::string input(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string text = RunFolder::fixture("drift_on_ditch.lmx");
    for (const auto& [keyword, value] : records) text = withRecord(text, keyword, value);
    return text;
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

}  // namespace
}  // namespace limnex::e2e

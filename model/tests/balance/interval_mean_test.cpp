// The interval means of the result lines: the time integral of a concentration over a print
// interval divided by its length, in still water where the concentration is known in closed
// form.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../main/in_process_run.h"

namespace limnex {
namespace {

// The values of the result lines of a variable, by the date of the middle of each interval
// (a line is: time, date, name, a value per segment).
std::map<std::string, std::vector<double>> resultLines(const std::string& out,
                                                       const std::string& name) {
    std::map<std::string, std::vector<double>> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() < 4 || w[2] != name) continue;
        for (std::size_t k = 3; k < w.size(); ++k) lines[w[1]].push_back(std::stod(w[k]));
    }
    return lines;
}

// The still water of the tests with the keywords given set.
std::string stillWater(std::initializer_list<std::pair<std::string, std::string>> values) {
    std::string input = testing::stillWaterInput();
    for (const auto& [keyword, value] : values) input = testing::withValue(input, keyword, value);
    return input;
}

struct MeanCase {
    const char* name;
    const char* dt50;  // d, in the water
    double day1;       // expected mean over 1 January (g.m-3)
    double day2;       // over 2 January
    double tolerance;  // relative
};

void PrintTo(const MeanCase& c, std::ostream* os) {
    *os << c.name;
}

class IntervalMean : public ::testing::TestWithParam<MeanCase> {};

// 1 g.m-3 at the start in every segment, no sorption, no volatilisation, no exchange with
// the sediment: only the decay with k = ln 2 / DT50 changes the concentration. The explicit
// step of 600 s multiplies it by f = 1 - k dt, and the time integral adds the concentration
// at the end of each step times dt, so the mean over day n is the mean of f^j for the 144
// steps j of that day: with DT50 = 1 d, 0.719076 and 0.358937 (a short script's sums; the
// exact decay would give 0.721348 and 0.360674).
TEST_P(IntervalMean, DailyMeanOfTheDissolvedConcentrationIsItsTimeIntegralPerDay) {
    const std::string input = stillWater(
        {{"ConSysWatIni", "1.0"}, {"PreVapRef_Sub", "0"}, {"DT50WatRef_Sub", GetParam().dt50}});
    testing::InProcessRun model(input + "Yes print_ConLiqWatLay\n");
    ASSERT_EQ(model.start(), "");
    const auto lines = resultLines(model.folder.read("run1.out"), "ConLiqWatLay_Sub");
    for (const auto& [date, expected] : {std::pair{"01-Jan-2000-12h00", GetParam().day1},
                                         std::pair{"02-Jan-2000-12h00", GetParam().day2}}) {
        SCOPED_TRACE(date);
        ASSERT_EQ(lines.count(date), 1u);
        const auto& values = lines.at(date);
        ASSERT_EQ(values.size(), 4u);  // one per segment
        for (double value : values) EXPECT_NEAR(value, expected, GetParam().tolerance * expected);
    }
}

// With DT50 = 0.025 d each step keeps f = 1 - ln 2 / 2160 s x 600 s = 0.807463 of the
// concentration: over the second day the mean is f^144 = 4.2e-14 times that of the first, and
// each step of that day adds less to the time integral than half a unit of the last binary
// digit of the integral from the start (0.0291 d.g.m-3). The second day's mean is the integral
// over that day alone.
INSTANTIATE_TEST_SUITE_P(
    Balance, IntervalMean,
    ::testing::Values(MeanCase{"Constant", "1e6", 1.0, 1.0, 2e-4},
                      MeanCase{"HalvedEachDay", "1", 0.7190757, 0.3589366, 2e-4},
                      MeanCase{"FarBelowItsFirstDay", "0.025", 0.029122932, 1.2291169e-15, 6e-4}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps of 0.1 s: a day of 864000 of them. The day's mean is the integral over the day over
// the time it spans, both summed from the day's start: a difference of integration times kept
// from 1900 (36524 d) loses 0.1 s / 86400 s = 1.157e-6 d at each step to the rounding of the
// sum (half a unit of its last digit, 3.6e-12 d) and would span 1 + 8.6e-7 d. With DT50 =
// 1e6 d, f = 1 - ln 2 / 8.64e10 s x 0.1 s and the mean of f^j over j = 1..864000 is 0.99999965339
// (f (1 - f^864000) / (1 - f) / 864000); printed with nine digits.
TEST(IntervalMeanShortSteps, DailyMeanOfTenthSecondStepsIsTheDaysIntegralOverTheDay) {
    const std::string input = stillWater({{"ConSysWatIni", "1.0"},
                                          {"PreVapRef_Sub", "0"},
                                          {"TimEnd", "01-Jan-2000"},
                                          {"TimStpWat", "0.1"},
                                          {"RealFormat", "e17.9"}});
    testing::InProcessRun model(input + "Yes print_ConLiqWatLay\n");
    ASSERT_EQ(model.start(), "");
    const auto lines = resultLines(model.folder.read("run1.out"), "ConLiqWatLay_Sub");
    ASSERT_EQ(lines.count("01-Jan-2000-12h00"), 1u);
    const auto& values = lines.at("01-Jan-2000-12h00");
    ASSERT_EQ(values.size(), 4u);
    // Half a unit of the ninth digit, and what the sums' own rounding may leave (2e-10).
    for (double value : values) EXPECT_NEAR(value, 0.99999965339, 7e-10);
}

// The sediment's means are integrated as the water's: 1 mg.kg-1 of dry sediment at the start,
// and nothing that moves it in a day (no diffusion, no seepage, DT50 1e6 d in the sediment:
// 1 - 3.5e-7 of it stays over the day), so the target layer's content (printed in g.kg-1) means
// 1e-3 on each day.
TEST(IntervalMeanSediment, DailyMeanOfTheTargetLayersContentIsItsContent) {
    std::string input = stillWater({{"PreVapRef_Sub", "0"}});
    const std::string from = "table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n";
    const auto at = input.find(from);
    ASSERT_NE(at, std::string::npos);
    input.replace(at, from.size(), "table interpolate CntSysSedIni (mg.kg-1)\n0.00  1.0\n");
    testing::InProcessRun model(input + "Yes print_CntSedTgt\n");
    ASSERT_EQ(model.start(), "");
    const auto lines = resultLines(model.folder.read("run1.out"), "CntSedTgt_Sub");
    for (const char* date : {"01-Jan-2000-12h00", "02-Jan-2000-12h00"}) {
        SCOPED_TRACE(date);
        ASSERT_EQ(lines.count(date), 1u);
        const auto& values = lines.at(date);
        ASSERT_EQ(values.size(), 4u);  // one per segment
        for (double value : values) EXPECT_NEAR(value, 1e-3, 1e-7);
    }
}

// The daily means of the total concentration and of the sorbed contents come from their own
// time integrals. In the still water above, 1 g.m-3 stays dissolved; with linear sorption
// on 1000 g.m-3 of suspended solids of 0.09 kg.kg-1 organic matter (KomSusSol 1000 L.kg-1,
// so 0.09 x 1000e-6 = 9e-5 m3.g-1) and a macrophyte coefficient of 500 L.kg-1 (5e-4 m3.g-1)
// but no macrophytes in the water:
//   suspended solids 9e-5 g.g-1 = 0.09 g.kg-1, macrophytes 5e-4 g.g-1 = 0.5 g.kg-1,
//   total 1 + 1000 x 9e-5 = 1.09 g.m-3.
struct SorbedMeanCase {
    const char* variable;
    double mean;  // expected daily mean in the unit of the result line
};

void PrintTo(const SorbedMeanCase& c, std::ostream* os) {
    *os << c.variable << " " << c.mean;
}

class IntervalMeanSorbed : public ::testing::TestWithParam<SorbedMeanCase> {};

TEST_P(IntervalMeanSorbed, DailyMeanIsItsTimeIntegralPerDay) {
    const std::string input = stillWater({{"ConSysWatIni", "1.0"},
                                          {"PreVapRef_Sub", "0"},
                                          {"ConSus", "1000"},
                                          {"KomSusSol_Sub", "1000"},
                                          {"ExpFreSusSol_Sub", "1.0"},
                                          {"CofSorMph_Sub", "500"}});
    const std::string variable = GetParam().variable;
    testing::InProcessRun model(input + "Yes print_" + variable + "\n");
    ASSERT_EQ(model.start(), "");
    const auto lines = resultLines(model.folder.read("run1.out"), variable + "_Sub");
    for (const char* date : {"01-Jan-2000-12h00", "02-Jan-2000-12h00"}) {
        SCOPED_TRACE(date);
        ASSERT_EQ(lines.count(date), 1u);
        const auto& values = lines.at(date);
        ASSERT_EQ(values.size(), 4u);  // one per segment
        for (double value : values) EXPECT_NEAR(value, GetParam().mean, 1e-4 * GetParam().mean);
    }
}

INSTANTIATE_TEST_SUITE_P(Balance, IntervalMeanSorbed,
                         ::testing::Values(SorbedMeanCase{"ConSysWatLay", 1.09},
                                           SorbedMeanCase{"CntSorMph", 0.5},
                                           SorbedMeanCase{"CntSorSusSol", 0.09}),
                         [](const auto& info) { return std::string(info.param.variable); });

}  // namespace
}  // namespace limnex

// Valid inputs that once stopped with "This error should not occur - please report":
// - a drift washing out of a flowing ditch, behind which the concentrations decay into
//   subnormal numbers, where rounding is judged against the masses of the water body;
// - Freundlich exponents over the whole input range, where the fixed-point iteration of the
//   water layer creeps and the bracketed solve finishes it;
// - sediment layers too thin for the sediment step, which now stop with a message that names
//   the step and what to set;
// - a pulse of the greenhouse's point source, whose ramp back to zero once ended below zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// ---- Drift washing out of a flowing ditch ----

struct WashoutCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> records;  // keyword, record text
    int numSeg = 4;
    std::string drift;  // row of table Loadings, or the fixture's
    bool hourlyWeather = false;
};

void PrintTo(const WashoutCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string wholeDitch = "02-Jan-2000 Drift 5.0 0.0 100.0";

const WashoutCase washouts[] = {
    // Stopped at 16.16 d in segment 3 on -8e-315 g.m-3.
    {"FastFlowInStepsOf600s",
     {{"TimEnd", "20-Jan-2000"},
      {"VelWatFlwBas", "1000 VelWatFlwBas (m.d-1)"},
      {"CofDisPhsInp", "1 CofDisPhsInp (m2.d-1)"}}},
    // Stopped at about 2.45 d with the step of the advice.
    {"FasterFlowInStepsOf75s",
     {{"TimEnd", "20-Jan-2000"},
      {"VelWatFlwBas", "10000 VelWatFlwBas (m.d-1)"},
      {"CofDisPhsInp", "1 CofDisPhsInp (m2.d-1)"},
      {"TimStpWat", "75 TimStpWat (s)"},
      {"TimStpSed", "75 TimStpSed (s)"}}},
    // Thirteen segments, steps of 60 s and hourly weather, a drift on the upstream 20 m.
    {"ThirteenSegmentsHourlyWeather",
     {{"TimEnd", "20-Jan-2000"},
      {"VelWatFlwBas", "100 VelWatFlwBas (m.d-1)"},
      {"CofDisPhsInp", "1 CofDisPhsInp (m2.d-1)"},
      {"TimStpWat", "60 TimStpWat (s)"},
      {"MaxTimStpWat", "60 MaxTimStpWat (s)"},
      {"OptMetInp", "Hourly"}},
     13,
     "02-Jan-2000 Drift 5.0 0.0 20.0",
     true},
};

class DriftWashingOut : public ::testing::TestWithParam<WashoutCase> {};

TEST_P(DriftWashingOut, RunsThroughWithNothingBelowZero) {
    const WashoutCase& c = GetParam();
    std::string text = RunFolder::fixture("drift_on_ditch.lmx");
    for (const auto& [keyword, value] : c.records) text = withRecord(text, keyword, value);
    const std::string table = "100   4       1.0";
    text.replace(text.find(table), table.size(),
                 "100   " + std::to_string(c.numSeg) + "       1.0");
    if (!c.drift.empty()) text.replace(text.find(wholeDitch), wholeDitch.size(), c.drift);
    RunFolder folder;
    const std::string weather = RunFolder::example("Westland.met");
    folder.write("Westland.met", c.hourlyWeather ? hourly(weather) : weather);
    folder.write("drift.lmx", text);
    const RunResult result = folder.run({"drift.lmx"}, 120);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("drift.ERR");
    EXPECT_FALSE(folder.exists("drift.ERR"));
    const std::string warnings = folder.read("drift.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;

    auto values = outValues(folder, "drift.out", "Sub");
    const std::vector<double>& conc = values["ConLiqWatLay"];
    ASSERT_FALSE(conc.empty());
    EXPECT_GT(*std::max_element(conc.begin(), conc.end()), 0.0);
    EXPECT_GE(*std::min_element(conc.begin(), conc.end()), 0.0);
    // The wave has washed out by the end: what the water layer holds then is what its terms
    // brought, within 1e-9 of their turnover.
    double sumOfTerms = 0.0, turnover = 0.0;
    for (const char* term : waterLayerTerms) {
        for (double x : values[term]) {
            sumOfTerms += x;
            turnover += std::abs(x);
        }
    }
    ASSERT_GT(turnover, 0.0);
    EXPECT_NEAR(values["AmaWatLay"].back(), sumOfTerms, 1e-9 * turnover);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriftWashingOut, ::testing::ValuesIn(washouts),
                         [](const auto& info) { return info.param.name; });

// Segments of 0.124 m behind two drifts that washed out within two minutes: a concentration
// of -8.2e-322 g.m-3 whose mass in the segment rounds to -0 is below zero by rounding alone.
TEST(DriftWashingOutOfShortSegments, RunsThroughWhereAMassRoundsToMinusZero) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("washout_short_segments.met"));
    folder.write("washout.lmx", RunFolder::fixture("washout_short_segments.lmx"));
    const RunResult result = folder.run({"washout.lmx"}, 300);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("washout.ERR");
    EXPECT_FALSE(folder.exists("washout.ERR"));
    const std::string warnings = folder.read("washout.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;
    auto values = outValues(folder, "washout.out", "Sub");
    const std::vector<double>& conc = values["ConLiqWatLay"];
    ASSERT_FALSE(conc.empty());
    EXPECT_GE(*std::min_element(conc.begin(), conc.end()), 0.0);
}

// ---- Freundlich exponents over the input range ----

// The greenhouse example with every water-layer balance term printed to every digit.
std::string greenhouseWithBalance() {
    std::string text = RunFolder::example("greenhouse.lmx");
    std::string prints;
    for (const char* term : waterLayerTerms) prints += "Yes print_" + std::string(term) + "\n";
    const std::string last = "print_CntSedTgt\n";
    text.insert(text.find(last) + last.size(), "Yes print_AmaWatLay\n" + prints);
    return withRecord(text, "RealFormat", "e24.15");
}

void writeGreenhouseFiles(const RunFolder& folder) {
    for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
}

struct ExponentCase {
    std::string keyword;  // ExpFreSusSol_Sub or ExpFreSed_Sub
    std::string value;
};

void PrintTo(const ExponentCase& c, std::ostream* os) {
    *os << c.keyword << " " << c.value;
}

const ExponentCase exponents[] = {
    {"ExpFreSusSol_Sub", "0.1"},  {"ExpFreSusSol_Sub", "0.2"}, {"ExpFreSusSol_Sub", "0.25"},
    {"ExpFreSusSol_Sub", "0.28"}, {"ExpFreSusSol_Sub", "1.5"}, {"ExpFreSed_Sub", "0.1"},
    {"ExpFreSed_Sub", "1.5"},
};

class FreundlichExponent : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(FreundlichExponent, RunsThroughHoldingTheWaterLayersMass) {
    const ExponentCase& c = GetParam();
    RunFolder folder;
    writeGreenhouseFiles(folder);
    folder.write("greenhouse.lmx", withRecord(greenhouseWithBalance(), c.keyword,
                                              c.value + " " + c.keyword + " (-)"));
    const RunResult result = folder.run({"greenhouse.lmx"}, 120);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    const std::string warnings = folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;
    auto values = outValues(folder, "greenhouse.out", "Sub");
    expectClosing(values, "AmaWatLay", waterLayerTerms);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreundlichExponent, ::testing::ValuesIn(exponents),
                         [](const auto& info) {
                             std::string name = info.param.keyword + "_" + info.param.value;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

// ---- A pulse of the greenhouse's point source ----

// The example's greenhouse file with a load of 0.01 g.m-2.h-1 on the record of
// 02-Jan-2000-01h00 and none on the others.
std::string greenhousePulse() {
    std::istringstream in(RunFolder::example("greenhouse.q2l"));
    std::string result;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string time, date, water;
        if (!line.empty() && line[0] != '*' && words >> time >> date >> water)
            line = "  " + time + "  " + date + "  " + water + "  " +
                   (date == "02-Jan-2000-01h00" ? "0.01" : "0.0");
        result += line + "\n";
    }
    return result;
}

// Without diffusion into the sediment the point source's ramp back to zero, summed over the 60
// water steps of the hour, ended at -1.3e-17 g.s-1: the clean first segment went below zero
// at 1.0951 d and the run stopped with "This error should not occur".
TEST(GreenhousePulse, RunsThroughAndBringsInTheLoadOfTheRecord) {
    RunFolder folder;
    writeGreenhouseFiles(folder);
    folder.write("greenhouse.q2l", greenhousePulse());
    std::string text = withRecord(greenhouseWithBalance(), "TimEnd", "04-Jan-2000 TimEnd");
    folder.write("greenhouse.lmx",
                 withRecord(text, "CofDifWatRef_Sub", "0 CofDifWatRef_Sub (m2.d-1)"));
    const RunResult result = folder.run({"greenhouse.lmx"}, 120);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
    const std::string warnings = folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;
    auto values = outValues(folder, "greenhouse.out", "Sub");
    const std::vector<double>& conc = values["ConLiqWatLay"];
    ASSERT_FALSE(conc.empty());
    EXPECT_GE(*std::min_element(conc.begin(), conc.end()), 0.0);
    // The flux rises over the hour to 01h00 from zero to 1 ha x 0.01 g.m-2.h-1 and falls back
    // over the next: a triangle of 0.01 x 10000 = 100 g, whatever the time weighting. The
    // water layer holds none of it by the end.
    EXPECT_NEAR(sum(values["AmaUpsWatLay"]), 100.0, 1e-9);
    expectBalanced(values, "AmaWatLay", waterLayerTerms);
}

// ---- Sediment layers too thin for the sediment step ----

// The greenhouse example with its first horizon in 100 layers of 0.1 mm: layer 2 exchanges
// so much with its neighbours in a sediment step of 600 s that its right-hand diagonal falls
// below zero (-5.43 beside a capacity of 17.1: 600 x 17.1 / 22.5 = 456 s for layer 2). The run
// stops with a message that says so and names the longest step of the input (a whole number
// of water steps of 60 s) within the smallest such limit over the failing layers of the
// column, which another failing layer brings down to 360 s.
TEST(ThinSedimentLayers, StopWithTheSedimentStepToSet) {
    RunFolder folder;
    writeGreenhouseFiles(folder);
    std::string text = RunFolder::example("greenhouse.lmx");
    const std::string horizon = "0.01    2\n0.04    2";
    text.replace(text.find(horizon), horizon.size(), "0.01    100\n0.04    2");
    folder.write("greenhouse.lmx", text);
    folder.run({"greenhouse.lmx"}, 120);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const std::vector<std::string> lines = folder.lines("greenhouse.ERR");
    ASSERT_EQ(lines.size(), 5u) << folder.read("greenhouse.ERR");
    EXPECT_EQ(lines[2], " Negative concentration of compound encountered in sediment layer   2");
    EXPECT_EQ(lines[3], " under water layer segment   1");
    EXPECT_EQ(lines[4],
              " Time step of  600.000 s is too large for sediment layer   2 (rdd < 0): set "
              "TimStpSed to at most  360 s, or use thicker layers in table SedimentProfile");
}

}  // namespace
}  // namespace limnex::e2e

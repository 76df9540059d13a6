// The peaks and yearly maxima take in the state at the start of the substance phase, after the
// loadings dated then, under hourly and daily input alike. A drift of 5 mg.m-2 over the whole
// example ditch (a water surface 1.6 m wide over a cross-section of 0.39 m2) gives
// C0 = 5 x 1.6 / 0.39 = 20.513 ug/L at once; an initial concentration of 0.02 g.m-3 gives
// 20 ug/L. Up to this version the first look came at the end of the first shell step, when
// the load had flowed on or decayed for an hour, or a day under daily input.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../main/in_process_run.h"
#include "../support/exposure_inputs.h"

namespace limnex::e2e {
namespace {

constexpr double kDrift = 5.0 * 1.6 / 0.39;  // ug/L

// Daily weather of 30 December 1999 to 31 January 2000 at 15 C.
std::string warmWeather() {
    std::string met =
        "Westland 1999 12 30 2600 15.0 0.84 0.6 3.8 101.3 1.2 0.3\n"
        "Westland 1999 12 31 2600 15.0 0.84 0.6 3.8 101.3 1.2 0.3\n";
    for (int day = 1; day <= 31; ++day)
        met += "Westland 2000 1 " + std::to_string(day) + " 2600 15.0 0.84 0.6 3.8 101.3 1.2 0.3\n";
    return met;
}

// The rows of a table of the exposure block in .sum: the words of the rows after the line
// that holds the title, up to the table's closing dash line.
std::vector<std::vector<std::string>> tableRows(const std::vector<std::string>& sum,
                                                const std::string& title) {
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    int dashLines = 0;
    for (const std::string& line : sum) {
        if (!inside) {
            inside = line.find(title) != std::string::npos;
            continue;
        }
        if (line.rfind("* ---", 0) == 0 && ++dashLines == 3) break;
        if (line.empty() || line[0] == '*') continue;
        rows.push_back(words(line));
    }
    return rows;
}

// The value of a row's word as a number ("< 1e-6" reads as 0).
double number(const std::string& word) {
    return word == "<" ? 0.0 : std::stod(word);
}

struct StartCase {
    const char* name;
    const char* optInp;
    bool drift;  // the drift at the start, or else the initial concentration
    double c0;   // ug/L at the start
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// Still water of the example ditch, ZENTRO, from 31 December 1999 to the end of 1 January 2000.
// Sub decays with a half-life of a day (without a dependence on the temperature), Met is
// formed from it mole for mole (the same molar mass) and keeps all of it; neither sorbs nor
// volatilises. So Sub is C0 / 2^t after t days and Met C0 - Sub: Met rises all the run, and
// 1999 ends at its highest.
std::string stillFormingDitch(const StartCase& c) {
    std::string input = asZentroDitch(RunFolder::fixture("drift_on_ditch.lmx"));
    const std::pair<const char*, const char*> records[] = {
        {"OptInp", c.optInp},
        {"ExposureReport", "Yes"},
        {"TimStart", "31-Dec-1999"},
        {"TimEnd", "01-Jan-2000"},
        {"VelWatFlwBas", "0"},
        {"PreVapRef_Sub", "0"},
        {"DT50WatRef_Sub", "1"},
        {"MolEntTraWat_Sub", "0"},
        {"DT50SedRef_Sub", "1e6"},
        {"KomSusSol_Sub", "0"},
        {"KomSed_Sub", "0"},
        {"TemWatIni", "15"},
        {"ConSysWatIni", c.drift ? "0" : "0.02"},
    };
    for (const auto& [keyword, value] : records) input = testing::withValue(input, keyword, value);
    const std::string drift = "02-Jan-2000 Drift 5.0 0.0 100.0\n";
    input.replace(input.find(drift), drift.size(),
                  c.drift ? "31-Dec-1999 Drift 5.0 0.0 100.0\n" : "");
    input = withSecondCompound(input);
    input = testing::withValue(input, "DT50WatRef_Met", "1e6");
    const std::string formation = "table FraPrtDauWat (mol.mol-1)\nend_table\n";
    input.replace(input.find(formation), formation.size(),
                  "table FraPrtDauWat (mol.mol-1)\n1.0 Sub -> Met\nend_table\n");
    return input;
}

class StartOfTheRun : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartOfTheRun, PeaksAndYearlyMaximaHoldTheStartAndTheYearEnd) {
    const StartCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", warmWeather());
    folder.write("still.lmx", stillFormingDitch(c));
    const RunResult result = folder.run({"still.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("still.ERR");
    const auto sum = folder.lines("still.sum");
    const double c0 = c.c0;
    // The explicit water steps of 600 s decay 0.16 % a day short of the exact half.
    const double tolerance = 0.005;
    struct Expected {
        const char* title;
        std::vector<std::string> labels;
        std::vector<double> values;  // ug/L
        std::vector<std::string> dates;
        std::vector<std::string> ordinals;
    };
    const Expected tables[] = {
        // The year's maxima: Sub's of 1999 is the start; Met's is the year's end, taken in
        // before the year's rows are written. The state at the year's end counts for 2000 too.
        {"Annual maximum exposure concentrations in water layer of substance: Sub",
         {"1999", "2000"},
         {c0, c0 / 2},
         {"31-Dec-1999", "01-Jan-2000"},
         {"1", "2"}},
        {"Annual maximum exposure concentrations in water layer of substance: Met",
         {"1999", "2000"},
         {c0 / 2, 3 * c0 / 4},
         {"01-Jan-2000", "02-Jan-2000"},
         {"2", "3"}},
        // Sub's global maximum at the start, the values 1 and 2 days after it; Met's at the end.
        {"PEC in water layer of substance: Sub",
         {"Global max", "(incl.", "PECsw_1_day", "PECsw_2"},
         {c0, c0, c0 / 2, c0 / 4},
         {"31-Dec-1999", "31-Dec-1999", "01-Jan-2000", "02-Jan-2000"},
         {"1", "1)", "2", "3"}},
        {"PEC in water layer of substance: Met",
         {"Global max", "(incl."},
         {3 * c0 / 4, 3 * c0 / 4},
         {"02-Jan-2000", "02-Jan-2000"},
         {"3", "3)"}},
        // The TWA of the first day is the mean of Sub over it, C0 (1 - 1/2) / ln 2, from the
        // water steps after the start: it held the start before this version as it does now.
        {"Maximum Time Weighted Averaged Exposure Concentrations substance: Sub",
         {"TWAECsw_1_day"},
         {c0 * 0.5 / std::log(2.0)},
         {"01-Jan-2000"},
         {"2"}},
    };
    for (const Expected& e : tables) {
        SCOPED_TRACE(e.title);
        const auto rows = tableRows(sum, e.title);
        ASSERT_GE(rows.size(), e.labels.size());
        for (std::size_t k = 0; k < e.labels.size(); ++k) {
            const auto& w = rows[k];
            ASSERT_GE(w.size(), 4u);
            // "Global max" and "(incl. suspend.solids" take two words, "PECsw_2 days" too.
            const std::size_t at =
                w[0] == "Global" || w[0] == "(incl." || w[0] == "PECsw_2" ? 2 : 1;
            EXPECT_EQ(w[0], e.labels[k] == std::string("Global max") ? "Global" : e.labels[k]);
            ASSERT_EQ(w.size(), at + 3) << "row " << k;
            EXPECT_NEAR(number(w[at]), e.values[k], tolerance * e.values[k]) << "row " << k;
            EXPECT_EQ(w[at + 1], e.dates[k]) << "row " << k;
            EXPECT_EQ(w[at + 2], e.ordinals[k]) << "row " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StartOfTheRun,
    ::testing::Values(StartCase{"DailyDrift", "Daily", true, kDrift},
                      StartCase{"HourlyDrift", "Hourly", true, kDrift},
                      StartCase{"DailyInitialConcentration", "Daily", false, 20.0},
                      StartCase{"HourlyInitialConcentration", "Hourly", false, 20.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e

namespace limnex::e2e {
namespace {

// The example ditch as ZENTRO with water steps of 300 s, whose sum over the last step of 1999
// falls a rounding short of midnight; a drift at the start and a second compound that nothing
// forms. Each year end resets the annual maximum to the time of the substance clock: the
// second compound's row of 2000 is dated at that reset, 01-Jan-2000, the second day of the run.
class YearEndShortOfMidnight : public ::testing::TestWithParam<const char*> {};

TEST_P(YearEndShortOfMidnight, YearWithoutAPeakIsDatedAtItsStart) {
    RunFolder folder;
    folder.write("Westland.met", warmWeather());
    std::string input = asZentroDitch(withSecondCompound(RunFolder::example("example.lmx")));
    const std::pair<const char*, const char*> records[] = {
        {"OptInp", GetParam()},    {"TimStart", "31-Dec-1999"}, {"TimEnd", "01-Jan-2000"},
        {"ExposureReport", "Yes"}, {"TimStpWat", "300"},        {"MaxTimStpWat", "300"},
    };
    for (const auto& [keyword, value] : records) input = testing::withValue(input, keyword, value);
    const std::string empty = "table Loadings\nend_table\n";
    input.replace(input.find(empty), empty.size(),
                  "table Loadings\n31-Dec-1999 Drift 5.0 0.0 100.0\nend_table\n");
    folder.write("zentro.lmx", input);
    const RunResult result = folder.run({"zentro.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("zentro.ERR");
    const auto sum = folder.lines("zentro.sum");
    const auto met =
        tableRows(sum, "Annual maximum exposure concentrations in water layer of substance: Met");
    ASSERT_GE(met.size(), 2u);
    EXPECT_EQ(met[0], (std::vector<std::string>{"1999", "<", "1e-6", "31-Dec-1999", "1"}));
    EXPECT_EQ(met[1], (std::vector<std::string>{"2000", "<", "1e-6", "01-Jan-2000", "2"}));
    // Sub's peak of 1999 is the start; its global maximum as well.
    const auto sub =
        tableRows(sum, "Annual maximum exposure concentrations in water layer of substance: Sub");
    ASSERT_GE(sub.size(), 1u);
    ASSERT_EQ(sub[0].size(), 4u);
    EXPECT_NEAR(std::stod(sub[0][1]), kDrift, 0.001 * kDrift);
    EXPECT_EQ(sub[0][2], "31-Dec-1999");
    // Met's global maximum: none, dated at the start.
    const auto metPeak = tableRows(sum, "PEC in water layer of substance: Met");
    ASSERT_GE(metPeak.size(), 1u);
    EXPECT_EQ(metPeak[0],
              (std::vector<std::string>{"Global", "max", "<", "1e-6", "31-Dec-1999", "1"}));
    // A run without lateral entries names no date for the lateral water of a year.
    std::vector<std::string> lateral;
    for (const auto& line : sum) {
        const auto w = words(line);
        if (w.size() >= 2 && w[1] == "Water" && line.rfind("  ", 0) == 0)
            lateral.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(lateral,
              (std::vector<std::string>{
                  "  1999             Water            < 1e-6        mm.m-2.hr-1      -",
                  "  2000             Water            < 1e-6        mm.m-2.hr-1      -"}));
}

INSTANTIATE_TEST_SUITE_P(Inputs, YearEndShortOfMidnight, ::testing::Values("Daily", "Hourly"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace limnex::e2e

// The summary report <run id>.sum and the balance result lines of <run id>.out, read as the
// desktop program and a reader of the report read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

std::string balanceFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "balance" / "fixtures" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The minimal run over a longer weather record, ending at timEnd.
struct BalanceRun {
    explicit BalanceRun(const std::string& timEnd,
                        std::vector<std::pair<std::string, std::string>> records = {},
                        std::string extra = {},
                        std::vector<std::pair<std::string, std::string>> replacements = {},
                        const std::string& weather = {}) {
        std::string input = RunFolder::fixture("minimal.lmx");
        input = withRecord(input, "TimEnd", timEnd);
        for (const auto& [text, by] : replacements)
            input.replace(input.find(text), text.size(), by);
        for (const auto& [keyword, value] : records) input = withRecord(input, keyword, value);
        folder.copySupportFiles();
        folder.write("Westland.met", weather.empty() ? balanceFixture("Westland.met") : weather);
        folder.write("run1.lmx", input + extra);
        result = folder.run({"run1.lmx"});
    }
    std::string sum() const { return folder.read("run1.sum"); }
    RunFolder folder;
    RunResult result;
};

// The blocks of the report as the desktop program takes them: from a line holding
// "LIMNEX REPORT" to the next holding "End of LIMNEX REPORT".
std::vector<std::string> blockNames(const std::string& sum) {
    std::vector<std::string> names;
    bool inside = false;
    for (const auto& line : lines(sum)) {
        if (inside) {
            if (contains(line, "End of LIMNEX REPORT")) inside = false;
        } else if (contains(line, "LIMNEX REPORT")) {
            inside = true;
            names.push_back(line.substr(line.find("LIMNEX REPORT: ") + 15));
        }
    }
    EXPECT_FALSE(inside) << "a block is not closed";
    return names;
}

// Rows of a table: lines that begin with two blanks and the year, in the order written.
std::vector<std::vector<std::string>> rowsWith(const std::string& sum, const std::string& lead) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : lines(sum)) {
        if (line.rfind(lead, 0) != 0) continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        rows.push_back(w);
    }
    return rows;
}

// Every mass-balance row closes: the change of mass equals the sum of its terms within the
// printed rounding (0.00005 g per printed number). Water-layer rows hold the change, the
// initial mass and 11 terms; sediment rows the change, the initial mass and 6 terms.
void expectRowsClose(const std::string& sum) {
    int rows = 0;
    for (const auto& line : lines(sum)) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty() || line.rfind("  ", 0) != 0 || w[0].size() != 4) continue;
        const std::size_t first = (w.size() > 1 && std::isalpha(w[1][0])) ? 2 : 1;
        if (w.size() > first && w[first] == "BalWatLay") continue;
        const std::size_t values = w.size() - first;
        if (values != 13 && values != 8) continue;
        ++rows;
        const double change = std::stod(w[first]);
        double terms = 0.0;
        for (std::size_t k = first + 2; k < w.size(); ++k) terms += std::stod(w[k]);
        EXPECT_NEAR(change, terms, 0.00005 * static_cast<double>(values)) << line;
    }
    EXPECT_GT(rows, 0);
}

TEST(SummaryReport, BlocksHeaderAndMonthlyWaterBalanceOfAnIncompleteMonth) {
    BalanceRun run("15-Feb-2000");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    EXPECT_EQ(blockNames(sum),
              (std::vector<std::string>{"Header", "Substance properties and substance loadings"}));
    for (const char* line :
         {"* Scenario                : Westland\n", "* Meteo Station           : Westland\n",
          "* Substance               : Sub\n", "* Flow Type               : Constant\n",
          "* Water Body Type         : Ditch\n",
          "* Simulation Period       : 01-Jan-2000 to 15-Feb-2000\n", "* Substance  1:  Sub\n",
          "* Molar mass (g.mol-1)           :    300.0\n",
          "* Half-life in water (d)         :      10.00  measured at (C) : "
          "20.0\n",
          "* Kom sediment (coef. for sorption on organic matter)    (L.kg-1) "
          ":     100.00\n"}) {
        EXPECT_TRUE(contains(sum, line)) << line;
    }
    // Soram: no loadings summary.
    EXPECT_FALSE(contains(sum, "* Summary for the substance loadings"));
    // Only January is complete; February is noted under both monthly mass tables.
    const auto months = rowsWith(sum, "  2000 ");
    ASSERT_GE(months.size(), 1u);
    EXPECT_EQ(months[0][1], "Jan");
    EXPECT_EQ(months[0][2], "BalWatLay");
    // Precipitation in January: 22.8 mm on 100 m x 1.6 m of water surface.
    EXPECT_EQ(months[0][4], "3.6480");
    // The constant flow of 100 m.d-1 through the cross-section of 0.3 m deep water over a
    // bottom of 1.0 m and sides of slope 1 (0.3 x (1.0 + 1.6) / 2 = 0.39 m2) enters at the
    // upstream end and leaves at the downstream end: 100 x 0.39 x 31 = 1209 m3 in January.
    EXPECT_EQ(months[0][7], "1209.0000");
    EXPECT_EQ(months[0][8], "1209.0000");
    std::size_t incomplete = 0;
    for (const auto& line : lines(sum)) incomplete += line == "* Last month not complete";
    EXPECT_EQ(incomplete, 2u);
    // The annual water balance of the run's one (partial) year: January and the first half
    // of February (11.4 mm).
    const auto annual = rowsWith(sum, "  2000   BalWatLay");
    ASSERT_EQ(annual.size(), 1u);
    EXPECT_EQ(annual[0][3], "5.4720");
    // Upstream inflow over 46 days: 100 x 0.39 x 46 = 1794 m3.
    EXPECT_EQ(annual[0][6], "1794.0000");
}

TEST(SummaryReport, TwoYearsGiveMonthRowsThatAddUpToTheirYears) {
    BalanceRun run("31-Dec-2001");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    EXPECT_FALSE(contains(sum, "Last month not complete"));
    const std::regex monthRow("^  (\\d{4}) (\\w{3})   BalWatLay .*");
    std::map<std::string, double> monthly;
    int monthRows = 0;
    std::vector<std::string> monthNames;
    for (const auto& line : lines(sum)) {
        std::smatch m;
        if (!std::regex_match(line, m, monthRow)) continue;
        ++monthRows;
        monthNames.push_back(m[1].str() + " " + m[2].str());
        std::istringstream words(line);
        std::string year, month, id;
        double delSto, prc;
        words >> year >> month >> id >> delSto >> prc;
        monthly[year] += prc;
    }
    EXPECT_EQ(monthRows, 24);
    // Each row is named after the month it closes, in calendar order.
    std::vector<std::string> calendar;
    for (const char* year : {"2000", "2001"}) {
        for (const char* month :
             {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
            calendar.push_back(std::string(year) + " " + month);
    }
    EXPECT_EQ(monthNames, calendar);
    expectRowsClose(sum);
    const auto annual = rowsWith(sum, "  20");
    int years = 0;
    for (const auto& row : annual) {
        if (row.size() != 8 || row[1] != "BalWatLay") continue;
        ++years;
        EXPECT_NEAR(std::stod(row[3]), monthly[row[0]], 1e-3) << row[0];
    }
    EXPECT_EQ(years, 2);
    // One row per year in each annual mass table; the next year starts from the mass the
    // year before ended with.
    const auto massRows = rowsWith(sum, "  200");
    std::vector<std::vector<std::string>> annualMass;
    for (const auto& row : massRows) {
        if (row.size() == 14 && row[1] != "BalWatLay") annualMass.push_back(row);
    }
    ASSERT_EQ(annualMass.size(), 2u);
    EXPECT_EQ(annualMass[0][0], "2000");
    EXPECT_EQ(annualMass[1][0], "2001");
    EXPECT_NEAR(std::stod(annualMass[1][2]),
                std::stod(annualMass[0][2]) + std::stod(annualMass[0][1]), 1e-4);
}

// Two years in which the sediment (1 mg.kg-1 at the start, slowly decaying) feeds the
// flowing water: every month moves mass between the compartments and out of the ditch.
// With linear sorption and with a Freundlich isotherm (exponent 0.9), whose iteration ends
// within its tolerance: the stored mass must still follow the booked terms, or it drifts
// from them by more than the printed rounding over a year.
class SummaryReportSorption : public ::testing::TestWithParam<const char*> {};

TEST_P(SummaryReportSorption, MassBalanceRowsOfTwoYearsCloseAndFollowOnEachOther) {
    const std::string sedIni = "table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n";
    const std::string exponent = GetParam();
    BalanceRun run("31-Dec-2001",
                   {{"DT50SedRef_Sub", "1000 DT50SedRef_Sub (d) !"},
                    {"ExpFreSusSol_Sub", exponent + " ExpFreSusSol_Sub (-) !"},
                    {"ExpFreSed_Sub", exponent + " ExpFreSed_Sub (-) !"}},
                   "", {{sedIni, "table interpolate CntSysSedIni (mg.kg-1)\n0.00  1.0\n"}});
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    expectRowsClose(sum);
    // Rows of the water-layer (13 numbers) and sediment (8 numbers) tables: monthly rows
    // carry the month after the year.
    struct Row {
        std::string year;
        bool monthly;
        std::vector<double> v;  // change, initial mass, terms
    };
    std::map<std::size_t, std::vector<Row>> tables;
    for (const auto& w : rowsWith(sum, "  200")) {
        if (w.size() < 2 || w[1] == "BalWatLay" || w[2] == "BalWatLay") continue;
        const bool monthly = std::isalpha(static_cast<unsigned char>(w[1][0])) != 0;
        Row row{w[0], monthly, {}};
        for (std::size_t k = monthly ? 2 : 1; k < w.size(); ++k) row.v.push_back(std::stod(w[k]));
        tables[row.v.size()].push_back(row);
    }
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& [values, rows] : tables) {
        std::vector<const Row*> months;
        std::map<std::string, const Row*> years;
        for (const auto& row : rows) {
            if (row.monthly)
                months.push_back(&row);
            else
                years[row.year] = &row;
        }
        ASSERT_EQ(months.size(), 24u) << values;
        ASSERT_EQ(years.size(), 2u) << values;
        // The next month starts from the mass this month ended with, across the year end,
        // within the rounding of the three printed numbers.
        const double rounding = 3 * 0.00005 + 1e-9;
        for (std::size_t k = 0; k + 1 < months.size(); ++k) {
            EXPECT_NEAR(months[k + 1]->v[1], months[k]->v[1] + months[k]->v[0], rounding)
                << values << " month " << k + 2;
        }
        // A year's row holds the sum of its months and starts where its January starts.
        for (std::size_t y = 0; y < 2; ++y) {
            const Row& year = *years[y == 0 ? "2000" : "2001"];
            EXPECT_NEAR(year.v[1], months[12 * y]->v[1], 1e-9);
            for (std::size_t c = 0; c < year.v.size(); ++c) {
                if (c == 1) continue;
                double total = 0.0;
                for (std::size_t m = 0; m < 12; ++m) total += months[12 * y + m]->v[c];
                EXPECT_NEAR(year.v[c], total, 13 * 0.00005) << values << " column " << c;
            }
        }
        EXPECT_NEAR(years["2001"]->v[1], years["2000"]->v[1] + years["2000"]->v[0], rounding);
        // Mass moved every month: the sediment released substance into the water.
        for (const Row* month : months) {
            const double exchange = values == 13 ? month->v[7] : month->v[3];
            EXPECT_GT(std::fabs(exchange), 0.05) << values;
        }
    }
    EXPECT_FALSE(run.folder.exists("run1.WRN") &&
                 contains(run.folder.read("run1.WRN"), "Mass balance error"));
}

INSTANTIATE_TEST_SUITE_P(Exponent, SummaryReportSorption, ::testing::Values("1.0", "0.9"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Linear" : "Freundlich");
                         });

TEST(SummaryReport, PercentileBlockAndProjectSummaryOfTwoYears) {
    BalanceRun run("31-Dec-2001", {{"PercentileReport", "Yes"}}, "50 TargetPercentile (%)\n");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    EXPECT_EQ(blockNames(sum),
              (std::vector<std::string>{"Header", "Substance properties and substance loadings",
                                        "Target percentiles water layer", "Project_Summary"}));
    for (const char* line :
         {"* Concentration summary per summary period:\n",
          "* Rank             Identifier  Percent ConLiqWatLayTgt      Year\n",
          "     1          ConWatLay_Sub    25.00            0.00      2000\n",
          "     2          ConWatLay_Sub    75.00            0.00      2001\n",
          "* Start date simulation :   01-Jan-2000\n", "* End date simulation   :   31-Dec-2001\n",
          "  01-Apr    30-Sep\n", "* Percentile summary for substance Sub\n",
          // No peak above zero in the window of 2000: no date.
          "   1     -                              < 1e-6\n",
          "* The 50 percentile peak concentration of Sub is       < 1e-6 ug/L \n",
          "* LIMNEX REPORT: Project_Summary\n", "* Report_type         Percentile\n",
          "* Run_Id              run1\n", "* Location            Westland\n",
          "* Result_Sub            < 1e-6  ug/L\n"}) {
        EXPECT_TRUE(contains(sum, line)) << line << "\n" << sum;
    }
    // With a ranking there is a target year: no warning about it.
    EXPECT_FALSE(run.folder.exists("run1.WRN")) << run.folder.read("run1.WRN");
}

// The percentile takes the two columns of its line; 100, the top of its range, takes three
// instead of asterisks. Both lie outside the ranks of two years (25 and 75 %).
TEST(SummaryReport, PercentileLineHoldsEveryPercentileOfItsRange) {
    for (const auto& [percentile, line] :
         {std::pair{"100",
                    "* The 100 percentile peak concentration of Sub is       < 1e-6 ug/L.\n"},
          std::pair{"5",
                    "* The  5 percentile peak concentration of Sub is       < 1e-6 ug/L.\n"}}) {
        SCOPED_TRACE(percentile);
        BalanceRun run("31-Dec-2001", {{"PercentileReport", "Yes"}},
                       std::string(percentile) + " TargetPercentile (%)\n");
        ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.folder.read("run1.ERR");
        const std::string sum = run.sum();
        EXPECT_TRUE(contains(sum, line)) << sum;
        EXPECT_FALSE(contains(sum, "**")) << sum;
    }
}

// The rows of the percentile summary: period number, date of the maximum and its text.
std::vector<std::vector<std::string>> periodRows(const std::string& sum) {
    const auto all = lines(sum);
    const auto head = std::find(all.begin(), all.end(), "* Percentile summary for substance Sub");
    std::vector<std::vector<std::string>> rows;
    if (head == all.end()) return rows;
    for (auto line = head + 1; line != all.end() && !line->empty(); ++line) {
        if (line->rfind("*", 0) == 0) continue;
        std::istringstream in(*line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.size() >= 3) rows.push_back({w[0], w[1], w.size() == 3 ? w[2] : w[2] + " " + w[3]});
    }
    return rows;
}

// The evaluation period of the yearly peaks counts the days of a 365-day year: in a leap
// year it lies one day later. Runs from 30 December 2000 to the end of 2 January 2001 with
// 1 g.m-3 at the start, which the flow carries away, so the first step inside the period
// gives the peak. The year end of 2000 and the end of the run record one peak each; the
// last step of the run comes after the end of the run has recorded its peak. A step belongs
// to the day in which its end lies.
struct PeriodCase {
    const char* name;
    const char* start;  // StaTimPrdTgt, EndTimPrdTgt
    const char* end;
    const char* date2000;  // date of the peak, or "" when none was found (value 0)
    const char* date2001;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class EvaluationPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(EvaluationPeriod, PeakOfEachYearComesFromItsPeriod) {
    const PeriodCase& c = GetParam();
    BalanceRun run("02-Jan-2001",
                   {{"TimStart", "30-Dec-2000"},
                    {"PercentileReport", "Yes"},
                    {"ConSysWatIni", "1.0 ConSysWatIni (g.m-3) !"},
                    {"StaTimPrdTgt", c.start},
                    {"EndTimPrdTgt", c.end}},
                   "50 TargetPercentile (%)\n");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const auto rows = periodRows(run.sum());
    ASSERT_EQ(rows.size(), 2u) << run.sum();
    const char* dates[] = {c.date2000, c.date2001};
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(rows[k][0], std::to_string(k + 1));
        if (*dates[k] == '\0') {
            // No peak in the year's window: no date.
            EXPECT_EQ(rows[k][1], "-") << "period " << k + 1;
            EXPECT_EQ(rows[k][2], "< 1e-6") << "period " << k + 1;
        } else {
            EXPECT_EQ(rows[k][1], dates[k]) << "period " << k + 1;
            EXPECT_GT(std::stod(rows[k][2]), 0.0) << "period " << k + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SummaryReport, EvaluationPeriod,
    ::testing::Values(
        // Days 2 to 2: in 2001 the step that ends at 2 January 0:00 (not the last step, which
        // ends at 3 January 0:00); in 2000 days 3 to 3, which the run does not reach.
        PeriodCase{"FirstDaysOfTheYear", "01-Jan", "02-Jan", "", "02-Jan-2001"},
        // Days 365 to 365: in 2000 day 366, 31 December, from its first moment (the step
        // that ends at 31 December 0:00); in 2001 day 365, which the run does not reach.
        PeriodCase{"LastDaysOfTheYear", "30-Dec", "31-Dec", "31-Dec-2000", ""},
        // Bounds at noon: days 363.5 to 364.5, so day 364 in 2001 (not reached) and, moved
        // one whole day, day 365 in 2000: 30 December, from the first step of the run.
        PeriodCase{"BoundsAtNoon", "29-Dec-1900-12h00", "30-Dec-1900-12h00", "30-Dec-2000", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Daily weather from 31 December 1999 to 2 January 2008, the same every day.
std::string weatherUpTo2007() {
    std::string text = "* Daily weather of a long run, the same every day\n";
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto day = [&](int y, int m, int d) {
        text += "Westland " + std::to_string(y) + " " + std::to_string(m) + " " +
                std::to_string(d) + " 2500 7.0 0.85 0.6 3.5 101.3 1.2 0.3\n";
    };
    day(1999, 12, 31);
    for (int y = 2000; y <= 2007; ++y) {
        const bool leap = y % 4 == 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= days[m - 1] + (m == 2 && leap ? 1 : 0); ++d) day(y, m, d);
    }
    day(2008, 1, 1);
    day(2008, 1, 2);
    return text;
}

// The year index counts the calendar years from the year of the first simulated day. A run
// that starts on 31 December 1999 has 1999 as its first year: its year end records a peak.
TEST(SummaryReport, RunStartingOnTheLastDayOfAYearRecordsThatYear) {
    BalanceRun run("31-Dec-2001", {{"TimStart", "31-Dec-1999"}, {"PercentileReport", "Yes"}},
                   "50 TargetPercentile (%)\n");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    EXPECT_TRUE(contains(sum,
                         "     1          ConWatLay_Sub    16.67            0.00      1999\n"
                         "     2          ConWatLay_Sub    50.00            0.00      2000\n"
                         "     3          ConWatLay_Sub    83.33            0.00      2001\n"))
        << sum;
}

// VELMOR leaves the first five calendar years of a run out of the peaks (year index 0 to 4):
// a run over 2000 to 2006 records two periods, 2005 and 2006. The substance never reaches the
// ditch, so both peaks are 0: their rows name no date, and their ranking rows the years.
TEST(SummaryReport, VelmorRecordsNoPeakInItsFiveYearsOfWarmUp) {
    BalanceRun run("31-Dec-2006", {{"CallingProgram", "VELMOR"}, {"PercentileReport", "Yes"}},
                   "50 TargetPercentile (%)\n", {}, weatherUpTo2007());
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    const auto rows = periodRows(sum);
    ASSERT_EQ(rows.size(), 2u) << sum;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "-", "< 1e-6"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "-", "< 1e-6"}));
    EXPECT_TRUE(contains(sum,
                         "     1          ConWatLay_Sub    25.00            0.00      2005\n"
                         "     2          ConWatLay_Sub    75.00            0.00      2006\n"))
        << sum;
}

// A drift of 5 mg.m-2 on the whole ditch in the window of 2004, the last year of the warm-up,
// gives 20.51 ug/L then; what stays of it in 2005 and 2006 is far below that, and neither
// period may hold the drift of 2004.
TEST(SummaryReport, VelmorLeavesADriftOfItsWarmUpOutOfThePeaks) {
    BalanceRun run("31-Dec-2006", {{"CallingProgram", "VELMOR"}, {"PercentileReport", "Yes"}},
                   "50 TargetPercentile (%)\n0.3 FraAtmDepCum24h (-)\n",
                   {{"table Loadings\nend_table\n",
                     "table Loadings\n15-Jun-2004 Drift 5.0 0.0 100.0\nend_table\n"}},
                   weatherUpTo2007());
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const auto rows = periodRows(run.sum());
    ASSERT_EQ(rows.size(), 2u) << run.sum();
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        const double peak = row[2] == "< 1e-6" ? 0.0 : std::stod(row[2]);
        EXPECT_LT(peak, 0.01);
        EXPECT_EQ(row[1].find("2004"), std::string::npos);
    }
}

// Marela's yearly peak of segment 1 takes in the start: an initial concentration of 1 g.m-3
// (without sorption, all of it dissolved) is 1000 ug/L at 0:00 on 1 January 2000, in the first
// year although half an hour before it lies in 1999; the flow carries it away within days, so
// up to this version the first look, a day later, found much less.
TEST(SummaryReport, MarelaYearlyPeakTakesInTheInitialConcentration) {
    BalanceRun run("01-Jan-2001",
                   {{"CallingProgram", "Marela"},
                    {"OptInp", "Daily"},
                    {"PercentileReport", "Yes"},
                    {"ConSysWatIni", "1.0 ConSysWatIni (g.m-3) !"},
                    {"KomSusSol_Sub", "0 KomSusSol_Sub (L.kg-1) !"}},
                   "50 TargetPercentile (%)\n", {}, weatherUpTo2007());
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const auto rows = periodRows(run.sum());
    ASSERT_EQ(rows.size(), 2u) << run.sum();
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "01-Jan-2000", "1000.000 1000.0000000"}));
}

// Marela keeps the monthly water balance title without its column header, and writes no
// annual water balance; the other calling programs write both.
TEST(SummaryReport, WaterBalanceHeadersFollowTheCallingProgram) {
    const std::string rule = "* " + std::string(92, '-') + "\n";
    const std::string title =
        "* Monthly water balance terms (m3) in water system of   100.00 m\n" + rule;
    for (const auto& [program, headers] : {std::pair{"SORAM", true}, std::pair{"Marela", false}}) {
        SCOPED_TRACE(program);
        BalanceRun run("01-Jan-2000", {{"CallingProgram", program}});
        const std::string sum = run.sum();
        ASSERT_TRUE(contains(sum, title)) << sum;
        EXPECT_EQ(contains(sum, title + rule), !headers) << sum;
        EXPECT_EQ(contains(sum, title + "* Year Month Identifier"), headers) << sum;
        EXPECT_EQ(contains(sum, "* Annual water balance terms (m3)"), headers) << sum;
    }
}

// A MARELA pond reads no half-life in the sediment (nothing transforms there): the report says
// so instead of a half-life of 0 at a temperature of asterisks. The others show what they read.
TEST(SummaryReport, HalfLifeInSedimentIsShownWhereItIsRead) {
    for (const auto& [program, line] :
         {std::pair{"Marela",
                    "* Half-life in sediment (d)      : not read, no transformation in the "
                    "sediment\n"},
          std::pair{"SORAM",
                    "* Half-life in sediment (d)      :      30.00  measured at (C) : "
                    "20.0\n"}}) {
        SCOPED_TRACE(program);
        BalanceRun run("01-Jan-2000", {{"CallingProgram", program}});
        const std::string sum = run.sum();
        EXPECT_TRUE(contains(sum, line)) << sum;
        EXPECT_FALSE(contains(sum, "****")) << sum;
    }
}

// The sorption coefficients reach 1e7 L.kg-1, one digit more than their field holds: such a
// value takes a column more, and a value that fits is written as before.
TEST(SummaryReport, SorptionCoefficientsAtTheTopOfTheirRangeAreWritten) {
    BalanceRun run("01-Jan-2000", {}, {},
                   {{"100              KomSusSol_Sub", "1e7 KomSusSol_Sub"},
                    {"0                CofSorMph_Sub", "10000000 CofSorMph_Sub"}});
    const std::string sum = run.sum();
    EXPECT_TRUE(contains(
        sum, "* Kom susp.solids (coef. for sorption on organic matter) (L.kg-1) : 10000000.00\n"))
        << sum;
    EXPECT_TRUE(contains(
        sum, "* Kom sediment (coef. for sorption on organic matter)    (L.kg-1) :     100.00\n"))
        << sum;
    EXPECT_TRUE(contains(
        sum, "* Kmp (coef. for sorption on macrophytes-dry weight)     (L.kg-1) : 10000000.00\n"))
        << sum;
    EXPECT_FALSE(contains(sum, "****")) << sum;
}

// A formation fraction is read per mole and reported per mass: 0.991 mol.mol-1 of a parent of
// 1.722 g.mol-1 into a product of 7834 g.mol-1 is 0.991 x 7834 / 1.722 = 4508.42 g.g-1, more
// than the field of a fraction holds. The line takes the columns it needs; 0.5 of equal molar
// masses keeps its field.
TEST(SummaryReport, FormationFractionsOnMassBasisAreWritten) {
    struct Case {
        const char *molMasSub, *molMasMet, *fraction, *expected;
    };
    for (const Case& c :
         {Case{"1.722", "7834", "0.991", "4508.42"}, Case{"300", "300", "0.5", "  0.50"}}) {
        SCOPED_TRACE(c.expected);
        std::string input = withSecondCompound(RunFolder::fixture("minimal.lmx"));
        input = withRecord(input, "TimEnd", "02-Jan-2000");
        input =
            withRecord(input, "MolMas_Sub", std::string(c.molMasSub) + " MolMas_Sub (g.mol-1) !");
        input =
            withRecord(input, "MolMas_Met", std::string(c.molMasMet) + " MolMas_Met (g.mol-1) !");
        for (const std::string table : {"FraPrtDauWat", "FraPrtDauSed"}) {
            const std::string empty = "table " + table + " (mol.mol-1)\nend_table\n";
            input.replace(
                input.find(empty), empty.size(),
                "table " + table + " (mol.mol-1)\n" + c.fraction + " Sub -> Met\nend_table\n");
        }
        RunFolder folder;
        folder.copySupportFiles();
        folder.write("Westland.met", balanceFixture("Westland.met"));
        folder.write("run1.lmx", input);
        const RunResult result = folder.run({"run1.lmx"});
        ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run1.ERR");
        const std::string sum = folder.read("run1.sum");
        EXPECT_TRUE(contains(
            sum, std::string("* Metabolite formed in water: Sub -> Met") + c.expected + "\n"))
            << sum;
        EXPECT_TRUE(contains(
            sum, std::string("* Metabolite formed in sediment: Sub -> Met") + c.expected + "\n"))
            << sum;
        EXPECT_TRUE(
            contains(folder.read("run1.log"), std::string("Sub -> ") + c.expected + " Met\n"));
        EXPECT_FALSE(contains(sum, "****")) << sum;
    }
}

TEST(SummaryReport, FirstCompoundMustBeTheParent) {
    BalanceRun run("01-Jan-2000", {{"SubstanceName", "Captan"}});
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    EXPECT_EQ(run.folder.read("run1.ERR"),
              "Fatal for compounds table, first compound must be parent\n"
              "First compound is Sub\n"
              "Parent is Capta\n");
}

TEST(OutputVariables, TargetStretchConcentrationAndCurrentConcentrationRows) {
    BalanceRun run("02-Jan-2000", {},
                   "Yes print_ConLiqWatNLAvg\nYes print_ConLiqWatLayCur\nYes print_AmaWatLay\n");
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string out = run.folder.read("run1.out");
    EXPECT_TRUE(contains(out, "* Unit for ConLiqWatNLAvg is (g.m-3)\n"));
    EXPECT_TRUE(contains(out, "* Unit for AmaWatLay is (g)\n"));
    // Daily prints: the current values at the end of each day, the amounts at noon.
    EXPECT_TRUE(contains(out, "    1.000  02-Jan-2000       ConLiqWatNLAvg_Sub "));
    EXPECT_TRUE(contains(out, "    2.000  03-Jan-2000       ConLiqWatNLAvg_Sub "));
    EXPECT_TRUE(contains(out, "    0.500  01-Jan-2000-12h00 AmaWatLay_Sub "));
    EXPECT_TRUE(contains(out, "    0.000  01-Jan-2000       ConLiqWatLayCur_Sub "));
    EXPECT_FALSE(contains(out, "    0.000  01-Jan-2000       ConLiqWatNLAvg_Sub "));
}

}  // namespace
}  // namespace limnex::e2e

namespace limnex::e2e {
namespace {

TEST(SummaryReport, VelmorEchoesTheLoadingsAndTheLateralEntriesOfEachYear) {
    BalanceRun run("31-Jan-2000", {{"CallingProgram", "VELMOR"}});
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << run.result.output << run.folder.read("run1.ERR");
    const std::string sum = run.sum();
    const std::string block =
        "*\n"
        "* Summary for the substance loadings\n"
        "*\n"
        "* Application pattern and deposition by drift on water surface\n"
        // The event report's header line, copied from the event handler's file.
        "* Appl.No  Date/Hour              Mass (g ai.ha-1)    Areic mean deposition (mg.m-2)\n"
        "*\n"
        "*\n"
        "* No lateral entries\n"
        "*\n"
        "*\n"
        "\n"
        "* Maximum hourly fluxes from lateral entries\n"
        "* Year   Type      Water/Substance      Flux                       Date\n"
        // No drain or runoff water in the year: no date.
        "  2000             Water            < 1e-6        mm.m-2.hr-1      -                \n"
        "\n"
        "\n"
        "* End of LIMNEX REPORT: Substance properties and substance loadings\n";
    EXPECT_TRUE(contains(sum, block)) << sum;
    EXPECT_FALSE(contains(sum, "* Application Scheme"));
}

}  // namespace
}  // namespace limnex::e2e

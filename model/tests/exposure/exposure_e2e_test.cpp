// Whole runs of the exposure statistics: a SORAM run over two years with its exposure file,
// its TWA block in the summary report and its maxima, and a ZENTRO run with its block
// "Exposure in Waterbody".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(LIMNEX_TEST_DATA) / "exposure" / "fixtures";

bool startsWithNumber(const std::string& line) {
    const auto w = words(line);
    if (w.empty()) return false;
    char* end = nullptr;
    std::strtod(w[0].c_str(), &end);
    return end != w[0].c_str() && *end == '\0';
}

// A run folder with the fixtures and the weather file, run once per test suite.
struct FixtureRun {
    explicit FixtureRun(const std::string& input) : id(input.substr(0, input.find('.'))) {
        for (const auto& name : {input, std::string("Westland.met")})
            std::filesystem::copy_file(kFixtures / name, folder.path() / name);
        result = folder.run({input});
    }
    std::string id;
    RunFolder folder;
    RunResult result;
};

// ---- SORAM over two years ----------------------------------------------------------------

class SoramExposure : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = std::make_unique<FixtureRun>("soram.lmx"); }
    static void TearDownTestSuite() { run_.reset(); }
    static FixtureRun& run() { return *run_; }
    static std::vector<std::string> dataRows() {
        std::vector<std::string> rows;
        for (const auto& line : run().folder.lines("soram_1.xpo"))
            if (startsWithNumber(line)) rows.push_back(line);
        return rows;
    }
    static std::unique_ptr<FixtureRun> run_;
};
std::unique_ptr<FixtureRun> SoramExposure::run_;

TEST_F(SoramExposure, RunEndsNormallyAndLeavesNoScratchFile) {
    ASSERT_TRUE(run().folder.exists("limnex.ok"))
        << run().result.output << run().folder.read("soram.ERR");
    for (const auto& name : run().folder.files())
        EXPECT_NE(std::filesystem::path(name).extension(), ".tmp") << name;
}

TEST_F(SoramExposure, FirstLineNamesTheSubstanceAndTheTargetYear) {
    const auto lines = run().folder.lines("soram_1.xpo");
    ASSERT_FALSE(lines.empty());
    const auto w = words(lines[0]);
    ASSERT_GE(w.size(), 7u);
    EXPECT_EQ(w[6], "Sub");
    // 90th percentile of two yearly peaks lies above both ranks: the year of the higher peak,
    // 2001, whose spray (8 mg.m-2) is larger than that of 2000 (5 mg.m-2).
    EXPECT_EQ(w.back(), "2001");
    EXPECT_EQ(lines[0],
              "* Table: Exposure concentrations of substance Sub in the water layer in the "
              "target year 2001");
}

TEST_F(SoramExposure, DataRowsCoverEveryHourOfTheTargetYearOnly) {
    const auto rows = dataRows();
    ASSERT_EQ(rows.size(), 365u * 24u);
    for (const auto& row : rows) {
        const auto w = words(row);
        ASSERT_EQ(w.size(), 5u) << row;  // Time, date, ConWatTgt and two targets
        EXPECT_EQ(w[1].substr(7, 4), "2001") << row;
    }
    // 2000 is a leap year: 1 January 2001 0:00 lies 366 days after the start.
    EXPECT_EQ(words(rows.front())[0], "366.000");
    EXPECT_EQ(words(rows.back())[0], "730.958");  // 366 + 365 - 1/24
    const auto lines = run().folder.lines("soram_1.xpo");
    EXPECT_EQ(lines[14], "*" + std::string(41, ' ') + " Fish         Algae       ");
    EXPECT_EQ(lines[15], "*Time     Date              ConWatTgt       TWA-1d       TWA-4d");
}

TEST_F(SoramExposure, DayTwaIsTheMeanOfTheLastDayOfConcentrations) {
    // Away from the spray the concentration decays smoothly, so the mean of the 24 hourly
    // end values of the previous day agrees with the time integral to well within 0.5%.
    const auto rows = dataRows();
    std::vector<double> conc, twa1;
    for (const auto& row : rows) {
        const auto w = words(row);
        conc.push_back(std::stod(w[2]));
        twa1.push_back(std::stod(w[3]));
    }
    const std::size_t august = (31 + 28 + 31 + 30 + 31 + 30 + 31) * 24;  // 1 Aug 2001 0:00
    for (std::size_t k = august; k < august + 240; k += 37) {
        double sum = 0.5 * (conc[k] + conc[k - 24]);
        for (std::size_t j = k - 23; j < k; ++j) sum += conc[j];
        EXPECT_NEAR(twa1[k], sum / 24.0, 5e-3 * twa1[k]) << rows[k];
    }
}

TEST_F(SoramExposure, TargetsBlockGivesEachWindowAsWords11And14) {
    const auto sum = run().folder.lines("soram.sum");
    const auto at = std::find(sum.begin(), sum.end(), "* Targets:");
    ASSERT_NE(at, sum.end());
    ASSERT_EQ(std::prev(at)->rfind("* LIMNEX REPORT: Time weighted average", 0), 0u);
    const auto fish = words(*(at + 1));
    const auto algae = words(*(at + 2));
    ASSERT_GE(fish.size(), 14u);
    ASSERT_GE(algae.size(), 14u);
    EXPECT_EQ(fish[1], "Fish");
    EXPECT_EQ(fish[10], "01-Mar");
    EXPECT_EQ(fish[13], "30-Sep");
    EXPECT_EQ(algae[10], "01-Apr");
    EXPECT_EQ(algae[13], "31-Oct");
    EXPECT_EQ(*(at + 1),
              "* Fish         TWA period:   1.0 d Time window Start date:  01-Mar  End date:  "
              "30-Sep");
}

TEST_F(SoramExposure, MaximumTwaPerTargetIsTheMaximumOfTheRowsOfItsWindow) {
    // Windows: Fish 1 March up to (not including) 30 September, Algae 1 April to 31 October.
    const std::map<std::string, int> month = {{"Jan", 1}, {"Feb", 2},  {"Mar", 3},  {"Apr", 4},
                                              {"May", 5}, {"Jun", 6},  {"Jul", 7},  {"Aug", 8},
                                              {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
    auto inWindow = [&](const std::string& date, int m0, int d0, int m1, int d1) {
        const int m = month.at(date.substr(3, 3));
        const int d = std::stoi(date.substr(0, 2));
        const int key = m * 100 + d;
        return key >= m0 * 100 + d0 && key < m1 * 100 + d1;
    };
    double fishMax = 0, algaeMax = 0;
    std::string fishTime, algaeTime;
    for (const auto& row : dataRows()) {
        const auto w = words(row);
        const double fish = std::stod(w[3]), algae = std::stod(w[4]);
        if (inWindow(w[1], 3, 1, 9, 30) && fish > fishMax) fishMax = fish, fishTime = w[0];
        if (inWindow(w[1], 4, 1, 10, 31) && algae > algaeMax) algaeMax = algae, algaeTime = w[0];
    }
    ASSERT_GT(fishMax, 1.0);
    const auto sum = run().folder.lines("soram.sum");
    const auto at = std::find(sum.begin(), sum.end(), "* Results for substance: Sub");
    ASSERT_NE(at, sum.end());
    const auto fishRow = words(*(at + 1));
    const auto algaeRow = words(*(at + 2));
    ASSERT_EQ(fishRow.size(), 4u) << *(at + 1);
    ASSERT_EQ(algaeRow.size(), 4u) << *(at + 2);
    EXPECT_EQ(fishRow[0], "Fish");
    EXPECT_EQ(fishRow[1], "1.00");
    EXPECT_NEAR(std::stod(fishRow[3]), fishMax, 1e-3 * fishMax);
    EXPECT_NEAR(std::stod(algaeRow[3]), algaeMax, 1e-3 * algaeMax);
    // The date is the start of the TWA period: the row's time minus the period. The spray
    // of 10 June 2001 gives both maxima within a few days after it.
    EXPECT_EQ(fishRow[2].substr(3, 8), "Jun-2001");
    EXPECT_EQ(algaeRow[2].substr(3, 8), "Jun-2001");
    const double fishStart = std::stod(fishTime) - 1.0;  // days after 1 January 2000
    EXPECT_EQ(std::stoi(fishRow[2].substr(0, 2)),
              static_cast<int>(std::floor(fishStart + 1e-9)) - (366 + 31 + 28 + 31 + 30 + 31) + 1);
}

// ---- Errors of the targets table -----------------------------------------------------------

struct TargetsCase {
    const char* name;
    const char* rows;
    const char* expected;  // a line of the error file
};

void PrintTo(const TargetsCase& c, std::ostream* os) {
    *os << c.name;
}

class TargetsTable : public ::testing::TestWithParam<TargetsCase> {};

TEST_P(TargetsTable, BadRowStopsTheRun) {
    RunFolder folder;
    std::filesystem::copy_file(kFixtures / "Westland.met", folder.path() / "Westland.met");
    std::string input = RunFolder::fixture("minimal.lmx");
    const std::string empty = "table Targets\nend_table\n";
    ASSERT_NE(input.find(empty), std::string::npos);
    input.replace(input.find(empty), empty.size(),
                  std::string("table Targets\n") + GetParam().rows + "end_table\n");
    folder.write("run.lmx", input);
    folder.run({"run.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const std::string error = folder.read("run.ERR");
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Exposure, TargetsTable,
    ::testing::Values(
        TargetsCase{"ZeroPeriod", "Fish 0 01-Mar 30-Sep\n",
                    "The TWA period of target Fish must be positive and at least one shell step"},
        TargetsCase{"NegativePeriod", "Fish 7 01-Mar 30-Sep\nAlgae -2 01-Apr 31-Oct\n",
                    "The TWA period of target Algae must be positive"},
        TargetsCase{"ShorterThanAnHour", "Fish 0.02 01-Mar 30-Sep\n",
                    "must be positive and at least one shell step: 0.02"},
        TargetsCase{"ThreeWords", "Fish 7 01-Mar\n",
                    "For target table format must be: Target Period Start date End date"},
        TargetsCase{"PeriodNotANumber", "Fish seven 01-Mar 30-Sep\n", "Last row read is  1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- ZENTRO ------------------------------------------------------------------------------

class ZentroExposure : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = std::make_unique<FixtureRun>("zentro.lmx"); }
    static void TearDownTestSuite() { run_.reset(); }
    static FixtureRun& run() { return *run_; }
    static std::vector<std::string> block() {
        const auto sum = run().folder.lines("zentro.sum");
        const auto from =
            std::find(sum.begin(), sum.end(), "* LIMNEX REPORT: Exposure in Waterbody");
        const auto to = std::find(from, sum.end(), "* End of LIMNEX REPORT: Exposure in Waterbody");
        return {from, to};
    }
    // Day N and the maximum TWA of the rows whose label starts with prefix.
    static std::vector<std::pair<int, double>> twaRows(const std::string& prefix) {
        std::vector<std::pair<int, double>> rows;
        for (const auto& line : block()) {
            if (line.rfind(prefix, 0) != 0) continue;
            const auto w = words(line);
            const std::string label = w[0];
            const int days = std::stoi(label.substr(prefix.size()));
            if (w[1] != "-") rows.emplace_back(days, std::stod(w[1]));
        }
        return rows;
    }
    static std::unique_ptr<FixtureRun> run_;
};
std::unique_ptr<FixtureRun> ZentroExposure::run_;

TEST_F(ZentroExposure, BlockHoldsTheAnnualPeakAndMovingWindowTablesInOrder) {
    ASSERT_TRUE(run().folder.exists("limnex.ok")) << run().folder.read("zentro.ERR");
    const auto lines = block();
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> titles = {
        "* Table: Annual maximum exposure concentrations in water layer of substance: Sub",
        "* Table: PEC in water layer of substance: Sub",
        "* Table: Maximum Time Weighted Averaged Exposure Concentrations substance: Sub",
        "* Table: PEC in sediment of substance: Sub",
        "* Table: Maximum Time Weighted Averaged Exposure Content substance: Sub"};
    auto next = lines.begin();
    for (const auto& title : titles) {
        next = std::find(next, lines.end(), title);
        EXPECT_NE(next, lines.end()) << title;
    }
    for (const auto& name : run().folder.files())
        EXPECT_NE(std::filesystem::path(name).extension(), ".tmp") << name;
}

TEST_F(ZentroExposure, LongerWindowNeverExceedsAShorterWindowThatDividesIt) {
    // The substance is present from the first hour, so no hour has a zero mean and every
    // window of the run is evaluated: an N-day window is the union of N/M windows of M
    // days, so its average cannot exceed the largest of theirs.
    for (const std::string prefix : {"TWAECsw_", "TWAECsed_"}) {
        const auto rows = twaRows(prefix);
        ASSERT_EQ(rows.size(), 4u) << prefix;  // 1, 2, 4 and 7 days fit into twelve days
        for (const auto& [n, twaN] : rows) {
            for (const auto& [m, twaM] : rows) {
                if (m < n && n % m == 0) EXPECT_LE(twaN, twaM) << prefix << n << " vs " << m;
            }
        }
    }
}

TEST_F(ZentroExposure, PeakTableRowsFollowTheGlobalMaximum) {
    const auto lines = block();
    auto row = [&](const std::string& label) {
        for (const auto& line : lines)
            if (line.rfind(label, 0) == 0) return words(line);
        return std::vector<std::string>{};
    };
    const auto peak = row("Global max");
    const auto total = row("(incl. suspend.solids");
    const auto day1 = row("PECsw_1_day");
    const auto days2 = row("PECsw_2 days");
    ASSERT_EQ(peak.size(), 5u);
    ASSERT_EQ(total.size(), 5u);
    ASSERT_EQ(day1.size(), 4u);
    ASSERT_EQ(days2.size(), 5u);
    // The second spray (8 January) gives the maximum; the rows after it carry the dates and
    // day ordinals one and two days later.
    EXPECT_EQ(peak[3], "08-Jan-2000");
    EXPECT_EQ(peak[4], "8");
    EXPECT_EQ(day1[2], "09-Jan-2000");
    EXPECT_EQ(day1[3], "9");
    EXPECT_EQ(days2[3], "10-Jan-2000");
    EXPECT_EQ(days2[4], "10");
    // With the sorbed part: c (1 + ConSus CntOm KomSusSol (c / ConLiqRef)^(N - 1)) with
    // ConSus 15 g.m-3, CntOm 0.09, KomSusSol 100 L.kg-1 = 1e-4 m3.g-1, ConLiqRef 1 g.m-3,
    // N 0.9; the values are in ug/L.
    const double c = std::stod(peak[2]);
    const double expected = c * (1.0 + 15.0 * 0.09 * 1e-4 * std::pow(c / 1000.0, -0.1));
    EXPECT_NEAR(std::stod(total[2]), expected, 0.006);
    EXPECT_GT(expected - c, 0.003);
    // No moving-window average exceeds the peak of the hourly values.
    const auto twa = twaRows("TWAECsw_");
    ASSERT_FALSE(twa.empty());
    for (const auto& [n, value] : twa) EXPECT_LE(value, c) << n;
}

TEST_F(ZentroExposure, AnnualPeakTableHoldsOneRowForTheYearOfTheRun) {
    const auto lines = block();
    const auto title = std::find(
        lines.begin(), lines.end(),
        "* Table: Annual maximum exposure concentrations in water layer of substance: Sub");
    ASSERT_GT(std::distance(title, lines.end()), 6);
    std::vector<std::vector<std::string>> rows;
    for (auto line = title + 6; line != lines.end() && !line->empty(); ++line)
        rows.push_back(words(*line));
    // The run lies within 2000; the spray of 8 January (day 8 of the run) gives the peak of
    // the year, which is the global maximum of the run.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][0], "2000");
    EXPECT_EQ(rows[0][2], "08-Jan-2000");
    EXPECT_EQ(rows[0][3], "8");
    const auto peak = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Global max", 0) == 0;
    });
    ASSERT_NE(peak, lines.end());
    EXPECT_EQ(rows[0][1], words(*peak)[2]);
}

TEST_F(ZentroExposure, RowsOfWindowsLongerThanTheRunAreFixedRows) {
    const auto lines = block();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "TWAECsw_14_days              -                -                     -"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "TWAECsed_100_days            -                  -                    -"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PECsw_100_days                     -                  -"),
              lines.end());
}

TEST_F(ZentroExposure, HeadersNameTheLastSegmentAndTheDepthOfTheTargetLayer) {
    // Four segments of 25 m: the last runs from 75 to 100 m. The target layer is the top
    // ThiLayTgt = 0.01 m of the sediment, given in cm.
    const auto lines = block();
    const std::string segment = "* In segment from    75.00 to   100.00 m in water body";
    const auto annual = std::find(
        lines.begin(), lines.end(),
        "* Table: Annual maximum exposure concentrations in water layer of substance: Sub");
    ASSERT_NE(annual, lines.end());
    ASSERT_NE(std::next(annual), lines.end());
    EXPECT_EQ(*std::next(annual), segment);
    const auto sediment =
        std::find(lines.begin(), lines.end(), "* Tables: Maximum exposure content in sediment");
    ASSERT_GT(std::distance(sediment, lines.end()), 3);
    EXPECT_EQ(*(sediment + 2), "* In the top     1.00 cm sediment located under");
    EXPECT_EQ(*(sediment + 3), "* the water body segment from    75.00 to   100.00m,");
}

// ---- ZENTRO, a peak two days before the end ------------------------------------------------

// One spray on 2 January and a run that ends with 3 January (TimEnd, so the simulated
// period ends at 4 January 0:00). The row of N days after the peak holds the value of that
// moment when it lies in the simulated period, and is the dash row of its window when it lies
// after the end: the water peaks at the spray, 2 January 0:00, so its rows of 1 and 2 days
// (3 and 4 January 0:00) hold values; the sediment peaks later, so that its row of one day
// lies after the end. With water steps of 1 s the substance clock, which adds them up, ends
// each hour a rounding error off it; the moments are the same.
class ZentroPeakNearTheEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ZentroPeakNearTheEnd, RowsAfterThePeakHoldValuesUpToTheEndOfTheRun) {
    RunFolder folder;
    for (const char* name : {"zentro.lmx", "Westland.met"})
        std::filesystem::copy_file(kFixtures / name, folder.path() / name);
    std::string input = withRecord(folder.read("zentro.lmx"), "TimEnd", "03-Jan-2000");
    // The fixture's steps of 600 s, their units kept.
    for (const char* step : {"TimStpWat", "TimStpSed", "MaxTimStpWat", "MaxTimStpSed"}) {
        const std::string record = "\n600              " + std::string(step) + " ";
        const auto at = input.find(record);
        ASSERT_NE(at, std::string::npos) << step;
        input.replace(at + 1, 3, GetParam());
    }
    const std::string sprays = "03-Jan-2000 Drift 5.0 0 100\n08-Jan-2000 Drift 8.0 0 100\n";
    ASSERT_NE(input.find(sprays), std::string::npos);
    input.replace(input.find(sprays), sprays.size(), "02-Jan-2000 Drift 8.0 0 100\n");
    folder.write("zentro.lmx", input);
    const auto result = folder.run({"zentro.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("zentro.ERR");
    const auto sum = folder.lines("zentro.sum");

    // The rows of 1, 2, 4 and 7 days follow the "Global max" row (water: and its total
    // row); a dash row is the fixed text of its window.
    struct Table {
        const char* title;
        std::size_t firstRow;  // lines from "Global max" to the row of 1 day
        std::vector<std::string> dashRows;
    };
    const std::vector<Table> tables = {
        {"* Table: PEC in water layer of substance: Sub",
         2,
         {"PECsw_1_day" + std::string(21, ' ') + "-" + std::string(18, ' ') + "-",
          "PECsw" + std::string(27, ' ') + "-" + std::string(18, ' ') + "-",
          "PECsw_4_days" + std::string(20, ' ') + "-" + std::string(18, ' ') + "-",
          "PECsw_7_days" + std::string(21, ' ') + "-" + std::string(18, ' ') + "-"}},
        {"* Table: PEC in sediment of substance: Sub",
         1,
         {"PECsed_1_day" + std::string(13, ' ') + "-" + std::string(20, ' ') + "-" +
              std::string(19, ' ') + "-",
          "PECsed_2_days" + std::string(13, ' ') + "-" + std::string(18, ' ') + "-" +
              std::string(19, ' ') + "-",
          "PECsed_4_days" + std::string(13, ' ') + "-" + std::string(18, ' ') + "-" +
              std::string(21, ' ') + "-",
          "PECsed_7_days" + std::string(13, ' ') + "-" + std::string(18, ' ') + "-" +
              std::string(21, ' ') + "-"}}};
    const int windows[] = {1, 2, 4, 7};
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        const auto title = std::find(sum.begin(), sum.end(), table.title);
        ASSERT_NE(title, sum.end()) << table.title;
        const auto global = std::find_if(title, sum.end(), [](const std::string& line) {
            return line.rfind("Global max", 0) == 0;
        });
        ASSERT_GT(std::distance(global, sum.end()), 12) << table.title;
        const auto peak = words(*global);
        ASSERT_GE(peak.size(), 5u) << *global;
        const int dayNr = std::stoi(peak.back());
        // The time of the peak in days after 1 January 0:00, from its date text.
        const std::string& date = peak[3];
        ASSERT_EQ(date.substr(2, 9), "-Jan-2000") << *global;
        const double hour = date.size() == 17 ? std::stod(date.substr(12, 2)) : 0.0;
        const double time = std::stod(date.substr(0, 2)) - 1.0 + hour / 24.0;
        if (t == 0) {
            EXPECT_EQ(date, "02-Jan-2000");  // the spray
            EXPECT_EQ(dayNr, 2);
        } else {
            EXPECT_GT(time, 2.0) << "the row of one day should lie after the end";
        }
        constexpr double kEnd = 3.0;  // 4 January 0:00
        for (std::size_t w = 0; w < 4; ++w) {
            const std::string& row = *(global + static_cast<std::ptrdiff_t>(table.firstRow + w));
            if (time + windows[w] <= kEnd + 1e-9) {
                const auto values = words(row);
                ASSERT_GE(values.size(), 4u) << row;
                EXPECT_EQ(values.back(), std::to_string(dayNr + windows[w])) << row;
                EXPECT_EQ(values[values.size() - 2],
                          "0" + std::to_string(2 + windows[w]) + "-Jan-2000")
                    << row;
            } else {
                EXPECT_EQ(row, table.dashRows[w]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WaterSteps, ZentroPeakNearTheEnd, ::testing::Values("600", "1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("Of") + info.param + "s";
                         });

}  // namespace
}  // namespace limnex::e2e

namespace limnex::e2e {
namespace {

// The greenhouse example that the README's run command uses.
TEST(GreenhouseExample, RunsTheChainAndWritesTheResultsTheReadmeNames) {
    RunFolder folder;
    const auto examples = std::filesystem::path(LIMNEX_TEST_DATA).parent_path() / "examples";
    for (const char* name : {"greenhouse.lmx", "greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        std::filesystem::copy_file(examples / name, folder.path() / name);
    const auto result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    const auto xpo = folder.lines("greenhouse_1.xpo");
    ASSERT_GT(xpo.size(), 16u + 30u * 24u);
    EXPECT_EQ(words(xpo[0]).back(), "2000");
    EXPECT_EQ(xpo[15],
              "*Time     Date              ConWatTgt       TWA-1d       TWA-7d      TWA-28d");
    // In the first day the history holds nothing before the start: each TWA is the time
    // integral since the start divided by the target's period (1, 7 and 28 days).
    int checked = 0;
    for (const auto& line : xpo) {
        if (!startsWithNumber(line)) continue;
        const auto w = words(line);
        ASSERT_EQ(w.size(), 6u) << line;
        const double day = std::stod(w[3]);
        EXPECT_NEAR(std::stod(w[4]) * 7.0, day, 2e-3 * day) << line;
        EXPECT_NEAR(std::stod(w[5]) * 28.0, day, 2e-3 * day) << line;
        if (++checked == 23) break;
    }
    EXPECT_EQ(checked, 23);
    const std::string sum = folder.read("greenhouse.sum");
    EXPECT_NE(sum.find("* Results for substance: Sub\nFish "), std::string::npos);
    EXPECT_NE(sum.find("* Targets:\n* Fish "), std::string::npos);
}

}  // namespace
}  // namespace limnex::e2e

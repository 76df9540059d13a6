// The monthly and annual rows of the summary report: one row per month and per year the run
// holds, labelled with the period it sums, under hourly and daily input and whatever the
// length of the water steps.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../support/exposure_inputs.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Daily weather of the example station, the same every day, from the day given for n days.
std::string dailyWeather(int year, int month, int day, int n) {
    std::string text =
        "* Daily weather\n* Station Year Month Day Radiation TemAir Humidity "
        "CloudCover Wind AirPressure Precipitation Evaporation\n";
    for (int i = 0; i < n; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Westland %d %d %d 3120 5.1 0.85 0.6 3.5 101.3 2.0 0.3\n",
                      year, month, day);
        text += line;
        if (++day > daysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return text;
}

// A row of a balance table: its label (the year, with the month when it has one) and its
// values, or the word after the year for rows of the water balance.
struct Row {
    std::string label;
    std::string name;  // "BalWatLay" for the water balance, empty for a substance row
    std::vector<double> values;
};

// The rows of every balance table of the summary, in the order printed.
std::vector<Row> balanceRows(const std::string& summary) {
    std::vector<Row> rows;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 7 || line.compare(0, 2, "  ") != 0 ||
            !std::isdigit(static_cast<unsigned char>(line[2])) || line[6] != ' ')
            continue;
        std::istringstream words(line);
        Row row;
        std::string word;
        words >> row.label;
        if (row.label.size() != 4) continue;
        bool balance = true;  // rows of other tables hold dates or texts such as "< 1e-6"
        while (balance && words >> word) {
            if (std::isalpha(static_cast<unsigned char>(word[0]))) {
                if (word.size() == 3 && row.name.empty() && row.values.empty()) {
                    row.label += " " + word;
                } else {
                    row.name = word;
                }
            } else if (word[0] == '*') {
                row.values.push_back(std::numeric_limits<double>::quiet_NaN());  // overflow
            } else {
                std::size_t used = 0;
                try {
                    row.values.push_back(std::stod(word, &used));
                } catch (const std::exception&) {
                }
                balance = used == word.size();
            }
        }
        if (balance) rows.push_back(row);
    }
    return rows;
}

// The input with a record of a keyword that carries a unit replaced.
std::string withUnitRecord(const std::string& input, const std::string& keyword,
                           const std::string& value, const std::string& unit) {
    const std::string plain = withRecord(input, keyword, value);
    const std::string line = "\n" + value + " " + keyword + "\n";
    std::string result = plain;
    result.replace(result.find(line), line.size(),
                   "\n" + value + " " + keyword + " " + unit + "\n");
    return result;
}

// The input with the rows of table Loadings.
std::string withLoadings(std::string input, const std::string& rows) {
    const std::string empty = "table Loadings\nend_table\n";
    return input.replace(input.find(empty), empty.size(),
                         "table Loadings\n" + rows + "end_table\n");
}

std::vector<std::string> periodRows(const std::string& summary);

std::vector<std::string> labels(const std::vector<Row>& rows) {
    std::vector<std::string> result;
    for (const Row& row : rows) result.push_back(row.label + (row.name.empty() ? "" : " W"));
    return result;
}

// The example ditch: 0.3 m deep, 1 m wide at the bottom with side slopes 1, so a cross-section
// of 0.3 + 0.3 * 0.3 = 0.39 m2; at the example's 100 m.d-1 it carries 39 m3 a day.
constexpr double ExampleInflowPerDay = 39.0;
constexpr std::size_t VolUps = 4;  // DelSto, VolPrc, VolDra, VolRun, VolUps, VolDwn

struct InputCase {
    const char* name;
    const char* optInp;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class MonthAndYearRows : public ::testing::TestWithParam<InputCase> {};

// From 30 November 1999 to 2 February 2000: the rows of November (one day), December and January
// and of both years; February is not complete.
TEST_P(MonthAndYearRows, FollowEveryMonthAndYearEnd) {
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(1999, 11, 29, 70));
    std::string input = withRecord(RunFolder::example("example.lmx"), "OptInp", GetParam().optInp);
    input = withRecord(input, "TimStart", "30-Nov-1999");
    folder.write("example.lmx", withRecord(input, "TimEnd", "02-Feb-2000"));
    const auto result = folder.run({"example.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    const std::string summary = folder.read("example.sum");
    const auto rows = balanceRows(summary);
    // Water, then substance in the water layer and in the sediment: the months, then the years.
    const std::vector<std::string> expected = {"1999 Nov W", "1999 Dec W", "2000 Jan W", "1999 W",
                                               "2000 W",     "1999 Nov",   "1999 Dec",   "2000 Jan",
                                               "1999",       "2000",       "1999 Nov",   "1999 Dec",
                                               "2000 Jan",   "1999",       "2000"};
    ASSERT_EQ(labels(rows), expected) << summary;
    // The inflow of each period is its number of days of the constant flow.
    const double days[] = {1, 31, 31, 32, 33};
    for (std::size_t k = 0; k < 5; ++k) {
        ASSERT_GT(rows[k].values.size(), VolUps) << rows[k].label;
        EXPECT_NEAR(rows[k].values[VolUps], days[k] * ExampleInflowPerDay, 1e-4) << rows[k].label;
    }
    EXPECT_TRUE(contains(summary, "* Last month not complete")) << summary;
}

INSTANTIATE_TEST_SUITE_P(Input, MonthAndYearRows,
                         ::testing::Values(InputCase{"Hourly", "Hourly"},
                                           InputCase{"Daily", "Daily"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three years under daily input, a drift in the target window of the first two: a row per
// year, and the yearly peaks ranked into the percentile block.
TEST(MonthAndYearRows, DailyInputRanksTheYearlyPeaks) {
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(2006, 12, 31, 850));
    std::string input = withRecord(RunFolder::example("example.lmx"), "OptInp", "Daily");
    input = withRecord(input, "TimStart", "01-Jan-2007");
    input = withRecord(input, "TimEnd", "26-Apr-2009");
    input = withUnitRecord(input, "VelWatFlwBas", "10", "(m.d-1)");
    input = withRecord(input, "PercentileReport", "Yes");
    input =
        withLoadings(input, "15-Jun-2007 Drift 5.0 0.0 100.0\n15-Jun-2008 Drift 1.0 0.0 100.0\n");
    folder.write("example.lmx", input + "90 TargetPercentile (%)\n");
    const auto result = folder.run({"example.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    const std::string summary = folder.read("example.sum");

    std::vector<Row> annual;
    for (const Row& row : balanceRows(summary)) {
        if (row.name == "BalWatLay" && row.label.size() == 4) annual.push_back(row);
    }
    ASSERT_EQ(labels(annual), (std::vector<std::string>{"2007 W", "2008 W", "2009 W"})) << summary;
    // 0.39 m2 at 10 m.d-1: 3.9 m3 a day over 365, 366 and 116 days.
    const double days[] = {365, 366, 116};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(annual[k].values[VolUps], days[k] * 3.9, 1e-4) << annual[k].label;
    }

    // The ranking, lowest peak first: 2009 had no drift in the window, 2008 the smaller one.
    // A drift of 5 mg.m-2 on the 1.6 m wide surface of 100 m is 0.8 g in 39 m3: 20.51 ug/L;
    // one of 1 mg.m-2 gives 4.102 ug/L.
    EXPECT_TRUE(contains(summary, "* LIMNEX REPORT: Target percentiles water layer")) << summary;
    std::vector<std::string> ranks;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        if (!contains(line, "ConWatLay_Sub")) continue;
        std::istringstream words(line);
        std::string rank, identifier, percent, value, year;
        words >> rank >> identifier >> percent >> value >> year;
        ranks.push_back(rank + " " + percent + " " + (rank == "1" ? "-" : value) + " " + year);
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1 16.67 - 2009", "2 50.00 4.102 2008",
                                               "3 83.33 20.51 2007"}))
        << summary;
    // 90 % lies above the highest of the three percentiles: the highest peak, and its year is the
    // target year of the exposure file.
    EXPECT_TRUE(contains(summary,
                         "* The 90 percentile peak concentration of Sub is        20.51 "
                         "ug/L.\n"))
        << summary;
    EXPECT_TRUE(contains(folder.lines("example_1.xpo").at(0), "in the target year 2007"));
    EXPECT_FALSE(folder.exists("example.WRN")) << folder.read("example.WRN");
    // The periods: the drifts, and in 2009 what stays of them, falling, on the first day its
    // window counts (2 April: the window's days of a year of 365 follow 01-Apr).
    const auto periods = periodRows(summary);
    ASSERT_EQ(periods.size(), 3u) << summary;
    EXPECT_EQ(periods[0], "   1     15-Jun-2007                     20.51");
    EXPECT_EQ(periods[1], "   2     15-Jun-2008                     4.102");
    EXPECT_EQ(periods[2].substr(0, 20), "   3     02-Apr-2009");
}

// The rows of the percentile summary: period, date of the maximum and the maximum.
std::vector<std::string> periodRows(const std::string& summary) {
    std::vector<std::string> rows;
    std::istringstream lines(summary);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (contains(line, "* Percentile summary for substance")) inside = true;
        if (!inside || line.size() < 4 || line[0] == '*') continue;
        if (line.compare(0, 2, "  ") != 0 || !std::isdigit(static_cast<unsigned char>(line[3])))
            break;
        rows.push_back(line);
    }
    return rows;
}

class YearlyPeaks : public ::testing::TestWithParam<InputCase> {};

// The summary of example.lmx run with a drift of 5 mg.m-2 on the whole ditch at the start, its
// percentile block asked for; the window of the yearly peaks is the example's, or 01-Jan to
// windowEnd.
std::string summaryOfDriftAtStart(const char* optInp, const char* start, const char* end,
                                  const char* windowEnd = nullptr) {
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(1999, 12, 29, 14));
    std::string input = withRecord(RunFolder::example("example.lmx"), "OptInp", optInp);
    input = withRecord(input, "TimStart", start);
    input = withRecord(input, "TimEnd", end);
    if (windowEnd != nullptr) {
        input = withRecord(input, "StaTimPrdTgt", "01-Jan");
        input = withRecord(input, "EndTimPrdTgt", windowEnd);
    }
    input = withRecord(input, "PercentileReport", "Yes");
    input = withLoadings(input, std::string(start) + " Drift 5.0 0.0 100.0\n");
    folder.write("example.lmx", input + "90 TargetPercentile (%)\n");
    const auto result = folder.run({"example.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    return folder.read("example.sum");
}

// SORAM from 31 December 1999, the window the whole year: 1999's peak is the target-stretch
// concentration the drift gives at once, 5 x 1.6 / 0.39 = 20.51 ug/L on 31 December, under daily
// input as under hourly (up to this version daily input booked 1999 as 01-Jan-1900 without a
// peak, ranked as the year 1900; hourly input 19.46 an hour later).
TEST_P(YearlyPeaks, StartOfTheRunCountsInItsYear) {
    const std::string summary =
        summaryOfDriftAtStart(GetParam().optInp, "31-Dec-1999", "10-Jan-2000", "31-Dec");
    const auto rows = periodRows(summary);
    ASSERT_EQ(rows.size(), 2u) << summary;
    EXPECT_EQ(rows[0], "   1     31-Dec-1999                     20.51") << summary;
    // The ranking: 1999 the higher peak.
    EXPECT_TRUE(
        contains(summary, "     2          ConWatLay_Sub    75.00           20.51      1999\n"))
        << summary;
    EXPECT_FALSE(contains(summary, "1900")) << summary;
}

// The example's window of April to September, which a run of 30 December 1999 to 2 January 2000
// does not reach: each year's row names no date, in the columns of a dated row, and its ranking
// row carries the year it sums.
TEST_P(YearlyPeaks, YearWithoutAPeakInItsWindowNamesNoDate) {
    const std::string summary =
        summaryOfDriftAtStart(GetParam().optInp, "30-Dec-1999", "02-Jan-2000");
    EXPECT_EQ(periodRows(summary),
              (std::vector<std::string>{"   1     -                              < 1e-6",
                                        "   2     -                              < 1e-6"}))
        << summary;
    EXPECT_TRUE(
        contains(summary, "     1          ConWatLay_Sub    25.00            0.00      1999\n"))
        << summary;
    EXPECT_TRUE(
        contains(summary, "     2          ConWatLay_Sub    75.00            0.00      2000\n"))
        << summary;
}

INSTANTIATE_TEST_SUITE_P(Input, YearlyPeaks,
                         ::testing::Values(InputCase{"Hourly", "Hourly"},
                                           InputCase{"Daily", "Daily"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ZENTRO under daily input across a year end: the yearly maxima of the exposure segment get a
// row per year. The drift of 5 mg.m-2 on 31 December gives 20.51 ug/L (as above) in 1999.
TEST(MonthAndYearRows, ZentroDailyInputWritesTheMaximumOfEachYear) {
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(1999, 12, 28, 10));
    std::string input = asZentroDitch(RunFolder::example("example.lmx"));
    input = withRecord(input, "OptInp", "Daily");
    input = withRecord(input, "TimStart", "30-Dec-1999");
    input = withRecord(input, "TimEnd", "02-Jan-2000");
    input = withRecord(input, "ExposureReport", "Yes");
    input = withLoadings(input, "31-Dec-1999 Drift 5.0 0.0 100.0\n");
    folder.write("zentro.lmx", input);
    const auto result = folder.run({"zentro.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("zentro.ERR");
    const std::string summary = folder.read("zentro.sum");
    // Year, maximum, its date and day number in the run.
    std::vector<std::string> maxima;
    for (const std::string& line : folder.lines("zentro.sum")) {
        if (!contains(line, "-1999") && !contains(line, "-2000")) continue;
        std::istringstream words(line);
        std::string year, value, date, day, rest;
        if (!(words >> year >> value >> date >> day) || (words >> rest) || year.size() != 4)
            continue;
        maxima.push_back(year + " " + (year == "1999" ? value : "-") + " " + date.substr(0, 11));
    }
    EXPECT_EQ(maxima, (std::vector<std::string>{"1999 20.51 31-Dec-1999", "2000 - 01-Jan-2000"}))
        << summary;
    std::vector<std::string> annual;
    for (const Row& row : balanceRows(summary)) {
        if (row.name == "BalWatLay") annual.push_back(row.label);
    }
    EXPECT_EQ(annual, (std::vector<std::string>{"1999 Dec", "1999", "2000"})) << summary;
}

struct StepCase {
    const char* name;
    const char* optInp;
    const char* timStart;
    const char* timEnd;
    const char* timStpWat;
    std::vector<std::string> labels;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortWaterSteps : public ::testing::TestWithParam<StepCase> {};

// Thousands of water steps of half a second add up to a substance clock a little short of
// midnight; the rows still carry the year (and month) they sum. A drift on 1 January shows
// which row holds the masses of 2000.
TEST_P(ShortWaterSteps, LabelEachRowWithThePeriodItSums) {
    const StepCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(1999, 12, 30, 5));
    std::string input = withRecord(RunFolder::example("example.lmx"), "OptInp", c.optInp);
    input = withRecord(input, "TimStart", c.timStart);
    input = withRecord(input, "TimEnd", c.timEnd);
    input = withUnitRecord(input, "TimStpWat", c.timStpWat, "(s)");
    input = withUnitRecord(input, "MaxTimStpWat", c.timStpWat, "(s)");
    folder.write("example.lmx", withLoadings(input, "01-Jan-2000 Drift 5.0 0.0 100.0\n"));
    const auto result = folder.run({"example.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    const std::string summary = folder.read("example.sum");
    const auto rows = balanceRows(summary);
    ASSERT_EQ(labels(rows), c.labels) << summary;
    // The annual rows of the water layer: AmaDrf, the third value, is the drift of 2000 alone.
    for (const Row& row : rows) {
        if (!row.name.empty() || row.label.size() != 4 || row.values.size() != 13) continue;
        if (row.label == "1999") {
            EXPECT_EQ(row.values[2], 0.0);
        } else {
            EXPECT_GT(row.values[2], 0.0) << row.label;
        }
    }
}

const std::vector<std::string> yearEnd = {"1999 Dec W", "1999 W",   "2000 W", "1999 Dec", "1999",
                                          "2000",       "1999 Dec", "1999",   "2000"};
const std::vector<std::string> year2000 = {"2000 W", "2000", "2000"};

INSTANTIATE_TEST_SUITE_P(
    Steps, ShortWaterSteps,
    ::testing::Values(
        StepCase{"YearEndHourly600", "Hourly", "31-Dec-1999", "01-Jan-2000", "600", yearEnd},
        StepCase{"YearEndHourlyHalfSecond", "Hourly", "31-Dec-1999", "01-Jan-2000", "0.5", yearEnd},
        StepCase{"OneDayHalfSecond", "Hourly", "01-Jan-2000", "01-Jan-2000", "0.5", year2000},
        StepCase{"TwoDaysHalfSecond", "Hourly", "01-Jan-2000", "02-Jan-2000", "0.5", year2000}),
    [](const auto& info) { return std::string(info.param.name); });

// Masses of 1e5 g and more do not fit the f10.4 fields of the balance rows: they are written
// wider, not as asterisks. 5000 m of the example ditch at 1000 g.m-3 hold
// about 0.39 m2 * 5000 m * 1000 g.m-3 = 1950000 g at the start.
TEST(MonthAndYearRows, MassesTooWideForTheirFieldsAreWrittenWhole) {
    RunFolder folder;
    folder.write("Westland.met", dailyWeather(1999, 12, 31, 3));
    std::string input = RunFolder::example("example.lmx");
    const std::string row = "\n100   4       1.0";
    ASSERT_NE(input.find(row), std::string::npos);
    input.replace(input.find(row), row.size(), "\n5000  4       1.0");
    folder.write("example.lmx", withUnitRecord(input, "ConSysWatIni", "1000", "(g.m-3)"));
    const auto result = folder.run({"example.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    const std::string summary = folder.read("example.sum");
    EXPECT_FALSE(contains(summary, "***")) << summary;
    std::vector<Row> mass;
    for (const Row& r : balanceRows(summary)) {
        if (r.name.empty() && r.label == "2000") mass.push_back(r);
    }
    ASSERT_EQ(mass.size(), 2u) << summary;  // the water layer, then the sediment
    constexpr std::size_t AmaIni = 1;       // DelAma, AmaIni, ...
    // Within 0.01 %: the start state holds a little more than the plain product (1950131.9 g).
    EXPECT_NEAR(mass[0].values[AmaIni], 1950000.0, 195.0) << summary;
}

}  // namespace
}  // namespace limnex::e2e

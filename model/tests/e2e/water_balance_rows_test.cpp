// The water balance rows of the summary: each volume worked by hand from the inputs (rain mm
// x water surface, drainage and run-off mm.h-1 x field x hours), and the row closing as
// DelSto = VolDra + VolRun + VolUps - VolDwn where the flow takes in what the row books.
// Where the replay of the hourly hydrology records leaves a remainder, the hourly
// VolErrWatLay of .out adds up to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The annual water balance row of a run of one year.
struct WaterRow {
    double delSto = NAN, prc = NAN, dra = NAN, run = NAN, ups = NAN, dwn = NAN;
    // DelSto less what the row books as entered and left (rain aside).
    double remainder() const { return delSto - (dra + run + ups - dwn); }
};

WaterRow annualWaterRow(const RunFolder& folder) {
    bool annual = false;
    for (const std::string& line : folder.lines("run1.sum")) {
        if (line.find("Annual water balance terms (m3)") != std::string::npos) annual = true;
        std::istringstream words(line);
        std::string year, identifier;
        WaterRow row;
        if (annual && words >> year >> identifier && identifier == "BalWatLay" &&
            words >> row.delSto >> row.prc >> row.dra >> row.run >> row.ups >> row.dwn)
            return row;
    }
    ADD_FAILURE() << "no annual water balance row\n" << folder.read("run1.sum");
    return {};
}

// The column of the annual mass balance row of the water layer (0 = DelAma, 4 = AmaDra).
double annualMass(const RunFolder& folder, int column) {
    bool annual = false;
    for (const std::string& line : folder.lines("run1.sum")) {
        if (line.find("Annual mass balance terms (g) in water system") != std::string::npos)
            annual = true;
        std::istringstream words(line);
        std::string year;
        std::vector<double> values;
        if (!annual || !(words >> year) || year != "2000") continue;
        for (double v = 0.0; words >> v;) values.push_back(v);
        if (values.size() == 13) return values[static_cast<std::size_t>(column)];
    }
    ADD_FAILURE() << "no annual mass balance row\n" << folder.read("run1.sum");
    return NAN;
}

// Every VolErrWatLay the run printed, in order.
std::vector<double> volumeErrors(const RunFolder& folder) {
    std::vector<double> values;
    for (const std::string& line : folder.lines("run1.out")) {
        std::istringstream words(line);
        std::string time, date, label;
        double value = 0.0;
        if (!line.empty() && line[0] != '*' && words >> time >> date >> label &&
            label == "VolErrWatLay" && words >> value)
            values.push_back(value);
    }
    return values;
}

// Records of a drainage (.m2l) or run-off (.r2l) file from 01-Jan-2000-01h00 on, one per hour
// (or, daily, per day from 02-Jan-2000 on): the water flux of record k (from 1) is
// flux[k % size] mm.h-1, its mass flux mass[k - 1] mg.m-2.h-1 (the last one from there on). A
// run-off record carries its water flux again in the sixth column, of which RatInfDir reaches
// the water.
std::string lateralFile(const std::string& kind, const std::vector<double>& flux, int records,
                        bool daily = false, const std::vector<double>& mass = {0.01}) {
    const bool runoff = kind == "r2l";
    std::string text = runoff ? "* Run-off\n*  Chemical: Sub\n#NumApp  0\n* No  Date  Mass\n"
                              : "* Drainage\n*   Compound : Sub\n#NumApp  0\n* No  Date  Mass\n";
    for (int k = 1; k <= records; ++k) {
        const int hours = daily ? 24 * k : k;
        const double q = flux[static_cast<std::size_t>(k) % flux.size()];
        const double m = mass[std::min(static_cast<std::size_t>(k - 1), mass.size() - 1)];
        char line[96];
        std::snprintf(line, sizeof line, "%02d-Jan-2000-%02dh00 %.4f %.4f", 1 + hours / 24,
                      hours % 24, q, m);
        text += line;
        if (runoff) {
            std::snprintf(line, sizeof line, " 1.0 0.001 %.4f", q);
            text += line;
        }
        text += "\n";
    }
    return text;
}

using Records = std::vector<std::pair<std::string, std::string>>;  // keyword, record

std::string zentroDitch(const Records& records) {
    std::string input = RunFolder::fixture("zentro_drained_ditch.lmx");
    for (const auto& [keyword, record] : records) input = withRecord(input, keyword, record);
    return input;
}

void runIn(RunFolder& folder, const std::string& input, const std::string& loadingName,
           const std::string& loading) {
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("Westland_C.s2l", RunFolder::example("Westland_C.s2l"));
    if (!loadingName.empty()) folder.write(loadingName, loading);
    folder.write("run1.lmx", input);
    const RunResult result = folder.run({"run1.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok"))
        << result.output << (folder.exists("run1.ERR") ? folder.read("run1.ERR") : "");
}

// The input with table `name` replaced by `table`.
std::string withTable(std::string input, const std::string& name, const std::string& table) {
    const auto start = input.find("table " + name);
    const auto end = input.find("end_table", start) + std::string("end_table\n").size();
    return input.replace(start, end - start, table);
}

const std::string RunoffFile = "runoff.r2l";
// The fixture fed by run-off instead, from the file RunoffFile.
std::string runoffInput(const Records& records) {
    Records all = {{"OptLoa", "PRZM OptLoa"}};
    all.insert(all.end(), records.begin(), records.end());
    return withTable(zentroDitch(all), "Soil", "table Soil\n" + RunoffFile + "\nend_table\n");
}
const std::string PondTable =
    "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
    "100 1 1.0 1.0 0.0\nend_table\n";
const std::string WeirTable =
    "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
    "(m) (-) (m) (-) (m) (m)\n100 4 1.0 1.0 0.0 0.1\nend_table\n";

struct RowCase {
    const char* name;
    std::string input;
    std::string loadingName, loading;
    double drained, runoff;  // m3 worked by hand
    double closure;          // |DelSto - (VolDra + VolRun + VolUps - VolDwn)| at most
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterBalanceRow : public ::testing::TestWithParam<RowCase> {};

// A day of steady lateral inflow, 24 hourly records:
// - drainage of 0.5 mm.h-1 from the strip of 10 m along the 100 m ditch: 0.5e-3 x 1000 x 24 =
//   12.0 m3;
// - run-off of 0.5 mm.h-1 with 0.5 mm.h-1 in the file's sixth column, of which RatInfDir 0.5
//   reaches the water: (0.5 + 0.25) e-3 m.h-1 x 10 m x 100 m x 24 h = 18.0 m3 along the ZENTRO
//   channel, and as much over the pond of 0.1 ha (1000 m2); the weir course of VELMOR takes no
//   run-off, so none is booked.
// The pond fills while its head over the crest rises, and the replay draws its outflow over
// the hour from the outflows at the hour's ends: it closes within 0.15 m3 of the 28 m3 that
// pass.
TEST_P(WaterBalanceRow, BooksWhatEntersAndCloses) {
    const RowCase& c = GetParam();
    RunFolder folder;
    runIn(folder, c.input, c.loadingName, c.loading);
    const WaterRow row = annualWaterRow(folder);
    EXPECT_NEAR(row.dra, c.drained, 5e-5);
    EXPECT_NEAR(row.run, c.runoff, 5e-5);
    EXPECT_LE(std::fabs(row.remainder()), c.closure)
        << row.delSto << " " << row.dra << " " << row.run << " " << row.ups << " " << row.dwn;
}

INSTANTIATE_TEST_SUITE_P(
    Summary, WaterBalanceRow,
    ::testing::Values(
        RowCase{"ZentroChannelDrainage", zentroDitch({}), "drain.m2l",
                lateralFile("m2l", {0.5}, 48), 12.0, 0.0, 0.005},
        RowCase{"ZentroChannelRunoff", runoffInput({}), RunoffFile, lateralFile("r2l", {0.5}, 48),
                0.0, 18.0, 0.005},
        RowCase{"ZentroPondRunoff",
                withTable(runoffInput({{"OptWaterSystemType", "Pond OptWaterSystemType"}}),
                          "WaterBody", PondTable),
                RunoffFile, lateralFile("r2l", {0.5}, 48), 0.0, 18.0, 0.15},
        RowCase{"VelmorWeirRunoff",
                withTable(runoffInput({{"CallingProgram", "VELMOR CallingProgram"}}), "WaterBody",
                          WeirTable),
                RunoffFile, lateralFile("r2l", {0.5}, 48), 0.0, 0.0, 0.05}),
    [](const auto& info) { return std::string(info.param.name); });

// The monthly row books the run-off of its month: January's 744 hours of (0.5 + 0.25) mm.h-1
// along 100 m of the 10 m strip, 0.75e-3 x 1000 x 744 = 558.0 m3.
TEST(WaterBalanceRows, MonthlyRowBooksTheRunoffOfItsMonth) {
    RunFolder folder;
    runIn(folder, runoffInput({{"TimEnd", "31-Jan-2000 TimEnd"}}), RunoffFile,
          lateralFile("r2l", {0.5}, 31 * 24 + 24));
    bool found = false;
    for (const std::string& line : folder.lines("run1.sum")) {
        std::istringstream words(line);
        std::string year, month, identifier;
        double delSto = 0.0, prc = 0.0, dra = 0.0, run = 0.0;
        if (words >> year >> month >> identifier && month == "Jan" && identifier == "BalWatLay" &&
            words >> delSto >> prc >> dra >> run) {
            found = true;
            EXPECT_NEAR(run, 558.0, 5e-5) << line;
        }
    }
    EXPECT_TRUE(found) << folder.read("run1.sum");
}

// The example's constant flow, 100 m.d-1 through 0.39 m2 for the day of 01-Jan-2000, takes in
// no rain: 39 m3 enter and leave at a depth of 0.3 m, while 2 mm fall on its surface of
// (1 + 2 x 0.3) m x 100 m: VolPrc 0.32 m3, outside the row's balance.
TEST(WaterBalanceRows, ConstantFlowBooksTheRainOutsideItsBalance) {
    RunFolder folder;
    runIn(folder, RunFolder::example("example.lmx"), "", "");
    const WaterRow row = annualWaterRow(folder);
    EXPECT_NEAR(row.prc, 0.32, 5e-5);
    EXPECT_NEAR(row.ups, 39.0, 5e-5);
    EXPECT_NEAR(row.dwn, 39.0, 5e-5);
    EXPECT_NEAR(row.delSto, 0.0, 5e-5);
}

// A volume that does not fit the f10.4 of a monthly row is written whole, after a blank, and
// moves the values after it to the right. 10000 m.d-1 through 0.39 m2 for the 31 days of
// January is 120900 m3 in and out; the example's weather rains 2, 3 and 1 mm a day in turn,
// 62 mm over the 160 m2 of the surface: 9.92 m3.
TEST(WaterBalanceRows, MonthlyVolumesTooWideForTheirFieldsAreWrittenWhole) {
    std::string input = RunFolder::example("example.lmx");
    for (const auto& [keyword, record] : Records{{"TimEnd", "31-Jan-2000 TimEnd"},
                                                 {"VelWatFlwBas", "10000 VelWatFlwBas (m.d-1)"},
                                                 {"TimStpWat", "6 TimStpWat (s)"},
                                                 {"MaxTimStpWat", "6 MaxTimStpWat (s)"}})
        input = withRecord(input, keyword, record);
    RunFolder folder;
    runIn(folder, input, "", "");
    const std::string row =
        "  2000 Jan   BalWatLay           0.0000     9.9200     0.0000     0.0000  120900.0000"
        "  120900.0000";
    bool found = false;
    for (const std::string& line : folder.lines("run1.sum")) found = found || line == row;
    EXPECT_TRUE(found) << folder.read("run1.sum");
}

// Drainage alternating 0.5 and 0.7 mm.h-1 hour by hour for three days, 0.6 mm.h-1 x 1000 m2 x
// 72 h = 43.2 m3. The channel's depth follows each hour's drainage, and the hourly records
// carry the water stored in each hour's last sub-step: the row leaves a remainder, whose hourly
// parts VolErrWatLay prints (VolUps + VolDra + VolRun - VolDwn - DelSto of the hour). With a
// steady 0.5 mm.h-1 of drainage or of run-off the depth stays, and so does every hour's
// VolErrWatLay at 0.
TEST(WaterBalanceRows, HourlyVolumeErrorsAddUpToTheRemainderOfTheRow) {
    RunFolder folder;
    runIn(folder, zentroDitch({{"TimEnd", "03-Jan-2000 TimEnd"}}), "drain.m2l",
          lateralFile("m2l", {0.5, 0.7}, 96));
    const WaterRow row = annualWaterRow(folder);
    EXPECT_NEAR(row.dra, 43.2, 5e-5);
    const std::vector<double> errors = volumeErrors(folder);
    ASSERT_EQ(errors.size(), 73u);  // the start and 72 hours
    double sum = 0.0;
    for (double e : errors) sum += e;
    EXPECT_GT(std::fabs(row.remainder()), 0.1);
    // The row's values are rounded to 5e-5 m3 each; the hourly errors are printed to 7 digits.
    EXPECT_NEAR(-sum, row.remainder(), 3e-4);

    // Steady drainage, and steady run-off, which the hour's volume error counts with it.
    const std::pair<std::string, std::string> steadyRuns[] = {
        {zentroDitch({{"TimEnd", "03-Jan-2000 TimEnd"}}), "drain.m2l"},
        {runoffInput({{"TimEnd", "03-Jan-2000 TimEnd"}}), RunoffFile}};
    for (const auto& [input, file] : steadyRuns) {
        RunFolder steady;
        runIn(steady, input, file, lateralFile(file.substr(file.size() - 3), {0.5}, 96));
        const std::vector<double> none = volumeErrors(steady);
        ASSERT_EQ(none.size(), 73u) << file;
        // From the second hour on (the first carries the start from the initial depth),
        // within the five digits the hydrology file keeps of each discharge: about 1.5e-3
        // m3.s-1 to 5e-8, 1.8e-4 m3 an hour at either end.
        for (std::size_t k = 2; k < none.size(); ++k)
            EXPECT_NEAR(none[k], 0.0, 3.6e-4) << file << " " << k;
    }
}

// A drainage file of daily input whose records carry 1, 2 and 3 mg.m-2.h-1 over the 1000 m2
// of the strip: 24, 48 and 72 g a day, 144 g. Each day's flux moves from the record before
// (0 before the first) to its own over 144 water steps of 600 s, each step at the flux of its
// start: a day takes 145/288 of the record before and 143/288 of its own, 11.9167, 35.9167 and
// 59.9167 g, 107.75 g in all.
TEST(WaterBalanceRows, LoadingFileMassRampsOverEachStepAndMissesHalfItsLastRecord) {
    RunFolder folder;
    runIn(folder,
          zentroDitch({{"TimEnd", "03-Jan-2000 TimEnd"},
                       {"OptInp", "Daily OptInp"},
                       {"AreaUpsWatCrsInp", "0.1 AreaUpsWatCrsInp (ha)"},
                       {"CofDisPhsInp", "100 CofDisPhsInp (m2.d-1)"}}),
          "drain.m2l", lateralFile("m2l", {0.5}, 5, true, {1.0, 2.0, 3.0}));
    EXPECT_NEAR(annualMass(folder, 4), 107.75, 5e-5);
}

}  // namespace
}  // namespace limnex::e2e

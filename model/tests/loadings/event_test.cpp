// The event table and the hourly event handling: tables Loadings and HorizontalProfiles, the
// application lines of the loading files, the event report, the flags and the drift load.
#include "loadings/event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "../support/param_name.h"
#include "integration/watlayflux.h"
#include "tests/loadings/loadings_harness.h"

namespace limnex::test {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures";

void copyFixture(const std::string& path, const std::string& as) {
    std::filesystem::copy_file(kFixtures / path, as);
}

// A ditch of 30 m in three segments (boundaries at 0, 10, 20 and 30 m).
std::string eventInput(const std::string& optLoa, const std::string& period,
                       const std::string& optInp, const std::string& loadings,
                       const std::string& profiles = "", const std::string& more = "",
                       CallingProgram callingProgram = CallingProgram::Zentro) {
    const bool bottom = isAnyOf(callingProgram, CallingProgram::Velmor, CallingProgram::Soram);
    return period + "Hour OptDelTimPrn\n" + optInp + " OptInp\nOffLine OptHyd\n" +
           "DaysFromSta DateFormat\ng12.5 RealFormat\nNo PrintCumulatives\n"
           "table compounds\nSub\nMet\nend_table\n" +
           optLoa + " OptLoa\nSoilless OptSys\ntable Loadings\n" + loadings +
           "end_table\ntable HorizontalProfiles\n" + profiles + "end_table\n" +
           "table WaterBody\n" +
           (bottom ? "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
                     "(m) (-) (m) (-) (m) (m)\n30 3 1.0 1.5 0.1 0.1\n"
                   : "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                     "(m) (-) (m) (-) (m)\n30 3 1.0 1.5 0.1\n") +
           "end_table\nAll OptOutputDistances\nMyDitch WaterbodyID\n" + more;
}

const std::string kJanuary2001 = "01-Jan-2001 TimStart\n10-Jan-2001 TimEnd\n";
const std::string kJanuary2000 = "01-Jan-2000 TimStart\n10-Jan-2000 TimEnd\n";

class EventRun : public LoadingRun {
  public:
    explicit EventRun(const std::string& input,
                      CallingProgram callingProgram = CallingProgram::Zentro)
        : LoadingRun(input, callingProgram) {
        shell.units().OpenNew(files::UnitWarnings, "run.WRN");
        // Surface widths of 1, 2 and 3 m.
        for (int j = 1; j <= 3; ++j)
            waterLayer.SETWATERLAYERPROPERTY(hydrology.wl.WIDWATSYSSUR, j, j);
        timer.SYNCHRONIZETIMLMX();
    }
    // The first call (at the start time), then shell steps until a loading event is found.
    int stepsToFirstLoading(int maxSteps) {
        events.GETEVT();
        for (int k = 0; k <= maxSteps; ++k) {
            if (events.FLGEVTDRF) return k;
            shell.UPDATESHELLTIM();
            timer.SYNCHRONIZETIMLMX();
            events.GETEVT();
        }
        return -1;
    }
    void steps(int count) {
        for (int k = 0; k < count; ++k) {
            shell.UPDATESHELLTIM();
            timer.SYNCHRONIZETIMLMX();
            events.GETEVT();
        }
    }
    std::vector<std::string> report() {
        shell.units().Flush(events.EVTFILUNIT());
        return readLines("evtfil.tmp");
    }
    std::vector<std::string> warnings() {
        shell.units().Flush(files::UnitWarnings);
        return readLines("run.WRN");
    }
};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string kReportHeader =
    "* Appl.No  Date/Hour              Mass (g ai.ha-1)    Areic mean deposition (mg.m-2)";

TEST(EventTable, DriftRowIsReportedOnItsDateAndFiresOnIt) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Daily", "05-Jan-2001 Drift 5.0 10 20\n"));
    EXPECT_EQ(run.stepsToFirstLoading(9), 4);  // 05-Jan-2001 00:00 is the end of step 4
    EXPECT_EQ(
        run.report(),
        (std::vector<std::string>{
            kReportHeader, "    1   05-Jan-2001                 not known              5.0000"}));
    const auto log = run.log();
    EXPECT_TRUE(contains(log, "Event table :"));
    EXPECT_TRUE(
        contains(log, "* Loading on the waterbody at 05-Jan-2001; loading =     5.0000 mg.m-2"));
    EXPECT_TRUE(contains(log, " Loading on the waterbody at 05-Jan-2001"));
    EXPECT_TRUE(contains(log, " Cumulative substance input from spray drift is 5.000 mg/m2"));
    // 5 mg.m-2 on segment 2 alone (10 to 20 m), 2 m wide: 0.01 g per metre of water course.
    EXPECT_NEAR(run.events.AMALOADRFWATLAYCUM(), 0.01, 1e-15);
    EXPECT_EQ(run.events.NUMEVT(), 1);
    EXPECT_TRUE(run.events.EVTLOA());
    EXPECT_EQ(run.events.STRWATSYSLOASTA(), 10.0);
    EXPECT_EQ(run.events.STRWATSYSLOAEND(), 20.0);
    EXPECT_DOUBLE_EQ(run.hydrology.WIDWATSYSSURAVG(), 2.0);
}

struct StretchCase {
    std::string row;
    double meanWidth;  // of the segments of widths 1, 2 and 3 m that the stretch covers
};

void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.row;
}

class EventStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(EventStretch, MeanWidthIsTakenOverTheSegmentsOfTheStretch) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Daily", GetParam().row));
    ASSERT_EQ(run.stepsToFirstLoading(9), 0);
    EXPECT_DOUBLE_EQ(run.hydrology.WIDWATSYSSURAVG(), GetParam().meanWidth);
    EXPECT_DOUBLE_EQ(run.events.AMALOADRFWATLAYCUM(), 0.004 * GetParam().meanWidth);
}

INSTANTIATE_TEST_SUITE_P(Loadings, EventStretch,
                         ::testing::Values(StretchCase{"01-Jan-2001 D 4 0 30\n", 2.0},
                                           StretchCase{"01-Jan-2001 D 4 10 10\n", 2.0},
                                           StretchCase{"01-Jan-2001 D 4 5 25\n", 2.0},
                                           StretchCase{"01-Jan-2001 D 4 20 30\n", 3.0},
                                           StretchCase{"01-Jan-2001 D 4 0 10\n", 1.0},
                                           StretchCase{"01-Jan-2001 D 4 9 11\n", 1.5}),
                         [](const auto& aInfo) { return ParamName(aInfo.param.row); });

// 100 m in 300 or 700 segments of 1/3 and 1/7 m: the segment lengths sum to 99.99999999999966
// and 99.99999999999957 m, short of the length by their rounding.
std::string manySegments(int numSeg, const std::string& loadings) {
    std::string input = eventInput("DriftOnly", kJanuary2001, "Daily", loadings);
    const std::string row = "30 3 1.0 1.5 0.1\n";
    input.replace(input.find(row), row.size(), "100 " + std::to_string(numSeg) + " 1.0 1.5 0.1\n");
    return input;
}

// A stretch over the whole water body loads every segment: with surface widths of j m in
// segment j, their mean is (n + 1) / 2 m, and 4 mg.m-2 adds 0.004 g.m-2 x that width per metre.
// An end within the tolerance for the rounding of the length (1e-9 of it) is the downstream end.
TEST(EventTable, StretchOverTheWholeWaterBodyOfManySegmentsLoadsEveryOne) {
    for (const auto& [numSeg, end] :
         {std::pair{300, "100.0"}, std::pair{700, "100.0"}, std::pair{300, "100.00000008"}}) {
        TempFolder folder;
        EventRun run(manySegments(numSeg, std::string("01-Jan-2001 D 4 0.0 ") + end + "\n"));
        ASSERT_LT(run.waterLayer.XBOU(numSeg), 100.0);
        for (int j = 1; j <= numSeg; ++j)
            run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.WIDWATSYSSUR, j, j);
        ASSERT_EQ(run.stepsToFirstLoading(9), 0) << numSeg;
        const double meanWidth = (numSeg + 1) / 2.0;
        EXPECT_DOUBLE_EQ(run.hydrology.WIDWATSYSSURAVG(), meanWidth) << numSeg;
        EXPECT_DOUBLE_EQ(run.events.AMALOADRFWATLAYCUM(), 0.004 * meanWidth) << numSeg;
    }
}

// Beyond the length by more than its rounding (1e-9 of it, 1e-7 m here) the end is refused,
// shown with the digits that make it longer.
TEST(EventTable, EndTrulyBeyondAWaterBodyOfManySegmentsIsRefused) {
    const std::pair<const char*, const char*> cases[] = {{"100.5", "100.5"},
                                                         {"100.00000012", "100.00000012"}};
    for (const auto& [end, shown] : cases) {
        TempFolder folder;
        EventRun run(manySegments(300, std::string("05-Jan-2001 D 5 10 ") + end + "\n"));
        EXPECT_EQ(run.errorOf([&] { run.events.GETEVT(); }),
                  (std::vector<std::string>{std::string("End of stretch of loadings in table "
                                                        "Events  ") +
                                                shown + " m  > length of waterbody",
                                            "Event number (row) =  1"}));
    }
}

TEST(EventTable, SoilLeachingApplicationsFallAt9AndCarryTheirMass) {
    TempFolder folder;
    EventRun run(eventInput("KORVA", kJanuary2000, "Hourly",
                            "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n"));
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    EXPECT_EQ(run.stepsToFirstLoading(200), 4 * 24 + 9);
    EXPECT_EQ(
        run.report(),
        (std::vector<std::string>{
            kReportHeader, "    1   05-Jan-2000-09h00           1200.0000              5.0000",
            "    2   06-Jan-2000-09h00            800.0000              2.5000"}));
    EXPECT_EQ(run.events.DAYEVT(2), 36529.375);
    EXPECT_EQ(run.events.OPTEVT(1), EventOption::SoilLeaching);
    EXPECT_EQ(run.events.AMAAPPKRVCUR(), 0.0);  // only VELMOR takes the applied mass
}

TEST(EventTable, DrainageAndRunoffApplicationDates) {
    TempFolder folder;
    EventRun macro(eventInput("MACRO", kJanuary2000, "Hourly",
                              "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "",
                              "table Soil\ndrain_a.m2l\nend_table\n"));
    copyFixture("macro/drain_a.m2l", "drain_a.m2l");
    macro.events.GETEVT();
    // 5-Jan-2000 becomes 05-Jan-2000 at 09:00.
    EXPECT_EQ(macro.events.DAYEVT(1), 36528.375);
    EXPECT_EQ(macro.events.OPTEVT(2), EventOption::Drainage);
}

// An application on the last day of the run (05-Jan-2000 at 09:00 with TimEnd 05-Jan-2000)
// lies after TimEnd at 0:00: the stop names the file, the application and its date.
TEST(EventTable, DrainageApplicationOnTheLastDayNamesItsFileAndDate) {
    TempFolder folder;
    EventRun macro(eventInput("MACRO", "01-Jan-2000 TimStart\n05-Jan-2000 TimEnd\n", "Hourly",
                              "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "",
                              "table Soil\ndrain_a.m2l\nend_table\n"));
    copyFixture("macro/drain_a.m2l", "drain_a.m2l");
    EXPECT_EQ(macro.errorOf([&] { macro.events.GETEVT(); }),
              (std::vector<std::string>{
                  "Date of loading is not in simulation period",
                  "Application 1 in file drain_a.m2l (row 1 of table Loadings) is dated "
                  "05-Jan-2000-09h00",
                  "A loading is applied from 01-Jan-2000-00h00 to 05-Jan-2000-00h00, a day before "
                  "the simulated period ends at 06-Jan-2000-00h00"}));
}

TEST(EventTable, RunoffApplicationsKeepTheirHour) {
    TempFolder folder;
    EventRun przm(eventInput("PRZM", kJanuary2000, "Hourly",
                             "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "",
                             "table Soil\nrunoff_a.r2l\nend_table\n"));
    copyFixture("przm/runoff_a.r2l", "runoff_a.r2l");
    przm.events.GETEVT();
    EXPECT_EQ(przm.events.DAYEVT(1), 36528.5);
    EXPECT_EQ(przm.events.DAYEVT(2), 36529.0 + 11.0 / 24.0);
    EXPECT_EQ(przm.events.OPTEVT(1), EventOption::Runoff);
}

TEST(EventTable, VelmorApplicationsLessThanADayApartStopTheRun) {
    TempFolder folder;
    EventRun run(eventInput("PRZM", kJanuary2000, "Hourly",
                            "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "",
                            "table Soil\nrunoff_a.r2l\nend_table\n", CallingProgram::Velmor),
                 CallingProgram::Velmor);
    copyFixture("przm/runoff_a.r2l", "runoff_a.r2l");
    // 05-Jan-2000 12:00 and 06-Jan-2000 11:00.
    const auto err = run.errorOf([&] {
        run.stepsToFirstLoading(200);
        run.steps(200);
    });
    EXPECT_EQ(err, (std::vector<std::string>{
                       "Time interval between applications < 24 h",
                       "Event number (row) =  2: application 2 in file runoff_a.r2l (row 2 of "
                       "table Loadings), dated 06-Jan-2000-11h00, comes 23 h after application "
                       "1, dated 05-Jan-2000-12h00",
                       "CallingProgram VELMOR takes one application in 24 h: date the "
                       "applications in file runoff_a.r2l at least 24 h apart"}));
}

// The event table keeps the applied mass of the soil leaching model's applications only: after
// a drainage or run-off file's application (0.8) a VELMOR run deposits nothing from the air,
// while the event report still shows the mass as the file gives it.
TEST(EventTable, VelmorTakesNoAppliedMassFromDrainageOrRunoffFiles) {
    struct Case {
        const char *optLoa, *fixture, *file, *reportLine;
    };
    const Case cases[] = {{"MACRO", "macro/drain_a.m2l", "drain_a.m2l",
                           "    1   05-Jan-2000-09h00              0.8000              5.0000"},
                          {"PRZM", "przm/runoff_a.r2l", "runoff_a.r2l",
                           "    1   05-Jan-2000-12h00              0.8000              5.0000"}};
    for (const Case& c : cases) {
        TempFolder folder;
        EventRun run(eventInput(c.optLoa, kJanuary2000, "Hourly",
                                "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "",
                                std::string("table Soil\n") + c.file + "\nend_table\n",
                                CallingProgram::Velmor),
                     CallingProgram::Velmor);
        copyFixture(c.fixture, c.file);
        run.stepsToFirstLoading(200);
        EXPECT_EQ(run.events.AMAAPPKRVCUR(), 0.0) << c.optLoa;
        const auto report = run.report();
        ASSERT_EQ(report.size(), 3u) << c.optLoa;
        EXPECT_EQ(report[1], c.reportLine) << c.optLoa;
    }
}

TEST(EventTable, ProfileDatesAreCountedAfterTheLoadings) {
    TempFolder folder;
    EventRun run(eventInput("SORAM", kJanuary2000, "Hourly", "", "03-Jan-2000\n04-Jan-2000\n"));
    run.events.GETEVT();
    EXPECT_EQ(run.events.NUMROWS(), 2);
    EXPECT_EQ(run.events.OPTEVT(1), EventOption::Profile);
    EXPECT_EQ(run.events.DAYEVT(2), 36527.0);  // 04-Jan-2000
    EXPECT_EQ(run.report(), (std::vector<std::string>{kReportHeader}));
}

struct TableFailure {
    std::string name;
    std::string optLoa, loadings, profiles;
    std::vector<std::string> err;
};

void PrintTo(const TableFailure& c, std::ostream* os) {
    *os << c.name;
}

class EventTableFailure : public ::testing::TestWithParam<TableFailure> {};

TEST_P(EventTableFailure, StopsTheRun) {
    TempFolder folder;
    const auto& c = GetParam();
    EventRun run(eventInput(c.optLoa, kJanuary2001, "Daily", c.loadings, c.profiles));
    EXPECT_EQ(run.errorOf([&] { run.events.GETEVT(); }), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Loadings, EventTableFailure,
    ::testing::Values(
        TableFailure{"FourWords",
                     "DriftOnly",
                     "05-Jan-2001 D 5 0\n",
                     "",
                     {"Spray  drift loading chosen - format must be: Date Loading Dosage "
                      "Startdis Enddis",
                      "Last row read is   1"}},
        TableFailure{
            "DateOnly", "DriftOnly", "05-Jan-2001\n", "", {"Illegal event found in row  1"}},
        // 01-Jan-2001 to 10-Jan-2001: the period runs to 11-Jan-2001 at 0:00, a loading is
        // taken from 31-Dec-2000 to 10-Jan-2001 at 0:00.
        TableFailure{"AfterTheEnd",
                     "DriftOnly",
                     "10-Jan-2001 D 5 0 1\n11-Jan-2001 D 5 0 1\n",
                     "",
                     {"Date of loading is not in simulation period",
                      "The loading of row 2 of table Loadings is dated 11-Jan-2001-00h00",
                      "A loading is applied from 01-Jan-2001-00h00 to 10-Jan-2001-00h00, a day "
                      "before the simulated period ends at 11-Jan-2001-00h00"}},
        TableFailure{"OnTheLastDayAfterMidnight",
                     "DriftOnly",
                     "10-Jan-2001-13h00 D 5 0 1\n",
                     "",
                     {"Date of loading is not in simulation period",
                      "The loading of row 1 of table Loadings is dated 10-Jan-2001-13h00",
                      "A loading is applied from 01-Jan-2001-00h00 to 10-Jan-2001-00h00, a day "
                      "before the simulated period ends at 11-Jan-2001-00h00"}},
        TableFailure{"TwoDaysBeforeStart",
                     "DriftOnly",
                     "30-Dec-2000 D 5 0 1\n",
                     "",
                     {"Date of loading is not in simulation period",
                      "The loading of row 1 of table Loadings is dated 30-Dec-2000-00h00",
                      "A loading is applied from 01-Jan-2001-00h00 to 10-Jan-2001-00h00, a day "
                      "before the simulated period ends at 11-Jan-2001-00h00"}},
        TableFailure{"StretchBeyondTheWaterBody",
                     "DriftOnly",
                     "05-Jan-2001 D 5 10 30.5\n",
                     "",
                     {"End of stretch of loadings in table Events  30.50 m  > length of "
                      "waterbody",
                      "Event number (row) =  1"}},
        TableFailure{"NegativeLoading",
                     "DriftOnly",
                     "05-Jan-2001 D -5 10 20\n",
                     "",
                     {"Loading in table Events < 0", "Event number (row) =  1"}},
        TableFailure{"EndBeforeStart",
                     "DriftOnly",
                     "05-Jan-2001 D 5 10 5\n",
                     "",
                     {"Distance to end of stretch of loadings in table Events < 10.00",
                      "Event number (row) =  1"}},
        TableFailure{"NonNumericDosage",
                     "DriftOnly",
                     "05-Jan-2001 D 5x 10 20\n",
                     "",
                     {"Fatal while reading table Loadings", "Last row read is   1",
                      "Dosage, start and end distance must be numbers, not 5x"}},
        TableFailure{
            "ProfileOfTwoWords",
            "DriftOnly",
            "",
            "05-Jan-2001 extra\n",
            {"Number of words in HorizontalProfiles table must be one", "Last row read is   1"}}),
    [](const auto& info) { return info.param.name; });

// The two soil leaching files of the fixtures, the date of the second application of the
// first one replaced.
void copyKorvaFilesWithSecondApplicationOn(const std::string& date) {
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    std::ifstream in("run_1.k2l");
    std::ostringstream text;
    text << in.rdbuf();
    std::string changed = text.str();
    changed.replace(changed.find("06-Jan-2000 0.8"), 11, date);
    std::filesystem::remove("run_1.k2l");
    std::ofstream("run_1.k2l") << changed;
}

TEST(EventTable, SoilLeachingDatesMustIncrease) {
    TempFolder folder;
    EventRun run(eventInput("KORVA", kJanuary2000, "Hourly",
                            "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n"));
    copyKorvaFilesWithSecondApplicationOn("05-Jan-2000");
    EXPECT_EQ(run.errorOf([&] { run.events.GETEVT(); }),
              (std::vector<std::string>{"Loading dates must be sequential",
                                        "Last row read is   2 (in header of *.k2l file)"}));
}

// A date of an application line that cannot be read names the file, the line and its text.
TEST(EventTable, BadApplicationDateNamesTheFileLineAndText) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"06-Jxn-2000",
         {"Illegal month in record KORVA",
          "File run_1.k2l, line 6: *Application 2 06-Jxn-2000 0.8 0.6"}},
        {"0x-Jan-2000",
         {"Fatal while reading record KORVA",
          "Format must be dd-mmm-yyyy, dd-mmm or xx-Emgddd, and",
          "File run_1.k2l, line 6: *Application 2 0x-Jan-2000 0.8 0.6"}},
        {"31-Feb-2000",
         {"The following date is illegal:", "31-Feb-2000-09h00",
          "File run_1.k2l, line 6: *Application 2 31-Feb-2000 0.8 0.6"}}};
    for (const auto& [date, expected] : cases) {
        TempFolder folder;
        EventRun run(eventInput("KORVA", kJanuary2000, "Hourly",
                                "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n"));
        copyKorvaFilesWithSecondApplicationOn(date);
        EXPECT_EQ(run.errorOf([&] { run.events.GETEVT(); }), expected) << date;
    }
}

TEST(EventTable, UnreadableApplicationLineNamesTheFileAndLine) {
    TempFolder folder;
    EventRun run(eventInput("MACRO", kJanuary2000, "Hourly", "01-Jan-2000 L 5.0 0 30\n", "",
                            "table Soil\ndrain_a.m2l\nend_table\n"));
    std::ifstream in(kFixtures / "macro/drain_a.m2l");
    std::ostringstream text;
    text << in.rdbuf();
    std::string changed = text.str();
    changed.replace(changed.find("#App 1 5-Jan"), 6, "#App x");
    std::ofstream("drain_a.m2l") << changed;
    EXPECT_EQ(run.errorOf([&] { run.events.GETEVT(); }),
              (std::vector<std::string>{"Fatal while reading application   1 in file drain_a.m2l",
                                        "File drain_a.m2l, line 5"}));
}

// Daily steps end at midnight: the 09:00 applications of the soil leaching model fall within a
// step and are applied at its end, the next midnight; the table keeps their own times.
TEST(EventTable, ApplicationsWithinADailyStepAreAppliedAtItsEnd) {
    TempFolder folder;
    EventRun run(eventInput("KORVA", kJanuary2000, "Daily",
                            "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n"));
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    // 05-Jan-2000 09:00 lies in step 5, which ends at 06-Jan-2000 00:00.
    EXPECT_EQ(run.stepsToFirstLoading(9), 5);
    EXPECT_EQ(run.timer.GETTIMLMX(), 36529.0);
    EXPECT_EQ(run.events.DAYEVT(1), 36528.375);
    EXPECT_NEAR(run.events.AMALOADRFWATLAYCUM(), 0.005 * 2.0, 1e-15);
    run.steps(1);
    EXPECT_NEAR(run.events.AMALOADRFWATLAYCUM(), 0.005 * 2.0 + 0.0025 * 1.0, 1e-15);
    EXPECT_TRUE(run.warnings().empty());
    const auto log = run.log();
    EXPECT_TRUE(
        contains(log, "* Applied at 06-Jan-2000-00h00, the end of the time step that holds it"));
    EXPECT_TRUE(
        contains(log, "* Applied at 07-Jan-2000-00h00, the end of the time step that holds it"));
    EXPECT_TRUE(contains(log, " Loading on the waterbody at 06-Jan-2000"));
    EXPECT_EQ(run.report()[1], "    1   05-Jan-2000-09h00           1200.0000              5.0000");
}

// A drift of table Loadings is dated by the user: one within a step is never applied, and the
// table warns of it.
TEST(EventTable, DriftWithinAStepIsWarnedWhenTheTableIsBuilt) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Daily", "05-Jan-2001-12h00 D 5 0 1\n"));
    EXPECT_EQ(run.stepsToFirstLoading(9), -1);
    const auto wrn = run.warnings();
    EXPECT_TRUE(contains(wrn, "Loading event   1 at 05-Jan-2001-12h00 is never applied"));
    EXPECT_TRUE(contains(wrn, "It does not fall at the end of a time step of the model"));
}

TEST(EventTable, DriftBeforeTheStartIsWarned) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Hourly", "31-Dec-2000 D 5 0 1\n"));
    run.events.GETEVT();
    EXPECT_FALSE(run.events.FLGEVTDRF);
    EXPECT_TRUE(contains(run.warnings(), "It lies before the start of the simulation"));
}

struct ScreenCase {
    std::string dosage;
    std::string text;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << "dosage " << c.dosage;
}

class EventScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EventScreen, CumulativeInputIsWrittenWithTheDigitsOfItsSize) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Daily",
                            "01-Jan-2001 D " + GetParam().dosage + " 0 30\n"));
    run.events.GETEVT();
    EXPECT_TRUE(contains(run.log(), " Cumulative substance input from spray drift is " +
                                        GetParam().text + " mg/m2"));
}

INSTANTIATE_TEST_SUITE_P(Loadings, EventScreen,
                         ::testing::Values(ScreenCase{"0", "0"}, ScreenCase{"0.00005", "< 1e-7"},
                                           ScreenCase{"0.0005", "0.000500"},
                                           ScreenCase{"0.005", "0.00500"},
                                           ScreenCase{"0.05", "0.0500"},
                                           ScreenCase{"12.3456", "12.346"},
                                           // The largest deposition of a row.
                                           ScreenCase{"50000", "50000.000"}),
                         [](const auto& aInfo) { return ParamName("dosage", aInfo.param.dosage); });

TEST(EventHandler, AtmosphericDepositionFlagIsLoweredByItsFirstReading) {
    TempFolder folder;
    EventRun run(eventInput("DriftOnly", kJanuary2001, "Daily", ""));
    run.events.FLGEVTATMDEP = true;
    EXPECT_FALSE(run.events.EVTATMDEP());
    run.events.FLGEVTATMDEP = true;
    EXPECT_TRUE(run.events.EVTATMDEP());
}

// Deposition after the first application of a VELMOR run: 1.2 kg.ha-1 (0.12 g.m-2) on a
// crop cover of 0.5. The crop edge lies XCrpWatSysTop + 0.65 m from the centre of the ditch
// (bottom width 1 m, side slope 1.5, bottom depth 0.1 m). Fluxes worked out by hand from the
// vapour pressure at 20 C and the class shares (python3).
struct DepositionCase {
    double preVapRef;      // Pa
    double temRefVap;      // C
    double molEntVap;      // kJ.mol-1
    double xCrpWatSysTop;  // m
    double flux;           // g.m-2.s-1
};

void PrintTo(const DepositionCase& c, std::ostream* os) {
    *os << "PreVapRef " << c.preVapRef << " Pa, TemRefVap " << c.temRefVap << ", MolEntVap "
        << c.molEntVap << ", height " << c.xCrpWatSysTop << " m";
}

class Deposition : public ::testing::TestWithParam<DepositionCase> {};

std::string depositionRecords(const std::string& sub, const std::string& met,
                              const std::string& more) {
    auto records = [](const std::string& name, const std::string& values) {
        std::istringstream in(values);
        std::string p, t, h;
        in >> p >> t >> h;
        return p + " PreVapRef_" + name + " (Pa)\n" + t + " TemRefVap_" + name + " (C)\n" + h +
               " MolEntVap_" + name + " (kJ.mol-1)\n";
    };
    return records("Sub", sub) + records("Met", met) + more;
}

// The flux of each compound in the first segment; every segment receives the same. Without
// the metabolite the run holds the applied substance alone.
std::vector<double> depositionAfterFirstApplication(const std::string& records,
                                                    bool withMetabolite = true) {
    std::string input = eventInput("KORVA", kJanuary2000, "Hourly",
                                   "01-Jan-2000 L 5.0 0 30\n01-Jan-2000 L 2.5 0 10\n", "", records,
                                   CallingProgram::Velmor);
    if (!withMetabolite) {
        const std::string both = "table compounds\nSub\nMet\nend_table\n";
        input.replace(input.find(both), both.size(), "table compounds\nSub\nend_table\n");
    }
    EventRun run(input, CallingProgram::Velmor);
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    if (!withMetabolite) {
        std::ifstream in("run_1.k2l");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string two = "Number of substances:   2";
        text.replace(text.find(two), two.size(), "Number of substances:   1");
        std::ofstream("run_1.k2l") << text;
    }
    run.stepsToFirstLoading(200);
    EXPECT_TRUE(run.events.FLGEVTATMDEP);
    WATERLAYERFLUXES& fluxes = *run.modules.waterLayerFluxes;
    fluxes.UPDATEFLMATMDEP();
    const int numCmp = run.modules.compounds->GETNUMCMP();
    EXPECT_EQ(numCmp, withMetabolite ? 2 : 1);
    std::vector<double> flux;
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        for (int seg = 2; seg <= 3; ++seg)
            EXPECT_EQ(fluxes.FLMATMDEP(seg, cmp), fluxes.FLMATMDEP(1, cmp));
        flux.push_back(fluxes.FLMATMDEP(1, cmp));
    }
    return flux;
}

TEST_P(Deposition, FluxOfTheVapourPressureClass) {
    TempFolder folder;
    const auto& c = GetParam();
    std::ostringstream sub;
    sub.precision(17);
    sub << c.preVapRef << ' ' << c.temRefVap << ' ' << c.molEntVap;
    const auto flux = depositionAfterFirstApplication(depositionRecords(
        sub.str(), "0 20 0",
        std::to_string(c.xCrpWatSysTop) + " XCrpWatSysTop (m)\n0.3 FraAtmDepCum24h (-)\n"));
    ASSERT_EQ(flux.size(), 2u);
    EXPECT_NEAR(flux[0], c.flux, 1e-12 * c.flux);
    EXPECT_EQ(flux[1], 0.0);  // a vapour pressure of 0 receives nothing
}

INSTANTIATE_TEST_SUITE_P(
    Loadings, Deposition,
    ::testing::Values(DepositionCase{5e-6, 20, 0, 0.35, 0.0},
                      DepositionCase{5e-5, 20, 0, 0.35, 6.180555555555555e-10},
                      DepositionCase{1.2e-5, 20, 0, 0.35, 6.180555555555555e-10},
                      DepositionCase{0.001, 20, 0, 10.35, 1.78050419978782e-09},
                      // 0.012 Pa at 25 C is 0.00624 Pa at 20 C.
                      DepositionCase{0.012, 25, 95, 10.35, 1.252798203923104e-08},
                      DepositionCase{0.008, 20, 0, 0.35, 2.159722222222222e-08},
                      // Within 1e-9 Pa of a class limit belongs to the higher class.
                      DepositionCase{0.0049999995, 20, 0, 0.35, 2.159722222222222e-08},
                      DepositionCase{0.02, 20, 0, 0.35, 4.166666666666666e-07},
                      // Close to a class limit once brought to 20 C (x 0.5201462 from 25 C
                      // with 95 kJ.mol-1): 1.925e-4 Pa is 1.00128e-4 Pa, 1.92e-4 Pa is
                      // 0.99868e-4 Pa, 0.0194 Pa is 0.0100908 Pa, 0.019 Pa is 0.0098828 Pa.
                      DepositionCase{1.925e-4, 25, 95, 0.35, 3.0694444444444444e-09},
                      DepositionCase{1.92e-4, 25, 95, 0.35, 6.180555555555555e-10},
                      DepositionCase{0.0194, 25, 95, 0.35, 4.166666666666666e-07},
                      DepositionCase{0.019, 25, 95, 0.35, 2.159722222222222e-08}),
    [](const auto& aInfo) {
        return ParamName(aInfo.index, "PreVapRef", aInfo.param.preVapRef, "height",
                         aInfo.param.xCrpWatSysTop);
    });

TEST(Deposition, OnlyTheFirstCompoundsVapourPressureReadsTheDepositedFraction) {
    TempFolder folder;
    // No FraAtmDepCum24h record: reading it would stop the run.
    const auto flux = depositionAfterFirstApplication(
        depositionRecords("0.001 20 0", "0.5 20 0", "0.35 XCrpWatSysTop (m)\n"));
    ASSERT_EQ(flux.size(), 2u);
    EXPECT_NEAR(flux[0], 0.01 / 86400 * 0.12 * 0.221, 1e-22);
    EXPECT_EQ(flux[1], 0.0);
}

// A run of the applied substance alone: its vapour pressure (0.0194 Pa at 25 C, 0.0100908 Pa
// at 20 C) reads the deposited fraction, 0.3 of 0.12 g.m-2 in a day.
TEST(Deposition, ARunWithOneCompoundReadsTheDepositedFraction) {
    TempFolder folder;
    const auto flux = depositionAfterFirstApplication(
        "0.0194 PreVapRef_Sub (Pa)\n25 TemRefVap_Sub (C)\n95 MolEntVap_Sub (kJ.mol-1)\n"
        "0.35 XCrpWatSysTop (m)\n0.3 FraAtmDepCum24h (-)\n",
        false);
    ASSERT_EQ(flux.size(), 1u);
    EXPECT_NEAR(flux[0], 0.3 * 0.12 / 86400, 1e-18);
}

}  // namespace
}  // namespace limnex::test

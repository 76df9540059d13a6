// Shell clock, print schedule and wall clock.

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr double jan1st2000 = 36524.0;
// 1/24 has no exact binary value, so adding it up drifts. The exact comparisons at whole days
// below hold only if the clock corrects that drift.
constexpr double hour = 1.0 / 24.0;

// Builds a shell whose input holds the four records of the period and the print schedule. The
// tests then call RDTIMERS, which has to come before any step or print moment is asked for.
class ShellClockTest : public ShellTest {
  protected:
    // Each record is the value followed by its name. The last argument sets the interval for the
    // option Other; for the calendar options and Automatic the interval is worked out from the
    // dates instead.
    SISHELLLMX& startClock(const std::string& start, const std::string& end,
                           const std::string& option, const std::string& every = "1") {
        SISHELLLMX& shell = start_({start + " TimStart", end + " TimEnd", option + " OptDelTimPrn",
                                    every + " DelTimPrn (d)"});
        return shell;
    }
    // Inside startClock the parameter start hides the inherited function of that name, so the call
    // goes through this differently named wrapper.
    SISHELLLMX& start_(const std::vector<std::string>& lines) { return ShellTest::start(lines); }
};

TEST_F(ShellClockTest, PeriodFromTheInput) {
    SISHELLLMX& shell = startClock("01-Jan-2000", "31-Dec-2000", "Day");
    shell.RDTIMERS();
    EXPECT_EQ(shell.TIMSTART(), jan1st2000);
    EXPECT_EQ(shell.TIMSHELL(), jan1st2000);
    // The end date is included in the run: TimEnd 31-Dec-2000 ends at 0:00 on 1 January 2001, 366
    // days after the start.
    EXPECT_EQ(shell.TIMEND(), jan1st2000 + 366);
    EXPECT_EQ(shell.DELTIMPRN(), 1.0);
    EXPECT_EQ(shell.TIMNXTPRN(), jan1st2000 + 1);
}

TEST_F(ShellClockTest, AStartWithAnHourStillStartsOnTheWholeDay) {
    SISHELLLMX& shell = startClock("01-Jan-2000-10h00", "01-Jan-2000", "Day");
    shell.RDTIMERS();
    // The hour is dropped from the start, so a run that starts and ends on the same date still
    // lasts one full day.
    EXPECT_EQ(shell.TIMSTART(), jan1st2000);
    EXPECT_EQ(shell.TIMEND(), jan1st2000 + 1);
}

TEST_F(ShellClockTest, FirstPrintInterval) {
    struct Case {
        std::string start, end, option, every;
        double interval;
    };
    // The Automatic rows come to one day per full thousand days of the run, and at least 1: 2500
    // days give 2 and 12345 give 12. The calendar options take the length of the period that
    // begins at the start date, so the last decade of February is 8 or 9 days.
    const std::vector<Case> cases = {
        {"01-Jan-2000", "26-Sep-2002", "Automatic", "1", 1.0},   // 999 days
        {"01-Jan-2000", "05-Nov-2006", "Automatic", "1", 2.0},   // 2500 days
        {"01-Jan-1990", "19-Oct-2023", "Automatic", "1", 12.0},  // 12345 days
        {"01-Jan-2000", "31-Dec-2000", "Other", "7", 7.0},
        {"01-Jan-2000", "31-Dec-2000", "Hour", "1", hour},
        {"21-Feb-2001", "31-Dec-2001", "Decade", "1", 8.0},
        {"21-Feb-2000", "31-Dec-2000", "Decade", "1", 9.0},
        {"11-Feb-2000", "31-Dec-2000", "Decade", "1", 10.0},
        {"01-Feb-2000", "31-Dec-2000", "Month", "1", 29.0},
        {"01-Jan-2001", "31-Dec-2001", "Year", "1", 365.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.start + " " + c.end);
        SISHELLLMX& shell = startClock(c.start, c.end, c.option, c.every);
        shell.RDTIMERS();
        EXPECT_DOUBLE_EQ(shell.DELTIMPRN(), c.interval);
        TearDown();
        SetUp();
    }
}

TEST_F(ShellClockTest, RefusedClockSettings) {
    const std::string recommend = "We recommend to start at January 1 of any year";
    struct Case {
        std::string start, end, option, every;
        Lines expected;
    };
    // The order of the checks shows in the value 0.5, which is neither whole nor at least 1: the
    // minimum is what gets reported. 00-Jan-1900 is readable as a date but lies at time -1, so it
    // is refused for being before the calendar's origin.
    const std::vector<Case> cases = {
        {"01-Jan-2000", "31-Dec-1999", "Day", "1", {"TimEnd < TimStart"}},
        {"00-Jan-1900", "31-Dec-1999", "Day", "1", {"TimStart before 01-Jan-1900"}},
        {"01-Jan-2000",
         "31-Dec-2000",
         "Other",
         "2.5",
         {"Print time step should be integer",
          "DelTimPrn is 2.5 (d): set it to a whole number of days"}},
        // A fraction beyond six digits is shown as it was read.
        {"01-Jan-2000",
         "31-Dec-2000",
         "Other",
         "7.0000001",
         {"Print time step should be integer",
          "DelTimPrn is 7.0000001 (d): set it to a whole number of days"}},
        {"01-Jan-2000",
         "31-Dec-2000",
         "Other",
         "0.5",
         {"FATAL: value < minimum", "Input was:   0.5000000    ; the mimimum value is:    1.000000",
          "Variable name is: DelTimPrn"}},
        {"05-Mar-2000",
         "31-Dec-2000",
         "Decade",
         "1",
         {"OptDelTimPrn was set to Decade",
          "TimStart must be set equal to the beginning of a decade", recommend}},
        {"02-Mar-2000",
         "31-Dec-2000",
         "Month",
         "1",
         {"OptDelTimPrn was set to Month", "TimStart must be set equal to the beginning of a month",
          recommend}},
        {"01-Feb-2000",
         "31-Dec-2000",
         "Year",
         "1",
         {"OptDelTimPrn was set to Year", "TimStart must be set equal to the beginning of a year",
          recommend}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.start);
        SISHELLLMX& shell = startClock(c.start, c.end, c.option, c.every);
        EXPECT_EQ(expectStop([&] { shell.RDTIMERS(); }), c.expected);
        TearDown();
        SetUp();
    }
}

TEST_F(ShellClockTest, HourlyStepsAndPrintsMeetExactlyAtWholeDays) {
    SISHELLLMX& shell = startClock("01-Jan-2000", "31-Dec-2000", "Hour");
    shell.RDTIMERS();
    shell.SETDELTIMSHELL(hour);
    int prints = 0;
    for (int step = 1; step <= 48; ++step) {
        shell.UPDATESHELLTIM();
        // The next print moment moves on only when the clock meets it. One missed meeting would
        // leave it behind for good, and the count would stay below 48.
        if (SISHELLLMX::EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            ++prints;
            shell.SETTIMNXTPRN();
        }
        // The hour counter runs from 0 to 23 and is back at 0 when a day is complete.
        EXPECT_EQ(shell.NUMHOURSHELL, step % 24);
        if (step == 24) EXPECT_EQ(shell.TIMSHELL(), jan1st2000 + 1);
    }
    EXPECT_EQ(prints, 48);
    EXPECT_EQ(shell.TIMSHELL(), jan1st2000 + 2);
    EXPECT_EQ(shell.TIMNXTPRN(), jan1st2000 + 2 + hour);

    // A later phase starts counting again from the start.
    shell.RESETSHELLTIM();
    // The clock and the print schedule are separate state, so a new phase has to reset both;
    // otherwise the next print moment would still lie two days ahead.
    shell.RESETSHELLTIMPRN();
    EXPECT_EQ(shell.TIMSHELL(), jan1st2000);
    EXPECT_EQ(shell.TIMNXTPRN(), jan1st2000 + hour);
    shell.UPDATESHELLTIM();
    EXPECT_EQ(shell.NUMHOURSHELL, 1);
    for (int step = 2; step <= 24; ++step) {
        shell.UPDATESHELLTIM();
        if (SISHELLLMX::EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) shell.SETTIMNXTPRN();
    }
    EXPECT_EQ(shell.NUMHOURSHELL, 0);
    EXPECT_EQ(shell.TIMSHELL(), jan1st2000 + 1);
}

TEST_F(ShellClockTest, TenMinuteStepsAreResynchronisedDaily) {
    SISHELLLMX& shell = startClock("01-Jan-2000", "31-Dec-2000", "Day");
    shell.RDTIMERS();
    shell.SETDELTIMSHELL(1.0 / 144.0);
    // 144 steps of ten minutes make one day, and the sum must land exactly on the whole number.
    for (int step = 0; step < 144; ++step) shell.UPDATESHELLTIM();
    EXPECT_EQ(shell.TIMSHELL(), jan1st2000 + 1);
}

TEST_F(ShellClockTest, MonthlyAndYearlyPrintMoments) {
    SISHELLLMX& shell = startClock("01-Jan-2000", "31-Dec-2001", "Month");
    shell.RDTIMERS();
    // Print moments follow the calendar and not a fixed interval: January 31, then 29, 31 and 30
    // days, giving 31, 60, 91 and 121.
    std::vector<double> moments{shell.TIMNXTPRN()};
    for (int i = 0; i < 3; ++i) {
        shell.SETTIMNXTPRN();
        moments.push_back(shell.TIMNXTPRN());
    }
    EXPECT_EQ(moments, (std::vector<double>{jan1st2000 + 31, jan1st2000 + 60, jan1st2000 + 91,
                                            jan1st2000 + 121}));
    TearDown();
    SetUp();
    SISHELLLMX& yearly = startClock("01-Jan-2000", "31-Dec-2003", "Year");
    yearly.RDTIMERS();
    yearly.SETTIMNXTPRN();
    // The first yearly moment is 366 days on, and the second adds the 365 days of 2001.
    EXPECT_EQ(yearly.TIMNXTPRN(), jan1st2000 + 366 + 365);
}

TEST_F(ShellClockTest, WallClockSecondsAndRunTimeOverMidnight) {
    SISHELLLMX& shell = startClock("01-Jan-2000", "31-Dec-2000", "Day");
    // The shell takes ownership of the clock. At 23:59:30 the seconds since midnight are 23 * 3600
    // + 59 * 60 + 30 = 86370.
    shell.SETWALLCLOCK(std::make_unique<FixedClock>(LocalTime{2026, 12, 13, 23, 59, 30}));
    int seconds = 0;
    shell.CPU_TIME(seconds);
    EXPECT_EQ(seconds, 86370);
    EXPECT_EQ(shell.wallClock().now().day, 13);
    // An end reading below the start reading means midnight has passed: 86400 - 86370 + 100 = 130.
    EXPECT_EQ(SISHELLLMX::ELAPSEDSECONDS(86370, 100), 130);
    EXPECT_EQ(SISHELLLMX::ELAPSEDSECONDS(100, 190), 90);
}

}  // namespace
}  // namespace limnex::testing

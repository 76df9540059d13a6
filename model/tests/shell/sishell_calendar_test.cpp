// Calendar: day numbers, date texts and the calendar periods of the print schedule.

#include <chrono>

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;
using S = SISHELLLMX;

// Model time counts days from 0:00 on 1 January 1900, which is 0. The hundred years to 2000 hold
// 100 * 365 days plus 24 leap days, since 1900 is not a leap year: 36524.
constexpr double jan1st2000 = 36524.0;  // model time of 0:00 on 1 January 2000

// The conversions called through S are static and need no shell. RDDATE and STRTODATE run on a
// shell from start(), because a text they refuse ends the run, and expectStop hands back the error
// lines of that stop.
class ShellCalendarTest : public ShellTest {};

TEST_F(ShellCalendarTest, InputDates) {
    SISHELLLMX& shell = start({"x"});
    struct Case {
        std::string text;
        double time;
    };
    // The expected times follow from day counts: 29 February is 31 + 28 = 59 days after 1 January,
    // and 15 March 2001 is 36524 + 366 + 31 + 28 + 14 = 36963. Day 00 is accepted and means the
    // day before the first of the month.
    const std::vector<Case> cases = {
        {"01-Jan-1900", 0.0},
        {"01-Jan-2000", jan1st2000},
        {"1-Jan-2000", jan1st2000},
        {"29-Feb-2000", jan1st2000 + 59},
        {"00-Jan-2000", jan1st2000 - 1},
        {"01-Mar", 59.0},                              // year 1900
        {"15-Mar-2001-10h30", 36963.0 + 10.0 / 24.0},  // minutes are not counted
        {"15-Mar-2001-1030", 36963.0 + 10.0 / 24.0},
        {"31-Dec-2000", jan1st2000 + 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(shell.RDDATE(c.text, "TimStart"), c.time);
    }
}

TEST_F(ShellCalendarTest, AnHourInADateIsAnHourWhateverTheShellStep) {
    SISHELLLMX& shell = start({"x"});
    // 06h00 must add 6 / 24 = 0.25 day under a daily step as well as an hourly one. If the hour
    // were counted in shell steps, the two results would differ.
    shell.SETDELTIMSHELL(1.0);
    EXPECT_DOUBLE_EQ(shell.RDDATE("01-Jan-2000-06h00", "Evt"), jan1st2000 + 0.25);
    shell.SETDELTIMSHELL(1.0 / 24.0);
    EXPECT_DOUBLE_EQ(shell.RDDATE("01-Jan-2000-06h00", "Evt"), jan1st2000 + 0.25);
}

TEST_F(ShellCalendarTest, BadInputDates) {
    const Lines unreadable = {"Fatal while reading record TimStart",
                              "Format must be dd-mmm-yyyy, dd-mmm or xx-Emgddd, and",
                              "number of applications in lmx and lateral entry file must be equal"};
    struct Case {
        std::string text;
        Lines expected;
    };
    // A date without a year belongs to 1900, which has no 29 February, so 29-Feb is refused like
    // 29-Feb-1900. Month names are case-sensitive, and they get their own message, apart from the
    // one for a text whose layout cannot be read.
    const std::vector<Case> cases = {
        {"29-Feb-1900", {"The following date is illegal:", "29-Feb-1900"}},
        {"31-Apr-2001", {"The following date is illegal:", "31-Apr-2001"}},
        {"29-Feb", {"The following date is illegal:", "29-Feb"}},
        {"01-Jan-1850", {"The following date is illegal:", "01-Jan-1850"}},
        {"01-jan-2000", {"Illegal month in record TimStart"}},
        {"01-JAN-2000", {"Illegal month in record TimStart"}},
        {"1-Jan-200", unreadable},
        {"xx-Jan-2000", unreadable},
        {"2000-01-01-1", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SISHELLLMX& shell = start({"x"});
        EXPECT_EQ(expectStop([&] { shell.RDDATE(c.text, "TimStart"); }), c.expected);
        // Renews the fixture by hand, so that the next case starts from a fresh one after this
        // stop. Ending on SetUp leaves it ready for the TearDown that the test framework runs
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ShellCalendarTest, DateTexts) {
    struct Case {
        double time;
        std::string text;
    };
    // Every text is 17 characters wide: at a whole day six blanks stand where -10h00 would.
    // Minutes appear as 00 or 30, so 09:10 reads 09h30. A time 0.9995 into the day, about 43 s
    // before midnight, already carries the name of the next day.
    const std::vector<Case> cases = {
        {jan1st2000, "01-Jan-2000      "},
        {jan1st2000 + 10.0 / 24.0, "01-Jan-2000-10h00"},
        {jan1st2000 + 10.5 / 24.0, "01-Jan-2000-10h30"},
        {jan1st2000 + 9.0 / 24.0, "01-Jan-2000-09h00"},
        {jan1st2000 + (9.0 + 10.0 / 60.0) / 24.0, "01-Jan-2000-09h30"},
        {jan1st2000 + 4.5, "05-Jan-2000-12h00"},
        {0.0, "01-Jan-1900      "},
        {jan1st2000 + 0.9995, "02-Jan-2000      "},
        {jan1st2000 + 1 - 1e-12, "02-Jan-2000      "},
        {jan1st2000 + 59, "29-Feb-2000      "},
        {jan1st2000 + 365, "31-Dec-2000      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(S::DAYTOSTR(c.time), c.text);
    }
}

// The substance clock adds up its water steps: 144 steps of 600 s from midnight land a rounding
// past the next midnight, 7200 steps of 0.5 s a rounding short of the hour. A date text names
// the time to the whole minute, so one instant has one text whatever the steps that led there.
double sumOfSteps(double from, int steps, double seconds) {
    double time = from;
    // The repeated addition is what builds up the rounding error. Computing from + steps * seconds
    // / 86400 would round just a few times and give a time too clean to test the date texts with.
    for (int i = 0; i < steps; ++i) time += seconds / 86400.0;
    return time;
}

TEST_F(ShellCalendarTest, DateTextsNameTheTimeToTheMinute) {
    constexpr double jan2nd = jan1st2000 + 1.0;
    constexpr double second = 1.0 / 86400.0;
    struct Case {
        const char* name;
        double time;
        std::string text;
    };
    // Just after midnight the nearest minute decides: 29 s is minute 0 and shows the day alone, 31
    // s is minute 1 and brings in 00h00. Before midnight the step to the next day comes earlier,
    // as 31 s short already names 2 January, while two minutes short still reads 23h30. Within an
    // hour, 5 minutes past stays at 10h00 and 6 minutes past becomes 10h30.
    const std::vector<Case> cases = {
        {"a day of 600 s steps", sumOfSteps(jan1st2000, 144, 600.0), "02-Jan-2000      "},
        {"a rounding past midnight", jan2nd + 1e-10, "02-Jan-2000      "},
        {"a rounding short of midnight", jan2nd - 1e-10, "02-Jan-2000      "},
        {"29 s past midnight", jan2nd + 29 * second, "02-Jan-2000      "},
        {"31 s past midnight", jan2nd + 31 * second, "02-Jan-2000-00h00"},
        {"31 s short of midnight", jan2nd - 31 * second, "02-Jan-2000      "},
        {"two minutes short of midnight", jan2nd - 120 * second, "01-Jan-2000-23h30"},
        {"an hour of 0.5 s steps", sumOfSteps(jan1st2000, 7200, 0.5), "01-Jan-2000-01h00"},
        {"a rounding short of 10h00", jan1st2000 + 10.0 / 24.0 - 1e-10, "01-Jan-2000-10h00"},
        {"a rounding past 10h00", jan1st2000 + 10.0 / 24.0 + 1e-10, "01-Jan-2000-10h00"},
        {"20 s short of 10h00", jan1st2000 + 10.0 / 24.0 - 20 * second, "01-Jan-2000-10h00"},
        {"5 minutes past 10h00", jan1st2000 + 10.0 / 24.0 + 300 * second, "01-Jan-2000-10h00"},
        {"6 minutes past 10h00", jan1st2000 + 10.0 / 24.0 + 360 * second, "01-Jan-2000-10h30"},
        {"a rounding short of 23h00", jan1st2000 + 23.0 / 24.0 - 1e-10, "01-Jan-2000-23h00"},
        {"a rounding past the year's end", jan1st2000 + 366.0 + 1e-10, "01-Jan-2001      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S::DAYTOSTR(c.time), c.text);
    }
}

// The day ordinal counts the day that a time's date text names: 1 on the first simulated day.
TEST_F(ShellCalendarTest, DayOrdinalCountsTheDayTheDateTextNames) {
    // With this start, 1 January 2000 is day 2. A time 1e-9 day before that midnight has a text
    // naming 1 January, so its ordinal must be 2 as well; plain truncation of the elapsed days
    // would give 1.
    constexpr double start = jan1st2000 - 1.0;  // 31 December 1999
    struct Case {
        const char* name;
        double time;
        double ordinal;
    };
    const std::vector<Case> cases = {
        {"the start", start, 1.0},
        {"noon of the first day", start + 0.5, 1.0},
        {"two minutes short of midnight", jan1st2000 - 120.0 / 86400.0, 1.0},
        {"a rounding short of midnight", jan1st2000 - 1e-9, 2.0},
        {"a rounding past midnight", jan1st2000 + 1e-9, 2.0},
        {"a day of 0.5 s steps", sumOfSteps(start, 172800, 0.5), 2.0},
        {"a rounding short of the next midnight", jan1st2000 + 1.0 - 1e-9, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S::DAYORDINAL(c.time, start), c.ordinal);
    }
}

TEST_F(ShellCalendarTest, DateTextIsTheInverseOfTheInputDateAtWholeDays) {
    SISHELLLMX& shell = start({"x"});
    // A step of 97 days shares no factor with the length of a week, month or year, so the samples
    // spread over days, months and leap years up to 2023. The texts are passed on with their six
    // trailing blanks, which RDDATE therefore has to accept.
    for (double time = 0.0; time < 45000.0; time += 97.0) {
        const std::string text = S::DAYTOSTR(time);
        EXPECT_DOUBLE_EQ(shell.RDDATE(text, "x"), time) << text;
    }
}

TEST_F(ShellCalendarTest, YearsAndDaysOfTheDayThatEnds) {
    // At 0:00 on 1 January 2000 the day that ends is 31 December 1999, hence year 1999 and day
    // 365. GETDATE names the moment itself and gives 1 January 2000 for the same time, so the two
    // are not interchangeable at a midnight.
    EXPECT_EQ(S::GETYEAR(jan1st2000), 1999.0);
    EXPECT_EQ(S::GETDAYINYEAR(jan1st2000), 365.0);
    EXPECT_EQ(S::GETDAYINYEAR(jan1st2000 + 1), 1.0);
    // Half a day into the year no day of it has ended, so the count is 0.
    EXPECT_EQ(S::GETDAYINYEAR(jan1st2000 + 0.5), 0.0);
    const DATERECORD date = S::GETDATE(jan1st2000);
    EXPECT_EQ(date.year, 2000.0);
    EXPECT_EQ(date.month, 1.0);
    EXPECT_EQ(date.day, 1.0);
    EXPECT_EQ(date.hour, 0.0);
    EXPECT_EQ(S::GETDATE(jan1st2000 + 59.75).day, 29.0);
    EXPECT_DOUBLE_EQ(S::GETDATE(jan1st2000 + 59.75).hour, 18.0);
    EXPECT_EQ(S::DAYTOYEAR(jan1st2000 + 1), 2000.0);
    EXPECT_EQ(S::GETMONTH(jan1st2000 + 32), 2);  // 0:00 on 2 February: 1 February ended
    DATERECORD day;
    day.year = 2000;
    day.month = 1;
    day.day = 1;
    // The day number is one more than the model time of that day's 0:00: 36525 against 36524,
    // which is the time at which the day ends.
    EXPECT_EQ(S::GETDAYNUMBER(day), 36525.0);
    EXPECT_TRUE(S::LEAPYEAR(2000));
    EXPECT_FALSE(S::LEAPYEAR(1900));
    EXPECT_TRUE(S::LEAPYEAR(2004));
    EXPECT_FALSE(S::LEAPYEAR(2001));
}

// The year of the day that ends at a time and the year that holds it, at every new year from
// 1905 to 2150, against the day counts of the standard library's calendar.
TEST_F(ShellCalendarTest, YearsAtEveryNewYear) {
    using namespace std::chrono;
    // sys_days counts whole days, so subtracting this origin gives a model time that owes nothing
    // to the shell's own calendar code.
    const sys_days origin{year{1900} / January / 1};
    for (int y = 1905; y <= 2150; ++y) {
        // Model time of 0:00 on 1 January: days since 1 January 1900.
        const double t = (sys_days{year{y} / January / 1} - origin).count();
        const double length = year{y}.is_leap() ? 366.0 : 365.0;
        EXPECT_EQ(S::GETYEAR(t), y - 1.0) << y;
        // A quarter day into January the running day belongs to the new year, so the result moves
        // on from y - 1 to y. At t + length, the next new year, it is still y, because 31 December
        // is the day that ends there.
        EXPECT_EQ(S::GETYEAR(t + 0.25), y) << y;
        EXPECT_EQ(S::GETYEAR(t + length), y) << y;
        EXPECT_EQ(S::GETDATE(t).year, y) << y;
        EXPECT_EQ(S::GETDATE(t).dayInYear, 1.0) << y;
        EXPECT_EQ(S::GETDATE(t - 0.5).year, y - 1.0) << y;
        EXPECT_EQ(S::GETDATE(t + length - 0.5).year, y) << y;
        EXPECT_EQ(S::GETDATE(t + length - 0.5).dayInYear, length) << y;
    }
}

// The length doubles as the answer to whether a period begins at this time: it is 0 when none
// does. A caller has to test it before using the index.
TEST_F(ShellCalendarTest, CalendarPeriodsThatBeginAtATime) {
    int index = 0;
    int length = 0;
    const double feb1st2000 = jan1st2000 + 31;
    S::GETOUTPUTMONTH(feb1st2000, index, length);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(length, 29);
    S::GETOUTPUTMONTH(feb1st2000 + 1, index, length);
    EXPECT_EQ(length, 0);
    const double feb22nd2001 = jan1st2000 + 366 + 31 + 21;
    // The decade call is given 0:00 on 22 February, one day into the decade, whereas the month
    // call takes the first moment of its month. Index 6 is the third decade of the second month,
    // and its days 21 to 28 make 8, or 9 in a leap year.
    S::GETOUTPUTDECADE(feb22nd2001, index, length);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(length, 8);
    S::GETOUTPUTDECADE(jan1st2000 + 31 + 21, index, length);  // 22 February 2000
    EXPECT_EQ(length, 9);
    S::GETOUTPUTYEAR(jan1st2000, length);
    EXPECT_EQ(length, 366);
    S::GETOUTPUTYEAR(jan1st2000 + 1, length);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(S::MONTHCOMPLETE(jan1st2000 + 60));   // 0:00 on 1 March
    EXPECT_FALSE(S::MONTHCOMPLETE(jan1st2000 + 58));  // 0:00 on 28 February
}

TEST_F(ShellCalendarTest, DateRecordsOfDataFiles) {
    SISHELLLMX& shell = start({"x"});
    // Trailing blanks are no part of the date: a fixed-width field reads as the date alone.
    for (const std::string text :
         {"200103151030", "15Mar20011030", "15-Mar-2001-10h30", "15-Mar-2001-10h30   "}) {
        SCOPED_TRACE(text);
        const DATERECORD date = shell.STRTODATE(text);
        EXPECT_EQ(date.year, 2001.0);
        EXPECT_EQ(date.month, 3.0);
        EXPECT_EQ(date.day, 15.0);
        EXPECT_EQ(date.hour, 10.0);
        EXPECT_EQ(date.minute, 30.0);
    }
    // Parts left out get defaults: no year means 1900 and no hour means 0.
    const DATERECORD short6 = shell.STRTODATE("05-Mar ");
    EXPECT_EQ(short6.year, 1900.0);
    EXPECT_EQ(short6.month, 3.0);
    EXPECT_EQ(short6.day, 5.0);
    EXPECT_EQ(short6.hour, 0.0);
    // The form of digits alone needs its minutes too: ten digits are refused where twelve are
    // read.
    EXPECT_EQ(expectStop([&] { shell.STRTODATE("2001031510"); }),
              (Lines{" Fatal while converting date", " Format must be dd-mmm-yyyy"}));
}

TEST_F(ShellCalendarTest, DateRecordWithAMonthOutsideTheCalendarIsRefused) {
    SISHELLLMX& shell = start({"x"});
    EXPECT_EQ(expectStop([&] { shell.STRTODATE("200113151030"); }),
              (Lines{" Fatal while converting date", " Format must be dd-mmm-yyyy"}));
}

}  // namespace
}  // namespace limnex::testing

// The dates of the weather records: each record of the simulated period must carry the day
// (hour, month) that follows the one before; a gap, a repeat or a change of order ends the
// run before any work, naming the file, the line and both dates.
#include "weather/meteo_dates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "../properties/props_fixture.h"

namespace limnex::test {
namespace {

// A MetDate is year, month, day, hour. Daily dates keep hour 0 and monthly dates keep day and hour
// 0. Hours run from 1 to 24, so hour 24 still belongs to the day it closes, and the record after
// 31 December 1999 hour 24 is 1 January 2000 hour 1.
TEST(MetDates, TheNextRecordFollowsTheCalendar) {
    struct Case {
        OptMetInp opt;
        MetDate date, next;
    } cases[] = {
        {OptMetInp::Hourly, {2000, 1, 1, 5}, {2000, 1, 1, 6}},
        {OptMetInp::Hourly, {1999, 12, 31, 23}, {1999, 12, 31, 24}},
        {OptMetInp::Hourly, {1999, 12, 31, 24}, {2000, 1, 1, 1}},
        {OptMetInp::Daily, {2000, 1, 31, 0}, {2000, 2, 1, 0}},
        {OptMetInp::Daily, {2000, 2, 28, 0}, {2000, 2, 29, 0}},  // leap year
        {OptMetInp::Daily, {1900, 2, 28, 0}, {1900, 3, 1, 0}},   // a century, not leap
        {OptMetInp::Daily, {2001, 2, 28, 0}, {2001, 3, 1, 0}},
        {OptMetInp::Daily, {2000, 4, 30, 0}, {2000, 5, 1, 0}},
        {OptMetInp::Daily, {2000, 11, 30, 0}, {2000, 12, 1, 0}},
        {OptMetInp::Daily, {2000, 12, 31, 0}, {2001, 1, 1, 0}},
        {OptMetInp::Monthly, {2001, 11, 0, 0}, {2001, 12, 0, 0}},
        {OptMetInp::Monthly, {2001, 12, 0, 0}, {2002, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The trace names the date that was stepped from, since the loop's expectation would
        // otherwise fail without saying which case it was.
        SCOPED_TRACE(metDateText(c.date, c.opt));
        EXPECT_EQ(nextMetDate(c.date, c.opt), c.next);
    }
    // Going back a day leaves the hour alone: hour 24 of 1 March 2000 becomes hour 24 of 29
    // February.
    EXPECT_EQ(previousDay({2000, 3, 1, 24}), (MetDate{2000, 2, 29, 24}));
    EXPECT_EQ(previousDay({2001, 3, 1, 0}), (MetDate{2001, 2, 28, 0}));
    EXPECT_EQ(previousDay({2000, 1, 1, 0}), (MetDate{1999, 12, 31, 0}));
    EXPECT_EQ(previousDay({2000, 5, 1, 0}), (MetDate{2000, 4, 30, 0}));
    EXPECT_EQ(previousDay({2000, 5, 2, 0}), (MetDate{2000, 5, 1, 0}));
}

TEST(MetDates, TextOfEachResolution) {
    EXPECT_EQ(metDateText({2000, 1, 5, 0}, OptMetInp::Daily), "05-Jan-2000");
    EXPECT_EQ(metDateText({2000, 12, 15, 7}, OptMetInp::Hourly), "15-Dec-2000-07h00");
    // Hour 24 is written as it stands and is not rolled over to hour 0 of the next day.
    EXPECT_EQ(metDateText({1999, 12, 31, 24}, OptMetInp::Hourly), "31-Dec-1999-24h00");
    EXPECT_EQ(metDateText({2001, 3, 0, 0}, OptMetInp::Monthly), "Mar-2001");
    // A month outside 1 to 12 has no name, so its number takes the place of the name and the text
    // still shows what was found.
    EXPECT_EQ(metDateText({2001, 13, 2, 0}, OptMetInp::Daily), "02-13-2001");
    EXPECT_EQ(metDateText({999, 1, 2, 0}, OptMetInp::Daily), "02-Jan-0999");
    // What a file may hold in place of a date: a day 0, a negative year (not filled).
    EXPECT_EQ(metDateText({2000, 1, 0, 0}, OptMetInp::Daily), "00-Jan-2000");
    EXPECT_EQ(metDateText({-1, 1, 2, 0}, OptMetInp::Daily), "02-Jan--1");
}

// The text ends in a newline and also serves as the echoed line in expected messages, so a change
// of spacing here changes the file and the expectation together.
std::string dailyRecord(int year, int month, int day) {
    return "Bilt " + std::to_string(year) + " " + std::to_string(month) + " " +
           std::to_string(day) + " 864 10 0.8 0.3 3 101.3 1 0.5\n";
}

// Same layout as a daily record up to the day, with the hour as an extra column after it.
std::string hourlyRecord(int year, int month, int day, int hour) {
    return "Bilt " + std::to_string(year) + " " + std::to_string(month) + " " +
           std::to_string(day) + " " + std::to_string(hour) + " 36 10 0.8 0.3 3 101.3 0 0\n";
}

// Daily records of 2000 by day numbers of January; 0 is 31 December 1999.
std::string january(std::initializer_list<int> days) {
    std::string met = "* daily\n";
    for (const int day : days)
        met += day == 0 ? dailyRecord(1999, 12, 31) : dailyRecord(2000, 1, day);
    return met;
}

// An empty expected text selects the check on the copied records; otherwise the run must stop.
// from counts from 0 over the data lines alone, leaving out those that begin with an asterisk.
struct DateCase {
    const char* name;
    std::string input;        // the run's period and resolution
    std::string met;          // the weather file
    std::string expected;     // the start of .ERR; empty: the period is copied
    int from = 0, count = 0;  // the data lines copied for a valid file
};

// Both ends of the period count: the daily run needs the records of 1, 2, 3 and 4 January, and the
// hourly run, which starts and ends on one date, needs that whole day.
const std::string kDaily = "Daily OptMetInp\n01-Jan-2000 TimStart\n04-Jan-2000 TimEnd\n";
const std::string kHourly = "Hourly OptMetInp\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n";

// Hours start at 1, so the default skip of 0 leaves none out.
std::string hours(int from, int to, int skip = 0) {
    std::string met;
    for (int h = from; h <= to; ++h)
        if (h != skip) met += hourlyRecord(2000, 1, 1, h);
    return met;
}

// This string and the ones above must stay defined before the case table, which joins them into
// its own strings when it is initialised, in order of definition.
const std::string kDailyRule =
    "The file must hold one record per day, in order, without gaps or repeats\n";

const DateCase kDateCases[] = {
    {"ValidDays", kDaily, january({0, 1, 2, 3, 4, 5}), "", 1, 4},
    {"DeletedDay", kDaily, january({0, 1, 3, 4, 5}),
     "Date expected in file Bilt.met is 02-Jan-2000; date found is 03-Jan-2000\n"
     "Line 4 of file Bilt.met: " +
         dailyRecord(2000, 1, 3) + kDailyRule},
    {"DuplicatedDay", kDaily, january({0, 1, 2, 2, 3, 4}),
     "Date expected in file Bilt.met is 03-Jan-2000; date found is 02-Jan-2000\n"
     "Line 5 of file Bilt.met: " +
         dailyRecord(2000, 1, 2) + kDailyRule},
    {"DayOutOfOrder", kDaily, january({0, 1, 3, 2, 4}),
     "Date expected in file Bilt.met is 02-Jan-2000; date found is 03-Jan-2000\n"
     "Line 4 of file Bilt.met: " +
         dailyRecord(2000, 1, 3) + kDailyRule},
    {"LastDayMissing", kDaily, january({0, 1, 2, 3, 5}),
     "Date expected in file Bilt.met is 04-Jan-2000; date found is 05-Jan-2000\n"},
    {"DateNotReadable", kDaily,
     "* daily\n" + dailyRecord(2000, 1, 1) + "Bilt 2000 Jan 2 864 10 0.8 0.3 3 101.3 1 0.5\n",
     "Date expected in file Bilt.met is 02-Jan-2000; date found is none\n"
     "Line 3 of file Bilt.met: Bilt 2000 Jan 2 864"},
    {"LeapDayPresent", "Daily OptMetInp\n28-Feb-2000 TimStart\n01-Mar-2000 TimEnd\n",
     "* daily\n" + dailyRecord(2000, 2, 28) + dailyRecord(2000, 2, 29) + dailyRecord(2000, 3, 1),
     "", 0, 3},
    {"LeapDayMissing", "Daily OptMetInp\n28-Feb-2000 TimStart\n01-Mar-2000 TimEnd\n",
     "* daily\n" + dailyRecord(2000, 2, 28) + dailyRecord(2000, 3, 1),
     "Date expected in file Bilt.met is 29-Feb-2000; date found is 01-Mar-2000\n"
     "Line 3 of file Bilt.met: "},
    {"NoLeapDayIn2001", "Daily OptMetInp\n28-Feb-2001 TimStart\n01-Mar-2001 TimEnd\n",
     "* daily\n" + dailyRecord(2001, 2, 28) + dailyRecord(2001, 2, 29) + dailyRecord(2001, 3, 1),
     "Date expected in file Bilt.met is 01-Mar-2001; date found is 29-Feb-2001\n"},
    {"ValidHours", kHourly, "* hourly\n" + hourlyRecord(1999, 12, 31, 24) + hours(1, 24), "", 0,
     25},
    {"HourMissing", kHourly, "* hourly\n" + hourlyRecord(1999, 12, 31, 24) + hours(1, 24, 5),
     "Date expected in file Bilt.met is 01-Jan-2000-05h00; date found is 01-Jan-2000-06h00\n"
     "Line 7 of file Bilt.met: " +
         hourlyRecord(2000, 1, 1, 6) +
         "The file must hold one record per hour, in order, without gaps or repeats\n"},
    {"HourBeforeTheFirstIsNotTheLastOfTheDayBefore", kHourly,
     "* hourly\n" + hourlyRecord(1999, 12, 31, 23) + hours(1, 24),
     "Date expected in file Bilt.met is 31-Dec-1999-24h00; date found is 31-Dec-1999-23h00\n"
     "Line 2 of file Bilt.met: "},
    {"ValidMonths", "Monthly OptMetInp\n15-Nov-2001 TimStart\n20-Jan-2002 TimEnd\n",
     "2001 11 8.0\n2001 12 4.0\n2002 1 2.0\n", "", 0, 3},
    {"MonthMissing", "Monthly OptMetInp\n15-Nov-2001 TimStart\n20-Jan-2002 TimEnd\n",
     "2001 11 8.0\n2002 1 2.0\n",
     "Date expected in file Bilt.met is Dec-2001; date found is Jan-2002\n"
     "Line 2 of file Bilt.met: 2002 1 2.0\n"
     "The file must hold one record per month, in order, without gaps or repeats\n"},
};

// GoogleTest finds this overload through the namespace of DateCase and prints the case name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.name;
}

class WeatherDates : public ::testing::TestWithParam<DateCase> {};

// Each case builds its own run and weather file, then starts the weather module, which either
// copies the records of the period to MeteoDat.tmp or stops the run with an error.
TEST_P(WeatherDates, AreThoseOfTheSimulatedPeriodInOrder) {
    const DateCase& c = GetParam();
    PropsRun run("Bilt MeteoStation\n" + c.input +
                 "Day OptDelTimPrn\n10 MetLvlRef (m)\n10 MetLvlObs (m)\n");
    writeFile("Bilt.met", c.met);
    run.shell.RDTIMERS();
    if (c.expected.empty()) {
        run.meteo.GETMETEOSTATUS(Status::Initialise);
        std::vector<std::string> data;
        std::istringstream in(c.met);
        // The expected copy is rebuilt from the case's own weather text, with heading lines
        // dropped so that the indexes match from and count.
        for (std::string line; std::getline(in, line);)
            if (line[0] != '*') data.push_back(line);
        std::string copied;
        // at() throws if a case asks for more lines than its file holds, so a wrong count in the
        // table shows up as an error.
        for (int k = c.from; k < c.from + c.count; ++k) copied += data.at(k) + "\n";
        // The whole file is compared, so a record too many fails just as a missing one does.
        EXPECT_EQ(readFile("MeteoDat.tmp"), copied);
        return;
    }
    const std::string error = run.errorOf([&] { run.meteo.GETMETEOSTATUS(Status::Initialise); });
    // Only the start is compared, so a case may leave out the later lines of the message. If the
    // error is shorter than expected, substr returns what there is and the comparison fails.
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected);
    // The dates must be checked before the copy is made, or a stopped run would leave a partial
    // file behind.
    EXPECT_FALSE(std::filesystem::exists("MeteoDat.tmp"));
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WeatherDates, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test

// The simulated period found in the weather file: the last day before a new year, and an
// hourly file that lacks the record before the first hour.
#include <gtest/gtest.h>

#include "../properties/props_fixture.h"

namespace limnex::test {
namespace {

// The run ends at the start of 1 January 2000: its last simulated day is 31 December 1999.
TEST(MeteoPeriod, ARunEndingAtNewYearEndsOnTheLastDayOfTheOldYear) {
    PropsRun run(
        "Bilt MeteoStation\nDaily OptMetInp\n30-Dec-1999 TimStart\n31-Dec-1999 TimEnd\n"
        "Day OptDelTimPrn\n");
    writeFile("Bilt.met",
              "Bilt 1999 12 29 1 1 1 1 1 101 1 1\n"
              "Bilt 1999 12 30 2 2 1 1 1 101 1 1\n"
              "Bilt 1999 12 31 3 3 1 1 1 101 1 1\n"
              "Bilt 2000 1 1 4 4 1 1 1 101 1 1\n");
    run.shell.RDTIMERS();
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    EXPECT_EQ(readFile("MeteoDat.tmp"),
              "Bilt 1999 12 30 2 2 1 1 1 101 1 1\n"
              "Bilt 1999 12 31 3 3 1 1 1 101 1 1\n");
}

TEST(MeteoPeriod, HourlyFileWithoutTheRecordBeforeTheFirstHourLacksThePeriod) {
    std::string met = "* hourly, starting at hour 1\n";
    for (int h = 1; h <= 24; ++h)
        met += "Bilt 2000 1 1 " + std::to_string(h) + " 0 1 0.9 0.5 1 101.3 0 0\n";
    PropsRun run(
        "Bilt MeteoStation\nHourly OptMetInp\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n"
        "Day OptDelTimPrn\n");
    writeFile("Bilt.met", met);
    run.shell.RDTIMERS();
    const std::string expected =
        "Error while reading file Bilt.met\n"
        "Check simulation period and/or format file (with hourly meteo)\n";
    EXPECT_EQ(run.errorOf([&] { run.meteo.GETMETEOSTATUS(Status::Initialise); })
                  .substr(0, expected.size()),
              expected);
}

}  // namespace
}  // namespace limnex::test

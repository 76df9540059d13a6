#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "../properties/props_fixture.h"

namespace limnex::test {
namespace {

TEST(MetRecord, ReadsTheLayoutOfEachResolution) {
    MetRecord r;
    ASSERT_TRUE(readMetRecord("De_Bilt 2000 1 2 5 36 10.5 0.8 -99.9 3 101.3 0.2 0.1",
                              OptMetInp::Hourly, r));
    EXPECT_EQ(r.station, "De_Bilt");
    EXPECT_EQ(r.year, 2000);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 2);
    EXPECT_EQ(r.hour, 5);
    EXPECT_DOUBLE_EQ(r.values[0], 36.0);
    EXPECT_DOUBLE_EQ(r.values[3], -99.9);
    EXPECT_DOUBLE_EQ(r.values[7], 0.1);

    MetRecord d;
    ASSERT_TRUE(readMetRecord("X,2000,1,2,864,10,0.8,0.3,3,101.3,8.64,1", OptMetInp::Daily, d));
    EXPECT_EQ(d.day, 2);
    EXPECT_DOUBLE_EQ(d.values[6], 8.64);

    MetRecord m;
    ASSERT_TRUE(readMetRecord("2001 3 8.5", OptMetInp::Monthly, m));
    EXPECT_EQ(m.month, 3);
    EXPECT_DOUBLE_EQ(m.values[1], 8.5);
}

// What stops a record of each resolution from being read in full: its first field that is
// missing or no number, or a value with a decimal comma; nothing for a whole record.
TEST(MetRecord, FaultNamesTheFieldOfEachResolution) {
    const struct {
        const char* record;
        OptMetInp opt;
        const char* fault;  // empty for none
    } cases[] = {
        {"B 2000 1 2 5 36 10.5 0.8 -99.9 3 101.3 0.2 0.1", OptMetInp::Hourly, ""},
        {"B 2000 1 2 5 36 10.5 0.8 -99.9 3 101.3 0.2", OptMetInp::Hourly, "Evaporation is missing"},
        {"B 2000 1 2 5 36 10.5", OptMetInp::Hourly, "Relative air humidity is missing"},
        {"B 2000 1 2 5 36 10.5 0.8 -99.9 3 1O1.3 0.2 0.1", OptMetInp::Hourly,
         "Air pressure is not a number: 1O1.3"},
        {"B 2000 1 2", OptMetInp::Hourly, "Hour is missing"},
        {"X 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily, ""},
        {"X,2000,1,2,864,10,0.8,0.3,3,101.3,8.64,1", OptMetInp::Daily, ""},
        {"X 2000 1 15 2800 2.7", OptMetInp::Daily, "Relative air humidity is missing"},
        {"X 2000 1 15 2800 abc 0.85 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily,
         "Air temperature is not a number: abc"},
        {"X 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3 1.0 0.3.1", OptMetInp::Daily,
         "Evaporation is not a number: 0.3.1"},
        {"X 2000 1 15 2800 15,5 0.85 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily,
         "A value is written with a decimal comma: 15,5"},
        {"2001 3 8.5", OptMetInp::Monthly, ""},
        {"2001 3", OptMetInp::Monthly, "Air temperature is missing"},
        {"2001 3 8,5", OptMetInp::Monthly, "A value is written with a decimal comma: 8,5"},
        {"2001 3 8.5x", OptMetInp::Monthly, "Air temperature is not a number: 8.5x"},
        // A null is a missing field: an empty field between commas, what follows a "/", and a
        // repeat of nulls.
        {"X,2000,1,15,2800,2.7,0.85,0.6,3.5,101.3,,0.3", OptMetInp::Daily,
         "Precipitation is missing"},
        {"X 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3/ 1.0 0.3", OptMetInp::Daily,
         "Precipitation is missing"},
        {"X,2000,1,15,2800,2.7,,0.6,3.5,101.3,1.0,0.3", OptMetInp::Daily,
         "Relative air humidity is missing"},
        {"X 2000 1 15 2800 2.7 0.85 2* 101.3 1.0 0.3", OptMetInp::Daily, "Cloud cover is missing"},
        {",2000,1,15,2800,2.7,0.85,0.6,3.5,101.3,1.0,0.3", OptMetInp::Daily, "Station is missing"},
        {"B 2000 1 2 / 36 10.5 0.8 0.6 3 101.3 0.2 0.1", OptMetInp::Hourly, "Hour is missing"},
        {"2001,,8.5", OptMetInp::Monthly, "Month is missing"},
        {"2001 3 /", OptMetInp::Monthly, "Air temperature is missing"},
        // Trailing separators after the last field are no null.
        {"X,2000,1,15,2800,2.7,0.85,0.6,3.5,101.3,1.0,0.3,", OptMetInp::Daily, ""},
        {"X 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3 1.0 0.3 /", OptMetInp::Daily, ""},
        // The missing marker where nothing replaces it; elsewhere it stays.
        {"X 2000 1 15 2800 -99.9 0.85 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily,
         "Air temperature is missing (-99.9) and nothing replaces it"},
        {"X 2000 1 15 2800 2.7 -99.9 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily,
         "Relative air humidity is missing (-99.9) and nothing replaces it"},
        {"B 2000 1 2 5 36 10.5 0.8 0.6 -99.90 101.3 0.2 0.1", OptMetInp::Hourly,
         "Wind speed is missing (-99.9) and nothing replaces it"},
        {"2001 3 -99.9", OptMetInp::Monthly,
         "Air temperature is missing (-99.9) and nothing replaces it"},
        {"X 2000 1 15 -99.9 2.7 0.85 -99.9 3.5 -99.9 -99.9 -99.9", OptMetInp::Daily, ""},
        {"X 2000 1 15 2800 -99.8 0.85 0.6 3.5 101.3 1.0 0.3", OptMetInp::Daily, ""},
    };
    for (const auto& c : cases) {
        const auto fault = metRecordFault(c.record, c.opt);
        EXPECT_EQ(fault.value_or(""), c.fault) << c.record;
    }
}

TEST(MetRecord, AShortRecordKeepsThePreviousValuesOfTheFieldsNotReached) {
    MetRecord r;
    r.values = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(readMetRecord("X 2000 1 3 100 20", OptMetInp::Daily, r));
    EXPECT_DOUBLE_EQ(r.values[0], 100.0);
    EXPECT_DOUBLE_EQ(r.values[1], 20.0);
    EXPECT_DOUBLE_EQ(r.values[2], 3.0);
    EXPECT_DOUBLE_EQ(r.values[7], 8.0);
}

const std::string DailyInput =
    "Bilt        MeteoStation\n"
    "Daily       OptMetInp\n"
    "01-Jan-2000 TimStart\n"
    "03-Jan-2000 TimEnd\n"
    "Day         OptDelTimPrn\n"
    "10.0        MetLvlRef (m)\n"
    "2.0         MetLvlObs (m)\n";

// Radiation, air temperature, humidity, cloud, wind, pressure, precipitation, evaporation.
const std::string DailyMet =
    "* Weather of a test station\n"
    "* Rad Tem Hum Cld Wnd Pre Prc Evp\n"
    "Bilt 1999 12 31  500 5 0.7 0.2 2 101.3 1.0 0.5\n"
    "Bilt 2000  1  1  864 10 0.8 -99.9 3 -99.9 8.64 -99.9\n"
    "Bilt 2000  1  2  432 12 0.9 0.4 2 101.3 -99.9 1.0\n"
    "Bilt 2000  1  3  100 14 0.6 0.6 1 100.0 0.0 0.0\n"
    "Bilt 2000  1  4  100 14 0.6 0.6 1 100.0 0.0 0.0\n";

// The file as written, with CR LF line ends, and without the last line end: the run's unit
// table reads all three alike.
std::vector<std::string> lineEndVariants(const std::string& text) {
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return {text, crlf, text.substr(0, text.size() - 1)};
}

TEST(Meteo, DailyFileIsCopiedForTheSimulatedPeriodAndConverted) {
    for (const std::string& met : lineEndVariants(DailyMet)) {
        SCOPED_TRACE(met);
        PropsRun run(DailyInput);
        writeFile("Bilt.met", met);
        run.shell.RDTIMERS();
        run.shell.SETDELTIMSHELL(1.0);
        run.meteo.GETMETEOSTATUS(Status::Initialise);
        EXPECT_EQ(readFile("MeteoDat.tmp"),
                  "Bilt 2000  1  1  864 10 0.8 -99.9 3 -99.9 8.64 -99.9\n"
                  "Bilt 2000  1  2  432 12 0.9 0.4 2 101.3 -99.9 1.0\n"
                  "Bilt 2000  1  3  100 14 0.6 0.6 1 100.0 0.0 0.0\n");
        EXPECT_DOUBLE_EQ(run.meteo.TIMNXTRDMET(), run.shell.TIMSTART());

        run.meteo.GETMETEOSTATUS(Status::Advance);
        const METEO& w = run.meteo;
        EXPECT_NEAR(w.FLERADSHODOW(), 10.0, 1e-12);  // 864 kJ.m-2.d-1
        EXPECT_NEAR(w.TEMAIRREF(), 283.15, 1e-12);   // 10 C
        EXPECT_DOUBLE_EQ(w.FRAHUMAIRREF(), 0.8);
        EXPECT_DOUBLE_EQ(w.FRACLDCOV(), 0.5);       // missing cloud
        EXPECT_DOUBLE_EQ(w.PREVAPAIR(), 101325.0);  // missing pressure
        EXPECT_NEAR(w.FLVLIQPRC(), 1.0e-7, 1e-20);  // 8.64 mm.d-1
        EXPECT_DOUBLE_EQ(w.FLVLIQEVP(), 0.0);       // missing evaporation
        EXPECT_DOUBLE_EQ(w.FRACLDCOVMIDLOW(), 1.0);
        EXPECT_DOUBLE_EQ(w.VELWNDOBS(), 3.0);
        EXPECT_NEAR(w.VELWNDREF(), 3.0 * std::log(10.0 / 0.03) / std::log(2.0 / 0.03), 1e-12);
        EXPECT_NEAR(w.VELWNDREF(), 4.150, 5e-4);
        EXPECT_DOUBLE_EQ(run.meteo.TIMNXTRDMET(), run.shell.TIMSTART() + 1.0);

        run.shell.UPDATESHELLTIM();
        run.meteo.GETMETEOSTATUS(Status::Advance);
        EXPECT_NEAR(w.FLERADSHODOW(), 5.0, 1e-12);
        EXPECT_NEAR(w.PREVAPAIR(), 101300.0, 1e-9);  // 101.3 kPa
        EXPECT_DOUBLE_EQ(w.FLVLIQPRC(), 0.0);        // missing precipitation
    }
}

TEST(Meteo, LaterPhaseRestartsAtTheFirstRecord) {
    PropsRun run(DailyInput);
    writeFile("Bilt.met", DailyMet);
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(1.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    run.meteo.UPDATEMETEOCUM();
    run.shell.UPDATESHELLTIM();
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 285.15, 1e-12);
    EXPECT_GT(run.meteo.FLERADSHODOWCUM(), 0.0);

    run.shell.RESETSHELLTIM();
    run.meteo.GETMETEOSTATUS(Status::Reinitialise);
    EXPECT_DOUBLE_EQ(run.meteo.FLERADSHODOWCUM(), 0.0);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 283.15, 1e-12);
}

TEST(Meteo, HourlyFileStartsWithTheRecordBeforeHourOne) {
    std::string met =
        "* hourly\nBilt 1999 12 31 23 0 1 0.9 0.5 1 101.3 0 0\n"
        "Bilt 1999 12 31 24 0 2 0.9 0.5 1 101.3 0 0\n";
    for (int h = 1; h <= 24; ++h)
        met += "Bilt 2000 1 1 " + std::to_string(h) + " 36 " + std::to_string(h) +
               " 0.9 0.5 1 101.3 3.6 0\n";
    met += "Bilt 2000 1 2 1 36 30 0.9 0.5 1 101.3 0 0\n";
    PropsRun run(
        "Bilt MeteoStation\nHourly OptMetInp\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n"
        "Day OptDelTimPrn\n10 MetLvlRef (m)\n10 MetLvlObs (m)\n");
    writeFile("Bilt.met", met);
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(1.0 / 24.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    const std::string copy = readFile("MeteoDat.tmp");
    EXPECT_EQ(std::count(copy.begin(), copy.end(), '\n'), 25);
    EXPECT_EQ(copy.substr(0, copy.find('\n')), "Bilt 1999 12 31 24 0 2 0.9 0.5 1 101.3 0 0");

    run.meteo.GETMETEOSTATUS(Status::Advance);  // at the start: the record before hour 1
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 275.15, 1e-12);
    EXPECT_NEAR(run.meteo.TIMNXTRDMET(), run.shell.TIMSTART() + 1.0 / 24.0, 1e-12);
    run.shell.UPDATESHELLTIM();
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 274.15, 1e-12);   // hour 1
    EXPECT_NEAR(run.meteo.FLERADSHODOW(), 10.0, 1e-12);  // 36 kJ.m-2.h-1
    EXPECT_NEAR(run.meteo.FLVLIQPRC(), 1.0e-6, 1e-18);   // 3.6 mm.h-1
    EXPECT_DOUBLE_EQ(run.meteo.VELWNDREF(), 1.0);        // equal heights: same speed
}

// Monthly weather from 15 March to 20 April 2001: March 8 C, April 12 C.
const char* const MonthlyInput =
    "Bilt MeteoStation\nMonthly OptMetInp\n15-Mar-2001 TimStart\n20-Apr-2001 TimEnd\n"
    "Day OptDelTimPrn\n";

// The weather file and the clock of MonthlyInput, the run in daily steps.
void prepareMonthly(PropsRun& run) {
    writeFile("Bilt.met", "2001 2 2.0\n2001 3 8.0\n2001 4 12.0\n2001 5 15.0\n");
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(1.0);
}

// The weather of MonthlyInput opened for the run in daily steps.
void openMonthly(PropsRun& run) {
    prepareMonthly(run);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
}

TEST(Meteo, MonthlyRecordsAreDueAfterTheLengthOfTheirMonth) {
    PropsRun run(MonthlyInput);
    openMonthly(run);
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 281.15, 1e-12);
    EXPECT_EQ(readFile("MeteoDat.tmp"), "2001 3 8.0\n2001 4 12.0\n");
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_DOUBLE_EQ(run.meteo.TIMNXTRDMET(), run.shell.TIMSTART() + 31.0);
}

TEST(Meteo, ALaterPhaseStartsAtTheFirstMonthsAirTemperature) {
    // March 8 C (281.15 K), April 12 C (285.15 K): a phase that ran into April leaves the
    // air at 285.15 K; the next one starts, before its first record is read, at 281.15 K,
    // whether it restarts the weather or initialises it again.
    for (const Status again : {Status::Reinitialise, Status::Initialise}) {
        PropsRun run(MonthlyInput);
        openMonthly(run);
        run.meteo.GETMETEOSTATUS(Status::Advance);
        for (int day = 0; day < 31; ++day) run.shell.UPDATESHELLTIM();
        run.meteo.GETMETEOSTATUS(Status::Advance);
        EXPECT_NEAR(run.meteo.TEMAIRREF(), 285.15, 1e-12);

        run.shell.RESETSHELLTIM();
        run.meteo.GETMETEOSTATUS(again);
        EXPECT_NEAR(run.meteo.TEMAIRREF(), 281.15, 1e-12);
    }
}

TEST(Meteo, ARestartThatIsTheFirstUseOpensTheWeather) {
    // A later phase whose weather no earlier phase opened (its option already read) starts
    // it as a first phase does: at March's 8 C, the first record due at the start.
    PropsRun run(MonthlyInput);
    prepareMonthly(run);
    ASSERT_EQ(run.meteo.OPTMETINP(), OptMetInp::Monthly);
    run.meteo.GETMETEOSTATUS(Status::Reinitialise);
    EXPECT_NEAR(run.meteo.TEMAIRREF(), 281.15, 1e-12);
    EXPECT_EQ(readFile("MeteoDat.tmp"), "2001 3 8.0\n2001 4 12.0\n");
    EXPECT_DOUBLE_EQ(run.meteo.TIMNXTRDMET(), run.shell.TIMSTART());
}

TEST(Meteo, FailuresOfTheWeatherFile) {
    struct Case {
        std::string station;
        std::string met;  // empty: no file
        std::string expected;
    } cases[] = {
        {"Bilt", "", "Cannot find file Bilt.met with status old\n"},
        {"Bilt", "* only a comment\n", "Error while reading file Bilt.met\n"},
        {"Bilt", "Bilt 2000 1 2 1 1 1 1 1 101 1 1\n",
         "Error while reading file Bilt.met\n"
         "Check simulation period and/or format file (with daily meteo)\n"},
        {"Bilt", "Bilt 2000 1 1 1 1 1 1 1 101 1 1\nBilt 2000 1 2 1 1 1 1 1 101 1 1\n",
         "Error end of simulation period not in file Bilt.met\n"},
        {"../Bilt", "", "Illegal name of MeteoStation: ../Bilt\n"},
        {"sub/Bilt", "", "Illegal name of MeteoStation: sub/Bilt\n"},
    };
    for (const Case& c : cases) {
        PropsRun run(c.station +
                     " MeteoStation\nDaily OptMetInp\n01-Jan-2000 TimStart\n"
                     "03-Jan-2000 TimEnd\nDay OptDelTimPrn\n");
        if (!c.met.empty()) writeFile("Bilt.met", c.met);
        run.shell.RDTIMERS();
        const std::string err = run.errorOf([&] { run.meteo.GETMETEOSTATUS(Status::Initialise); });
        EXPECT_EQ(err.substr(0, c.expected.size()), c.expected) << c.station << " " << c.met;
    }
}

TEST(Meteo, SolarGeometry) {
    // Equator, midsummer (day 172 of 2000), noon at longitude 0 in UTC: the sun stands at
    // 90 degrees minus the declination of 0.409 rad.
    PropsRun run(
        "20-Jun-2000 TimStart\n20-Jun-2000 TimEnd\nDay OptDelTimPrn\n"
        "0 LocLat (Degrees)\n0 LocLong (Degrees)\n0 TimZone (-)\n");
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(0.5);
    run.shell.UPDATESHELLTIM();
    EXPECT_NEAR(run.meteo.SOLARELEVATION(), std::cos(0.409), 1e-9);
    EXPECT_NEAR(run.meteo.SOLARZENITHANGLE(), 0.409, 1e-9);
    EXPECT_NEAR(run.meteo.REFRACTIONANGLE(), std::asin(std::sin(0.409) / 1.33), 1e-9);
    run.shell.UPDATESHELLTIM();  // midnight: below the horizon, zenith capped at pi/2
    EXPECT_NEAR(run.meteo.SOLARELEVATION(), -std::cos(0.409), 1e-4);  // next day
    EXPECT_DOUBLE_EQ(run.meteo.SOLARZENITHANGLE(), METEO::PI() / 2.0);

    PropsRun zone("1 TimZone (-)\n");
    EXPECT_DOUBLE_EQ(zone.meteo.HOURUTC(0.5), 23.5);
    EXPECT_DOUBLE_EQ(zone.meteo.HOURUTC(13.0), 12.0);
}

// A record without radiation (-99.9) gets the mean over its own period (a daily record its
// day, an hourly record of hour h the hour that ends at h) of (FacWatTur1 x sine of the sun's
// elevation + FacWatTur2), never below zero, times the cloud factor of its own cover. The
// expected numbers are worked out by model/tests/tools/expected_radiation.py, which sums the
// moments of the period in a million steps.
struct MissingRadiationCase {
    const char* name;
    int year, month, day;
    int hour;  // 0: a daily record
    double lat, lon, zone, facWatTur1, facWatTur2, facCldB1, facCldB2;
    const char* cloud;  // the record's cloud cover, as the file writes it
    double expected;    // W.m-2
};

void PrintTo(const MissingRadiationCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingRadiation : public ::testing::TestWithParam<MissingRadiationCase> {};

TEST_P(MissingRadiation, IsTheMeanOverTheRecordsOwnPeriod) {
    const MissingRadiationCase& c = GetParam();
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%s-%04d", c.day, kMonths[c.month - 1], c.year);
    const bool hourly = c.hour > 0;
    std::ostringstream input;
    input << "Bilt MeteoStation\n"
          << (hourly ? "Hourly" : "Daily") << " OptMetInp\n"
          << date << " TimStart\n"
          << date << " TimEnd\nDay OptDelTimPrn\n10 MetLvlRef (m)\n10 MetLvlObs (m)\n"
          << c.lat << " LocLat (Degrees)\n"
          << c.lon << " LocLong (Degrees)\n"
          << c.zone << " TimZone (-)\n"
          << c.facWatTur1 << " FacWatTur1 (W.m-2)\n"
          << c.facWatTur2 << " FacWatTur2 (W.m-2)\n"
          << c.facCldB1 << " FacCldB1 (-)\n"
          << c.facCldB2 << " FacCldB2 (-)\n";
    PropsRun run(input.str());
    // Every record of the period without radiation, each with the case's cloud cover.
    const auto record = [&](int day, int hour) {
        std::ostringstream line;
        line << "Bilt " << c.year << " " << c.month << " " << day << " ";
        if (hourly) line << hour << " ";
        line << "-99.9 20 0.7 " << c.cloud << " 2 101.3 0 0\n";
        return line.str();
    };
    std::string met;
    if (hourly) {
        // The record before hour 1 of the day is the first read (the case's days are not the
        // first of a month).
        met += record(c.day - 1, 24);
        for (int hour = 1; hour <= 24; ++hour) met += record(c.day, hour);
    } else {
        met += record(c.day, 0);
    }
    writeFile("Bilt.met", met);
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(hourly ? 1.0 / 24.0 : 1.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    for (int read = 0; read <= (hourly ? c.hour : 0); ++read)
        run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.FLERADSHODOW(), c.expected, 1e-8);
    EXPECT_GE(run.meteo.FLERADSHODOW(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Weather, MissingRadiation,
    ::testing::Values(
        // 52 N in mid-January: the old value at 0:00 was far below zero.
        MissingRadiationCase{"WinterDayAt52North", 2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0,
                             -0.65, 2.0, "0.6", 36.275662986},
        MissingRadiationCase{"WinterDayClearSky", 2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0,
                             -0.65, 2.0, "0", 47.357262383},
        // A missing cloud cover counts as 0.5.
        MissingRadiationCase{"WinterDayMissingCloud", 2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0,
                             -0.65, 2.0, "-99.9", 39.661707246},
        // The sun stays below the horizon all day.
        MissingRadiationCase{"PolarNight", 2000, 1, 15, 0, 80.0, 4.3, 1.0, 1000.0, 0.0, -0.65, 2.0,
                             "0.6", 0.0},
        // The sun stays above the horizon all day.
        MissingRadiationCase{"PolarDay", 2000, 6, 20, 0, 80.0, 0.0, 0.0, 800.0, -20.0, -0.5, 1.0,
                             "0.4", 234.656110591},
        MissingRadiationCase{"EquatorMidsummer", 2000, 6, 20, 0, 0.0, 0.0, -12.0, 100.0, 20.0, -0.5,
                             2.0, "0.4", 36.709998727},
        MissingRadiationCase{"SouthernSummer", 2000, 1, 15, 0, -35.0, 150.0, 10.0, 1200.0, 10.0,
                             -0.3, 3.0, "0.2", 431.821246832},
        // Day 61 of a leap year.
        MissingRadiationCase{"LeapDay", 2000, 3, 1, 0, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0,
                             "0.6", 93.633451507},
        // Hourly records: 12:00 to 13:00, 9:00 to 10:00 (the sun rises at about 9:17), 2:00
        // to 3:00 and the hour before midnight.
        MissingRadiationCase{"HourBeforeNoon", 2000, 1, 15, 13, 52.0, 4.3, 1.0, 1000.0, -50.0,
                             -0.65, 2.0, "0.6", 172.657438381},
        MissingRadiationCase{"HourOfSunrise", 2000, 1, 15, 10, 52.0, 4.3, 1.0, 1000.0, 0.0, -0.65,
                             2.0, "0.6", 25.554466638},
        MissingRadiationCase{"NightHour", 2000, 1, 15, 3, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0,
                             "0.6", 0.0},
        MissingRadiationCase{"MidnightHour", 2000, 1, 15, 24, 52.0, 4.3, 1.0, 1000.0, 50.0, -0.65,
                             2.0, "0.6", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test

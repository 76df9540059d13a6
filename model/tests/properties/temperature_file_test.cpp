#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "properties/compound_io.h"
#include "props_fixture.h"

namespace limnex::test {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::string temperatureInput(const std::string& optInp) {
    return "Bilt MeteoStation\nHourly OptMetInp\n"
           "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nDay OptDelTimPrn\n" +
           optInp +
           " OptInp\nOnLine OptTem\nConstant OptFloWat\n"
           "10 MetLvlRef (m)\n2 MetLvlObs (m)\n"
           "52 LocLat (Degrees)\n5 LocLong (Degrees)\n1 TimZone (-)\n"
           "10 TemWatIni (C)\n50 FacCldC2 (W.m-2)\n"
           "DaysFromSta DateFormat\nNo PrintCumulatives\n" +
           waterBodyInput();
}

// The record of hour h (1 to 24) of 1 January 2000 as the temperature phase writes its time
// and date (hour 24 is the midnight that ends the day), followed by the text given.
std::string hourRecord(int h, const std::string& rest) {
    char head[40];
    if (h < 24)
        std::snprintf(head, sizeof head, "%9.3f 01-Jan-2000-%02dh00", h / 24.0, h);
    else
        std::snprintf(head, sizeof head, "%9.3f 02-Jan-2000      ", 1.0);
    return head + rest;
}

// A winter day: sun from 9 to 16 h, some rain in the afternoon.
std::string winterDay() {
    std::string met = "* hourly test weather\nBilt 1999 12 31 24 0 2 0.9 0.8 3 101.3 0 0\n";
    for (int h = 1; h <= 24; ++h) {
        const double rad = (h >= 9 && h <= 16) ? 300.0 : 0.0;
        const double rain = (h >= 14 && h <= 16) ? 1.5 : 0.0;
        met += "Bilt 2000 1 1 " + std::to_string(h) + " " + std::to_string(rad) + " " +
               std::to_string(2 + h % 5) + " 0.85 0.6 4 101.3 " + std::to_string(rain) + " 0\n";
    }
    return met + "Bilt 2000 1 2 1 0 3 0.9 0.8 3 101.3 0 0\n";
}

// Phase B of the main program: hourly steps over the simulated period.
void runTemperaturePhase(PropsRun& run) {
    SISHELLLMX& s = run.shell;
    s.SETDELTIMSHELL(1.0 / 24.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    run.temperature.WRITETEMFILE(Status::Initialise);
    while (SISHELLLMX::LESSTHAN(s.TIMSHELL(), s.TIMEND())) {
        if (SISHELLLMX::EQUAL(s.TIMSHELL(), run.meteo.TIMNXTRDMET()))
            run.meteo.GETMETEOSTATUS(Status::Advance);
        run.temperature.GETTEMPERATURESTATUS(Status::Advance);
        run.temperature.UPDATETEMWATCUM();
        run.meteo.UPDATEMETEOCUM();
        s.UPDATESHELLTIM();
        run.temperature.WRITETEMFILE(Status::Advance);
    }
    run.temperature.WRITETEMFILE(Status::Finish);
}

struct TemRecord {
    std::string time, date;
    std::vector<double> v;  // TemWat, AvgDepWat, S, then the eight fluxes
};

TemRecord parse(const std::string& line) {
    TemRecord r;
    r.time = line.substr(0, 9);
    r.date = line.substr(10, 17);
    std::istringstream in(line.substr(27));
    for (double x; in >> x;) r.v.push_back(x);
    return r;
}

class TemperatureFile : public ::testing::Test {
  protected:
    void SetUp() override {
        run = std::make_unique<PropsRun>(temperatureInput("Hourly"));
        writeFile("Bilt.met", winterDay());
        run->shell.RDTIMERS();
        run->buildWaterBody();
        run->setConstantDepth(0.5);
        runTemperaturePhase(*run);
        text = readFile("run.tem");
    }
    std::unique_ptr<PropsRun> run;
    std::string text;
};

TEST_F(TemperatureFile, HasItsHeaderAndOneRecordPerHour) {
    const std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 4u + 24u) << text;
    EXPECT_EQ(l[0], "*" + std::string(80, '-'));
    EXPECT_EQ(l[3], l[0]);
    EXPECT_EQ(l[1].size(), 191u);
    EXPECT_EQ(l[1].substr(0, 40), "*    Time              Date       TemWat");
    EXPECT_EQ(l[2].size(), 184u);
    EXPECT_NE(l[2].find("(W.m-)"), std::string::npos);
    EXPECT_EQ(l[4].size(), 170u);
    EXPECT_EQ(l[4].substr(0, 28), "    0.042 01-Jan-2000-01h00 ");
    EXPECT_EQ(l[27].substr(0, 28), "    1.000 02-Jan-2000       ");
    // The scratch file has become the temperature file.
    EXPECT_FALSE(std::filesystem::exists("WatTem.tmp"));
}

TEST_F(TemperatureFile, EveryRecordSatisfiesTheHeatBalance) {
    const std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 28u);
    double previous = 283.15;  // TemWatIni 10 C
    for (std::size_t k = 4; k < l.size(); ++k) {
        const TemRecord r = parse(l[k]);
        ASSERT_EQ(r.v.size(), 11u) << l[k];
        const double h = r.v[1];
        EXPECT_DOUBLE_EQ(h, 0.5);
        const double net =
            r.v[2] - r.v[3] - r.v[4] + r.v[5] - r.v[6] - r.v[7] - r.v[8] + r.v[9] + r.v[10];
        const double change = 3600.0 / (4.19e6 * h) * net;
        // Each value is printed with four decimals.
        EXPECT_NEAR(r.v[0] - previous, change, 1.5e-4) << l[k];
        EXPECT_DOUBLE_EQ(r.v[9], 0.0);  // the sediment always has the water temperature
        previous = r.v[0];
    }
    // Night: all short-wave radiation is reflected; no sediment absorption.
    const TemRecord night = parse(l[4]);
    EXPECT_DOUBLE_EQ(night.v[2], 0.0);
    EXPECT_DOUBLE_EQ(night.v[3], 0.0);
    // Day: the water takes up radiation, the sediment some of it.
    const TemRecord noon = parse(l[4 + 11]);
    EXPECT_GT(noon.v[3], 0.0);
    EXPECT_GT(noon.v[2], noon.v[4]);
}

TEST_F(TemperatureFile, SubstancePhaseReadsTheRecordsBackInOrder) {
    const std::vector<std::string> l = lines(text);
    SISHELLLMX& s = run->shell;
    s.RESETSHELLTIM();
    run->temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
    EXPECT_DOUBLE_EQ(run->temperature.TEMWAT(), 283.15);
    EXPECT_DOUBLE_EQ(run->temperature.TIMNXTRDWATTEM(), s.TIMSTART());
    for (std::size_t k = 4; k < l.size(); ++k) {
        run->temperature.GETTEMPERATURESTATUS(Status::ReadNext);
        EXPECT_NEAR(run->temperature.TEMWAT(), parse(l[k]).v[0], 1e-9);
        EXPECT_NEAR(run->temperature.TIMNXTRDWATTEM(), s.TIMSHELL() + 1.0 / 24.0, 1e-12);
        EXPECT_DOUBLE_EQ(run->hydrology.TEMSED(4), run->temperature.TEMWAT());
        s.UPDATESHELLTIM();
    }
    // One read more than the file holds is an error, not a silent end.
    const std::string err =
        run->errorOf([&] { run->temperature.GETTEMPERATURESTATUS(Status::ReadNext); });
    EXPECT_EQ(err.substr(0, 28), "Too few records in file run.") << err;
}

TEST(TemperatureFileDaily, ADailyStepTakesTheMeanOfItsOwnDay) {
    PropsRun run(temperatureInput("Daily"));
    writeFile("Bilt.met", winterDay());
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.setConstantDepth(0.5);
    runTemperaturePhase(run);
    const std::vector<std::string> l = lines(readFile("run.tem"));
    ASSERT_EQ(l.size(), 28u);
    double sum = 0.0;
    for (std::size_t k = 4; k < l.size(); ++k) sum += parse(l[k]).v[0];

    run.shell.RESETSHELLTIM();
    run.shell.SETDELTIMSHELL(1.0);
    run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
    run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    EXPECT_NEAR(run.temperature.TEMWAT(), sum / 24.0, 1e-9);
    EXPECT_DOUBLE_EQ(run.temperature.TIMNXTRDWATTEM(), run.shell.TIMSTART() + 1.0);
}

// With monthly weather a record holds the time, the date and the water temperature alone.
TEST(TemperatureFileMonthly, RecordHoldsTheWaterTemperatureAlone) {
    std::string input = temperatureInput("Hourly");
    input.replace(input.find("Hourly OptMetInp"), 6, "Monthly");
    PropsRun run(input);
    writeFile("Bilt.met", "2000 1 4.5\n2000 2 5.0\n");
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.shell.SETDELTIMSHELL(1.0 / 24.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    run.temperature.WRITETEMFILE(Status::Initialise);
    run.shell.UPDATESHELLTIM();
    run.temperature.WRITETEMFILE(Status::Advance);
    run.temperature.WRITETEMFILE(Status::Finish);
    const std::vector<std::string> l = lines(readFile("run.tem"));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[1], "*    Time              Date       TemWat");
    // f9.3, 1x, a17, 1x, f12.4 of 1/24 d and the water temperature, which follows the air
    // (4.5 C in January).
    EXPECT_EQ(l[4], "    0.042 01-Jan-2000-01h00     277.6500");
}

// The phase stores no water temperature that the reader would refuse: without a weather
// record the water takes 0 K from the air, and the run stops naming the value, the hour and
// the air that led it there (no heat step moved it).
TEST(TemperatureFileMonthly, AWaterTemperatureOutOfItsRangeIsNeverStored) {
    std::string input = temperatureInput("Hourly");
    input.replace(input.find("Hourly OptMetInp"), 6, "Monthly");
    PropsRun run(input);
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.shell.SETDELTIMSHELL(1.0 / 24.0);
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    run.temperature.WRITETEMFILE(Status::Initialise);
    run.shell.UPDATESHELLTIM();
    EXPECT_EQ(run.errorOf([&] { run.temperature.WRITETEMFILE(Status::Advance); }),
              "Water temperature TemWat must be 173.15 to 373.15 (K); it is 0.0000\n"
              "in the water body at 01-Jan-2000-01h00\n"
              "The weather leads the water there: the air temperature of this hour is -273.15 "
              "C\n");
}

// The stored file is read through the run's unit table: CR LF line ends read as LF.
TEST(TemperatureFileCrLf, RecordsWithCrLfLineEndsReadAsLf) {
    const std::string dashes = "*" + std::string(80, '-') + "\r\n";
    PropsRun run(temperatureInput("Hourly"));
    // A record for every hour of the run's day.
    std::string records =
        "    0.042 01-Jan-2000-01h00      283.2500\r\n"
        "    0.083 01-Jan-2000-02h00      283.5000\r\n";
    for (int hour = 3; hour <= 24; ++hour) records += hourRecord(hour, "      283.0000\r\n");
    writeFile("run.tem", dashes + "*h\r\n*u\r\n" + dashes + records);
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
    run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    EXPECT_DOUBLE_EQ(run.temperature.TEMWAT(), 283.25);
    run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    EXPECT_DOUBLE_EQ(run.temperature.TEMWAT(), 283.5);
}

// The words of a record are separated by blanks and tabs alike; the third is the temperature,
// whatever follows it (a word of the full 32 characters among them).
TEST(TemperatureFileWords, TabsSeparateTheWordsOfARecord) {
    const std::string dashes = "*" + std::string(80, '-') + "\n";
    PropsRun run(temperatureInput("Hourly"));
    std::string records = "\t0.042\t01-Jan-2000-01h00\t \t283.2500\t" + std::string(32, 'x') +
                          "\n  0.083 \t01-Jan-2000-02h00 283.5e0 1 2\n";
    for (int hour = 3; hour <= 24; ++hour) records += hourRecord(hour, " 283.0\n");
    writeFile("run.tem", dashes + "*h\n*u\n" + dashes + records);
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
    run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    EXPECT_DOUBLE_EQ(run.temperature.TEMWAT(), 283.25);
    run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    EXPECT_DOUBLE_EQ(run.temperature.TEMWAT(), 283.5);
}

TEST(TemperatureFileErrors, MissingShortOrBrokenFilesStopTheRun) {
    const std::string kDamaged =
        "The file is damaged: run the temperature again (OptTem OnLine or Automatic)\n";
    // The records of hours 2 to n + 1.
    const auto hours = [](int n) {
        std::string records;
        for (int h = 2; h <= n + 1; ++h) records += hourRecord(h, "      283.0000\n");
        return records;
    };
    const std::string header =
        "*" + std::string(80, '-') + "\n*h\n*u\n*" + std::string(80, '-') + "\n";
    struct Case {
        const char* what;
        std::string file;  // empty: no file
        std::string expected;
    } cases[] = {
        {"missing", "", "No records found in file run.tem\n"},
        {"short", "*" + std::string(80, '-') + "\n*h\n", "No records found in file run.tem\n"},
        // A damaged record is refused when the file is opened, naming the file, the record,
        // what was expected and the line.
        {"not a number", header + "    0.042 01-Jan-2000-01h00     abc\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: the water temperature "
         "is not a number: abc\nLine 5 of file run.tem: 0.042 01-Jan-2000-01h00     abc\n" +
             kDamaged},
        {"no temperature", header + "    0.042\t01-Jan-2000-01h00\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: it holds 2 words; "
         "expected are at least the time, the date and the water temperature\nLine 5 of file "
         "run.tem: 0.042\t01-Jan-2000-01h00\n" +
             kDamaged},
        {"time alone", header + "    0.042\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: it holds 1 word; "
         "expected are at least the time, the date and the water temperature\nLine 5 of file "
         "run.tem: 0.042\n" +
             kDamaged},
        {"infinite", header + "    0.042 01-Jan-2000-01h00 1e999\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: the water temperature "
         "is not a number: 1e999\n"},
        // A record of two words is out of step before it is short.
        {"date of another hour", header + "    0.083 01-Jan-2000-02h00\n" + hours(23),
         "Date expected in file run.tem is 01-Jan-2000-01h00; date found is "
         "01-Jan-2000-02h00\n"},
        {"time not a number", header + "    0.0x2 01-Jan-2000-01h00 283.0\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: the time is not a "
         "number: 0.0x2\n"},
        // The model writes no blank line: one among the records is damage, not a record.
        {"blank line",
         header + hourRecord(1, " 283.0\n") + hourRecord(2, " 283.0\n") + "  \n" +
             hours(23).substr(hours(1).size()),
         "Error while reading file run.tem, record of 01-Jan-2000-03h00: a blank line\nLine 7 "
         "of file run.tem\n" +
             kDamaged},
        {"word too long",
         header + "    0.042 01-Jan-2000-01h00 283.0 " + std::string(33, 'x') + "\n" + hours(23),
         "Error while reading file run.tem, record of 01-Jan-2000-01h00: word 4 is longer than "
         "32 characters\n"},
        // A file that cannot cover the run's day is refused when it is opened.
        {"no records", header,
         "Error end of simulation period not in file run.tem\n"
         "The run needs 24 hourly records, the file holds 0\n"},
        {"one hour short", header + hourRecord(1, " 283.0\n") + hours(22),
         "Error end of simulation period not in file run.tem\n"
         "The run needs 24 hourly records, the file holds 23\n"},
    };
    for (const Case& c : cases) {
        PropsRun run(temperatureInput("Hourly"));
        if (!c.file.empty()) writeFile("run.tem", c.file);
        run.shell.RDTIMERS();
        run.buildWaterBody();
        const std::string err = run.errorOf([&] {
            run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
            run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
        });
        EXPECT_EQ(err.substr(0, c.expected.size()), c.expected) << c.what;
    }
}

// A stored water temperature is read whole and must lie within the air temperatures that the
// weather file accepts, -100 to 100 C (173.15 to 373.15 K): otherwise the record is damaged,
// named with the file, the record, what was expected and the line.
// A stored file of the run's day whose first record is the one given.
std::string dayFileWith(const std::string& firstRecord) {
    std::string file =
        "*" + std::string(80, '-') + "\n*h\n*u\n*" + std::string(80, '-') + "\n" + firstRecord;
    for (int h = 2; h <= 24; ++h) file += hourRecord(h, "      283.0000\n");
    return file;
}

TEST(TemperatureFileValues, AreReadWholeAndWithinTheirRange) {
    const std::string range = "the water temperature must be 173.15 to 373.15 (K); it is ";
    struct Case {
        const char* word;
        double read;         // the temperature read, for a sound record
        std::string damage;  // else what the message says of it
    } cases[] = {
        {"-5", 0, range + "-5.0000"},
        {"-500", 0, range + "-500.00"},
        {"1e300", 0, range + "1e+300"},
        {"5000", 0, range + "5000.0"},
        // Shown in full where the rounded form would lie inside the range.
        {"173.1499", 0, range + "173.1499"},
        {"373.1501", 0, range + "373.1501"},
        // A decimal comma is no number, neither 274 nor two values.
        {"274,8898", 0, "the water temperature is not a number: 274,8898"},
        {"274.8898,1", 0, "the water temperature is not a number: 274.8898,1"},
        {"2*274.5", 0, "the water temperature is not a number: 2*274.5"},
        {"173.15", 173.15, ""},
        {"173.1500", 173.15, ""},
        {"373.1500", 373.15, ""},
        {"274.8898", 274.8898, ""},
    };
    for (const Case& c : cases) {
        PropsRun run(temperatureInput("Hourly"));
        writeFile("run.tem", dayFileWith(hourRecord(1, std::string(" ") + c.word + " 0.5\n")));
        run.shell.RDTIMERS();
        run.buildWaterBody();
        if (c.damage.empty()) {
            run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
            run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
            EXPECT_DOUBLE_EQ(run.temperature.TEMWAT(), c.read) << c.word;
            continue;
        }
        const std::string err =
            run.errorOf([&] { run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise); });
        EXPECT_EQ(err,
                  "Error while reading file run.tem, record of 01-Jan-2000-01h00: " + c.damage +
                      "\nLine 5 of file run.tem: 0.042 01-Jan-2000-01h00 " + c.word +
                      " 0.5\nThe file is damaged: run the temperature again (OptTem OnLine "
                      "or Automatic)\n")
            << c.word;
    }
}

// The time of a record is read whole too.
TEST(TemperatureFileValues, ATimeWithADecimalCommaIsNoNumber) {
    PropsRun run(temperatureInput("Hourly"));
    writeFile("run.tem", dayFileWith("    0,042 01-Jan-2000-01h00 283.0\n"));
    run.shell.RDTIMERS();
    run.buildWaterBody();
    const std::string err =
        run.errorOf([&] { run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise); });
    EXPECT_EQ(err.substr(0, err.find('\n')),
              "Error while reading file run.tem, record of 01-Jan-2000-01h00: the time is not a "
              "number: 0,042");
}

// A record changed after the file was opened and reviewed (the reader meets it far beyond
// what it has read ahead) still stops the run naming the file, the line and the date.
TEST(TemperatureFileErrors, ARecordChangedSinceTheReviewIsNamed) {
    PropsRun run(temperatureInput("Hourly"));
    // Records of two kilobytes each.
    std::string fluxes;
    for (int k = 0; k < 64; ++k) fluxes += " " + std::string(31, '1');
    std::string records;
    for (int hour = 1; hour <= 24; ++hour)
        records += hourRecord(hour, "      283.0000" + fluxes + "\n");
    const std::string header =
        "*" + std::string(80, '-') + "\n*h\n*u\n*" + std::string(80, '-') + "\n";
    writeFile("run.tem", header + records);
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.temperature.GETTEMPERATURESTATUS(Status::Reinitialise);
    // The temperature of hour 20 overwritten in place.
    const std::string record20 = hourRecord(20, "      283.0000");
    const auto at = (header + records).find(record20) + record20.size() - 8;
    {
        std::fstream file("run.tem", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at));
        file << "28x.0000";
    }
    const std::string err = run.errorOf([&] {
        for (int hour = 1; hour <= 24; ++hour)
            run.temperature.GETTEMPERATURESTATUS(Status::ReadNext);
    });
    const std::string line =
        "Line 24 of file run.tem: 0.833 01-Jan-2000-20h00      28x.0000" + fluxes;
    EXPECT_EQ(err, " error reading TemWatRef on date 01-Jan-2000-20h00\n" + line.substr(0, 250) +
                       "\nA record holds the time, the date and the water temperature (K), then "
                       "its fluxes\n");
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(TemperatureDryWaterBody, ADepthOfZeroStopsTheHeatBalanceInsteadOfDividingByIt) {
    PropsRun run(temperatureInput("Hourly"));
    writeFile("Bilt.met", winterDay());
    run.shell.RDTIMERS();
    run.buildWaterBody();
    run.setConstantDepth(0.0);
    run.shell.SETDELTIMSHELL(1.0 / 24.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    const std::string err =
        run.errorOf([&] { run.temperature.GETTEMPERATURESTATUS(Status::Advance); });
    EXPECT_EQ(err,
              "Mean water depth is not positive: 0.000000 m\nIt follows from DepWat 0 m\n"
              "The water temperature needs a water body with water in it\n");
}

}  // namespace
}  // namespace limnex::test

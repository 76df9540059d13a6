// Values of the weather, discharge and loading files and the sediment profile outside their
// physical range are refused when read, naming the file, the line and the value; an input
// file that cannot cover the simulated period is refused when it is opened, before the first
// phase. Each case is the greenhouse example with one change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(LIMNEX_TEST_DATA).parent_path() / "examples";
const char* const kInputs[] = {"greenhouse.lmx", "Westland.met", "Westland_C.s2l",
                               "greenhouse.q2l"};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

bool isData(const std::string& line) {
    return !line.empty() && line[0] != '*' && line[0] != '$' && line[0] != '#';
}

// Field (1-based, blank-separated) of the record-th data line set to value. Returns the
// number of the changed line in the file and its new text.
std::pair<int, std::string> setField(const RunFolder& folder, const std::string& file, int record,
                                     int field, const std::string& value) {
    auto lines = splitLines(folder.read(file));
    int seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isData(lines[i]) || ++seen != record) continue;
        std::istringstream words(lines[i]);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        fields.at(static_cast<std::size_t>(field - 1)) = value;
        std::string changed;
        for (const auto& f : fields) changed += (changed.empty() ? "" : "  ") + f;
        lines[i] = changed;
        folder.write(file, joinLines(lines));
        return {static_cast<int>(i + 1), changed};
    }
    throw std::runtime_error("no such record in " + file);
}

// Only the first records data lines of the file are kept.
void keepRecords(const RunFolder& folder, const std::string& file, int records) {
    std::vector<std::string> kept;
    int seen = 0;
    for (const auto& line : splitLines(folder.read(file)))
        if (!isData(line) || ++seen <= records) kept.push_back(line);
    folder.write(file, joinLines(kept));
}

struct Outcome {
    RunResult result;
    std::vector<std::string> error;
};

Outcome runIn(const RunFolder& folder) {
    Outcome o;
    o.result = folder.run({"greenhouse.lmx"});
    o.error = folder.lines("greenhouse.ERR");
    EXPECT_EQ(o.result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok")) << o.result.output;
    return o;
}

struct Example : RunFolder {
    Example() {
        for (const char* name : kInputs) fs::copy_file(kExamples / name, path() / name);
    }
};

struct BadValue {
    const char* file;
    int record;
    int field;
    const char* value;
    const char* message;  // the start of line 1 of .ERR
    bool hourly = false;  // the example's weather as an hourly file (its ranges are others)
};

// The example's daily weather as hourly records, each day's values in each of its hours, and
// the input switched to them.
void makeWeatherHourly(const RunFolder& folder) {
    std::vector<std::string> lines;
    for (const auto& line : splitLines(folder.read("Westland.met"))) {
        if (!isData(line)) {
            lines.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string station, year, month, day, values;
        words >> station >> year >> month >> day;
        std::getline(words, values);
        for (int hour = 1; hour <= 24; ++hour)
            lines.push_back(station + " " + year + " " + month + " " + day + " " +
                            std::to_string(hour) + values);
    }
    folder.write("Westland.met", joinLines(lines));
    folder.write("greenhouse.lmx",
                 withRecord(folder.read("greenhouse.lmx"), "OptMetInp", "Hourly"));
}

std::ostream& operator<<(std::ostream& out, const BadValue& c) {
    return out << c.file << " field " << c.field << " = " << c.value;
}

class FileValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(FileValue, IsRefusedNamingFileLineAndValue) {
    const BadValue& c = GetParam();
    Example folder;
    if (c.hourly) makeWeatherHourly(folder);
    const auto [line, text] = setField(folder, c.file, c.record, c.field, c.value);
    const Outcome o = runIn(folder);
    ASSERT_EQ(o.error.size(), 2u) << folder.read("greenhouse.ERR") << o.result.output;
    EXPECT_EQ(o.error[0].substr(0, std::string(c.message).size()), c.message) << o.error[0];
    EXPECT_EQ(o.error[1],
              "Line " + std::to_string(line) + " of file " + std::string(c.file) + ": " + text);
    // Refused before any output could show the value.
    EXPECT_EQ(folder.read("greenhouse.sum").find("*****"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileValue,
    ::testing::Values(
        BadValue{"Westland_C.s2l", 10, 3, "1e5",
                 "Discharge in file Westland_C.s2l must be -1000 to 1000 (m3.s-1); it is "
                 "0.10000E+06"},
        BadValue{"Westland_C.s2l", 1, 3, "1e30",
                 "Discharge in file Westland_C.s2l must be -1000 to 1000 (m3.s-1); it is "
                 "0.10000E+31"},
        BadValue{"greenhouse.q2l", 20, 3, "2147483648",
                 "Water discharge in file greenhouse.q2l must be 0 to 0.5 (m3.m-2.h-1); it is "
                 "0.21475E+10"},
        BadValue{"greenhouse.q2l", 30, 3, "-0.001",
                 "Water discharge in file greenhouse.q2l must be 0 to 0.5 (m3.m-2.h-1); it is "
                 "-0.10000E-02"},
        BadValue{"greenhouse.q2l", 5, 4, "-1",
                 "Load in file greenhouse.q2l must be 0 to 100 (g.m-2.h-1); it is -1.0000"},
        BadValue{"greenhouse.q2l", 5, 4, "1e6",
                 "Load in file greenhouse.q2l must be 0 to 100 (g.m-2.h-1); it is 0.10000E+07"},
        BadValue{"Westland.met", 5, 11, "1e30",
                 "Precipitation in file Westland.met must be 0 to 2000 (mm); it is 0.10000E+31"},
        BadValue{"Westland.met", 3, 5, "2.1e9",
                 "Radiation in file Westland.met must be 0 to 120000 (kJ.m-2); it is "
                 "0.21000E+10"},
        BadValue{"Westland.met", 2, 9, "1e308",
                 "Wind speed in file Westland.met must be 0 to 100 (m.s-1); it is "},
        BadValue{"Westland.met", 2, 10, "500",
                 "Air pressure in file Westland.met must be 10 to 200 (kPa); it is 500.00"},
        // Below the pressure of any water body on earth (1e-310 once passed).
        BadValue{"Westland.met", 2, 10, "9.99",
                 "Air pressure in file Westland.met must be 10 to 200 (kPa); it is 9.9900"},
        BadValue{"Westland.met", 4, 12, "-200",
                 "Evaporation in file Westland.met must be -100 to 100 (mm); it is -200.00"},
        BadValue{"Westland.met", 3, 8, "1.2",
                 "Cloud cover in file Westland.met must be 0 to 1 (-); it is 1.2000"},
        // Hourly records: the hourly maxima, below the daily ones, and the same pressure range.
        BadValue{"Westland.met", 30, 11, "250",
                 "Air pressure in file Westland.met must be 10 to 200 (kPa); it is 250.00", true},
        BadValue{"Westland.met", 40, 6, "5001",
                 "Radiation in file Westland.met must be 0 to 5000 (kJ.m-2); it is 5001.0", true},
        BadValue{"Westland.met", 50, 12, "501",
                 "Precipitation in file Westland.met must be 0 to 500 (mm); it is 501.00", true},
        BadValue{"Westland.met", 60, 13, "100.5",
                 "Evaporation in file Westland.met must be -100 to 100 (mm); it is 100.50", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A number is read whole or refused: a decimal comma, letters or a second point in a number
// of the input file, the weather or a loading file, a weather record cut short and a value
// beyond the 250th column. Each case changes one line of the example; .ERR names the file,
// the line with its text (the entry "@") and what is wrong with it; no marker is written.
struct NumberText {
    const char* name;
    std::function<std::pair<int, std::string>(const RunFolder&)> change;
    const char* file;  // the file changed, named in .ERR
    std::vector<std::string> expected;
};

void PrintTo(const NumberText& c, std::ostream* out) {
    *out << c.name;
}

// The line of the file that reads from replaced by to: its number and new text.
std::pair<int, std::string> replaceLine(const RunFolder& folder, const std::string& file,
                                        const std::string& from, const std::string& to) {
    auto lines = splitLines(folder.read(file));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != from) continue;
        lines[i] = to;
        folder.write(file, joinLines(lines));
        return {static_cast<int>(i + 1), to};
    }
    throw std::runtime_error("no line " + from + " in " + file);
}

auto lmxLine(const std::string& from, const std::string& to) {
    return [from, to](const RunFolder& folder) {
        return replaceLine(folder, "greenhouse.lmx", from, to);
    };
}

auto field(const std::string& file, int record, int field, const std::string& value) {
    return [=](const RunFolder& folder) { return setField(folder, file, record, field, value); };
}

// The .lmx line that reads from replaced by the lines to, of which the one at index named is
// the line the message names.
auto lmxLines(const std::string& from, const std::vector<std::string>& to, std::size_t named) {
    return [=](const RunFolder& folder) {
        std::string joined;
        for (const auto& line : to) joined += (joined.empty() ? "" : "\n") + line;
        const int first = replaceLine(folder, "greenhouse.lmx", from, joined).first;
        return std::pair<int, std::string>{first + static_cast<int>(named), to.at(named)};
    };
}

auto weatherLine(const std::string& from, const std::string& to) {
    return [from, to](const RunFolder& folder) {
        return replaceLine(folder, "Westland.met", from, to);
    };
}

const std::string k15January = "Westland 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3 1.0 0.3";

void expectRefused(const NumberText& c) {
    Example folder;
    const auto [line, text] = c.change(folder);
    const Outcome o = runIn(folder);
    // The line as a message line holds it: without its outer blanks, in 250 characters.
    const auto trimmed = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    };
    std::vector<std::string> expected = c.expected;
    for (auto& entry : expected)
        if (entry == "@")
            entry = trimmed(
                ("Line " + std::to_string(line) + " of file " + c.file + ": " + trimmed(text))
                    .substr(0, 250));
    EXPECT_EQ(o.error, expected) << o.result.output;
}

class NumberTextIsWhole : public ::testing::TestWithParam<NumberText> {};

TEST_P(NumberTextIsWhole, OrTheRunIsRefused) {
    expectRefused(GetParam());
}

const std::string kLongS2l = "  0.0417  01-Jan-2000-01h00" + std::string(221, ' ') + "5000.0";

INSTANTIATE_TEST_SUITE_P(
    Example, NumberTextIsWhole,
    ::testing::Values(
        NumberText{"DecimalCommaInKeyword",
                   lmxLine("0.09             CntOmSusSol        (kg.kg-1)",
                           "0,09             CntOmSusSol        (kg.kg-1)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record CntOmSusSol", "@", "Not a number: 0,09"}},
        NumberText{"DecimalCommaInKeywordAboveOne",
                   lmxLine("15               ConSus             (g.m-3)",
                           "15,5             ConSus             (g.m-3)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record ConSus", "@", "Not a number: 15,5"}},
        NumberText{"LettersInKeyword",
                   lmxLine("15               ConSus             (g.m-3)",
                           "15mg             ConSus             (g.m-3)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record ConSus", "@", "Not a number: 15mg"}},
        NumberText{"TwoPointsInKeyword",
                   lmxLine("0.09             CntOmSusSol        (kg.kg-1)",
                           "0.0.9            CntOmSusSol        (kg.kg-1)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record CntOmSusSol", "@", "Not a number: 0.0.9"}},
        NumberText{"DecimalCommaInTableWaterBody",
                   lmxLine("100   4       1.0        1.0           0.1           0.1",
                           "100   4       1,0        1.0           0.1           0.1"),
                   "greenhouse.lmx",
                   {"Fatal while READING Table WaterBody", "@", "Not a number: 1,0"}},
        NumberText{"DecimalCommaInTableSedimentProperties",
                   lmxLine("0.00  800       0.09", "0.00  800       0,09"),
                   "greenhouse.lmx",
                   {"Fatal while READING Table SedimentProperties", "@", "Not a number: 0,09"}},
        NumberText{"DecimalCommaInTableTargets",
                   lmxLine("Daphnia  7      01-Jan    31-Dec", "Daphnia  7,5    01-Jan    31-Dec"),
                   "greenhouse.lmx",
                   {"Fatal while reading table Targets", "Last row read is  2",
                    "Name and period must be words of at most 17 characters, the period a "
                    "number: Daphnia 7,5"}},
        NumberText{
            "WeatherRecordCutShort",
            [](const RunFolder& folder) {
                return replaceLine(folder, "Westland.met",
                                   "Westland 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3 1.0 0.3",
                                   "Westland 2000 1 15 2800 2.7");
            },
            "Westland.met",
            {"Error while reading file Westland.met: Relative air humidity is missing", "@"}},
        NumberText{
            "WeatherFieldNotANumber",
            field("Westland.met", 17, 6, "abc"),
            "Westland.met",
            {"Error while reading file Westland.met: Air temperature is not a number: abc", "@"}},
        NumberText{"WeatherDecimalComma",
                   field("Westland.met", 17, 6, "2,7"),
                   "Westland.met",
                   {"Error while reading file Westland.met: A value is written with a decimal "
                    "comma: 2,7",
                    "@"}},
        NumberText{"DischargeDecimalComma",
                   field("Westland_C.s2l", 10, 3, "0,0113"),
                   "Westland_C.s2l",
                   {"Fatal while reading s2l record", "The error occurred at Tim = 36524.42",
                    "File Westland_C.s2l, line 12: 0.4167  01-Jan-2000-10h00  0,0113"}},
        NumberText{"LoadDecimalComma",
                   field("greenhouse.q2l", 5, 4, "0,000001"),
                   "greenhouse.q2l",
                   {"Fatal while reading q2l record", "The error occurred at Tim = 36524.21",
                    "File greenhouse.q2l, line 9: 0.2083  01-Jan-2000-05h00  0.0006  0,000001"}},
        // A word of a row of the output and loading tables is one number.
        NumberText{"DecimalCommaInTableOutputDistances",
                   lmxLines("All              OptOutputDistances",
                            {"table            OptOutputDistances", "table OutputDistances (m)",
                             "12,5", "end_table"},
                            2),
                   "greenhouse.lmx",
                   {"Fatal while READING Table OutputDistances", "@", "Not a number: 12,5"}},
        NumberText{"DecimalCommaInTableOutputDepths",
                   lmxLines("All              OutputDepths",
                            {"table OutputDepths (m)", "0.005", "0,015", "end_table"}, 2),
                   "greenhouse.lmx",
                   {"Fatal while READING Table OutputDepths", "@", "Not a number: 0,015"}},
        NumberText{"DecimalCommaInTableLoadings",
                   [](const RunFolder& folder) {
                       replaceLine(folder, "greenhouse.lmx", "SORAM            OptLoa",
                                   "DriftOnly        OptLoa");
                       return replaceLine(folder, "greenhouse.lmx", "table Loadings",
                                          "table Loadings\n05-Jan-2000 D 0,5 0 100");
                   },
                   "greenhouse.lmx",
                   {"Fatal while reading table Loadings", "Last row read is   1",
                    "Dosage, start and end distance must be numbers, not 0,5"}},
        // The value stands in columns 249 to 254: cut at 250 it once read as 50.
        NumberText{"DischargeBeyondColumn250",
                   [](const RunFolder& folder) {
                       return replaceLine(folder, "Westland_C.s2l",
                                          "  0.0417  01-Jan-2000-01h00  0.0101", kLongS2l);
                   },
                   "Westland_C.s2l",
                   {"Discharge in file Westland_C.s2l must be -1000 to 1000 (m3.s-1); it is "
                    "5000.0",
                    "@"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A field without a value is missing: in the .lmx a null (a lone comma, a "/" or a repeat of
// nulls "2*") is a word that is no number, in the weather file it is a missing field, never
// the value the variable held before (0 or the day before's). The missing marker -99.9 of a
// weather quantity that nothing replaces is refused too.
class MissingValue : public ::testing::TestWithParam<NumberText> {};

TEST_P(MissingValue, IsRefused) {
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Example, MissingValue,
    ::testing::Values(
        NumberText{"CommaForKeywordValue",
                   lmxLine("15               ConSus             (g.m-3)",
                           ",                ConSus             (g.m-3)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record ConSus", "@", "Not a number: ,"}},
        NumberText{
            "SlashForKeywordValue",
            lmxLine("15               ConSus             (g.m-3)", "/  ConSus             (g.m-3)"),
            "greenhouse.lmx",
            {" Fatal while reading record ConSus", "@", "Not a number: /"}},
        NumberText{"RepeatOfNullsForKeywordValue",
                   lmxLine("15               ConSus             (g.m-3)",
                           "2*  ConSus             (g.m-3)"),
                   "greenhouse.lmx",
                   {" Fatal while reading record ConSus", "@", "Not a number: 2*"}},
        NumberText{"CommaInTableSedimentProperties",
                   lmxLine("0.00  800       0.09", "0.00  800  ,"),
                   "greenhouse.lmx",
                   {"Fatal while READING Table SedimentProperties", "@", "Not a number: ,"}},
        NumberText{
            "SlashInTableWaterBody",
            lmxLine("100   4       1.0        1.0           0.1           0.1", "100 4 1.0 1.0 /"),
            "greenhouse.lmx",
            {"Fatal while READING Table WaterBody", "@", "Not a number: /"}},
        NumberText{"WeatherEmptyPrecipitation",
                   weatherLine(k15January, "Westland,2000,1,15,2800,2.7,0.85,0.6,3.5,101.3,,0.3"),
                   "Westland.met",
                   {"Error while reading file Westland.met: Precipitation is missing", "@"}},
        NumberText{
            "WeatherSlashBeforePrecipitation",
            weatherLine(k15January, "Westland 2000 1 15 2800 2.7 0.85 0.6 3.5 101.3/ 1.0 0.3"),
            "Westland.met",
            {"Error while reading file Westland.met: Precipitation is missing", "@"}},
        NumberText{
            "WeatherEmptyHumidity",
            weatherLine(k15January, "Westland 2000 1 15 2800 2.7,,0.6 3.5 101.3 1.0 0.3"),
            "Westland.met",
            {"Error while reading file Westland.met: Relative air humidity is missing", "@"}},
        NumberText{"WeatherRepeatOfNulls",
                   weatherLine(k15January, "Westland 2000 1 15 2800 2.7 0.85 2* 101.3 1.0 0.3"),
                   "Westland.met",
                   {"Error while reading file Westland.met: Cloud cover is missing", "@"}},
        NumberText{"WeatherAirTemperatureMarkedMissing",
                   field("Westland.met", 17, 6, "-99.9"),
                   "Westland.met",
                   {"Error while reading file Westland.met: Air temperature is missing (-99.9) "
                    "and nothing replaces it",
                    "@"}},
        NumberText{"WeatherHumidityMarkedMissing",
                   field("Westland.met", 3, 7, "-99.9"),
                   "Westland.met",
                   {"Error while reading file Westland.met: Relative air humidity is missing "
                    "(-99.9) and nothing replaces it",
                    "@"}},
        NumberText{"WeatherWindMarkedMissing",
                   field("Westland.met", 31, 9, "-99.90"),
                   "Westland.met",
                   {"Error while reading file Westland.met: Wind speed is missing (-99.9) and "
                    "nothing replaces it",
                    "@"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing marker of cloud cover, air pressure, precipitation and evaporation has its
// replacement: the run ends normally.
TEST(MissingValue, MarkerWithAReplacementRuns) {
    Example folder;
    replaceLine(folder, "Westland.met", k15January,
                "Westland 2000 1 15 2800 2.7 0.85 -99.9 3.5 -99.9 -99.9 -99.9");
    const auto result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
}

// A comma at the end of a number's word, a repeat with a value and a comma-separated weather
// record read as the plain numbers do: the run's results are those of the example itself.
TEST(MissingValue, SeparatorsThatHoldValuesReadAsBefore) {
    Example plain;
    plain.run({"greenhouse.lmx"});
    ASSERT_TRUE(plain.exists("limnex.ok"));
    Example folder;
    replaceLine(folder, "greenhouse.lmx", "15               ConSus             (g.m-3)",
                "1*15,            ConSus             (g.m-3)");
    replaceLine(folder, "greenhouse.lmx", "0.00  800       0.09", "0.00, 800,  0.09,");
    replaceLine(folder, "greenhouse.lmx",
                "100   4       1.0        1.0           0.1           0.1",
                "100   4       2*1.0                    2*0.1");
    replaceLine(folder, "Westland.met", k15January,
                "Westland,2000,1,15,2800,2.7,0.85,0.6,3.5,101.3,1.0,0.3,");
    const auto result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    // The results without the lines that name the folder or the day of the run.
    const auto results = [](const RunFolder& run, const char* file) {
        std::string kept;
        for (const auto& line : splitLines(withoutRunClock(run.read(file))))
            if (line.find("Working directory") == std::string::npos) kept += line + "\n";
        return kept;
    };
    for (const char* file : {"greenhouse.sum", "greenhouse.out", "greenhouse_1.xpo"})
        EXPECT_EQ(results(folder, file), results(plain, file)) << file;
}

// A tab after a compound name is padding, as a blank is: the run ends normally.
TEST(NumberTextIsWhole, TabAfterCompoundNameIsPadding) {
    Example folder;
    replaceLine(folder, "greenhouse.lmx", "Sub", "Sub\t");
    const auto result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
}

TEST(FileValueSediment, ProfileDeeperThan100mIsRefused) {
    Example folder;
    std::string input = folder.read("greenhouse.lmx");
    const std::string row = "0.04    2\n";
    input.replace(input.find(row), row.size(), "1e5     2\n");
    folder.write("greenhouse.lmx", input);
    const Outcome o = runIn(folder);
    ASSERT_EQ(o.error.size(), 2u) << o.result.output;
    EXPECT_EQ(o.error[0],
              "Thickness of the horizons in table SedimentProfile must add up to <= 100.0 m; "
              "it is 0.10000E+06 m");
    EXPECT_EQ(o.error[1], "Last row read was:  2");
}

// A file that ends before the period does is found before the first phase: no progress of
// any phase reaches the console.
void expectRefusedBeforeFirstPhase(const Outcome& o, const std::string& file,
                                   const std::string& line2 = {}) {
    ASSERT_GE(o.error.size(), 1u) << o.result.output;
    EXPECT_EQ(o.error[0], "Error end of simulation period not in file " + file);
    if (!line2.empty()) {
        ASSERT_GE(o.error.size(), 2u);
        EXPECT_EQ(o.error[1], line2);
    }
    EXPECT_EQ(o.result.output.find("simulated"), std::string::npos) << o.result.output;
}

TEST(PeriodCovered, FarEndOfPeriodIsRefusedAtOnce) {
    Example folder;
    folder.write("greenhouse.lmx",
                 withRecord(folder.read("greenhouse.lmx"), "TimEnd", "01-Jan-9999"));
    expectRefusedBeforeFirstPhase(runIn(folder), "Westland_C.s2l");
}

TEST(PeriodCovered, LoadingFileOneRecordShort) {
    Example folder;
    keepRecords(folder, "greenhouse.q2l", 743);
    expectRefusedBeforeFirstPhase(
        runIn(folder), "greenhouse.q2l",
        "The run reads one record per step: it needs 744 records from its start, the file "
        "holds 743");
}

TEST(PeriodCovered, DischargeFileOneRecordShort) {
    Example folder;
    keepRecords(folder, "Westland_C.s2l", 743);
    expectRefusedBeforeFirstPhase(runIn(folder), "Westland_C.s2l");
}

TEST(PeriodCovered, WeatherFileEndingEarly) {
    Example folder;
    keepRecords(folder, "Westland.met", 21);  // 31 Dec 1999 to 20 Jan 2000
    expectRefusedBeforeFirstPhase(runIn(folder), "Westland.met");
}

// The stored hydrology and temperature files of an earlier run, one record short, are
// refused when a run that replays them opens them.
TEST(PeriodCovered, StoredHydrologyAndTemperatureFiles) {
    Example folder;
    auto first = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << first.output;
    const std::string hyd = folder.read("greenhouse.hyd");
    const std::string tem = folder.read("greenhouse.tem");
    std::string input = withRecord(folder.read("greenhouse.lmx"), "OptHyd", "OffLine");
    input = withRecord(input, "OptTem", "OffLine");
    folder.write("greenhouse.lmx", input);
    // Both complete: the replay is not refused for its period.
    folder.run({"greenhouse.lmx"});
    EXPECT_EQ(folder.read("greenhouse.ERR").find("simulation period"), std::string::npos)
        << folder.read("greenhouse.ERR");

    auto lines = splitLines(hyd);
    lines.pop_back();
    folder.write("greenhouse.hyd", joinLines(lines));
    Outcome o = runIn(folder);
    ASSERT_EQ(o.error.size(), 3u) << o.result.output;
    EXPECT_EQ(o.error[0], "Error end of simulation period not in file greenhouse.hyd");
    EXPECT_EQ(o.error[1],
              "The run needs 745 records (the start and one per step), the file holds 744");

    folder.write("greenhouse.hyd", hyd);
    lines = splitLines(tem);
    lines.pop_back();
    folder.write("greenhouse.tem", joinLines(lines));
    o = runIn(folder);
    ASSERT_EQ(o.error.size(), 2u) << o.result.output;
    EXPECT_EQ(o.error[0], "Error end of simulation period not in file greenhouse.tem");
    EXPECT_EQ(o.error[1], "The run needs 744 hourly records, the file holds 743");
}

// A gap, a repeat or a change of order in the days of the example's weather file ends the
// run before the first phase, naming the file, the line and both dates; no scratch copy of
// the weather and no marker stay. Lines 18 and 19 of the file hold 15 and 16 January.
struct WeatherDays {
    const char* name;
    std::vector<int> lines;  // the file's lines 18 and 19 replaced by these (1-based) lines
    const char* expected;
    int line;  // the line named, and whose text follows
};

void PrintTo(const WeatherDays& c, std::ostream* out) {
    *out << c.name;
}

class WeatherDaysInOrder : public ::testing::TestWithParam<WeatherDays> {};

TEST_P(WeatherDaysInOrder, OrTheRunIsRefused) {
    const WeatherDays& c = GetParam();
    Example folder;
    const auto lines = splitLines(folder.read("Westland.met"));
    ASSERT_EQ(lines.at(17).substr(0, 19), "Westland 2000 1 15 ");
    ASSERT_EQ(lines.at(18).substr(0, 19), "Westland 2000 1 16 ");
    std::vector<std::string> changed(lines.begin(), lines.begin() + 17);
    for (const int line : c.lines) changed.push_back(lines.at(static_cast<std::size_t>(line - 1)));
    changed.insert(changed.end(), lines.begin() + 19, lines.end());
    folder.write("Westland.met", joinLines(changed));

    const Outcome o = runIn(folder);
    ASSERT_GE(o.error.size(), 3u) << o.result.output;
    EXPECT_EQ(o.error[0], c.expected);
    EXPECT_EQ(o.error[1], "Line " + std::to_string(c.line) + " of file Westland.met: " +
                              changed.at(static_cast<std::size_t>(c.line - 1)));
    EXPECT_EQ(o.error[2],
              "The file must hold one record per day, in order, without gaps or repeats");
    EXPECT_EQ(o.result.output.find("simulated"), std::string::npos) << o.result.output;
    EXPECT_FALSE(folder.exists("MeteoDat.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Example, WeatherDaysInOrder,
    ::testing::Values(
        WeatherDays{"Deleted15January",
                    {19},
                    "Date expected in file Westland.met is 15-Jan-2000; date found is 16-Jan-2000",
                    18},
        WeatherDays{"Repeated15January",
                    {18, 18, 19},
                    "Date expected in file Westland.met is 16-Jan-2000; date found is 15-Jan-2000",
                    19},
        WeatherDays{"Swapped15And16January",
                    {19, 18},
                    "Date expected in file Westland.met is 15-Jan-2000; date found is 16-Jan-2000",
                    18}),
    [](const auto& info) { return std::string(info.param.name); });

// The example's own weather file is in order: the run ends normally.
TEST(WeatherDaysInOrder, TheExampleRuns) {
    Example folder;
    const auto result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output;
    EXPECT_FALSE(folder.exists("greenhouse.ERR") && !folder.read("greenhouse.ERR").empty());
}

}  // namespace
}  // namespace limnex::e2e

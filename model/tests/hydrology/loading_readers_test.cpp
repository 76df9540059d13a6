// The readers of the soil-model (.k2l), drainage (.m2l), run-off (.r2l) and greenhouse (.q2l)
// files on small fixtures: what they open, match and read, and how they fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/param_name.h"
#include "tests/loadings/loadings_harness.h"

namespace limnex::test {
namespace {

// The target name is free, because the readers look for fixed or tabulated names in the run's
// folder.
void copyFixture(const std::string& path, const std::string& as) {
    writeFile(as, fixture(path));
}

// The text with line k (1-based) replaced.
std::string replaceLine(const std::string& text, std::size_t k, const std::string& line) {
    std::istringstream in(text);
    std::string result, current;
    // Every line is written back with a newline, also a last one that had none. A k beyond the
    // last line leaves the content as it was, without an error, so a wrong number would test the
    // undamaged file.
    for (std::size_t i = 1; std::getline(in, current); ++i)
        result += (i == k ? line : current) + "\n";
    return result;
}

// ---- Soil leaching model files --------------------------------------------------------------

struct KorvaCase {
    // Names separated by newlines; the position in this list, counted from 1, is the compound
    // number expected below.
    std::string compounds;
    std::vector<int32_t> expected;  // compound of solute file 1, 2
};

void PrintTo(const KorvaCase& c, std::ostream* os) {
    *os << "compounds " << c.compounds;
}

class KorvaMatch : public ::testing::TestWithParam<KorvaCase> {};

// Purpose 13 finds the substance files and fills CMPSOLLST with one compound number per file, in
// file order. Here run_1.k2l holds Sub and run_2.k2l holds Met.
TEST_P(KorvaMatch, EachSubstanceFileIsMatchedToTheLastCompoundOfItsName) {
    TempFolder folder;
    LoadingRun run(loadingInput(GetParam().compounds, ""));
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    run.open(&HYDROLOGY::OPENKORVAFILE, 13);
    EXPECT_EQ(run.compounds.NUMCMPSOL, 2);
    EXPECT_EQ(run.compounds.CMPSOLLST, GetParam().expected);
    EXPECT_EQ(run.hydrology.loadingFiles.FILKRVNAM,
              (std::vector<std::string>{"run_1.k2l", "run_2.k2l"}));
}

// The third case has Sub at positions 1 and 3. The later one wins, so file 1 maps to 3 and file 2,
// with Met, to 2. The greenhouse reader does the opposite and takes the first.
INSTANTIATE_TEST_SUITE_P(Loadings, KorvaMatch,
                         ::testing::Values(KorvaCase{"Sub\nMet\n", {1, 2}},
                                           KorvaCase{"Met\nSub\n", {2, 1}},
                                           KorvaCase{"Sub\nMet\nSub\n", {3, 2}}),
                         [](const auto& aInfo) { return ParamName(aInfo.param.compounds); });

// The fluxes in the file are per day and are divided by 86400: the sum 0.05184 m.d-1 becomes 6e-7
// m.s-1, and each of the three segments gets the same value.
TEST(KorvaFile, HydrologySideStartsAfterTheStartTimeAndSumsTheThreeFluxes) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", ""));
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    run.open(&HYDROLOGY::OPENKORVAFILE, 11);
    run.hydrology.RDKORVARECORD();
    // The record at the start time is skipped: hour 1 has 0.00864 + 0.01728 + 0.02592 m.d-1.
    for (int s = 1; s <= 3; ++s) EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(s), 0.05184 / 86400);
    run.shell.UPDATESHELLTIM();
    run.hydrology.RDKORVARECORD();
    // The second hour sums to 0.10368 m.d-1, twice the first, which shows that the read moved on
    // by exactly one record.
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(2), 0.10368 / 86400);
}

// With Soram as calling program the first of the three fluxes, 0.00864, is left out. The other two
// give 0.0432 m.d-1, or 5e-7 m.s-1, as one point flux, and the drainage per segment stays zero.
TEST(KorvaFile, GreenhouseChainTakesOnlyTheDrainageAsPointSource) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", "", CallingProgram::Soram), CallingProgram::Soram);
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    run.open(&HYDROLOGY::OPENKORVAFILE, 11);
    run.hydrology.RDKORVARECORD();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQPNT(), (0.01728 + 0.02592) / 86400);
    EXPECT_EQ(run.hydrology.VVRLIQDRA(1), 0.0);
}

// With Marela as calling program only the first number after the date is taken as water flux:
// 0.0432 / 86400 is 5e-7 m.s-1. The 7.0 behind it must not be added, as would happen with the
// three-flux layout.
TEST(KorvaFile, PondRecordHoldsOneWaterFlux) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", ""), CallingProgram::Marela);
    writeFile("run_1.k2l", "* pond\n 0.0 01-Jan-2000-01h00 0.0432 7.0\n");
    run.open(&HYDROLOGY::OPENKORVAFILE, 11);
    run.hydrology.RDKORVARECORD();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(3), 0.0432 / 86400);
}

// One way to spoil the two substance files, the open purpose that has to notice it, and the exact
// error lines expected.
struct FailureCase {
    std::string name;
    std::function<void()> prepare;  // writes or changes the files of the run
    // Also decides what else the test does: 12 needs an open with 13 first, and 11 is followed by
    // reading records.
    int purpose;
    std::vector<std::string> err;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class KorvaFailure : public ::testing::TestWithParam<FailureCase> {};

// The whole list of error lines is compared, so an extra or missing line fails as well as a wrong
// one.
TEST_P(KorvaFailure, StopsWithTheMessageOfTheFile) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\nMet\n", ""));
    copyFixture("korva/run_1.k2l", "run_1.k2l");
    copyFixture("korva/run_2.k2l", "run_2.k2l");
    // Runs after both fixtures are in place and before anything is opened, so a case only has to
    // write or remove what differs.
    GetParam().prepare();
    const auto err = run.errorOf([&] {
        // The substance files can be opened for reading only after they have been found and
        // matched. An error in this first open would be reported in place of the expected one.
        if (GetParam().purpose == 12) run.open(&HYDROLOGY::OPENKORVAFILE, 13);
        run.open(&HYDROLOGY::OPENKORVAFILE, GetParam().purpose);
        if (GetParam().purpose == 11)
            for (int k = 0; k < 30; ++k) {
                run.hydrology.RDKORVARECORD();
                run.shell.UPDATESHELLTIM();
            }
    });
    EXPECT_EQ(err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Loadings, KorvaFailure,
    ::testing::Values(
        FailureCase{"MissingFile",
                    [] { std::filesystem::remove("run_2.k2l"); },
                    13,
                    {"Cannot find file run_2.k2l with status old"}},
        FailureCase{"CountLineFirst",
                    [] {
                        // The search for the count does not accept the first line of the file, so
                        // a count that stands there is reported as missing although the text
                        // itself is right.
                        writeFile("run_1.k2l",
                                  "*  Number of substances:   2\n* Drain flux and concentration "
                                  "data for substance Sub\n 0.0 01-Jan-2000-01h00 1 2 3 4 5 6\n");
                    },
                    13,
                    {"Cannot find number of substances in run_1.k2l file"}},
        FailureCase{"UnknownSubstance",
                    [] {
                        // Differs from the compound Met only in its first letter, which shows that
                        // names are compared with regard to case.
                        writeFile("run_2.k2l",
                                  replaceLine(fixture("korva/run_2.k2l"), 2,
                                              "* Drain flux and concentration data for "
                                              "substance met"));
                    },
                    13,
                    {"Names of compound in LIMNEX input file",
                     "do not correspond with compound name in run_2.k2l file"}},
        FailureCase{
            "HydrologyBeforeStart",
            [] { writeFile("run_1.k2l", "* one record\n 0.0 31-Dec-1999-23h00 1 2 3 4 5 6\n"); },
            11,
            {"Fatal while reading k2l file", "Start time of simulation not found"}},
        FailureCase{
            "SubstanceFileBeforeStart",
            [] {
                // The record is dated at the start time itself. That is not late enough: the first
                // record used must lie after the start, so the search runs off the end of the
                // file.
                writeFile("run_2.k2l",
                          "* one record\n* Drain flux and concentration data for "
                          "substance Met\n 0.0 01-Jan-2000-00h00 1 2 3 4 5 6\n");
            },
            12,
            {"Fatal while reading k2l file of substance  2", "Start time of simulation not found"}},
        FailureCase{"ShortRecord",
                    [] {
                        writeFile("run_1.k2l",
                                  replaceLine(fixture("korva/run_1.k2l"), 12,
                                              " 0.1250 01-Jan-2000-03h00 0.1 0.2 0.3 1 2"));
                    },
                    11,
                    // 01-Jan-2000 03:00 is day 36524.125, written with the half to even.
                    {"Fatal while reading k2l record", "The error occurred at Tim = 36524.12",
                     "File run_1.k2l, line 12: 0.1250 01-Jan-2000-03h00 0.1 0.2 0.3 1 2"}},
        // A date that cannot be read names the file, the line and its text.
        FailureCase{"UnreadableDate",
                    [] {
                        // Only the year is damaged and the number of fields is right, so the stop
                        // comes from the date conversion and not from the field count.
                        writeFile("run_1.k2l",
                                  replaceLine(fixture("korva/run_1.k2l"), 12,
                                              " 0.1250 01-Jan-20x0-03h00 0.1 0.2 0.3 1 2 3"));
                    },
                    11,
                    {" Fatal while converting date", " Format must be dd-mmm-yyyy",
                     "File run_1.k2l, line 12: 0.1250 01-Jan-20x0-03h00 0.1 0.2 0.3 1 2 3"}},
        FailureCase{"IllegalMonth",
                    [] {
                        // The date has the right shape but no known month, which gives a message
                        // of its own, different from that for an unreadable date.
                        writeFile("run_1.k2l",
                                  replaceLine(fixture("korva/run_1.k2l"), 12,
                                              " 0.1250 01-Jxn-2000-03h00 0.1 0.2 0.3 1 2 3"));
                    },
                    11,
                    {"Illegal month in record StrToDate",
                     "File run_1.k2l, line 12: 0.1250 01-Jxn-2000-03h00 0.1 0.2 0.3 1 2 3"}},
        FailureCase{"FileEndsBeforeThePeriod",
                    [] {},
                    11,
                    {"Fatal while reading k2l record", "The error occurred at Tim =     0.00",
                     "File run_1.k2l ends before the record of 02-Jan-2000-02h00"}}),
    [](const auto& info) { return info.param.name; });

// ---- Drainage and run-off model files ------------------------------------------------------

TEST(MacroFile, FirstRecordIsReadTwiceAndTheFluxIsConvertedFromMillimetresPerHour) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\nMet\n", "table Soil\ndrain_a.m2l\ndrain_b.m2l\nend_table\n"));
    copyFixture("macro/drain_a.m2l", "drain_a.m2l");
    copyFixture("macro/drain_b.m2l", "drain_b.m2l");
    run.open(&HYDROLOGY::OPENMACROFILE, 16);
    run.hydrology.RDMACRORECORD();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(1), 0.36 / 3600000);
    EXPECT_EQ(run.hydrology.VVRLIQDRAOLD(1), 0.0);
    run.hydrology.RDMACRORECORD();  // the same record again
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(1), 0.36 / 3600000);
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRAOLD(1), 0.36 / 3600000);
    run.shell.UPDATESHELLTIM();
    // The clock has moved one hour, so this third read takes the second record, 0.72, and 0.36
    // becomes the old value.
    run.hydrology.RDMACRORECORD();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(3), 0.72 / 3600000);
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRAOLD(3), 0.36 / 3600000);

    // Matching the solutes works after the hydrology side has been opened and read. The two files
    // in the table give two solutes, numbered by their compounds.
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    EXPECT_EQ(run.compounds.NUMCMPSOL, 2);
    EXPECT_EQ(run.compounds.CMPSOLLST, (std::vector<int32_t>{1, 2}));
}

TEST(PrzmFile, RunoffAddsTheShareOfTheSecondWaterFlux) {
    TempFolder folder;
    LoadingRun run(
        loadingInput("Sub\n", "table Soil\nrunoff_a.r2l\nend_table\n0.25 RatInfDir (-)\n"));
    copyFixture("przm/runoff_a.r2l", "runoff_a.r2l");
    run.open(&HYDROLOGY::OPENPRZMFILE, 18);
    run.hydrology.RDPRZMRECORD();
    // Takes the first record a second time, as the clock has not moved yet; the record of hour 2
    // comes only after the update.
    run.hydrology.RDPRZMRECORD();
    run.shell.UPDATESHELLTIM();
    run.hydrology.RDPRZMRECORD();
    // Hour 2: 0.72 mm.h-1 of run-off and a quarter of 1.44 mm.h-1.
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQRNF(2), (0.72 + 0.25 * 1.44) / 3600000);
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQRNFOLD(2), (0.36 + 0.25 * 0.72) / 3600000);
}

TEST(PrzmFile, RecordOfFiveFieldsStopsTheRunWithItsDate) {
    TempFolder folder;
    LoadingRun run(
        loadingInput("Sub\n", "table Soil\nrunoff_a.r2l\nend_table\n0.25 RatInfDir (-)\n"));
    writeFile("runoff_a.r2l", replaceLine(fixture("przm/runoff_a.r2l"), 8,
                                          "01-Jan-2000-02h00 0.720 0.0200 5.00 0.0040"));
    run.open(&HYDROLOGY::OPENPRZMFILE, 18);
    run.hydrology.RDPRZMRECORD();
    run.hydrology.RDPRZMRECORD();
    run.shell.UPDATESHELLTIM();
    // The date in this message is the text of the record, whereas the soil and greenhouse readers
    // report a day number.
    EXPECT_EQ(run.errorOf([&] { run.hydrology.RDPRZMRECORD(); }),
              (std::vector<std::string>{"Fatal while reading r2l record",
                                        "The error occurred at Tim = 01-Jan-2000-02h00",
                                        "File runoff_a.r2l, line 8: 01-Jan-2000-02h00 0.720 "
                                        "0.0200 5.00 0.0040"}));
}

// The name is refused before any file is looked for: otherwise the message would be that the file
// cannot be found, since none was written here.
TEST(SoilTable, FileNamesMayNotLeaveTheWorkingFolder) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", "table Soil\n../drain_a.m2l\nend_table\n"));
    EXPECT_EQ(run.errorOf([&] { run.open(&HYDROLOGY::OPENMACROFILE, 17); }),
              (std::vector<std::string>{"Illegal file name in table Soil: ../drain_a.m2l",
                                        "The name may not hold a folder separator or .."}));
}

// The line after the table's heading is taken as the hydrology file without a check for the
// closing line. The solute side therefore counts none and passes, and only opening the hydrology
// side stops, looking for a file called end_table.
TEST(SoilTable, EmptyTableGivesTheClosingLineAsHydrologyFileAndNoSolutes) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", "table Soil\nend_table\n"));
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    EXPECT_EQ(run.compounds.NUMCMPSOL, 0);
    EXPECT_EQ(run.errorOf([&] { run.open(&HYDROLOGY::OPENMACROFILE, 16); }),
              (std::vector<std::string>{"Cannot find file end_table with status old"}));
}

// The compound line is present but stands first, where the search does not look. The header used
// in the clock test has the same line in second place, and there it is found.
TEST(SoilTable, SubstanceFileWithoutItsCompoundLineFailsTheMatch) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", "table Soil\nrunoff_a.r2l\nend_table\n"));
    writeFile("runoff_a.r2l",
              "*  Chemical: Sub\n* the marker line came first\n"
              "01-Jan-2000-01h00 0.360 0.0100 5.00 0.0020 0.720\n");
    EXPECT_EQ(run.errorOf([&] { run.open(&HYDROLOGY::OPENPRZMFILE, 19); }),
              (std::vector<std::string>{"Names of compound in LIMNEX input file",
                                        "do not correspond with compound name in runoff_a.r2l "
                                        "file"}));
}

// ---- Greenhouse file ------------------------------------------------------------------------

TEST(GreenhouseFile, SoluteColumnsAreMatchedToTheFirstCompoundOfTheirName) {
    // The compounds are numbered Met 1, Sub 2, Sub 3. The file names Sub and then Met, so the list
    // becomes 2, 1: the first Sub is taken and not number 3, unlike the match for the soil-model
    // files.
    TempFolder folder;
    LoadingRun run(loadingInput("Met\nSub\nSub\n", ""));
    writeFile("run.q2l",
              "* greenhouse\n*  Number of substances:   2\n*  Substance names:  Sub\n*  Substance "
              "names:  Met\n* Time Date Water Sub Met\n 0.04 01-Jan-2000-01h00 0.0036 0.1 0.2\n");
    run.open(&HYDROLOGY::OPENSORAMFILE, 15);
    EXPECT_EQ(run.compounds.CMPSOLLST, (std::vector<int32_t>{2, 1}));
    // The names keep the order of the columns in the file, which ties each entry of CMPSOLLST to
    // its column.
    EXPECT_EQ(run.hydrology.loadingFiles.CMPSOLNAM, (std::vector<std::string>{"Sub", "Met"}));
    // The unit stands at the first record.
    std::string line;
    // Reading straight from the unit shows where the open call left it. If the column heading were
    // still ahead, the first record read would fail.
    run.shell.units().ReadLine(run.hydrology.loadingFiles.soramSubstance.unit, line);
    EXPECT_EQ(line, " 0.04 01-Jan-2000-01h00 0.0036 0.1 0.2");
}

TEST(GreenhouseFile, CountLineThatIsTheFirstLineIsNotFound) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", ""));
    writeFile("run.q2l", "*  Number of substances:   1\n*  Substance names:  Sub\n");
    EXPECT_EQ(run.errorOf([&] { run.open(&HYDROLOGY::OPENSORAMFILE, 15); }),
              (std::vector<std::string>{"Cannot find number of substances in run.q2l file"}));
}

// The first name matches and the second, sub, differs only in case. One name without a compound is
// enough to stop, even though the input has a compound for the other.
TEST(GreenhouseFile, SecondSoluteThatNamesNoCompoundStopsTheRun) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", ""));
    writeFile("run.q2l",
              "* greenhouse\n*  Number of substances:   2\n*  Substance names:  Sub\n"
              "*  Substance names:  sub\n");
    EXPECT_EQ(run.errorOf([&] { run.open(&HYDROLOGY::OPENSORAMFILE, 15); }),
              (std::vector<std::string>{"Names of substances in LIMNEX input file",
                                        "do not correspond with substance names in run.q2l "
                                        "file"}));
}

// The hydrology side needs only the water flux but still requires a load after it, so a record cut
// off there is an error. Hour 1 is 1/24 of a day, hence the time 36524.04.
TEST(GreenhouseFile, RecordWithoutALoadStopsTheHydrologySide) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", ""));
    writeFile("run.q2l", "* greenhouse\n 0.04 01-Jan-2000-01h00 0.0036\n");
    run.open(&HYDROLOGY::OPENSORAMFILE, 14);
    EXPECT_EQ(run.errorOf([&] { run.hydrology.RDSORAMRECORD(); }),
              (std::vector<std::string>{"Fatal while reading q2l record",
                                        "The error occurred at Tim = 36524.04",
                                        "File run.q2l, line 2: 0.04 01-Jan-2000-01h00 0.0036"}));
}

// ---- Record dates against the model's clock ---------------------------------------------------

// Every reader takes the record of the shell step being taken: at the start time the record
// dated 01-Jan-2000-01h00. A file whose first record is that of hour 2 stops each of them.
struct ClockCase {
    std::string name;
    CallingProgram callingProgram;
    std::string records;  // input records
    std::string file;
    std::string header;  // the file's lines before its records
    // True for files whose records start with a time column before the date (.k2l, .q2l, .s2l);
    // false where the date comes first (.m2l, .r2l).
    bool timeField;
    // Opens the file and makes the calls up to the first read of a record; the stop is expected
    // somewhere in here.
    std::function<void(LoadingRun&)> read;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordClock : public ::testing::TestWithParam<ClockCase> {};

// The only record is dated one hour late. All readers must stop with the same three lines,
// whichever module does the reading, so a change to the wording has to be made for all of them.
TEST_P(RecordClock, RecordOfAnotherStepStopsTheRun) {
    const ClockCase& c = GetParam();
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", c.records, c.callingProgram), c.callingProgram);
    // Every field a number: whichever fields a reader takes, only the date is wrong.
    const std::string record = std::string(c.timeField ? "0.08 " : "") +
                               "01-Jan-2000-02h00 0.0036 0.001 0.001 0.001 0.001 0.001";
    writeFile(c.file, c.header + record + "\n");
    const auto line = std::count(c.header.begin(), c.header.end(), '\n') + 1;
    EXPECT_EQ(run.errorOf([&] { c.read(run); }),
              (std::vector<std::string>{
                  "Date expected in file " + c.file +
                      " is 01-Jan-2000-01h00; date found is 01-Jan-2000-02h00",
                  "Line " + std::to_string(line) + " of file " + c.file + ": " + record,
                  "The file must hold one record per hour, in order, without gaps or repeats"}));
}

const std::string kSoil = "table Soil\nrun.m2l\nend_table\n";
// The opening comment line is needed, because a substance count on the first line would not be
// found.
const std::string kGreenhouseHeader =
    "* greenhouse\n*  Number of substances:   1\n*  Substance names:  Sub\n";
// The substance is Sub, the one compound of the input, so matching succeeds and the date is the
// only thing left to fail.
const std::string kSoilModelHeader =
    "* soil\n*  Number of substances:   1\n* Drain flux and concentration data for substance "
    "Sub\n";

INSTANTIATE_TEST_SUITE_P(
    Loadings, RecordClock,
    ::testing::Values(ClockCase{"GreenhouseHydrology", CallingProgram::Soram, "", "run.q2l",
                                kGreenhouseHeader, true,
                                [](LoadingRun& run) {
                                    run.open(&HYDROLOGY::OPENSORAMFILE, 14);
                                    run.hydrology.RDSORAMRECORD();
                                }},
                      ClockCase{"GreenhouseSubstance", CallingProgram::Soram, "", "run.q2l",
                                kGreenhouseHeader, true,
                                [](LoadingRun& run) {
                                    // The substance side reads through waterLayerFluxes and not
                                    // through the hydrology reader, so its date check needs a case
                                    // of its own.
                                    run.open(&HYDROLOGY::OPENSORAMFILE, 15);
                                    run.waterLayerFluxes.UPDATESORAMFLUXES();  // creates only
                                    run.waterLayerFluxes.UPDATESORAMFLUXES();
                                }},
                      ClockCase{"Discharge", CallingProgram::Soram, "run FilSOBEK\n", "run.s2l",
                                "* flow\n", true,
                                [](LoadingRun& run) {
                                    // The FilSOBEK record gives the name without extension: run
                                    // leads to run.s2l.
                                    run.hydrology.OPENSOBEKFILE();
                                    run.hydrology.RDSOBEKRECORD();
                                }},
                      ClockCase{"SoilHydrology", CallingProgram::Zentro, "", "run_1.k2l",
                                kSoilModelHeader, true,
                                [](LoadingRun& run) {
                                    run.open(&HYDROLOGY::OPENKORVAFILE, 11);
                                    run.hydrology.RDKORVARECORD();
                                }},
                      ClockCase{"PondSubstance", CallingProgram::Marela, "KORVA OptLoa\n",
                                "run_1.k2l", kSoilModelHeader, true,
                                [](LoadingRun& run) {
                                    // The pond substance records can be read only after 13 has
                                    // matched the file and 12 has opened it.
                                    run.open(&HYDROLOGY::OPENKORVAFILE, 13);
                                    run.open(&HYDROLOGY::OPENKORVAFILE, 12);
                                    run.waterLayerFluxes.UPDATEKORVAFLUXES();  // creates only
                                    run.waterLayerFluxes.UPDATEKORVAFLUXES();
                                }},
                      ClockCase{"DrainageHydrology", CallingProgram::Zentro, kSoil, "run.m2l",
                                "* drainage\n*   Compound : Sub\n", false,
                                [](LoadingRun& run) {
                                    run.open(&HYDROLOGY::OPENMACROFILE, 16);
                                    run.hydrology.RDMACRORECORD();
                                }},
                      ClockCase{"DrainageSubstance", CallingProgram::Zentro, kSoil, "run.m2l",
                                "* drainage\n*   Compound : Sub\n", false,
                                [](LoadingRun& run) {
                                    run.open(&HYDROLOGY::OPENMACROFILE, 17);
                                    // One call is enough here: this update reads a record at its
                                    // first call, whereas those of the greenhouse and soil-model
                                    // files only create at the first.
                                    run.waterLayerFluxes.UPDATEMACROFLUXES();
                                }},
                      ClockCase{"RunoffHydrology", CallingProgram::Zentro,
                                "table Soil\nrun.r2l\nend_table\n0.5 RatInfDir (-)\n", "run.r2l",
                                "* run-off\n*  Chemical: Sub\n", false,
                                [](LoadingRun& run) {
                                    run.open(&HYDROLOGY::OPENPRZMFILE, 18);
                                    run.hydrology.RDPRZMRECORD();
                                }}),
    [](const auto& info) { return info.param.name; });

// The date of hour h (1 to 24) of 1 January 2000 as the loading files write it.
std::string hourOfJanuaryFirst(int h) {
    // Hour 24 is written as midnight of the next day, not as 24h00; hours below 10 get a leading
    // zero, so 7 gives 01-Jan-2000-07h00.
    return h == 24 ? "02-Jan-2000-00h00"
                   : "01-Jan-2000-" + std::string(h < 10 ? "0" : "") + std::to_string(h) + "h00";
}

// The first records of the period are found when the files are opened: the records dated at
// or before the start time are passed over, and the unit is left at the record of hour 1.
TEST(PeriodCheck, RecordsBeforeTheStartArePassedOver) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", kSoil));
    std::string file =
        "* drainage\n*   Compound : Sub\n31-Dec-1999-23h00 9.9 0\n"
        "01-Jan-2000-00h00 9.9 0\n";
    // The flux equals the hour number, so the value read tells which record it came from.
    for (int h = 1; h <= 24; ++h) file += hourOfJanuaryFirst(h) + " " + std::to_string(h) + " 0\n";
    writeFile("run.m2l", file);
    run.open(&HYDROLOGY::OPENMACROFILE, 16);
    // Goes through the whole period and must leave the unit where it was: the read after it still
    // has to get hour 1, with 1.0 mm.h-1.
    loading::checkPeriodsCovered(run.modules, run.hydrology.loadingFiles);
    run.hydrology.RDMACRORECORD();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(1), 1.0 / 3600000);
}

// A drainage file (no time column) with hour 7 missing is refused when opened.
TEST(PeriodCheck, GapInAFileWithoutTimeColumnIsFoundWhenOpened) {
    TempFolder folder;
    LoadingRun run(loadingInput("Sub\n", kSoil));
    std::string file = "* drainage\n*   Compound : Sub\n";
    // Leaves out hour 7 only; all dates that remain are valid and in rising order, so the gap
    // shows only against the hour that is expected.
    for (int h = 1; h <= 24; ++h)
        if (h != 7) file += hourOfJanuaryFirst(h) + " 1 0\n";
    writeFile("run.m2l", file);
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    EXPECT_EQ(
        run.errorOf([&] { loading::checkPeriodsCovered(run.modules, run.hydrology.loadingFiles); }),
        (std::vector<std::string>{
            "Date expected in file run.m2l is 01-Jan-2000-07h00; date found is 01-Jan-2000-08h00",
            "Line 9 of file run.m2l: 01-Jan-2000-08h00 1 0",
            "The file must hold one record per hour, in order, without gaps or repeats"}));
}

}  // namespace
}  // namespace limnex::test

// Ends of a LIMNEX_M run: the file set a normal end and an error end leave behind, and
// which phases run for the phase options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A folder ready for run1 with the fixture input, changed by the caller.
struct ModelRun {
    explicit ModelRun(const std::string& input) {
        folder.copySupportFiles();
        folder.write("run1.lmx", input);
    }
    RunResult start() { return folder.run({"run1.lmx"}); }
    RunFolder folder;
};

std::string minimal() {
    return RunFolder::fixture("minimal.lmx");
}

TEST(RunEnd, ErrorEndKeepsTheErrorFileAndWritesNoMarker) {
    ModelRun run(withoutRecord(minimal(), "CallingProgram"));
    run.folder.write("limnex.ok", "Run succesfully terminated!\n");  // of an earlier run
    const auto result = run.start();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    ASSERT_TRUE(run.folder.exists("run1.ERR"));
    EXPECT_EQ(run.folder.read("run1.ERR"),
              "Cannot find record CallingProgram (column  2, unit  20)\n");
    EXPECT_TRUE(contains(result.output, "An error occurred - program stopped")) << result.output;
}

TEST(RunEnd, MarkerOfAnEarlierRunIsDeletedWhateverItsCase) {
    ModelRun run(withoutRecord(minimal(), "CallingProgram"));
    run.folder.write("Limnex.OK", "old\n");
    run.start();
    EXPECT_FALSE(run.folder.exists("Limnex.OK"));
}

TEST(RunEnd, NormalEndLeavesMarkerReportsAndNoScratchFiles) {
    ModelRun run(minimal());
    const auto result = run.start();
    EXPECT_EQ(result.exitStatus, 0);
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    EXPECT_EQ(run.folder.read("limnex.ok"), "Run succesfully terminated!\n");
    EXPECT_FALSE(run.folder.exists("run1.ERR"));
    // A Soram run of one year has no percentile ranking: it warns that the exposure files
    // take the last simulated year, and of nothing else (the balances close).
    const auto warnings = run.folder.read("run1.WRN");
    EXPECT_TRUE(
        contains(warnings, "Target year of the exposure files is the last simulated year: 2000"))
        << warnings;
    EXPECT_FALSE(contains(warnings, "Mass balance error")) << warnings;
    EXPECT_FALSE(contains(warnings, "not consistent")) << warnings;
    // Only the table of the maximum target TWA stays: with ExposureReport No the summary
    // report does not copy it, so nothing removes it.
    for (const auto& name : run.folder.files()) {
        if (name == "twa.tmp") continue;
        EXPECT_FALSE(name.size() > 4 && name.substr(name.size() - 4) == ".tmp") << name;
    }
    EXPECT_TRUE(run.folder.exists("twa.tmp"));
    // The run header, in .sum opening the header block of the report.
    const std::string rule = "* " + std::string(78, '-') + "\n";
    const std::string versionLines =
        "* SORAM version             : 1.0\n"
        "* LIMNEX model version    : 3.3.5\n"
        "* LIMNEX created on       : 19-Jan-2016\n"
        "* \n"
        "* Working directory       : " +
        run.folder.path().string() +
        "\n"
        "* Run ID                  : run1\n"
        "* Input file generated on : ";
    for (const char* name : {"run1.out", "run1.log", "run1.sum"}) {
        const auto text = run.folder.read(name);
        const bool summary = std::string(name) == "run1.sum";
        const auto header = rule + (summary ? "* LIMNEX REPORT: Header\n" : "") + versionLines;
        const auto at = text.find(header);
        ASSERT_NE(at, std::string::npos) << name << "\n" << text;
        // The date of the run (dd-mm-yyyy), the rule and a closing "* ".
        EXPECT_EQ(text.substr(at + header.size() + 10, rule.size() + 3), "\n" + rule + "* ")
            << name;
        if (!summary) EXPECT_FALSE(contains(text, "* LIMNEX REPORT: Header")) << name;
    }
    const auto sum = run.folder.read("run1.sum");
    const auto open = sum.find("* LIMNEX REPORT: Header\n");
    const auto close = sum.find("* End of LIMNEX REPORT: Header\n");
    ASSERT_NE(close, std::string::npos);
    EXPECT_LT(open, close);
    for (const char* name : {"run1.log", "run1.sum"}) {
        const auto text = run.folder.read(name);
        EXPECT_TRUE(contains(text, "*  The run time was ")) << name;
        EXPECT_TRUE(contains(text, " minutes and ")) << name;
    }
}

// Which phases run is seen on the progress display: each phase shows its own line.
struct PhaseCase {
    const char* optHyd;
    const char* optTem;
    bool hydrology, temperature, substance;
};

void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << "OptHyd " << c.optHyd << ", OptTem " << c.optTem;
}

class Phases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(Phases, RunOnlyThePhasesTheOptionsSelect) {
    const auto& c = GetParam();
    ModelRun run(withRecord(withRecord(minimal(), "OptHyd", c.optHyd), "OptTem", c.optTem));
    const auto result = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    EXPECT_EQ(contains(result.output, " Hydrology simulated: "), c.hydrology) << result.output;
    EXPECT_EQ(contains(result.output, " Temperature simulated: "), c.temperature);
    EXPECT_EQ(contains(result.output, " Mass balance simulated: "), c.substance);
    // Every normal end closes the header block of the summary and settles the warning
    // file, whatever ran: deleted without warnings; only the substance phase warns here (no
    // percentile ranking in a run of one day).
    EXPECT_TRUE(contains(run.folder.read("run1.sum"), "* End of LIMNEX REPORT: Header\n"));
    EXPECT_EQ(run.folder.exists("run1.WRN"), c.substance);
}

INSTANTIATE_TEST_SUITE_P(RunEnd, Phases,
                         ::testing::Values(PhaseCase{"OnLine", "OnLine", true, true, true},
                                           PhaseCase{"Only", "OnLine", true, false, false},
                                           PhaseCase{"OnLine", "Only", true, true, false}),
                         [](const auto& info) {
                             return std::string("OptHyd") + info.param.optHyd + "OptTem" +
                                    info.param.optTem;
                         });

TEST(RunEnd, EmptyCompoundsTableRunsTheHydrologyOnly) {
    auto input = minimal();
    const std::string table = "table compounds\nSub\nend_table\n";
    input.replace(input.find(table), table.size(), "table compounds\nend_table\n");
    ModelRun run(input);
    const auto result = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    EXPECT_TRUE(contains(result.output, " Hydrology simulated: "));
    EXPECT_FALSE(contains(result.output, " Temperature simulated: "));
    EXPECT_FALSE(contains(result.output, " Mass balance simulated: "));
    EXPECT_TRUE(contains(run.folder.read("run1.log"),
                         " No compounds in compounds table - skipping chemistry part of model\n"));
}

// Automatic reuses the hydrology file of an earlier run in the same folder.
TEST(RunEnd, AutomaticHydrologyRunsOnceThenReusesTheFile) {
    ModelRun run(withRecord(minimal(), "OptHyd", "Automatic"));
    const auto first = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << first.output << run.folder.read("run1.ERR");
    EXPECT_TRUE(contains(first.output, " Hydrology simulated: "));
    EXPECT_TRUE(contains(run.folder.read("run1.log"), " File not found - run hydrology again..."));
    // With constant flow nothing reads the file back, so any content shows whether the
    // second run left it alone.
    ASSERT_TRUE(run.folder.exists("run1.hyd"));
    run.folder.write("run1.hyd", "kept\n");

    const auto second = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << second.output << run.folder.read("run1.ERR");
    EXPECT_FALSE(contains(second.output, " Hydrology simulated: "));
    EXPECT_TRUE(contains(second.output, " Mass balance simulated: "));
    const auto log = run.folder.read("run1.log");
    EXPECT_TRUE(contains(log, " Hydrology file = " + (run.folder.path() / "run1.hyd").string()))
        << log;
    EXPECT_TRUE(contains(log, " Hydrology available ...\n File found - hydrology skipped\n"));
    EXPECT_EQ(run.folder.read("run1.hyd"), "kept\n");
}

TEST(RunEnd, DeletingOutputFilesKeepsSummaryAndMarker) {
    ModelRun run(withRecord(minimal(), "OptDelOutFiles", "Yes"));
    const auto result = run.start();
    EXPECT_TRUE(run.folder.exists("limnex.ok")) << result.output;
    EXPECT_TRUE(run.folder.exists("run1.sum"));
    EXPECT_FALSE(run.folder.exists("run1.out"));
    EXPECT_FALSE(run.folder.exists("run1.log"));
    EXPECT_FALSE(run.folder.exists("run1.ERR"));
}

// The rows of the run's last year follow its last water step, whatever the number of water
// steps in an hour: 7200 steps of 0.5 s added up once fell short of the end of the run, and the
// summary lost its annual rows. The annual water balance comes from the hydrology alone, so
// every water step gives the same row.
TEST(RunEnd, AnnualRowsFollowTheLastOfManyShortWaterSteps) {
    std::string waterRow;
    for (const char* step : {"600", "0.5", "0.25"}) {
        SCOPED_TRACE(step);
        RunFolder folder;
        folder.write("Westland.met", RunFolder::example("Westland.met"));
        std::string input = withRecord(RunFolder::example("example.lmx"), "TimEnd", "02-Jan-2000");
        input = withRecord(input, "TimStpWat", std::string(step) + " TimStpWat (s)");
        folder.write("example.lmx", input);
        const auto result = folder.run({"example.lmx"});
        ASSERT_TRUE(folder.exists("limnex.ok")) << result.output;
        const std::string summary = folder.read("example.sum");
        std::vector<std::string> annual;
        std::istringstream lines(summary);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  2000   ", 0) == 0) annual.push_back(line);
        }
        // The water row, the substance row of the water layer and that of the sediment.
        ASSERT_EQ(annual.size(), 3u) << summary;
        EXPECT_TRUE(contains(annual[0], "BalWatLay")) << annual[0];
        if (waterRow.empty()) waterRow = annual[0];
        EXPECT_EQ(annual[0], waterRow);
    }
}

// A run across the end of a leap year writes the rows of its December and of both years: the
// last day of 2000 is its 366th.
TEST(RunEnd, MonthAndYearRowsAtTheEndOfALeapYear) {
    RunFolder folder;
    std::string weather =
        "* Daily weather\n* Station Year Month Day Radiation TemAir Humidity "
        "CloudCover Wind AirPressure Precipitation Evaporation\n";
    for (const char* day :
         {"2000 12 29", "2000 12 30", "2000 12 31", "2001 1 1", "2001 1 2", "2001 1 3"})
        weather += std::string("Westland ") + day + " 3120 5.1 0.85 0.6 3.5 101.3 2.0 0.3\n";
    folder.write("Westland.met", weather);
    std::string input = withRecord(RunFolder::example("example.lmx"), "TimStart", "30-Dec-2000");
    folder.write("example.lmx", withRecord(input, "TimEnd", "02-Jan-2001"));
    const auto result = folder.run({"example.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("example.ERR");
    // Each row by its year and the word after it (a month, a name, or "-" for a number).
    std::vector<std::string> rows;
    std::istringstream lines(folder.read("example.sum"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  2000 ", 0) != 0 && line.rfind("  2001 ", 0) != 0) continue;
        std::istringstream words(line);
        std::string year, next;
        words >> year >> next;
        rows.push_back(year + " " +
                       (std::isalpha(static_cast<unsigned char>(next[0])) ? next : "-"));
    }
    // Water, then substance in the water layer and in the sediment: December, then the years.
    const std::vector<std::string> expected = {"2000 Dec", "2000 BalWatLay", "2001 BalWatLay",
                                               "2000 Dec", "2000 -",         "2001 -",
                                               "2000 Dec", "2000 -",         "2001 -"};
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace limnex::e2e

// Run-wide options: read once, Automatic resolved by the files present.

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks how the run-wide options get their answers from the input records, the compounds table
// and the stored files found in the run folder. Each test starts a shell, asks for an option and
// then reads the notes that the question left in the log or output file. An Automatic option whose
// file exists goes through two stages: it answers OffLine and stays pending until settleAutomatic
// receives the outcome of the comparison, after which the answer is fixed.
class ShellOptionsTest : public ShellTest {
  protected:
    // The log lines after the option's own echo (a dashed line and the echo line).
    Lines notesInLog() {
        // The shell still has the log open, so its text must be flushed before the file is read
        // here.
        flush();
        Lines log = readLines("run1.log");
        return log.size() > 2 ? Lines(log.begin() + 2, log.end()) : Lines{};
    }
};

// Automatic that finds the stored file answers OffLine until the run has compared the file's
// records with its clock; then it reuses the file, or computes the phase again, emptying the
// file as start-up empties one that the run computes.
struct SettleCase {
    // Also serves as the last part of the test's name, so it must be unique and hold only letters
    // and digits.
    const char* name;
    StoredResult result;
    // The option record for the input, the stored file's name, and the log text that comes before
    // that file's full path.
    std::string input, file, path;
    bool matches;
    std::vector<std::string> log;  // after the path line
    int answer;                    // OptHyd or OptTem code after settling
};

// GoogleTest finds this function through the type's namespace and shows the case by name instead
// of as raw bytes.
void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.name;
}

class AutomaticSettling : public ShellOptionsTest,
                          public ::testing::WithParamInterface<SettleCase> {};

TEST_P(AutomaticSettling, ReusesAMatchingFileAndComputesAgainOtherwise) {
    const SettleCase& c = GetParam();
    // The file must be there before the option is first asked, because Automatic decides by its
    // presence. The relative name works since SetUp made the run folder the current one.
    writeFile(c.file, {"stored"});
    // The compound is needed: with an empty table OPTHYD would answer Only, whatever files are
    // present.
    SISHELLLMX& shell = start({c.input, "table compounds", "CmpA", "end_table"});
    // The two options have different enum types; as integers they can share the expected codes, 1
    // for computing and 2 for OffLine.
    auto answer = [&] {
        return c.result == StoredResult::Hydrology ? static_cast<int>(shell.OPTHYD())
                                                   : static_cast<int>(shell.OPTTEM());
    };
    EXPECT_EQ(answer(), 2);  // OffLine while the file waits for its review
    EXPECT_TRUE(shell.automaticPending(c.result));
    // Each stored result is pending on its own, so asking for one must not mark the other.
    EXPECT_FALSE(shell.automaticPending(
        c.result == StoredResult::Hydrology ? StoredResult::Temperature : StoredResult::Hydrology));
    EXPECT_EQ(notesInLog(), (Lines{c.path + (folder_ / c.file).string()}));

    const Lines why = {" first line of the mismatch", " second line"};
    // An empty list means that the file matches. Otherwise the lines give the reason, and they are
    // copied to the log between the path line and the closing note.
    shell.settleAutomatic(c.result, c.matches ? Lines{} : why);
    EXPECT_EQ(answer(), c.answer);
    EXPECT_FALSE(shell.automaticPending(c.result));
    Lines expected = {c.path + (folder_ / c.file).string()};
    if (!c.matches) expected.insert(expected.end(), why.begin(), why.end());
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(notesInLog(), expected);
    // A reused file keeps its content, while one to be computed again has no lines left.
    EXPECT_EQ(readLines(c.file), c.matches ? Lines{"stored"} : Lines{});

    // Settled once: a second call changes nothing.
    shell.settleAutomatic(c.result, why);
    EXPECT_EQ(answer(), c.answer);
    EXPECT_EQ(notesInLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, AutomaticSettling,
    ::testing::Values(
        SettleCase{"HydrologyReused",
                   StoredResult::Hydrology,
                   "Automatic OptHyd",
                   "run1.hyd",
                   " Hydrology file = ",
                   true,
                   {" Hydrology available ...", " File found - hydrology skipped"},
                   2},
        SettleCase{"HydrologyComputedAgain",
                   StoredResult::Hydrology,
                   "Automatic OptHyd",
                   "run1.hyd",
                   " Hydrology file = ",
                   false,
                   {" File does not hold this run's period - run hydrology again..."},
                   1},
        SettleCase{"TemperatureReused",
                   StoredResult::Temperature,
                   "Automatic OptTem",
                   "run1.tem",
                   " Temperature file = ",
                   true,
                   {" Temperature available ...", " File found - temperature skipped"},
                   2},
        SettleCase{"TemperatureComputedAgain",
                   StoredResult::Temperature,
                   "Automatic OptTem",
                   "run1.tem",
                   " Temperature file = ",
                   false,
                   {" File does not hold this run's period - run temperature again..."},
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellOptionsTest, AutomaticHydrologyWithoutFileRunsTheHydrology) {
    SISHELLLMX& shell = start({"Automatic OptHyd", "table compounds", "CmpA", "end_table"});
    EXPECT_EQ(shell.OPTHYD(), OptHyd::OnLine);
    // Without a file there is nothing to compare, so the answer and both notes come at once, with
    // no settling step.
    EXPECT_EQ(notesInLog(), (Lines{" Hydrology file = " + (folder_ / "run1.hyd").string(),
                                   " File not found - run hydrology again..."}));
}

TEST_F(ShellOptionsTest, EmptyCompoundsTableMakesAHydrologyOnlyRun) {
    for (const std::string option : {"OnLine", "Automatic"}) {
        SCOPED_TRACE(option);
        SISHELLLMX& shell = start({option + " OptHyd", "table compounds", "end_table"});
        // The empty table overrides both OnLine and Automatic. For Automatic the log has no path
        // line either, so the table's note stands in place of the one about the file.
        EXPECT_EQ(shell.OPTHYD(), OptHyd::Only);
        EXPECT_EQ(notesInLog(),
                  (Lines{" No compounds in compounds table - skipping chemistry part of model"}));
        TearDown();
        SetUp();
    }
}

TEST_F(ShellOptionsTest, AnswersAreHeldForTheRun) {
    SISHELLLMX& shell =
        start({"Stationary OptHyd", "table compounds", "CmpA", "end_table", "Only OptTem",
               "Hourly OptInp", "Calc OptTimStp", "No ExposureReport", "Yes PercentileReport"});
    EXPECT_EQ(shell.OPTHYD(), OptHyd::Stationary);
    EXPECT_EQ(shell.OPTTEM(), OptTem::Only);
    EXPECT_EQ(shell.OPTHYDINP(), OptInp::Hourly);
    EXPECT_EQ(shell.OPTTIMSTP(), OptTimStp::Calc);
    EXPECT_FALSE(shell.EXPOSUREREPORT());
    EXPECT_TRUE(shell.PERCENTILEREPORT());
    EXPECT_FALSE(shell.OPTDELOUTPUT());
    // The input no longer matters once an answer is held.
    shell.units().Close(files::UnitInput);
    // The input unit is closed by now, so these answers have to come from what the shell kept at
    // the first call.
    EXPECT_EQ(shell.OPTHYD(), OptHyd::Stationary);
    EXPECT_EQ(shell.OPTTEM(), OptTem::Only);
    EXPECT_EQ(shell.OPTHYDINP(), OptInp::Hourly);
}

TEST_F(ShellOptionsTest, PrintCumulativesNoteIsWrittenOnce) {
    SISHELLLMX& shell = start({"No PrintCumulatives"});
    EXPECT_FALSE(shell.PRINTCUMULATIVES());
    EXPECT_FALSE(shell.PRINTCUMULATIVES());
    flush();
    // This note goes to the output file, not the log, and the second question must not repeat it
    // there.
    EXPECT_EQ(readLines("run1.out"), (Lines{"* Option PrintCumulatives was set to false"}));
}

}  // namespace
}  // namespace limnex::testing

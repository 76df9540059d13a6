// Run-wide options: read once, Automatic resolved by the files present.

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

class ShellOptionsTest : public ShellTest {
  protected:
    // The log lines after the option's own echo (a dashed line and the echo line).
    Lines notesInLog() {
        flush();
        Lines log = readLines("run1.log");
        return log.size() > 2 ? Lines(log.begin() + 2, log.end()) : Lines{};
    }
};

TEST_F(ShellOptionsTest, AutomaticHydrologyUsesAnExistingHydrologyFile) {
    writeFile("run1.hyd", {"stored"});
    SISHELLLMX& shell = start({"Automatic OptHyd", "table compounds", "CmpA", "end_table"});
    EXPECT_EQ(shell.OPTHYD(), OptHyd::OffLine);
    const Lines notes = notesInLog();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], " Hydrology file = " + (folder_ / "run1.hyd").string());
    EXPECT_EQ(notes[1], " Hydrology available ...");
    EXPECT_EQ(notes[2], " File found - hydrology skipped");
}

TEST_F(ShellOptionsTest, AutomaticHydrologyWithoutFileRunsTheHydrology) {
    SISHELLLMX& shell = start({"Automatic OptHyd", "table compounds", "CmpA", "end_table"});
    EXPECT_EQ(shell.OPTHYD(), OptHyd::OnLine);
    EXPECT_EQ(notesInLog(), (Lines{" Hydrology file = " + (folder_ / "run1.hyd").string(),
                                   " File not found - run hydrology again..."}));
}

TEST_F(ShellOptionsTest, EmptyCompoundsTableMakesAHydrologyOnlyRun) {
    for (const std::string option : {"OnLine", "Automatic"}) {
        SCOPED_TRACE(option);
        SISHELLLMX& shell = start({option + " OptHyd", "table compounds", "end_table"});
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
    EXPECT_EQ(shell.OPTHYD(), OptHyd::Stationary);
    EXPECT_EQ(shell.OPTTEM(), OptTem::Only);
    EXPECT_EQ(shell.OPTHYDINP(), OptInp::Hourly);
}

TEST_F(ShellOptionsTest, AutomaticTemperatureLooksForTheTemperatureFile) {
    writeFile("run1.tem", {"stored"});
    SISHELLLMX& shell = start({"Automatic OptTem"});
    EXPECT_EQ(shell.OPTTEM(), OptTem::OffLine);
    EXPECT_EQ(notesInLog(),
              (Lines{" Temperature file = " + (folder_ / "run1.tem").string(),
                     " Temperature available ...", " File found - temperature skipped"}));
}

TEST_F(ShellOptionsTest, PrintCumulativesNoteIsWrittenOnce) {
    SISHELLLMX& shell = start({"No PrintCumulatives"});
    EXPECT_FALSE(shell.PRINTCUMULATIVES());
    EXPECT_FALSE(shell.PRINTCUMULATIVES());
    flush();
    EXPECT_EQ(readLines("run1.out"), (Lines{"* Option PrintCumulatives was set to false"}));
}

}  // namespace
}  // namespace limnex::testing

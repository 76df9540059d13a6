// Run id, free units, warnings and the two ends of a run.

#include <cerrno>
#include <csignal>

#include "shell/compilerspecific.h"
#include "shell/stop_signals.h"
#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

// Covers a run from its argument to its end. The tests work on real files in the fixture's folder,
// so what a run leaves behind or removes is checked there, next to the text it prints.
class ShellFilesTest : public ShellTest {};

TEST_F(ShellFilesTest, RunIdFromArgument) {
    struct Case {
        std::string argument;
        std::string runId;  // empty: refused
        // The full text expected on standard output; it is empty for an accepted argument, which
        // must print nothing.
        std::string output;
    };
    const std::string usage =
        "* Error: Improper model call. Model should be called as follows:\n* \n* Limnex model "
        "RunId\n* \n* where RunId is the name of the lmx file without extension.\n* \n";
    const std::string badCharacter =
        " Invalid character in run name\n Only letters a-z and A-Z, digits 0-9, underscore and "
        "blank allowed\n";
    const std::string tooLong = " At most 32 characters allowed\n";
    const std::string badExtension = " Extension of input file should be .lmx\n";
    // The first argument is the file name as given, without its folder, and the second is the file
    // that would run once the blanks are dropped. The default reason fits blanks around the run
    // name; blanks behind the extension need the other one.
    const auto blankAround = [](const std::string& named, const std::string& runs,
                                const std::string& where =
                                    "its run name begins or ends with a blank") {
        return " Input file name \"" + named + "\": " + where + "\n" +
               " A run name is taken without such blanks, so this would run " + runs +
               ", another file\n Rename the input file without the blank, and start LIMNEX_M "
               "with the new name\n";
    };
    const std::string afterExtension = "it ends with a blank after its extension";
    // A tab is named a tab, blanks and tabs together both.
    const auto tabAround = [](const std::string& named, const std::string& runs,
                              const std::string& where, const std::string& kind,
                              const std::string& the) {
        // The kind fills the plural in the middle line, the last argument the phrase after
        // "without", since a single tab and a mix of blanks and tabs are worded differently.
        return " Input file name \"" + named + "\": " + where + "\n" +
               " A run name is taken without such " + kind + ", so this would run " + runs +
               ", another file\n Rename the input file without " + the +
               ", and start LIMNEX_M with the new name\n";
    };
    // A path that ends in a separator is told apart from an argument without a run name, and both
    // add the usage text after their own first line.
    const auto folderAlone = [&](const std::string& argument) {
        return " The argument \"" + argument +
               "\" ends with a folder separator (/ or \\): it names a folder, not an input "
               "file\n" +
               usage + "Please specify a RunID\n";
    };
    const auto noRunName = [&](const std::string& argument) {
        return " The argument \"" + argument + "\" holds no run name\n" + usage +
               "Please specify a RunID\n";
    };
    // The refused characters sit right beside the allowed ranges in ASCII: @ and [ around A to Z,
    // the backquote and { around a to z, and : after 9, so a range check that is off by one fails
    // here. 32 characters pass and 33 do not. The extension is case-sensitive, and a second dot in
    // the name spoils it, but dots and blanks in the folder part do not count.
    const std::vector<Case> cases = {
        {"C:\\data\\run1.lmx", "run1", ""},
        {"/home/user/data/run1.lmx", "run1", ""},
        {"run1", "run1", ""},
        {"C:\\my.dir\\run1.lmx", "run1", ""},
        {"/my.dir/my run.lmx", "my run", ""},
        {"run_2", "run_2", ""},
        {std::string(32, 'a') + ".lmx", std::string(32, 'a'), ""},
        // A blank at either end of the run name: the files would be named without it, so the
        // input of another name would run (this one ran "aaa... b.lmx" before).
        {"/d/" + std::string(30, 'a') + " b  .lmx", "",
         blankAround(std::string(30, 'a') + " b  .lmx", std::string(30, 'a') + " b.lmx")},
        {"abc .lmx", "", blankAround("abc .lmx", "abc.lmx")},
        {"/data/ abc.lmx", "", blankAround(" abc.lmx", "abc.lmx")},
        {"C:\\data\\ abc .lmx", "", blankAround(" abc .lmx", "abc.lmx")},
        {"/data/a b.lmx", "a b", ""},
        {std::string(33, 'a') + ".lmx", "", " Run name too long: 33 characters\n" + tooLong},
        {std::string(40, 'a'), "", " Run name too long: 40 characters\n" + tooLong},
        {"C:\\data\\Aa Zz_09.lmx", "Aa Zz_09", ""},
        {"run\xc3\xa9.lmx", "", badCharacter},
        {"run\t1.lmx", "", badCharacter},
        {"run@1.lmx", "", badCharacter},
        {"run[1.lmx", "", badCharacter},
        {"run`1.lmx", "", badCharacter},
        {"run{1.lmx", "", badCharacter},
        {"run:1.lmx", "", badCharacter},
        {"run1.LMX", "", badExtension},
        {"run.a.lmx", "", badExtension},
        {"run-1.lmx", "", badCharacter},
        {"run$(rm).lmx", "", badCharacter},
        // An argument that names no run says what it lacks before the usage.
        {"C:\\data\\", "", folderAlone("C:\\data\\")},
        {"abc\\", "", folderAlone("abc\\")},
        {"/data/", "", folderAlone("/data/")},
        {".lmx", "", noRunName(".lmx")},
        {"", "", usage + "Please specify a RunID\n"},
        {"   ", "", noRunName("   ")},
        {"/data/ ", "", folderAlone("/data/ ")},
        {" .lmx", "", noRunName(" .lmx")},
        // Blanks around the name, in every form: the argument names another file than the one
        // that would run (before, the first two ran run1.lmx, the third stopped with
        // "Please specify a RunID").
        {"run1.lmx ", "", blankAround("run1.lmx ", "run1.lmx", afterExtension)},
        {"run1 ", "", blankAround("run1 ", "run1.lmx")},
        {" run1.lmx", "", blankAround(" run1.lmx", "run1.lmx")},
        {" run1", "", blankAround(" run1", "run1.lmx")},
        {" run1.lmx ", "", blankAround(" run1.lmx ", "run1.lmx")},
        {"run1.lmx\t", "",
         tabAround("run1.lmx\t", "run1.lmx", "it ends with a tab after its extension", "tabs",
                   "the tab")},
        {"run1\t.lmx", "",
         tabAround("run1\t.lmx", "run1.lmx", "its run name begins or ends with a tab", "tabs",
                   "the tab")},
        {"\trun1 .lmx", "",
         tabAround("\trun1 .lmx", "run1.lmx", "its run name begins or ends with blanks and tabs",
                   "blanks and tabs", "the blanks and tabs")},
        {"run1.lmx \t", "",
         tabAround("run1.lmx \t", "run1.lmx", "it ends with blanks and tabs after its extension",
                   "blanks and tabs", "the blanks and tabs")},
        {"/data/run1 ", "", blankAround("run1 ", "run1.lmx")},
        {"C:\\data\\run1.lmx  ", "", blankAround("run1.lmx  ", "run1.lmx", afterExtension)},
        {"/my dir /run1.lmx", "run1", ""},  // a blank in the folder is not the name's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // A success marker as an earlier run would leave it. It has to be gone by the end of the
        // case, or a refused run could be taken for one that finished.
        writeFile("limnex.ok", {"Run succesfully terminated!"});
        SISHELLLMX shell(modules_);
        shell.SETPROJECT(c.argument);
        ::testing::internal::CaptureStdout();
        std::string runId;
        // An accepted argument returns its run id. A refused one throws an early stop, which
        // ENDAFTERSTOP turns into the value 0. A case that expects a name but is refused fails on
        // the check of the empty run id, and one that is wrongly accepted fails on the comparison.
        try {
            runId = shell.GETRUN();
            EXPECT_EQ(runId, c.runId);
        } catch (const LimnexStop& stop) {
            EXPECT_EQ(stop.kind(), LimnexStop::Kind::EarlyStop);
            EXPECT_EQ(shell.ENDAFTERSTOP(stop), 0);
            EXPECT_TRUE(c.runId.empty()) << "refused";
        }
        // The capture has to be ended within each case, as Google Test allows one capture of
        // standard output at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
        // The stale marker is gone, and a refused run id creates no file.
        EXPECT_TRUE(std::filesystem::is_empty(folder_));
    }
}

TEST_F(ShellFilesTest, FreeUnitsAreTheLowestClosedOnesUpTo100) {
    SISHELLLMX& shell = start({"x"});
    // FREEFIL reports a unit without reserving it: 31 is still free for the loop to open. A caller
    // must therefore open the unit before asking for the next one.
    EXPECT_EQ(shell.FREEFIL(), 31);
    // Fills units 31 to 100, so that no unit is left and the next request stops the run.
    for (int unit = 31; unit <= 100; ++unit) {
        ASSERT_TRUE(shell.units().OpenNew(unit, "f" + std::to_string(unit) + ".txt"));
    }
    EXPECT_EQ(expectStop([&] { shell.FREEFIL(); }),
              (Lines{"Cannot find a free file", "There may be too many opened files"}));
}

TEST_F(ShellFilesTest, GetPathTakesEitherSeparator) {
    SISHELLLMX shell(modules_);
    std::string path;
    shell.GETPATH("C:\\data\\run1.lmx", path);
    // The separator stays at the end of the path, so a file name can be appended directly. A name
    // without a folder gives an empty path.
    EXPECT_EQ(path, "C:\\data\\");
    shell.GETPATH("/data/x/run1.lmx", path);
    EXPECT_EQ(path, "/data/x/");
    shell.GETPATH("run1.lmx", path);
    EXPECT_EQ(path, "");
}

TEST_F(ShellFilesTest, NormalEndWritesMarkerAndRemovesErrorAndScratchFiles) {
    SISHELLLMX& shell = start({"No OptDelOutFiles"});
    // Three scratch files made by hand, besides the one the shell opens itself, must all have
    // disappeared after the normal end.
    writeFile("limnex.tmp", {"x"});
    writeFile("Tgtfil.tmp", {"x"});
    writeFile("MeteoDat.tmp", {"x"});
    shell.OPENTMPFILE();
    ::testing::internal::CaptureStdout();
    // Code 0 selects the normal end: it writes the marker and removes the error file, but with
    // OptDelOutFiles at No it keeps the output and the log.
    shell.CLOSEALLFILES(0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "End of program\n");
    EXPECT_EQ(readLines("limnex.ok"), (Lines{"Run succesfully terminated!"}));
    EXPECT_FALSE(exists("run1.ERR"));
    EXPECT_FALSE(exists("limnex.tmp"));
    EXPECT_FALSE(exists("Tgtfil.tmp"));
    EXPECT_FALSE(exists("MeteoDat.tmp"));
    EXPECT_TRUE(exists("run1.out"));
    EXPECT_TRUE(exists("run1.log"));
    // A unit still open here would mean a file that was not closed, and perhaps not fully written,
    // when the run ended.
    EXPECT_TRUE(shell.units().OpenUnits().empty());
}

TEST_F(ShellFilesTest, NormalEndWithOptDelOutFilesRemovesOutputAndLog) {
    // The flag has to be changed before start(), which is the call that sets up the input of the
    // run.
    withOptDelOutFiles_ = false;
    SISHELLLMX& shell = start({"Yes OptDelOutFiles"});
    ::testing::internal::CaptureStdout();
    shell.CLOSEALLFILES(0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(exists("run1.out"));
    EXPECT_FALSE(exists("run1.log"));
    EXPECT_FALSE(exists("run1.ERR"));
    // The option removes the output and the log; the summary and the success marker are kept.
    EXPECT_TRUE(exists("run1.sum"));
    EXPECT_TRUE(exists("limnex.ok"));
}

TEST_F(ShellFilesTest, MissingOptDelOutFilesAtTheNormalEndEndsAsAnError) {
    withOptDelOutFiles_ = false;
    // With the flag off and no such record in the list, the input lacks OptDelOutFiles. It is
    // looked up during the normal end itself, so a run that got this far still finishes as an
    // error, with the error message on standard output in place of the normal one.
    SISHELLLMX& shell = start({"x"});
    ::testing::internal::CaptureStdout();
    const Lines err = expectStop([&] { shell.CLOSEALLFILES(0); });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "An error occurred - program stopped\n");
    EXPECT_EQ(err, (Lines{"Cannot find record OptDelOutFiles (column  2, unit  20)"}));
}

TEST_F(ShellFilesTest, ErrorEndKeepsErrorAndWarningFilesAndWritesNoMarker) {
    SISHELLLMX& shell = start({"No OptDelOutFiles"});
    writeFile("limnex.tmp", {"x"});
    writeFile("Tgtfil.tmp", {"x"});
    // Code 1 puts the message in the error file and lets the run go on, so its line comes before
    // those of the fatal error that follows.
    shell.ERRORRECORD.set(1, "Test", "Reported and continued");
    shell.PRINTERROR();  // code 1 returns
    ::testing::internal::CaptureStdout();
    const Lines err =
        expectStop([&] { shell.FATALERROR(-1, "Test", "First line", "", "Third line"); });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "An error occurred - program stopped\n");
    // The empty second argument of FATALERROR leaves no blank line in the error file.
    EXPECT_EQ(err, (Lines{"Reported and continued", "First line", "Third line"}));
    EXPECT_TRUE(exists("run1.WRN"));
    EXPECT_FALSE(exists("limnex.tmp"));
    // The error end leaves no scratch file either.
    EXPECT_FALSE(exists("Tgtfil.tmp"));
}

TEST_F(ShellFilesTest, ErrorOnTheConsoleInConsoleMode) {
    // The local name hides the member function from its own declaration onwards, so the call needs
    // this->.
    std::ostringstream& screen = this->screen();
    SISHELLLMX& shell = start({"x"});
    shell.IOMODE = IoMode::Console;
    ::testing::internal::CaptureStdout();
    expectStop([&] { shell.FATALERROR(-1, "Test", "Only line"); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen.str(), "  An error was found in file run1.lmx\n Only line\n");
}

// An error that is not the input file's (a stop signal, the file system, too many open files,
// the program itself) is shown without the header that names the input file, on the positioned
// console and, for those shown in every mode, on the plain one; the error file holds its lines
// as for any error.
TEST_F(ShellFilesTest, ErrorNotInTheInputNamesNoFile) {
    // Each entry provokes one failure and gives the lines it must leave in the error file. The
    // last field tells whether those lines also reach the screen in plain output mode, or in
    // console mode alone.
    const struct {
        const char* name;
        std::function<void(SISHELLLMX&)> fail;
        Lines lines;
        bool shownInEveryMode;
    } cases[] = {
        {"signal",
         [](SISHELLLMX& shell) {
             // The request merely records the signal, with no real signal raised; the run stops
             // when STOPIFSIGNALLED looks at it. SIGTERM is number 15, which is the number in the
             // message.
             stopsignals::Request(SIGTERM);
             shell.STOPIFSIGNALLED();
         },
         {"Run stopped by signal 15"},
         true},
        {"file system",
         [](SISHELLLMX& shell) {
             // ENOSPC supplies the second line, the system's own text for that error number.
             shell.FILEFAILURE({"run1.sum", FileFailure::Action::Write, ENOSPC});
         },
         {"Cannot write file run1.sum", "No space left on device",
          "The results of this run are incomplete"},
         true},
        {"program",
         [](SISHELLLMX& shell) { shell.PROGRAMFAILURE("Unexpected error: x"); },
         {"Unexpected error: x", "The results of this run are incomplete"},
         true},
        {"free units",
         [](SISHELLLMX& shell) {
             for (int unit = 31; unit <= 100; ++unit)
                 shell.units().OpenNew(unit, "f" + std::to_string(unit) + ".txt");
             // With units 31 to 100 taken, this call fails as in the test of the free units.
             shell.FREEFIL();
         },
         {"Cannot find a free file", "There may be too many opened files"},
         false},
    };
    for (const auto& c : cases) {
        for (const IoMode mode : {IoMode::Console, IoMode::StdOut}) {
            SCOPED_TRACE(std::string(c.name) + (mode == IoMode::Console ? " console" : ""));
            std::ostringstream& screen = this->screen();
            // The same stream serves all eight runs of the two loops, so what the previous run
            // showed has to be cleared first.
            screen.str("");
            SISHELLLMX& shell = start({"x"});
            shell.IOMODE = mode;
            ::testing::internal::CaptureStdout();
            EXPECT_EQ(expectStop([&] { c.fail(shell); }), c.lines);
            ::testing::internal::GetCapturedStdout();
            std::string shown;
            // Each line is shown with one leading blank. Comparing the whole screen text also
            // proves that no header with a file name comes before them.
            if (mode == IoMode::Console || c.shownInEveryMode)
                for (const std::string& line : c.lines) shown += " " + line + "\n";
            EXPECT_EQ(screen.str(), shown);
        }
    }
}

TEST_F(ShellFilesTest, ErrorCodeZeroStillEndsAsAnError) {
    SISHELLLMX& shell = start({"No OptDelOutFiles"});
    // Code 0 means success when it is passed to CLOSEALLFILES, but in the error record it must
    // not: PRINTERROR still stops the run and keeps the message.
    shell.ERRORRECORD.set(0, "Test", "Looks like success");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(expectStop([&] { shell.PRINTERROR(); }), (Lines{"Looks like success"}));
    ::testing::internal::GetCapturedStdout();
}

TEST_F(ShellFilesTest, WarningBlocksAndEndBanner) {
    SISHELLLMX& shell = start({"x"});
    shell.ERRORRECORD.set(-2, "Test", "First warning");
    // PRINTWARNING writes whatever the error record holds at that moment, so the record has to be
    // set before the call. Each call makes a block of its own, and a record of two lines stays
    // within one block.
    shell.PRINTWARNING(Warning::Block);
    shell.ERRORRECORD.set(-2, "Test", "Second", "warning");
    shell.PRINTWARNING(Warning::Block);
    // The end banner goes to the summary and the log, not to the warning file, which holds just
    // the two blocks.
    shell.PRINTWARNING(Warning::RunEnd);
    // The files are still open in the shell, so buffered lines must be written out before the test
    // reads them back.
    flush();
    const std::string open = " ###### Warning " + std::string(56, '#');
    const std::string close = " " + std::string(71, '#');
    // The opening line has 16 characters before its 56 signs, which makes it as wide as the
    // closing line of one blank and 71 signs.
    EXPECT_EQ(open.size(), 72u);
    EXPECT_EQ(readLines("run1.WRN"),
              (Lines{open, "First warning", close, open, "Second", "warning", close}));
    const Lines banner = {
        "", "", close, " ### Warning(s) during simulaton. See runID.WRN file for warning(s). ###",
        close};
    EXPECT_EQ(readLines("run1.sum"), banner);
    EXPECT_EQ(readLines("run1.log"), banner);
}

// Only the first once-only warning is written, but it marks the run as warned: the warning
// file stays and the banner is written.
TEST_F(ShellFilesTest, OnceOnlyWarningsAreWrittenOnceAndKeepTheWarningFile) {
    SISHELLLMX& shell = start({"x"});
    shell.ERRORRECORD.set(-2, "Test", "Once");
    shell.PRINTWARNING(Warning::Once);
    // The second call must add nothing: the file holds the opening line, the text and the closing
    // line, three in all.
    shell.PRINTWARNING(Warning::Once);
    flush();
    EXPECT_EQ(readLines("run1.WRN").size(), 3u);
    EXPECT_TRUE(shell.WARNINGSISSUED);
    // The banner depends on the run being marked as warned. Its five lines in the summary are two
    // empty ones, a rule, the text and a rule.
    shell.PRINTWARNING(Warning::RunEnd);
    EXPECT_TRUE(exists("run1.WRN"));
    flush();
    EXPECT_EQ(readLines("run1.sum").size(), 5u);
}

TEST_F(ShellFilesTest, NotZero) {
    SISHELLLMX shell(modules_);
    // A value too close to zero becomes exactly 0, with a default limit when none is given: 1e-3
    // lies below the limit 1e-2 and is cleared. The limit applies to the size and not the sign, as
    // -0.5 comes back unchanged.
    EXPECT_EQ(shell.NOTZERO(1e-40), 0.0);
    EXPECT_EQ(shell.NOTZERO(1e-3, 1e-2), 0.0);
    EXPECT_EQ(shell.NOTZERO(-0.5), -0.5);
}

}  // namespace
}  // namespace limnex::testing

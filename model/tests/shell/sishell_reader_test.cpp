// The keyword reader: records, numbers, options, words, tables and their error texts.

#include <cmath>

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks how the shell finds a record by its keyword, splits it into words, and turns it into
// numbers, options or tables. Each test writes a small input file through start, reads from it and
// compares the values, the log echo or the error file. Tables take two steps: GETRECORD finds the
// title line, and COUNTRECORD then counts the rows that follow it. Fatal cases run inside
// expectStop, which ends the run and returns the lines of run1.ERR.
class ShellReaderTest : public ShellTest {};

TEST_F(ShellReaderTest, FindsFirstNonCommentRecordWithKeywordAsSecondWord) {
    SISHELLLMX& shell = start({"* 1.0 Len (m) commented out", "", "  2.5\tLen (m) ! tab and indent",
                               "3.5 Len (m) second occurrence"});
    double value = 0.0;
    shell.RDFLOAT(value, "Len", "(m)");
    EXPECT_DOUBLE_EQ(value, 2.5);
    // The exclamation mark does not end the record: 2.5, Len, (m), !, tab, and, indent make seven
    // words.
    EXPECT_EQ(shell.NUMWORD, 7);
    EXPECT_EQ(shell.WORD(3), "(m)");
}

TEST_F(ShellReaderTest, ReadsInputWithWindowsLineEnds) {
    // A carriage return left on the line would stick to its last word, here the keyword OptHyd and
    // the unit (m), and neither would match.
    SISHELLLMX& shell = start({"OnLine OptHyd", "12.5 Len (m)"}, "\r\n");
    int index = 0;
    shell.RDOPTION("OptHyd", "OnLine OffLine", index);
    EXPECT_EQ(index, 1);
    double value = 0.0;
    shell.RDFLOAT(value, "Len", "(m)");
    EXPECT_DOUBLE_EQ(value, 12.5);
}

// A comma may end the value's word; inside the word it is no separator (a word such as "0,5"
// is refused: see RecordErrorTexts below).
TEST_F(ShellReaderTest, CommaMayEndTheValue) {
    SISHELLLMX& shell = start({"1.5, Len (m)", "-1.5d-3 Rate"});
    double value = 0.0;
    shell.RDFLOAT(value, "Len", "(m)");
    EXPECT_DOUBLE_EQ(value, 1.5);
    // The Fortran exponent letter d is accepted, so -1.5d-3 reads as -0.0015. No unit is asked
    // for, so the record needs none.
    shell.RDFLOAT(value, "Rate");
    EXPECT_DOUBLE_EQ(value, -0.0015);
}

TEST_F(ShellReaderTest, OptionalRecordMissingGivesMinus99AndNoLog) {
    SISHELLLMX& shell = start({"Yes print_DepWat"});
    int index = 0;
    // The final false makes the record optional: index becomes -99 instead of the run stopping.
    shell.RDOPTION("print_VelWat", "No Yes", index, 20, false);
    EXPECT_EQ(index, -99);
    shell.RDOPTION("print_DepWat", "No Yes", index, 20, false);
    // Options are numbered from 1 in the order of the list, so Yes in "No Yes" is 2.
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(shell.GETRECORD("Missing", 2, {}, 20, false));
    flush();
    // Only the record that was found is echoed. An option gets its dashed line even with an
    // underscore in the keyword, unlike the number FraOm_CmpA in the next test.
    EXPECT_EQ(readLines("run1.log"),
              (Lines{std::string(80, '-'), "      print_DepWat                Yes"}));
}

TEST_F(ShellReaderTest, LogEchoOfNumbersAndOptions) {
    SISHELLLMX& shell =
        start({"5 Len (m)", "0.25 FraOm_CmpA", "01-Jan-2000 TimStart", "Daily OptInp"});
    double value = 0.0;
    shell.RDFLOAT(value, "Len", "(m)");
    shell.RDFLOAT(value, "FraOm_CmpA");
    // The last argument makes the value a date, which is returned as a day number: 01-Jan-2000
    // gives 36524.
    shell.RDFLOAT(value, "TimStart", {}, {}, {}, true);
    int index = 0;
    shell.RDOPTION("OptInp", "Hourly Daily", index);
    flush();
    const std::string dashes(80, '-');
    // Numbers are shown with five significant digits, so the place of the decimal point varies:
    // 5.0000, 0.25000 and 36524.
    EXPECT_EQ(
        readLines("run1.log"),
        (Lines{dashes, "                 Len                (m)   5.0000    ",
               // A keyword with "_" gets no separator line.
               "          FraOm_CmpA  0.25000    ", dashes, "            TimStart   36524.    ",
               dashes, "            OptInp              Daily"}));
}

TEST_F(ShellReaderTest, RecordErrorTexts) {
    struct Case {
        std::string input;
        std::function<void(SISHELLLMX&)> read;
        Lines expected;
    };
    const auto readLen = [](SISHELLLMX& s) {
        double v = 0;
        s.RDFLOAT(v, "Len", "(m)");
    };
    // Allows values from 0 to 1, so 2.0 breaks the upper limit and -1.0 the lower one.
    const auto readX = [](SISHELLLMX& s) {
        double v = 0;
        s.RDFLOAT(v, "x", "(-)", 0.0, 1.0);
    };
    // Keywords and option words are matched with their case, so timstart and online are refused.
    // NaN and Inf are not numbers here, although the C library's conversions accept them. The word
    // limit also holds for text after an exclamation mark; the message shows the first 32
    // characters of the 33.
    const std::vector<Case> cases = {
        {"1 timstart",
         [](SISHELLLMX& s) {
             double v = 0;
             s.RDFLOAT(v, "TimStart");
         },
         {"Cannot find record TimStart (column  2, unit  20)"}},
        {"Stationary CallingProgram",
         [](SISHELLLMX& s) {
             std::string v;
             s.RDSTRING("Missing", v);
         },
         {"Cannot find record Missing (column  2, unit  20)"}},
        {"online OptHyd",
         [](SISHELLLMX& s) {
             int i = 0;
             s.RDOPTION("OptHyd", "OnLine OffLine Stationary Only Automatic", i);
         },
         {" Option in input file does not match possible options for OptHyd",
          " The following options are available:", " OnLine OffLine Stationary Only Automatic"}},
        {"5.0 Len (km)", readLen, {"Dimension for Len should be (m)"}},
        {"5.0 Len", readLen, {"You have to specify a dimension for Len Its value should be (m)"}},
        {"2.0 x (-)",
         readX,
         {"FATAL: value > maximum", "The maximum value is:       1.0000000",
          "Variable name is: x"}},
        {"-1.0 x (-)",
         readX,
         {"FATAL: value < minimum", "Input was:   -1.000000    ; the mimimum value is:    0.000000",
          "Variable name is: x"}},
        {"abc Len (m)",
         readLen,
         {" Fatal while reading record Len", "Line 1 of file run1.lmx: abc Len (m)",
          "Not a number: abc"}},
        {"NaN Len (m)",
         readLen,
         {" Fatal while reading record Len", "Line 1 of file run1.lmx: NaN Len (m)",
          "Not a number: NaN"}},
        {"Inf Len (m)",
         readLen,
         {" Fatal while reading record Len", "Line 1 of file run1.lmx: Inf Len (m)",
          "Not a number: Inf"}},
        {"0,5 Len (m)",
         readLen,
         {" Fatal while reading record Len", "Line 1 of file run1.lmx: 0,5 Len (m)",
          "Not a number: 0,5"}},
        {"1 Len (m) ! 123456789012345678901234567890123",
         [](SISHELLLMX& s) { s.GETRECORD("Len", 2); },
         {"Word too long in line: 1 Len (m) ! 123456789012345678901234567890123",
          "Word is: 12345678901234567890123456789012", "Maximum length is: 32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        SISHELLLMX& shell = start({c.input});
        // The whole error file is compared, so an extra line fails the case just as a missing one
        // does.
        EXPECT_EQ(expectStop([&] { c.read(shell); }), c.expected);
        // Each case is a run of its own.
        TearDown();
        SetUp();
    }
}

TEST_F(ShellReaderTest, AThirtyTwoCharacterWordIsAccepted) {
    // The fourth word has exactly 32 characters, the longest length allowed.
    SISHELLLMX& shell = start({"1 Len (m) 12345678901234567890123456789012"});
    EXPECT_TRUE(shell.GETRECORD("Len", 2));
    EXPECT_EQ(shell.WORD(4), "12345678901234567890123456789012");
}

TEST_F(ShellReaderTest, LongWordOnlyMattersInLinesThatMentionTheName) {
    // The first line has a word of 33 characters but does not contain Len, so the search passes
    // over it without checking word lengths.
    SISHELLLMX& shell = start({"x 123456789012345678901234567890123", "2 Len (m)"});
    double value = 0.0;
    shell.RDFLOAT(value, "Len", "(m)");
    EXPECT_DOUBLE_EQ(value, 2.0);
}

TEST_F(ShellReaderTest, CountsTableRowsUpToEndTable) {
    // Comment and blank lines count as rows, which gives four for compounds. The line
    // my_end_table_x closes that table, because end_table only has to occur somewhere in the line.
    SISHELLLMX& shell = start({"table compounds", "CmpA", "* comment counts", "", "CmpB",
                               "my_end_table_x", "table Other", "end_table"});
    int count = 0;
    shell.GETRECORD("compounds", 2);
    shell.COUNTRECORD("compounds", count);
    EXPECT_EQ(count, 4);
    // The title of the second table must be found first, as counting goes on from the current
    // place in the input. Its end follows directly, so the count is 0.
    shell.GETRECORD("Other", 2);
    shell.COUNTRECORD("Other", count);
    EXPECT_EQ(count, 0);
}

TEST_F(ShellReaderTest, TableRowsHaveAnUpperLimit) {
    std::vector<std::string> lines = {"table Big"};
    // Adds exactly as many rows as are allowed; a count equal to the limit must still pass.
    lines.insert(lines.end(), SISHELLLMX::MaxTableRows, "1 2");
    lines.push_back("end_table");
    SISHELLLMX& shell = start(lines);
    int count = 0;
    shell.GETRECORD("Big", 2);
    shell.COUNTRECORD("Big", count);
    EXPECT_EQ(count, 100000);

    // One more row directly after the title makes 100001, just over the limit.
    lines.insert(lines.begin() + 1, "1 2");
    // This start replaces the first shell and rewrites run1.lmx in the same folder, so the earlier
    // reference is no longer valid and only the new one may be used.
    SISHELLLMX& more = start(lines);
    more.GETRECORD("Big", 2);
    EXPECT_EQ(expectStop([&] { more.COUNTRECORD("Big", count); }),
              (Lines{"Number of rows in table Big must be <= 100000"}));
}

TEST_F(ShellReaderTest, TableWithoutEndIsFatal) {
    // No line contains end_table, so counting runs into the end of the file and stops the run.
    SISHELLLMX& shell = start({"table compounds", "CmpA"});
    int count = 0;
    shell.GETRECORD("compounds", 2);
    EXPECT_EQ(expectStop([&] { shell.COUNTRECORD("compounds", count); }),
              (Lines{"FATAL while COUNTING records in compounds"}));
}

TEST_F(ShellReaderTest, TmpFileHoldsTheRestOfTheLineForFreeFormatReading) {
    SISHELLLMX& shell = start({"01-Mar-2001 1.5 2e-3 Row"});
    shell.GETRECORD("Row", 4);
    // The argument is the number of leading words to leave out: the date goes, and the rest of the
    // record is written to limnex.tmp.
    shell.WRITETMPFILE(1);
    // The temporary file must get a number from the free range, or it would collide with the units
    // kept for the run's own files.
    EXPECT_GE(shell.TMPUNIT, files::FirstFreeUnit);
    double a = 0.0;
    double b = 0.0;
    // Two numbers are asked for, so reading stops before the word Row, which would not convert.
    EXPECT_EQ(shell.units().ReadList(shell.TMPUNIT, {&a, &b}), ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(a, 1.5);
    EXPECT_DOUBLE_EQ(b, 0.002);
    EXPECT_EQ(readLines("limnex.tmp"), (Lines{"1.5   2e-3   Row     "}));
    shell.units().CloseAndDelete(shell.TMPUNIT);
    EXPECT_FALSE(exists("limnex.tmp"));
}

TEST_F(ShellReaderTest, ReadsATableIntoAnInterpolationTable) {
    SISHELLLMX& shell = start({"table DepthTab (m)", "0.0 10 1", "1.0 20 2", "end_table"});
    INTERPOLATIONTABLE table;
    // The 2 is the number of Y columns beside x: the row "1.0 20 2" gives x = 1, Y(1, 2) = 20 and
    // Y(2, 2) = 2.
    shell.RDTABLE(table, "DepthTab", "(m)", 2, {}, {}, 0.0);
    // Stops the test here if the row count is wrong, since the lines below address row 2.
    ASSERT_EQ(table.numrow, 2);
    EXPECT_DOUBLE_EQ(table.Y(1, 2), 20.0);
    EXPECT_DOUBLE_EQ(table.Y(2, 2), 2.0);
    // Halfway between the rows, the second column gives 1 + 0.5 * (2 - 1) = 1.5.
    EXPECT_DOUBLE_EQ(shell.TABLEINTERPOLATION(table, 0.5, SortOrder::Up, 2), 1.5);
    flush();
    const Lines log = readLines("run1.log");
    // One line comes before the two rows, so log[1] is the first row, which also carries the
    // table's name and unit.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1],
              "            DepthTab                (m)   0.0000       10.000       1.0000      ");
}

}  // namespace
}  // namespace limnex::testing

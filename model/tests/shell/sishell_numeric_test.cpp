// Interpolation tables, tolerant comparisons, number texts and result lines.

#include <cmath>
#include <limits>

#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;
using S = SISHELLLMX;

// Checks the shell's arithmetic and number output: interpolation in tables built in memory,
// comparisons within a tolerance, number texts and the lines in run1.out. The comparisons and text
// functions are static and are called through S without a run, whereas the other tests first call
// start, which writes the input and opens the files. Tests that loop over several inputs end each
// pass with TearDown and SetUp, so that every pass has a new folder, and the shell reference from
// the earlier pass must not be used after that.
class ShellNumericTest : public ShellTest {
  protected:
    // Builds a table with one Y column from two lists. y needs at least as many values as x,
    // because the loop takes its length from x alone.
    INTERPOLATIONTABLE table(SISHELLLMX& shell, std::vector<double> x, std::vector<double> y) {
        INTERPOLATIONTABLE t;
        shell.CREATETABLE(t, 1, static_cast<int>(x.size()));
        // Table rows and columns count from 1, so x[0] goes to row 1.
        for (std::size_t i = 0; i < x.size(); ++i) {
            t.X(static_cast<int>(i + 1)) = x[i];
            t.Y(1, static_cast<int>(i + 1)) = y[i];
        }
        return t;
    }
};

TEST_F(ShellNumericTest, Interpolation) {
    SISHELLLMX& shell = start({"x"});
    const INTERPOLATIONTABLE up = table(shell, {0, 1, 2}, {10, 20, 40});
    const INTERPOLATIONTABLE down = table(shell, {0, -0.1, -0.3}, {1, 2, 4});
    const INTERPOLATIONTABLE single = table(shell, {5}, {7});
    struct Case {
        const INTERPOLATIONTABLE* table;
        int mode;
        double x;
        double value;
        bool outside;
    };
    // Halfway between rows the value is linear: x 0.5 in up gives 10 + 0.5 * (20 - 10) = 15, and
    // -0.2 in down gives 2 + 0.5 * (4 - 2) = 3. Beyond either end the nearest end row is returned
    // and flagged as outside. The ends differ: x equal to the first row is inside, x equal to the
    // last row is already outside. With one row, the cases on both sides give its value.
    const std::vector<Case> cases = {
        {&up, 1, 0.5, 15, false},  {&up, 1, 1, 20, false},      {&up, 1, 1.5, 30, false},
        {&up, 1, -1, 10, true},    {&up, 1, 0, 10, false},      {&up, 1, 2, 40, true},
        {&up, 1, 3, 40, true},     {&down, 2, -0.2, 3, false},  {&down, 2, 0.05, 1, true},
        {&down, 2, -0.5, 4, true}, {&single, 1, -100, 7, true}, {&single, 1, 100, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Starts as the opposite of the expected flag, so a call that leaves it untouched fails
        // the test.
        bool outside = !c.outside;
        EXPECT_DOUBLE_EQ(shell.TABLEINTERPOLATION(*c.table, c.x, c.mode, 1, &outside), c.value);
        EXPECT_EQ(outside, c.outside);
    }
}

TEST_F(ShellNumericTest, InterpolationInATableNotCreatedIsFatal) {
    SISHELLLMX& shell = start({"x"});
    INTERPOLATIONTABLE never;
    EXPECT_EQ(expectStop([&] { shell.TABLEINTERPOLATION(never, 1.0, 1); }),
              (Lines{"Table has not yet been allocated memory"}));
}

TEST_F(ShellNumericTest, UnknownSortOrderIsReportedAndTheRunGoesOn) {
    SISHELLLMX& shell = start({"x"});
    const INTERPOLATIONTABLE up = table(shell, {0, 1}, {10, 20});
    // Order 3 is neither Up nor Down. The answer is the first row's 10, not the interpolated 15,
    // and the call returns instead of throwing a stop.
    EXPECT_EQ(shell.TABLEINTERPOLATION(up, 0.5, 3), 10.0);
    flush();
    EXPECT_EQ(readLines("run1.ERR"), (Lines{"SortOrder must be Up or Down"}));
}

TEST_F(ShellNumericTest, TolerantComparisons) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The checks place the tolerance between 5e-10, which counts as equal, and 2e-9, which does
    // not.
    EXPECT_TRUE(S::EQUAL(1.0, 1.0 + 5e-10));
    EXPECT_FALSE(S::GREATERTHAN(1.0 + 5e-10, 1.0));
    EXPECT_TRUE(S::GREATEREQUAL(1.0 - 5e-10, 1.0));
    EXPECT_TRUE(S::LESSEQUAL(1.0 + 5e-10, 1.0));
    EXPECT_TRUE(S::LESSTHAN(1.0, 1.0 + 2e-9));
    EXPECT_TRUE(S::NOTEQUAL(1.0, 1.0 + 2e-9));
    EXPECT_FALSE(S::NOTEQUAL(1.0, 1.0 + 5e-10));
    // The tolerance is absolute, not relative to the size.
    EXPECT_FALSE(S::EQUAL(1e12, 1e12 + 1e-3));
    // NaN makes all six false, NOTEQUAL included, so NOTEQUAL cannot be replaced by a negated
    // EQUAL.
    for (auto compare :
         {S::EQUAL, S::NOTEQUAL, S::GREATEREQUAL, S::GREATERTHAN, S::LESSEQUAL, S::LESSTHAN}) {
        EXPECT_FALSE(compare(nan, 1.0));
    }
    // Arguments alternate value and weight: (2 * 1 + 4 * 3) / (1 + 3) = 3.5.
    EXPECT_DOUBLE_EQ(S::WEIGHTEDMEAN(2, 1, 4, 3), 3.5);
    // x^2 - 3x + 2 has the roots 1 and 2; the larger one is expected.
    EXPECT_DOUBLE_EQ(S::POSQUADROOT(1, -3, 2), 2.0);
}

TEST_F(ShellNumericTest, NumberTexts) {
    struct Case {
        double x;
        std::string text, text4;
    };
    // Numbers fill 11 characters. The first text keeps at least two decimals and the second aims
    // at four significant digits, so 250 becomes 250.00 and 250.0. Negative values share the text
    // for tiny ones, zero differs between the two functions, and 1e12 is too wide and becomes
    // asterisks.
    const std::vector<Case> cases = {
        {0.0, "0", "< 1e-6"},
        {-5.0, "< 1e-6", "< 1e-6"},
        {5e-6, "   0.000005", "   0.000005"},
        {0.005, "      0.005", "   0.005000"},
        {0.05, "       0.05", "    0.05000"},
        {0.5, "       0.50", "     0.5000"},
        {12.5, "      12.50", "      12.50"},
        {250.0, "     250.00", "      250.0"},
        {1e12, "***********", "***********"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::string text;
        S::FLOATTOSTRING(text, c.x);
        EXPECT_EQ(text, c.text);
        S::FLOATTOSTRING4(text, c.x);
        EXPECT_EQ(text, c.text4);
    }
}

TEST_F(ShellNumericTest, ResultLineOfAScalarVariable) {
    SISHELLLMX& shell = start({"01-Jan-2000 TimStart", "31-Dec-2000 TimEnd", "Day OptDelTimPrn",
                               "DaysFromSta DateFormat", "e12.4 RealFormat", "No PrintCumulatives",
                               "Yes print_FleRadShoDow", "No print_Other"});
    shell.RDTIMERS();
    PrintSwitch switch_ = PrintSwitch::NotRead;
    shell.PRINTFLOAT(shell.TIMSTART(), 5.0, "FleRadShoDow", switch_, "(W.m-2)", "(J.m-2)");
    EXPECT_EQ(switch_, PrintSwitch::Yes);
    shell.PRINTFLOAT(36524.0 + 11, 123.4, "FleRadShoDow", switch_, "(W.m-2)", "(J.m-2)");
    shell.PRINTFLOAT(36524.0 + 1, 1e-60, "FleRadShoDow", switch_, "(W.m-2)", "(J.m-2)");
    // The switch still holds Yes from the previous variable, yet it must end as No: the answer
    // follows the name passed in.
    shell.PRINTFLOAT(36524.0 + 1, 1.0, "Other", switch_, "(-)", "(-)");
    EXPECT_EQ(switch_, PrintSwitch::No);
    shell.PRINTFLOAT(36524.0 + 1, 1.0, "Absent", switch_, "(-)", "(-)");
    EXPECT_EQ(switch_, PrintSwitch::NoRecord);
    flush();
    // Day 36524 is 01-Jan-2000. The time printed is the middle of the one-day print interval, so
    // 36524 + 11 shows as 10.500, noon on 11 January. The value 1e-60 prints as zero, and the
    // variables with No or without a record add no line.
    EXPECT_EQ(readLines("run1.out"),
              (Lines{"* Option PrintCumulatives was set to false",
                     "* Unit for FleRadShoDow is (W.m-2)",  // the start writes only the unit line
                     "* Unit for FleRadShoDow is (W.m-2)",
                     "   10.500  11-Jan-2000-12h00 FleRadShoDow   0.1234E+03",
                     "* Unit for FleRadShoDow is (W.m-2)",
                     "    0.500  01-Jan-2000-12h00 FleRadShoDow   0.0000E+00"}));
}

TEST_F(ShellNumericTest, TimeColumnPerDateFormat) {
    for (const std::string format : {"DaysFrom1900", "Years"}) {
        SCOPED_TRACE(format);
        SISHELLLMX& shell = start({"01-Jan-2000 TimStart", "31-Dec-2000 TimEnd", "Day OptDelTimPrn",
                                   format + " DateFormat"});
        shell.RDTIMERS();
        const double column = shell.PRINTTIMECOLUMN(36524.0 + 1);
        EXPECT_DOUBLE_EQ(column, format == "Years" ? 2000.0 : 36525.0);
        TearDown();
        SetUp();
    }
}

TEST_F(ShellNumericTest, InvalidRealFormatIsAFatalInputError) {
    // These are an unknown letter, a missing number of decimals, an integer format and a format in
    // brackets.
    for (const std::string format : {"x12.4", "e12", "i5", "(e12.4)"}) {
        SCOPED_TRACE(format);
        SISHELLLMX& shell = start({format + " RealFormat"});
        EXPECT_EQ(expectStop([&] { shell.REALFORMAT(); }),
                  (Lines{"Illegal format in record RealFormat: " + format,
                         "Format must be one real item such as e12.4, g13.5 or f10.3"}));
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace limnex::testing

// Numbers in messages: never asterisks in place of the number, a failed value with the
// digits that show why it failed, and the header naming the file an error was found in.
#include <cmath>
#include <limits>

#include "../support/param_name.h"
#include "shell/shell_io.h"
#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

using Lines = std::vector<std::string>;

struct FitCase {
    const char* descriptor;
    double value;
    const char* expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.descriptor << " " << c.value;
}

class MessageNumber : public ::testing::TestWithParam<FitCase> {};

TEST_P(MessageNumber, FitsOrIsWrittenWhole) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FormatRealFit(c.descriptor, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageNumber,
    ::testing::Values(
        // A number that fits keeps its format, blanks included.
        FitCase{"f6.3", 0.6, " 0.600"}, FitCase{"f6.3", -0.6, "-0.600"},
        FitCase{"f8.2", 36524.125, "36524.12"}, FitCase{"e9.2", -1e300, "-0.10+301"},
        // One that does not is written in its shortest exact form.
        FitCase{"f6.3", 1234.5, "1234.5"}, FitCase{"f6.3", 100.0, "100"},
        FitCase{"f6.3", -10.25, "-10.25"}, FitCase{"f5.2", 1e300, "1e+300"},
        FitCase{"f15.7", 1.5e12, "1.5e+12"},
        FitCase{"f2.1", std::numeric_limits<double>::infinity(), "Infinity"},
        FitCase{"f2.1", -std::numeric_limits<double>::infinity(), "-Infinity"}),
    [](const auto& info) {
        return ParamName(info.param.descriptor, info.param.expected, info.index);
    });

TEST(MessageNumber, IntegersFitOrAreWrittenWhole) {
    EXPECT_EQ(FormatIntegerFit("i2", 7), " 7");
    EXPECT_EQ(FormatIntegerFit("i2", 99), "99");
    EXPECT_EQ(FormatIntegerFit("i2", 100), "100");
    EXPECT_EQ(FormatIntegerFit("i3", -100), "-100");
    EXPECT_EQ(io::fmtIntFit(4, 123456), "123456");
    EXPECT_EQ(io::fmtFit("f6.3", 1234.5), "1234.5");
}

struct FailedCase {
    const char* descriptor;
    double value;
    double bound;  // the value fails when it is above the bound
    const char* expected;
};

void PrintTo(const FailedCase& c, std::ostream* os) {
    *os << c.value << " above " << c.bound;
}

class FailedValue : public ::testing::TestWithParam<FailedCase> {};

TEST_P(FailedValue, ShowsWhyItFailed) {
    const FailedCase& c = GetParam();
    EXPECT_EQ(
        FormatFailedValue(c.descriptor, c.value, [&](double shown) { return shown > c.bound; }),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedValue,
    ::testing::Values(
        // The short form shows it: kept as the format writes it.
        FailedCase{"g12.5", 0.7, 0.5, " 0.70000    "},
        // A three-digit exponent (0.10000+301) reads back as no number: written whole.
        FailedCase{"g12.5", 1e300, 0.5, "1e+300"},
        // Its digits before the exponent (0.1) alone would fail too: still written whole.
        FailedCase{"g12.5", 1e300, 0.05, "1e+300"},
        // The short form equals the bound, or lies inside: every digit it takes.
        FailedCase{"g12.5", 0.5000001, 0.5, "0.5000001"},
        FailedCase{"g12.5", 1000.000001, 1000.0, "1000.000001"},
        FailedCase{"g15.7", 0.5 + 1e-16, 0.5, "0.5000000000000001"},
        FailedCase{"g12.5", 1.000004, 1.0, "1.000004"}),
    [](const auto& info) { return ParamName(info.param.expected, "above", info.param.bound); });

class MessageTest : public ShellTest {};

TEST_F(MessageTest, ValueOfAFileJustOutsideItsRangeShowsItsDigits) {
    std::ostringstream& screen = this->screen();
    start({"x"}).IOMODE = IoMode::Console;
    const io::ValueRange range{"Fraction", "-", 0.0, 0.5};
    ::testing::internal::CaptureStdout();
    const Lines err = expectStop([&] {
        io::checkValue(modules_, "Test", range, 0.5000001, "pond_1.k2l", 12, " 0.5000001 ");
    });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, (Lines{"Fraction in file pond_1.k2l must be 0 to 0.5 (-); it is 0.5000001",
                          "Line 12 of file pond_1.k2l: 0.5000001"}));
    // The header names the file the error was found in, not the input file.
    EXPECT_EQ(screen.str().substr(0, screen.str().find('\n')),
              "  An error was found in file pond_1.k2l");
}

TEST_F(MessageTest, MinimumCheckShowsTheDigitsOfAValueJustBelow) {
    SISHELLLMX& shell = start({"x"});
    ::testing::internal::CaptureStdout();
    const Lines err = expectStop([&] { shell.CHECKFORMINIMUM("x", 0.99999999, 1.0); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, (Lines{"FATAL: value < minimum",
                          "Input was: 0.99999999; the mimimum value is:    1.000000",
                          "Variable name is: x"}));
}

TEST_F(MessageTest, MaximumThatDoesNotFitItsFieldIsWrittenWhole) {
    SISHELLLMX& shell = start({"x"});
    ::testing::internal::CaptureStdout();
    const Lines err = expectStop([&] { shell.CHECKFORMAXIMUM("x", 2e12, 1e12); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, (Lines{"FATAL: value > maximum", "The maximum value is: 1e+12",
                          "Variable name is: x"}));
}

// An error of the input file keeps naming the input file; a later error of another file does
// not carry the name of an earlier one.
TEST_F(MessageTest, HeaderNamesTheInputFileForItsOwnErrors) {
    std::ostringstream& screen = this->screen();
    SISHELLLMX& shell = start({"x"});
    shell.IOMODE = IoMode::Console;
    shell.ERRORRECORD.file = "earlier.met";
    ::testing::internal::CaptureStdout();
    expectStop([&] { shell.FATALERROR(-1, "Test", "Only line"); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen.str(), "  An error was found in file run1.lmx\n Only line\n");
}

}  // namespace
}  // namespace limnex::testing

#include "shell/fortran_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace limnex {
namespace {

struct RealCase {
    const char* descriptor;
    double value;
    const char* expected;
};

// The model's descriptors and the edge cases of the layouts: rounding at the edge of a field,
// values too wide, three-digit exponents, negative zero, the switch between the two forms of G.
const RealCase kRealCases[] = {
#include "fortran_format_golden.inc"
};

// The fixed-point digits of F are made in integer arithmetic where the value and the decimals
// allow it: they must be the correctly rounded ones (ties to even on the exact binary value)
// that the C library's printf writes, over values of every size, ties among them.
TEST(FortranFormat, FixedPointDigitsAgreeWithPrintf) {
    std::mt19937_64 random(20261215);
    std::vector<double> values = {0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  0.375,
                                  1e-300,
                                  4.9e-324,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  1e22,
                                  0.05,
                                  0.15};
    for (int k = 0; k < 20000; ++k) {
        const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
        const int exponent = std::uniform_int_distribution<int>(-25, 20)(random);
        values.push_back(mantissa * std::pow(10.0, exponent));
        // Binary fractions with few bits: exact ties at some number of decimals.
        values.push_back(
            std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 20)));
    }
    char expected[800];
    for (double value : values) {
        for (int decimals : {0, 1, 2, 3, 4, 5, 7, 10, 15, 19, 20, 25}) {
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            const std::string descriptor = "f400." + std::to_string(decimals);
            std::string text = FormatReal(descriptor, value);
            text.erase(0, text.find_first_not_of(' '));
            if (decimals == 0)
                ASSERT_EQ(text, std::string(expected) + ".") << value;
            else
                ASSERT_EQ(text, expected) << value << " with " << decimals << " decimals";
        }
    }
}

// Ew.d writes the d significant digits that the C library's printf rounds to, as 0.ddd with the
// exponent one above printf's (three-digit exponents without the E): over values of every
// size, both signs, and 1 to 17 digits.
TEST(FortranFormat, ExponentDigitsAgreeWithPrintf) {
    std::mt19937_64 random(20261216);
    std::vector<double> values;
    for (int k = 0; k < 20000; ++k) {
        const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
        const int exponent = std::uniform_int_distribution<int>(-99, 98)(random);
        values.push_back((k % 2 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent));
        // Binary fractions with few bits: exact ties at some number of digits.
        values.push_back(
            std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 24)));
    }
    // Powers of ten and their neighbours, and values that round up to the next power.
    for (int p = -30; p <= 30; ++p) {
        const double power = std::pow(10.0, p);
        for (double v :
             {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), 9.5 * power / 10.0,
              9.95 * power / 10.0, 9.9999999 * power / 10.0, 9.99999999999999999 * power / 10.0})
            values.push_back(v);
    }
    values.push_back(9007199254740991.0);
    values.push_back(9007199254740992.0);
    values.push_back(std::numeric_limits<double>::min());
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(4.9e-324);
    char printed[64];
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double value = values[k];
        if (value == 0.0) continue;
        const int digits = 1 + static_cast<int>(k % 17);
        std::snprintf(printed, sizeof printed, "%.*e", digits - 1, value);
        // printf: [-]d.ddde[+-]xx
        std::string text(printed);
        const std::size_t e = text.find('e');
        const bool negative = text[0] == '-';
        std::string significant = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        significant.erase(std::remove(significant.begin(), significant.end(), '.'),
                          significant.end());
        const int power = std::stoi(text.substr(e + 1)) + 1;
        // Three-digit exponents leave out the E.
        char exponentText[8];
        std::snprintf(exponentText, sizeof exponentText,
                      std::abs(power) > 99 ? "%c%03d" : "E%c%02d", power < 0 ? '-' : '+',
                      std::abs(power));
        const std::string expected =
            std::string(negative ? "-" : "") + "0." + significant + exponentText;
        std::string written = FormatReal("e40." + std::to_string(digits), value);
        ASSERT_EQ(written.size(), 40u);
        written.erase(0, written.find_first_not_of(' '));
        ASSERT_EQ(written, expected) << printed;
    }
}

// A field appended to a line leaves what stands before it as it is, stars included.
TEST(FortranFormat, AppendedFieldsFollowTheLine) {
    const struct {
        const char* descriptor;
        double value;
        const char* expected;
    } cases[] = {
        {"e12.4", 123.4, "x*  0.1234E+03"}, {"g13.5", 123.4, "x*   123.40    "},
        {"f9.3", -0.5, "x*   -0.500"},      {"g10.3", 5.0, "x*  5.00    "},
        {"g5.1", 9.0, "x******"},           {"e8.2", -1.5e-200, "x*-.15-199"},
        {"f3.1", 123.0, "x****"},
    };
    for (const auto& c : cases) {
        std::string line = "x*";
        AppendReal(line, c.descriptor, c.value);
        EXPECT_EQ(line, c.expected) << c.descriptor << " of " << c.value;
    }
}

TEST(FortranFormat, SingleRealMatchesFortranRuntime) {
    for (const RealCase& c : kRealCases) {
        EXPECT_EQ(FormatReal(c.descriptor, c.value), c.expected)
            << c.descriptor << " of " << c.value;
    }
}

TEST(FortranFormat, ExamplesOfTheModel) {
    EXPECT_EQ(FormatReal("e12.4", 123.4), "  0.1234E+03");
    EXPECT_EQ(FormatReal("g13.5", 123.4), "   123.40    ");
    EXPECT_EQ(FormatReal("g13.5", 1e-3), "  0.10000E-02");
    EXPECT_EQ(FormatInteger("i3", 1000), "***");
    EXPECT_EQ(FormatReal("f15.7", 1.0), "      1.0000000");
    EXPECT_EQ(FormatReal("e12.4", -1.5e-120), " -0.1500-119");
}

TEST(FortranFormat, NarrowAndMinimalFields) {
    const RealCase cases[] = {
        {"f0.3", 0.5, ".500"},       {"f0.3", -0.5, "-.500"}, {"f0.0", 0.0, "0."},
        {"f0.2", 123.456, "123.46"}, {"g4.1", 0.5, "****"},   {"g5.1", 0.5, "*****"},
        {"g6.1", 0.5, ".5    "},     {"g3.1", 0.5, "***"},    {"e5.4", 0.5, "*****"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(FormatReal(c.descriptor, c.value), c.expected) << c.descriptor;
    }
}

// Report values keep their field where they fit and take the columns they need where not.
TEST(FortranFormat, WidenedFieldsNeverShowAsterisks) {
    const RealCase cases[] = {
        {"f6.2", 0.71, "  0.71"},       {"f6.2", 999.994, "999.99"},
        {"f6.2", 1000.0, "1000.00"},    {"f6.2", 4508.417, "4508.42"},
        {"f6.2", 10000.0, "10000.00"},  {"f6.2", -1000.0, "-1000.00"},
        {"f10.2", 100.0, "    100.00"}, {"f10.2", 1e7, "10000000.00"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(FormatRealWidened(c.descriptor, c.value), c.expected) << c.descriptor;
    }
}

// A result line keeps every value: one that does not fit its field of RealFormat is written
// in the columns it needs after a blank (so it stays apart from the field before it, also in
// the profiles' fields without one), and so is one that fills its field to the last column
// after a field that does too; values that fit keep their text, and the other items their
// descriptors.
TEST(FortranFormat, ResultLinesWidenTheValuesThatDoNotFit) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"(a,1x,f10.3)", 287031.588, "AmaWatLay 287031.588"},
        {"(a,1x,f10.3)", 10335287.139, "AmaWatLay  10335287.139"},
        {"(a,1x,f10.3)", -1234567.5, "AmaWatLay  -1234567.500"},
        {"(a,f6.1,f6.1)", 123456.0, "AmaWatLay   1.0 123456.0"},
        // One that fills its field exactly stands apart too; after a blank it needs none.
        {"(a,f6.1,f6.1)", 1234.5, "AmaWatLay   1.0 1234.5"},
        {"(a,f6.1,f6.1)", -123.5, "AmaWatLay   1.0 -123.5"},
        {"(a,f6.1,f6.1)", 123.5, "AmaWatLay   1.0 123.5"},
        {"(a,1x,e8.3)", -1.5e-300, "AmaWatLay  -.150-299"},
        {"(a,1x,e9.3)", -1.5e-300, "AmaWatLay -.150-299"},
        {"(a,1x,g10.3)", 2.5e7, "AmaWatLay  0.250E+08"},
    };
    for (const Case& c : cases) {
        const bool pair = std::string(c.format).find("f6.1,f6.1") != std::string::npos;
        const std::string line =
            pair ? FormatLine(c.format, {"AmaWatLay", 1.0, c.value}, RealOverflow::Widen)
                 : FormatLine(c.format, {"AmaWatLay", c.value}, RealOverflow::Widen);
        EXPECT_EQ(line, c.expected) << c.format << " " << c.value;
    }
    // Without the option the runtime's asterisks stay.
    EXPECT_EQ(FormatLine("(a,1x,f10.3)", {"AmaWatLay", 10335287.139}), "AmaWatLay **********");
}

TEST(FortranFormat, Integers) {
    struct Case {
        const char* descriptor;
        long long value;
        const char* expected;
    };
    const Case cases[] = {
        {"i3", 1000, "***"},          {"i3", 999, "999"},  {"i3", -99, "-99"},
        {"i3", -100, "***"},          {"i5", 0, "    0"},  {"i4.3", 7, " 007"},
        {"i4.3", -7, "-007"},         {"i4.0", 0, "    "}, {"i0", -1234, "-1234"},
        {"i6", 2147483647, "******"}, {"I2", 5, " 5"},     {"i1", -1, "*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatInteger(c.descriptor, c.value), c.expected) << c.descriptor;
    }
}

TEST(FortranFormat, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatReal("f12.4", inf), "    Infinity");
    EXPECT_EQ(FormatReal("f12.4", -inf), "   -Infinity");
    EXPECT_EQ(FormatReal("f12.4", nan), "         NaN");
    EXPECT_EQ(FormatReal("e12.4", inf), "    Infinity");
    EXPECT_EQ(FormatReal("g12.5", -inf), "   -Infinity");
    EXPECT_EQ(FormatReal("g12.5", nan), "         NaN");
    EXPECT_EQ(FormatReal("f6.2", inf), "   Inf");
    EXPECT_EQ(FormatReal("f6.2", -inf), "  -Inf");
    EXPECT_EQ(FormatReal("f3.1", -inf), "***");
    EXPECT_EQ(FormatReal("f2.1", nan), "**");
    EXPECT_EQ(FormatReal("f8.1", -inf), "    -Inf");
    EXPECT_EQ(FormatReal("f9.1", -inf), "-Infinity");
}

std::vector<double> Halves(int count) {
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) values.push_back(i * 1.5);
    return values;
}

std::vector<FormatItem> Items(std::vector<FormatItem> head, const std::vector<double>& values) {
    for (double v : values) head.emplace_back(v);
    return head;
}

struct LineCase {
    const char* format;
    std::vector<FormatItem> items;
    std::string expected;  // records joined by "\n"
};

TEST(FortranFormat, WholeFormatsMatchFortranRuntime) {
    const LineCase cases[] = {
        {"(a20,1x,a18,1x,g12.5)",
         {"DepWat", "(m)", 1.5},
         "              DepWat                (m)   1.5000    "},
        {"(a20,1x,g12.5)",
         {"ThisNameIsLongerThanTwenty", -2.25e-7},
         "ThisNameIsLongerThan -0.22500E-06"},
        {"(a18,1x,a18)", {"OptHyd", "OnLine"}, "            OptHyd             OnLine"},
        {"(50(1x,a,:))", {"OnLine", "OffLine", "Stationary"}, " OnLine OffLine Stationary"},
        // More values than the format holds: a new line goes on with the last group.
        {"(a20,1x,g12.5,15(1x,g12.5,:))", Items({"Tab"}, Halves(17)),
         "                 Tab   1.5000       3.0000       4.5000       6.0000       7.5000"
         "       9.0000       10.500       12.000       13.500       15.000       16.500"
         "       18.000       19.500       21.000       22.500       24.000    \n"
         "   25.500    "},
        {"(a20,1x,g12.5,3(1x,f6.2,:))", Items({"Tab"}, Halves(9)),
         "                 Tab   1.5000       3.00   4.50   6.00\n"
         "   7.50   9.00  10.50\n"
         "  12.00  13.50"},
        {"(i3,2(1x,i2,2(1x,f4.1)))",
         {1, 2, 1.0, 2.0, 3, 3.0, 4.0, 5, 5.0},
         "  1  2  1.0  2.0  3  3.0  4.0\n  5  5.0"},
        // The fourth text starts the format again; a3 then finds no item and ends the line.
        {"(\"* \",a4,29x,a3,10x,a6)",
         {"(-)", "(%)", "(ug/L)", ""},
         "*  (-)                             (%)          (ug/L)\n*     "},
        // The line ends at the first descriptor without an item; blanks before it are not
        // written.
        {"(2x,i2,5x,a11,9x,f30.3,1x,f30.7,1x,f30.3,1x,f30.3)",
         {3, "01-Jan-1990", 1.25, 2.5},
         "   3     01-Jan-1990                                  1.250                      "
         "2.5000000"},
        {"(/,\"* Concentration summary per summary period:\")",
         {},
         "\n* Concentration summary per summary period:"},
        {"(/)", {}, "\n"},
        {"(\"* \",a80,/)", {std::string(80, '-')}, "* " + std::string(80, '-') + "\n"},
        {"(\"it's \",a,' and \"q\"')", {"x"}, "it's x and \"q\""},
        {"('it''s ',a,\" and \"\"q\"\"\")", {"x"}, "it's x and \"q\""},
        {"(f9.3,1x,a18,1x,a,1x,e12.4)",
         {10.5, "11-Jan-1990-12h00", "FleRadShoDow", 123.4},
         "   10.500  11-Jan-1990-12h00 FleRadShoDow   0.1234E+03"},
        {"(2x,i4,3x,a3,14 (2x,f10.4))",
         {12, "abc", 1.0, 2.0, 3.0},
         "    12   abc      1.0000      2.0000      3.0000"},
        {"(f9.3,1x,a17,20(1x,f12.4))",
         {1.0, "01-Jan-1990", 1.5, 3.0, 4.5},
         "    1.000       01-Jan-1990       1.5000       3.0000       4.5000"},
        {"(2x,i4,1x,a22,1x,f8.2,1x,a15,6x,a4)",
         {1, "ConWatLay_Substance", 12.5, "0.05000", "1990"},
         "     1    ConWatLay_Substance    12.50         0.05000      1990"},
        {"(1x,i4,3x,a17,10x,F10.4,10x,f10.4)",
         {1, "01-May-1990-09h00", 0.5, 1.25},
         "    1   01-May-1990-09h00              0.5000              1.2500"},
        {"(a,2x)", {"ab"}, "ab"},
        {"(a3)", {"abcdef"}, "abc"},
        {"(a8,\":\")", {"abc"}, "     abc:"},
        {"(3x,a,:,5x,a)", {"only"}, "   only"},
        {"(2(a,1x),/)", {"x", "y", "z"}, "x y\n\nz"},
        {"(a,g12.5)", {"i", 42}, "i          42"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(FormatLine(c.format, std::span<const FormatItem>(c.items)), c.expected)
            << c.format;
    }
}

TEST(FortranFormat, ParsedFormatIsReusable) {
    const FortranFormat format("(f9.3,1x,a,400(1x,e12.4,:))");
    EXPECT_EQ(format.Apply({0.5, "x", 1.0}), std::vector<std::string>{"    0.500 x   0.1000E+01"});
    EXPECT_EQ(format.Apply({1.5, "y"}), std::vector<std::string>{"    1.500 y"});
    const FortranFormat copy = format;
    EXPECT_EQ(copy.Apply({2.0, "z", -1.0, 2.0}),
              std::vector<std::string>{"    2.000 z  -0.1000E+01   0.2000E+01"});
}

TEST(FortranFormat, InvalidFormatsAreRefused) {
    // A RealFormat record that is not a real descriptor must fail at the first write.
    for (const char* descriptor : {"x12.4", "e12", "f10", "e12.0", "g0.3", "12.4", "", "i5", "a10",
                                   "e12.4,f3.1", "2e12.4"}) {
        EXPECT_THROW(FormatReal(descriptor, 1.0), FormatError) << descriptor;
    }
    EXPECT_THROW(FormatInteger("f5.2", 1), FormatError);
    EXPECT_THROW(FormatText("f5.2", "x"), FormatError);
    for (const char* format : {"a10", "(a10", "(a10))", "(q5)", "('abc)", "(a0)", "(3:)"}) {
        EXPECT_THROW(FortranFormat{format}, FormatError) << format;
    }
}

// Format texts are parsed once and kept: the kept form writes other items as a fresh parse
// would, a text that does not parse is refused at every use, and many distinct texts (more
// than are kept) each still write their own layout.
TEST(FortranFormat, KeptFormatTextsWriteAsAFreshParse) {
    EXPECT_EQ(FormatLine("(i3,1x,f6.2)", {7, 1.25}), "  7   1.25");
    EXPECT_EQ(FormatLine("(i3,1x,f6.2)", {-12, -0.5}), "-12  -0.50");
    EXPECT_EQ(ParsedFormat("(a4)").Apply({"ab"}), std::vector<std::string>{"  ab"});
    for (int k = 0; k < 2; ++k) {
        EXPECT_THROW(FormatLine("(i3,q)", {1}), FormatError);
        EXPECT_THROW(FormatInteger("i", 1), FormatError);
        EXPECT_THROW(ParsedFormat("i3"), FormatError);
    }
    for (int width = 1; width <= 1200; ++width) {
        const std::string descriptor = "i" + std::to_string(width);
        const std::string expected = std::string(static_cast<std::size_t>(width) - 1, ' ') + "7";
        ASSERT_EQ(FormatInteger(descriptor, 7), expected) << descriptor;
        ASSERT_EQ(FormatLine("(" + descriptor + ",'|')", {7}), expected + "|") << descriptor;
    }
    EXPECT_EQ(FormatInteger("i2", 5), " 5");
    EXPECT_EQ(FormatLine("(i3,1x,f6.2)", {1, 2.0}), "  1   2.00");
}

TEST(FortranFormat, ItemThatDoesNotSuitItsDescriptorIsRefused) {
    EXPECT_THROW(FormatLine("(i5)", {1.5}), FormatError);
    EXPECT_THROW(FormatLine("(f5.1)", {1}), FormatError);
    EXPECT_THROW(FormatLine("(e12.4)", {"text"}), FormatError);
    EXPECT_THROW(FormatLine("(a)", {2.0}), FormatError);
    // Items but no data descriptor: a runtime would loop for ever.
    EXPECT_THROW(FormatLine("(\"x\")", {1}), FormatError);
}

}  // namespace
// A single text field as the result and log lines use it: right-aligned, or cut to its width.
TEST(FortranFormat, SingleTextField) {
    EXPECT_EQ(FormatText("a6", "X"), "     X");
    EXPECT_EQ(FormatText("a3", "DepWat"), "Dep");
    EXPECT_EQ(FormatText("a4", "Wide"), "Wide");
    EXPECT_EQ(FormatText("A5", ""), "     ");
}

// More descriptors than the formatter keeps at hand, used in turn twice: each value is
// written by its own descriptor every time, whichever were used before it.
TEST(FortranFormat, SingleDescriptorsInTurn) {
    const struct {
        const char* descriptor;
        double value;
        const char* expected;
    } cases[] = {
        {"f9.3", 1.5, "    1.500"},
        {"f12.4", -2.25, "     -2.2500"},
        {"f6.1", 3.14159, "   3.1"},
        {"e12.5", 1234.5, " 0.12345E+04"},
        {"f5.2", 0.5, " 0.50"},
        {"f7.3", 1.0, "  1.000"},
        {"f10.2", 1000.0, "   1000.00"},
        {"f4.1", 2.0, " 2.0"},
        {"   f12.4 ", 1.5, "      1.5000"},
        {"F9.3", -1.5, "   -1.500"},
        {"f3.1", 12.5, "***"},
    };
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto& c : cases)
            EXPECT_EQ(FormatReal(c.descriptor, c.value), c.expected)
                << c.descriptor << ", pass " << pass;
        EXPECT_EQ(FormatInteger("i4", 42), "  42") << "pass " << pass;
        EXPECT_EQ(FormatText("a3", "abcdef"), "abc") << "pass " << pass;
    }
}

}  // namespace limnex

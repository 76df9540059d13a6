// Number pictures of the chart axes and screen texts of stored messages.
#include "FormatFloat.h"

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "param_name.h"

namespace {

// The texts are string literals, which live as long as the program, so the stored cases can hold
// bare pointers.
struct PictureCase {
    const char* Format;
    double Value;
    const char* Expected;
};

// GoogleTest finds this overload by its name and argument type, and prints the case readably
// instead of as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.Value << " as " << c.Format;
}

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTest, FormatsByPicture) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromLatin1(c.Format), c.Value), QString::fromLatin1(c.Expected))
        << c.Format << " " << c.Value;
}

// Rounding comes before the sign is chosen: -0.04 with "0.#" becomes 0 and shows "0", not "-0". A
// "#" before the point forces no digit, so 0.5 gives ".5". Test names combine value and expected
// text because 0.5 occurs with three pictures and its value alone would not be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatTest,
    ::testing::Values(
        // "#" decimals drop trailing zeros, "0" decimals stay
        PictureCase{"0.#", 1, "1"}, PictureCase{"0.#", 2.5, "2.5"},
        PictureCase{"0.#", 1234.56, "1234.6"}, PictureCase{"0.#", 0.04, "0"},
        PictureCase{"0.#", -0.04, "0"}, PictureCase{"0.#", -7.25001, "-7.3"},
        PictureCase{"0.000", 2, "2.000"}, PictureCase{"#.##", 0.5, ".5"},
        PictureCase{"0.#", 0, "0"},
        // thousands separators
        PictureCase{"#,##0.###", 1234567.891, "1,234,567.891"},
        PictureCase{"#,##0.###", 1000, "1,000"}, PictureCase{"#,##0.###", -1000.25, "-1,000.25"},
        PictureCase{"#,##0.###", 999, "999"}, PictureCase{"#,##0.###", 0.5, "0.5"},
        // scientific: "-" shows only a negative exponent's sign, "+" always
        PictureCase{"0.0e-0", 1234, "1.2e3"}, PictureCase{"0.0e-0", 0.00012, "1.2e-4"},
        PictureCase{"0.0e-0", 0, "0.0e0"}, PictureCase{"0.0e-0", -0.055, "-5.5e-2"},
        PictureCase{"0.0e-0", 1, "1.0e0"}, PictureCase{"0.00E+00", 12345, "1.23E+04"},
        PictureCase{"0.00E+00", 0.5, "5.00E-01"}, PictureCase{"0.##e-0", 0.002, "2e-3"}),
    [](const auto& aInfo) { return ParamName(aInfo.param.Value, "as", aInfo.param.Expected); });

// A pair in either order, "\r\n" or "\n\r", counts as one break, as does a lone "\r". Pairs are
// taken from the left, so "\r\n\r\n" gives two breaks and keeps the blank line.
TEST(ScreenTextTest, StoredLineBreaksBecomeOne) {
    EXPECT_EQ(ScreenText(QStringLiteral("a\r\n\r\nb")), QStringLiteral("a\n\nb"));
    EXPECT_EQ(ScreenText(QStringLiteral("a\rb\n\rc")), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(ScreenText(QStringLiteral("plain")), QStringLiteral("plain"));
}

}  // namespace

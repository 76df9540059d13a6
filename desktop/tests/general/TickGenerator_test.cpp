// The axis tick generator: tick distances of 1, 2 or 5 times a power of ten and range
// ends on multiples of them. Expected values are worked out by hand from the rule.
#include <gtest/gtest.h>

#include "QORException.h"
#include "TickGenerator_1.h"
#include "param_name.h"

namespace {

struct TickCase {
    double MinIn, MaxIn;
    double MinOut, MaxOut, Tick;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.MinIn << " to " << c.MaxIn;
}

class TickGeneratorTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickGeneratorTest, TickAndRangeEnds) {
    const TickCase& c = GetParam();
    double minOut = -999, maxOut = -999, tick = -999;
    Generate(c.MinIn, c.MaxIn, minOut, maxOut, tick);
    const double eps = 1e-9 * (c.MaxOut - c.MinOut);
    EXPECT_NEAR(tick, c.Tick, eps) << c.MinIn << " " << c.MaxIn;
    EXPECT_NEAR(minOut, c.MinOut, eps) << c.MinIn << " " << c.MaxIn;
    EXPECT_NEAR(maxOut, c.MaxOut, eps) << c.MinIn << " " << c.MaxIn;
}

INSTANTIATE_TEST_SUITE_P(Cases, TickGeneratorTest,
                         ::testing::Values(
                             // range 3.3: e = 0, s = 3.3 -> 0.5
                             TickCase{0, 3.3, 0, 3.5, 0.5},
                             // range 0.011: e = -2, s = 1.1 -> 0.2 * 0.01
                             TickCase{0, 0.011, 0, 0.012, 0.002},
                             // range 45: e = 1, s = 4.5 -> 10
                             TickCase{0, 45, 0, 50, 10},
                             // ends already on ticks stay where they are
                             TickCase{100, 1000, 100, 1000, 100}, TickCase{2, 3, 2, 3, 0.2},
                             TickCase{1.5, 1.75, 1.5, 1.75, 0.05},
                             // s exactly 2 and 4 take the larger factor
                             TickCase{0, 2, 0, 2, 0.5}, TickCase{0, 40, 0, 40, 10},
                             // a lower end inside a tick moves down, an upper end up
                             TickCase{0.3, 3.6, 0, 4, 0.5}, TickCase{13, 97, 10, 100, 10},
                             // negative ends: range 19.3 -> 2; -7.3 moves down to -8
                             TickCase{-7.3, 12, -8, 12, 2}, TickCase{-45, -3, -50, 0, 10},
                             TickCase{-1, 1, -1, 1, 0.5}, TickCase{-12.5, -2.5, -14, -2, 2}),
                         [](const auto& aInfo) {
                             return ParamName(aInfo.param.MinIn, "to", aInfo.param.MaxIn);
                         });

TEST(TickGeneratorTest, RefusesAnEmptyOrReversedRange) {
    double minOut = 0, maxOut = 0, tick = 0;
    try {
        Generate(1.0, 1.0, minOut, maxOut, tick);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Assertion failure"))) << e.what();
    }
    EXPECT_THROW(Generate(2.0, 1.0, minOut, maxOut, tick), EAssertionFailed);
}

TEST(FloatModTest, TruncatedRemainder) {
    EXPECT_DOUBLE_EQ(FloatMod(7.5, 2.0), 1.5);
    EXPECT_DOUBLE_EQ(FloatMod(-7.5, 2.0), -1.5);
    EXPECT_DOUBLE_EQ(FloatMod(7.5, -2.0), 1.5);
    EXPECT_THROW(FloatMod(1.0, 0.0), EAssertionFailed);
    // The quotient must fit 32 bits.
    EXPECT_DOUBLE_EQ(FloatMod(2147483647.5, 1.0), 0.5);
    EXPECT_THROW(FloatMod(2147483648.5, 1.0), ERangeError);
    EXPECT_THROW(FloatMod(-2147483649.5, 1.0), ERangeError);
    double minOut = 0, maxOut = 0, tick = 0;
    EXPECT_THROW(Generate(1e12, 1e12 + 1, minOut, maxOut, tick), ERangeError);
}

}  // namespace

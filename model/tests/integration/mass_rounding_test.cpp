// Whether a mass below zero is so by rounding alone: against its own terms, the largest mass
// of its body, a floor that does not underflow where everything is subnormal, and the same
// floor on the concentration in the cell's storage.
#include "integration/mass_rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace limnex::rounding {
namespace {

constexpr double eps = std::numeric_limits<double>::epsilon();         // 2^-52
constexpr double smallestNormal = std::numeric_limits<double>::min();  // 2^-1022

struct Case {
    std::string name;
    double mass, terms, scale;  // g
    bool rounding;
    double store = 0.0;  // m3
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The allowance is 64 eps times the larger of terms and scale, and at least 2^-1022 g.
const Case cases[] = {
    // 64 eps x 1 g = 1.42e-14 g: -1e-14 is rounding, -2e-14 is not.
    {"WithinTheRoundingOfItsTerms", -1e-14, 1.0, 0.0, true},
    {"BeyondTheRoundingOfItsTerms", -2e-14, 1.0, 0.0, false},
    {"ExactlyTheAllowance", -64.0 * eps, 1.0, 0.0, true},
    // Beside a body holding 3 g: 64 eps x 3 = 4.26e-14 g.
    {"TinyBesideTheBodysMass", -4e-14, 1e-20, 3.0, true},
    {"BeyondTheBodysRounding", -5e-14, 1e-20, 3.0, false},
    // -8.04e-315 beside +8.04e-315 (terms 1.6e-314): 64 eps x 1.6e-314 underflows to a few
    // units of 4.9e-324, and the body holds grams.
    {"SubnormalBesideGrams", -8.04e-315, 1.608e-314, 2.5, true},
    // The whole body subnormal: the floor 2^-1022 = 2.2e-308 g holds.
    {"SubnormalBodyWithinTheFloor", -8.04e-315, 1.608e-314, 1.608e-314, true},
    {"JustBelowTheFloor", -smallestNormal, 0.0, 0.0, true},
    {"BeyondTheFloorInATinyBody", -2.0 * smallestNormal, 2.0 * smallestNormal, 2.0 * smallestNormal,
     false},
    // A concentration of -8.2e-322 g.m-3 in 0.003 m3 of storage: the product, -2.5e-324,
    // rounds to -0 (half the smallest subnormal is 2.47e-324). It is below zero all the same,
    // by less than anything.
    {"NegativeProductThatUnderflowed", -0.0, 0.0, 1.9e-305 * 0.003, true},
    {"NegativeZeroBesideGrams", -0.0, 0.0, 2.5, true},
    // A cell storing 1e17 m3 per g.m-3 (a Freundlich isotherm with a small exponent near zero
    // concentration): a concentration of -1.2e-312 g.m-3 is a normal mass, -1.2e-295 g, but
    // a subnormal concentration is off by up to 2.5e-324 g.m-3, 2.5e-307 g in that storage.
    // A mass -1.2e-307 g off zero (terms 2.4e-295 g, a body of 3e-294 g: 64 eps x 3e-294 =
    // 4.3e-308 g) is rounding against the storage's floor, 1e17 x 2.2e-308 = 2.2e-291 g...
    {"SubnormalConcentrationInAHugeStorage", -1.2e-307, 2.4e-295, 3e-294, true, 1e17},
    // ...and not without it.
    {"SameMassWithoutTheStorage", -1.2e-307, 2.4e-295, 3e-294, false, 0.0},
    // A normal concentration, -1e-300 g.m-3 in the same storage (-1e-283 g), is not.
    {"NormalConcentrationInAHugeStorage", -1e-283, 1e-283, 1e-283, false, 1e17},
    // A storage below 1 m3 never lowers the floor of the mass: -2e-308 g in 0.5 m3 is rounding.
    {"SmallStorageKeepsTheFloorOfTheMass", -2e-308, 2e-308, 2e-308, true, 0.5},
    // Zero and positive masses are not below zero; nor is a value that is not a number.
    {"Zero", 0.0, 1.0, 1.0, false},
    {"NegativeNotANumber", -std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, false},
    {"Positive", 1e-300, 1.0, 1.0, false},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, false},
};

class BelowZeroByRounding : public ::testing::TestWithParam<Case> {};

TEST_P(BelowZeroByRounding, JudgesAgainstTermsBodyAndFloor) {
    const Case& c = GetParam();
    EXPECT_EQ(belowZeroByRounding(c.mass, c.terms, c.scale, c.store), c.rounding);
}

INSTANTIATE_TEST_SUITE_P(Cases, BelowZeroByRounding, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

// The allowance itself: 64 eps of the larger of terms and scale, never below 2^-1022, nor
// below the storage times 2^-1022.
TEST(RoundingAllowance, ScalesWithTheLargerMassAndKeepsItsFloors) {
    EXPECT_EQ(allowance(2.0, 0.5, 0.0), 128.0 * eps);
    EXPECT_EQ(allowance(0.5, 2.0, 0.0), 128.0 * eps);
    EXPECT_EQ(allowance(1e-320, 1e-320, 0.0), smallestNormal);
    EXPECT_EQ(allowance(0.0, 0.0, 0.0), smallestNormal);
    EXPECT_EQ(allowance(0.0, 0.0, 0.25), smallestNormal);
    // 2^-1022 = 2.2250738585072014e-308; times 1e17 m3.
    EXPECT_DOUBLE_EQ(allowance(1e-300, 1e-300, 1e17), 2.2250738585072014e-291);
    // A gram held beside the same storage: 64 eps x 1 g = 1.42e-14 g is the larger.
    EXPECT_EQ(allowance(1.0, 0.0, 1e17), 64.0 * eps);
}

}  // namespace
}  // namespace limnex::rounding

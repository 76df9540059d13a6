// The tests of the balance check.
#include "balance/balance_check.h"

#include <gtest/gtest.h>

namespace limnex {
namespace {

TEST(BalanceCheck, CompartmentErrorIsRelativeToMassAndGains) {
    // 0.5 g missing of 40 g present plus 60 g of gains: 0.5 %.
    const auto relative = balcheck::relativeError(40.0, -0.5, 100.0);
    ASSERT_TRUE(relative.has_value());
    EXPECT_DOUBLE_EQ(*relative, 0.005);
    EXPECT_TRUE(balcheck::compartmentWarned(*relative));
    // A compartment holding 1e-15 g or less is not tested.
    EXPECT_FALSE(balcheck::relativeError(1e-15, 1.0, 1.0).has_value());
    EXPECT_TRUE(balcheck::relativeError(1.2e-15, 1.0, 1.0).has_value());
}

TEST(BalanceCheck, ExactlyTheToleranceIsNoError) {
    struct Case {
        double relative;
        bool warned;
    } cases[] = {{0.001, false}, {0.001 + 5e-10, false}, {0.001 + 2e-9, true}, {0.0, false}};
    for (const auto& c : cases) EXPECT_EQ(balcheck::compartmentWarned(c.relative), c.warned);
    EXPECT_FALSE(balcheck::exchangeWarned(1e-6));
    EXPECT_TRUE(balcheck::exchangeWarned(1e-6 + 2e-9));
}

TEST(BalanceCheck, ExchangeIsComparedOnlyWhenItsGuardAndReferenceWereBooked) {
    // Water side 10 g net, sediment side 9.99 g: 0.1 % of the water side.
    auto a = balcheck::exchangeDifference(-10.0, 10.0, 9.99, 10.0);
    ASSERT_TRUE(a.has_value());
    EXPECT_NEAR(*a, 0.001, 1e-15);
    // Relative to the sediment side.
    auto b = balcheck::exchangeDifference(3.0, 10.0, 8.0, 8.0);
    ASSERT_TRUE(b.has_value());
    EXPECT_DOUBLE_EQ(*b, 0.25);
    // A guard term of 1e-9 g counts as nothing.
    EXPECT_FALSE(balcheck::exchangeDifference(1e-9, 10.0, 8.0, 10.0).has_value());
    // The two water-side terms cancel: no finite relative difference, no test.
    EXPECT_FALSE(balcheck::exchangeDifference(-5.0, 0.0, 3.0, 0.0).has_value());
}

// Each side's net exchange against the mass that crossed both ways as that side booked it.
// "Round-off": the exchange turned, and what is left of 3 g each way is 2^-20 g (9.5e-7 g); the
// sediment's net differs by 2^-39 g (1.8e-12 g), the round-off of adding to terms of 3 g a
// million times. That is 2^-19 = 1.9e-6 of the net but 2^-39 / (6 - 2^-20) = 3.03165e-13 of the
// water's gross and 2^-39 / (6 - 2^-20 + 2^-39) of the sediment's: no warning. The losses below
// exceed 1e-6 of what crossed: 6e-9 g of 2^-9 g into the sediment = 3.072e-6 (test a alone, the
// water gained nothing); 2e-6 g of 0.5 g out of it = 2e-6 / 0.499998 = 4.000016e-6 of the
// sediment side (test b alone); 1e-5 g of the 3 g turning case = 1e-5 / (6 - 2^-20) =
// 1.6666669e-6 of the water side and 1e-5 / (6 - 2^-20 - 1e-5) = 1.6666697e-6 of the sediment's.
TEST(BalanceCheck, ExchangeDifferenceIsRelativeToTheMassThatCrossed) {
    constexpr double a20 = 0x1p-20, a39 = 0x1p-39;
    constexpr double none = -1.0;
    struct Case {
        const char* name;
        balcheck::ExchangeBooking water, sediment;
        double a, b;  // expected relative differences, none where not tested
        bool warned;
    } cases[] = {
        {"round-off",
         {-3.0, 3.0 - a20},
         {-3.0, 3.0 - a20 + a39},
         3.0316494877774696e-13,
         3.0316494877765503e-13,
         false},
        {"alike", {-3.0, 3.0 - a20}, {-3.0, 3.0 - a20}, 0.0, 0.0, false},
        {"loss into", {-0x1p-9, 0.0}, {0.0, 0x1p-9 - 6e-9}, 3.072e-6, none, true},
        {"loss out of", {0.0, 0.5}, {-0.5 + 2e-6, 0.0}, none, 4.000016000064e-6, true},
        {"loss turning",
         {-3.0, 3.0 - a20},
         {-3.0, 3.0 - a20 - 1e-5},
         1.666666931576241e-6,
         1.6666697093595316e-6,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto relative = balcheck::exchangeDifferences(c.water, c.sediment);
        bool warned = false;
        for (std::size_t test = 0; test < 2; ++test) {
            const double expected = test == 0 ? c.a : c.b;
            ASSERT_EQ(relative[test].has_value(), expected != none) << "test " << test;
            if (!relative[test]) continue;
            EXPECT_NEAR(*relative[test], expected, 1e-9 * expected) << "test " << test;
            warned |= balcheck::exchangeWarned(*relative[test]);
        }
        EXPECT_EQ(warned, c.warned);
    }
}

}  // namespace
}  // namespace limnex

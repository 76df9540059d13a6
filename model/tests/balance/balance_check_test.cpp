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
    EXPECT_TRUE(balcheck::relativeError(2e-15, 1.0, 1.0).has_value());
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

}  // namespace
}  // namespace limnex

// The loops of the per-step bookkeeping over contiguous store values.
#include "balance/store_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace limnex::storeloops {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(StoreLoops, NonFiniteMarksOnlyInfinitiesAndNotANumber) {
    struct Case {
        double value;
        std::uint64_t expected;
    };
    const Case cases[] = {{0.0, 0},
                          {-0.0, 0},
                          {1.0, 0},
                          {-2.5e-3, 0},
                          {std::numeric_limits<double>::max(), 0},
                          {-std::numeric_limits<double>::max(), 0},
                          {std::numeric_limits<double>::denorm_min(), 0},
                          {std::numeric_limits<double>::min(), 0},
                          {Inf, 1},
                          {-Inf, 1},
                          {NaN, 1},
                          {-NaN, 1}};
    for (const Case& c : cases) EXPECT_EQ(nonFinite(c.value), c.expected) << c.value;
}

// Expected sums worked out apart: cum + 600 s x value / 86400 s.
TEST(StoreLoops, TimeIntegralAddsTheStepInDaysToEveryValue) {
    std::vector<double> cum = {1.0, 2.0, 0.0, 5.0, -3.0};
    const std::vector<double> values = {86400.0, 43200.0, -1728.0, 0.1, 1e-3};
    EXPECT_TRUE(addTimeIntegral(cum.data(), values.data(), cum.size(), 600.0));
    const std::vector<double> expected = {601.0, 302.0, -12.0, 5.000694444444444,
                                          -2.9999930555555556};
    for (std::size_t i = 0; i < cum.size(); ++i) EXPECT_DOUBLE_EQ(cum[i], expected[i]) << i;
}

TEST(StoreLoops, TimeIntegralReportsASumOutOfRangeWhereverItStands) {
    // 600 x 1e306 overflows before the division by the day; every other value is still added.
    for (std::size_t bad = 0; bad < 5; ++bad) {
        std::vector<double> cum(5, 1.0);
        std::vector<double> values(5, 86400.0);
        values[bad] = 1e306;
        EXPECT_FALSE(addTimeIntegral(cum.data(), values.data(), cum.size(), 600.0)) << bad;
        for (std::size_t i = 0; i < cum.size(); ++i)
            EXPECT_EQ(cum[i], i == bad ? Inf : 601.0) << bad << " " << i;
    }
    // A sum that was already out of range stays reported.
    std::vector<double> cum = {NaN};
    const std::vector<double> values = {0.0};
    EXPECT_FALSE(addTimeIntegral(cum.data(), values.data(), 1, 600.0));
    EXPECT_TRUE(addTimeIntegral(cum.data(), values.data(), 0, 600.0));
}

TEST(StoreLoops, AllFiniteLooksAtEveryValueAndNoFurther) {
    std::vector<double> values = {0.0, 1.0, -1.0, 1e300, -1e-300, 7.0};
    EXPECT_TRUE(allFinite(values.data(), values.size()));
    for (std::size_t bad = 0; bad < values.size(); ++bad) {
        std::vector<double> v = values;
        v[bad] = bad % 2 == 0 ? -Inf : NaN;
        EXPECT_FALSE(allFinite(v.data(), v.size())) << bad;
        // The value just past the end is not read as one of them.
        EXPECT_TRUE(allFinite(v.data(), bad)) << bad;
    }
    EXPECT_TRUE(allFinite(values.data(), 0));
}

}  // namespace
}  // namespace limnex::storeloops

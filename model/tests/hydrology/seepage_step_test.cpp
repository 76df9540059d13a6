// The explicit seepage step of a Marela pond: the share of the water above DepWatSpgMin a step
// takes, and the coefficient advised where it takes more.
#include "hydrology/seepage_step.h"

#include <gtest/gtest.h>

namespace limnex {
namespace {

struct SeepageCase {
    const char* name;
    double step, cofRatSpgInp, lenWetPerDef, width;
    double share, advised;
};

// Worked by hand: share = step / 86400 x CofRatSpgInp x perimeter / width; the advised value
// is CofRatSpgInp / share cut to three significant digits.
TEST(SeepageStep, ShareAndAdvisedCoefficient) {
    const SeepageCase cases[] = {
        // Bottom 2 m, slope 1, DepWatDefPer 0.5 m: perimeter 2 + sqrt(2) = 3.414214 m, surface
        // 4 m at 1 m depth; a day takes 5 x 0.853553 = 4.267767, 5 / 4.267767 = 1.1716.
        {"DailyStep", 86400, 5, 3.41421356, 4, 4.26776695, 1.17},
        // The same pond in hourly steps: 4.267767 / 24 = 0.17782, within the water.
        {"HourlyStep", 3600, 5, 3.41421356, 4, 0.177823623, 0.0},
        // Narrow and steep: 10 / 24 x 1.1 / 0.2 = 2.291667; 10 / 2.291667 = 4.3636.
        {"NarrowPondHourly", 3600, 10, 1.1, 0.2, 2.29166667, 4.36},
        // A wide pond whose perimeter barely exceeds its surface: 1.605 x 1.0000104 = 1.605017,
        // 1.605 / 1.605017 = 0.99999.
        {"JustOver", 86400, 1.605, 24.380984, 24.38073, 1.60501672, 0.999},
        {"ExactlyTheWater", 86400, 1, 2, 2, 1.0, 0.0},
        {"NoSeepage", 86400, 0, 2, 2, 0.0, 0.0},
        {"NoWidth", 86400, 5, 2, 0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(seepageStepShare(c.step, c.cofRatSpgInp, c.lenWetPerDef, c.width), c.share,
                    1e-7 * (1 + c.share))
            << c.name;
        EXPECT_NEAR(seepageCoefficientAdvised(c.step, c.cofRatSpgInp, c.lenWetPerDef, c.width),
                    c.advised, 1e-12)
            << c.name;
    }
}

}  // namespace
}  // namespace limnex

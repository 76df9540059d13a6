#include "integration/diagonal_root.h"

#include <gtest/gtest.h>

#include <cmath>

namespace limnex {
namespace {

// cap - t (r0 + grows t) = 0, roots by hand:
//   r0 0.05, grows 0:        300 / 0.05 = 6000 s;
//   r0 0, grows 2e-6:        sqrt(200 / 2e-6) = 10000 s;
//   r0 0.02, grows 1e-6:     1e-6 t^2 + 0.02 t - 300 = 0, (-0.02 + 0.04) / 2e-6 = 10000 s;
//   r0 -0.01, grows 1e-6:    (0.01 + sqrt(1e-4 + 1.2e-3)) / 2e-6 = 23027.756377 s;
//   r0 1, grows 1e-20:       1 s (the square term is far below the last digit);
//   r0 -1, grows 1e-12:      (1 + sqrt(1 + 4e-12)) / 2e-12 = 1e12 s (to the last digits).
TEST(DiagonalRoot, LeastPositiveStepWhereTheDiagonalVanishes) {
    struct Case {
        double cap, r0, grows, step;
    };
    const Case cases[] = {
        {300.0, 0.05, 0.0, 6000.0},   {200.0, 0.0, 2e-6, 10000.0},
        {300.0, 0.02, 1e-6, 10000.0}, {300.0, -0.01, 1e-6, 23027.756377319946},
        {1.0, 1.0, 1e-20, 1.0},       {1.0, -1.0, 1e-12, 1e12},
    };
    for (const Case& c : cases) {
        const double step = stepWhereDiagonalVanishes(c.cap, c.r0, c.grows);
        EXPECT_NEAR(step, c.step, 1e-9 * c.step) << c.r0 << " " << c.grows;
    }
}

// A rate that never grows and does not fall below zero leaves the diagonal at or above its
// capacity at every step: no limit.
TEST(DiagonalRoot, NoLimitWhereTheDiagonalNeverFalls) {
    EXPECT_TRUE(std::isinf(stepWhereDiagonalVanishes(300.0, 0.0, 0.0)));
    EXPECT_TRUE(std::isinf(stepWhereDiagonalVanishes(300.0, -0.01, 0.0)));
}

}  // namespace
}  // namespace limnex

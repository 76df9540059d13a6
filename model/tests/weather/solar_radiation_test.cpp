// The mean of max(0, a + b cos h) over an interval of hour angles, against values worked out
// by hand from the integral of a + b cos h (a h + b sin h) over where it is above zero.
#include "weather/solar_radiation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace limnex::test {
namespace {

constexpr double kPi = 3.141592653589793;

struct Case {
    const char* what;
    double a, b, h1, h2;
    double expected;
};

TEST(MeanClippedCosine, AgainstHandWorkedIntegrals) {
    const Case cases[] = {
        // cos h over the half turn where it is positive: 2 / pi.
        {"half turn above zero", 0.0, 1.0, -kPi / 2, kPi / 2, 2.0 / kPi},
        // Never below zero: a + b (sin h2 - sin h1) / (h2 - h1) = 2 + 1 / (pi / 2).
        {"always above zero", 2.0, 1.0, 0.0, kPi / 2, 2.0 + 2.0 / kPi},
        {"never above zero", -2.0, 1.0, 0.0, 2.0 * kPi, 0.0},
        // Above zero from -2 pi / 3 to 2 pi / 3: (0.5 x 4 pi / 3 + 2 sin(2 pi / 3)) / 2 pi.
        {"a whole turn", 0.5, 1.0, 0.0, 2.0 * kPi, 1.0 / 3.0 + std::sqrt(3.0) / (2.0 * kPi)},
        // Two turns from -pi: per turn (-0.5 x 2 pi / 3 + 2 sin(pi / 3)) / 2 pi.
        {"two turns", -0.5, 1.0, -kPi, 3.0 * kPi, (std::sqrt(3.0) - kPi / 3.0) / (2.0 * kPi)},
        // A falling cosine: -cos h from pi / 2 to pi integrates to 1, over pi / 2.
        {"negative b", 0.0, -1.0, kPi / 2, kPi, 2.0 / kPi},
        {"negative b, a whole turn", 0.0, -1.0, 0.0, 2.0 * kPi, 1.0 / kPi},
        {"negative b, below zero", 0.0, -1.0, -kPi / 3, kPi / 2, 0.0},
        {"no cosine", 3.0, 0.0, 0.0, 1.0, 3.0},
        {"no cosine, below zero", -3.0, 0.0, 0.0, 1.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(solar::meanClippedCosine(c.a, c.b, c.h1, c.h2), c.expected, 1e-12) << c.what;
}

}  // namespace
}  // namespace limnex::test

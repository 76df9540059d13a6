#include "weather/solar_radiation.h"

#include <algorithm>
#include <cmath>

namespace limnex::solar {

double meanClippedCosine(double a, double b, double h1, double h2) {
    constexpr double pi = 3.141592653589793;
    if (b == 0.0) return std::max(0.0, a);
    // Half a turn on, the cosine changes sign.
    if (b < 0.0) return meanClippedCosine(a, -b, h1 + pi, h2 + pi);
    const double threshold = -a / b;
    if (threshold >= 1.0) return 0.0;  // the whole turn at or below zero (a polar night)
    if (threshold <= -1.0) return a + b * (std::sin(h2) - std::sin(h1)) / (h2 - h1);
    // Above zero where cos h > threshold: from -h0 to h0 around every whole turn.
    const double h0 = std::acos(threshold);
    const double turn = 2.0 * pi;
    double integral = 0.0;
    for (double k = std::ceil((h1 - h0) / turn); k <= std::floor((h2 + h0) / turn); k += 1.0) {
        const double lo = std::max(h1, k * turn - h0);
        const double hi = std::min(h2, k * turn + h0);
        if (hi > lo) integral += a * (hi - lo) + b * (std::sin(hi) - std::sin(lo));
    }
    return integral / (h2 - h1);
}

}  // namespace limnex::solar

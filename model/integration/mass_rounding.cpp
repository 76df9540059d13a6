#include "integration/mass_rounding.h"

#include <algorithm>
#include <limits>

namespace limnex::rounding {

namespace {
// Some units of rounding of the largest term of a short sum of rounded products.
constexpr double Rounding = 64.0 * std::numeric_limits<double>::epsilon();
// Below the smallest normal double the relative rounding of a product is unbounded.
constexpr double Floor = std::numeric_limits<double>::min();
}  // namespace

double allowance(double terms, double scale) {
    return std::max(Rounding * std::max(terms, scale), Floor);
}

bool belowZeroByRounding(double mass, double terms, double scale) {
    return mass < 0.0 && -mass <= allowance(terms, scale);
}

}  // namespace limnex::rounding

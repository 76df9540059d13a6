#include "integration/mass_rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace limnex::rounding {

namespace {
// Some units of rounding of the largest term of a short sum of rounded products.
constexpr double Rounding = 64.0 * std::numeric_limits<double>::epsilon();
// Below the smallest normal double the relative rounding of a product is unbounded: a mass
// (g) or a concentration (g.m-3) below it is nothing.
constexpr double Floor = std::numeric_limits<double>::min();
}  // namespace

double allowance(double terms, double scale, double store) {
    return std::max({Rounding * std::max(terms, scale), Floor, store * Floor});
}

// A product of a capacity and a concentration below zero that underflows comes out as -0: a
// mass below zero all the same, and one below every allowance.
bool belowZeroByRounding(double mass, double terms, double scale, double store) {
    return std::signbit(mass) && -mass <= allowance(terms, scale, store);
}

}  // namespace limnex::rounding

#include "integration/diagonal_root.h"

#include <cmath>
#include <limits>

namespace limnex {

// The root of grows t^2 + r0 t - cap = 0 in the form that subtracts no near-equal numbers.
double stepWhereDiagonalVanishes(double cap, double r0, double grows) {
    const double root = std::sqrt(r0 * r0 + 4.0 * grows * cap);
    if (r0 > 0.0) return 2.0 * cap / (r0 + root);
    if (grows > 0.0) return (root - r0) / (2.0 * grows);
    return std::numeric_limits<double>::infinity();
}

}  // namespace limnex

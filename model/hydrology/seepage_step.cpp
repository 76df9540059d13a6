/*
 * The share is linear in the coefficient, so the advised limit comes from one division, without
 * iteration.
 */
#include "hydrology/seepage_step.h"

#include <cmath>

namespace limnex {

// A zero, negative or NaN width gives 0, hence no advice.
double seepageStepShare(double step, double cofRatSpgInp, double lenWetPerDef, double width) {
    if (!(width > 0.0)) return 0.0;
    return step * (cofRatSpgInp / 86400.0) * lenWetPerDef / width;
}

double seepageCoefficientAdvised(double step, double cofRatSpgInp, double lenWetPerDef,
                                 double width) {
    // A limit of 123.4 gives unit 1 and returns 123.
    const double share = seepageStepShare(step, cofRatSpgInp, lenWetPerDef, width);
    if (!(share > 1.0) || !(cofRatSpgInp > 0.0)) return 0.0;
    const double limit = cofRatSpgInp / share;
    const double unit = std::pow(10.0, std::floor(std::log10(limit)) - 2.0);
    return std::floor(limit / unit) * unit;
}

}  // namespace limnex

// The explicit seepage step of a Marela pond: how much of the water above DepWatSpgMin one
// hydrology step takes, and the seepage coefficient that keeps it within that water.
#pragma once

namespace limnex {

// The share of the water above the seepage level that one step takes: the step (s) times
// the coefficient (d-1, as read) over a day, times the wetted perimeter of the exchanging depth
// over the surface width the step uses. Above 1 the depth swings past that level.
double seepageStepShare(double step, double cofRatSpgInp, double lenWetPerDef, double width);

// The largest CofRatSpgInp (d-1) whose step takes no more than that water, rounded down to
// three significant digits; 0 where the share is 1 or less (nothing to advise).
double seepageCoefficientAdvised(double step, double cofRatSpgInp, double lenWetPerDef,
                                 double width);

}  // namespace limnex

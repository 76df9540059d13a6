#pragma once
// The short-wave radiation computed for a weather record without one: the mean over the
// record's own period of a radiation that follows the sun's elevation and is never below zero.

namespace limnex::solar {

// Mean of max(0, a + b cos h) over the hour angles h from h1 to h2 (radians, h1 < h2).
double meanClippedCosine(double a, double b, double h1, double h2);

}  // namespace limnex::solar

#pragma once
// Axis ticks: a tick distance of 1, 2 or 5 times a power of ten for a value range, and the
// range's ends moved outward onto multiples of it.

// Raises "Assertion failure" unless aMaxIn > aMinIn.
void Generate(double aMinIn, double aMaxIn, double& aMinOut, double& aMaxOut, double& aTickDist);

// a - b * trunc(a / b). Raises "Assertion failure" for b = 0 and ERangeError when the
// truncated quotient does not fit 32 bits.
double FloatMod(double a, double b);

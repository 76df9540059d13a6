#pragma once
// The step at which a right-hand diagonal of the explicit water-layer scheme reaches zero.
//
// A segment's diagonal is its capacity less the step times the rate at which it falls, and
// that rate grows in proportion to the step where the applied dispersion of the segment's
// downstream boundary does (it makes up for the numerical dispersion of the step). The
// diagonal is thus a quadratic in the step, and its least positive root is the segment's
// limit. The fixed-point search on the step finds that root only where the rate without the
// step's part is above zero; elsewhere it settles on the negative root or swings about the
// positive one without end.

namespace limnex {

// The least step t > 0 (s) at which cap - t (r0 + grows t) is zero, for a capacity cap (m2,
// above zero), a rate r0 (m2.s-1) at a step of zero that grows by grows (m2.s-2, at least
// zero) with each second of step; infinity where the diagonal never reaches zero.
double stepWhereDiagonalVanishes(double cap, double r0, double grows);

}  // namespace limnex

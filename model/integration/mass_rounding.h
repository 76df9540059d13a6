#pragma once
// Whether a mass below zero is so by rounding alone.
//
// A sum of a few rounded products is off by some units of rounding of the largest of its
// terms. Judged against its own terms only, that allowance fails where the masses summed are
// tiny beside the rest of the water body (or sediment column): behind a wave that washed out,
// concentrations decay into subnormal numbers, where a double keeps no relative precision
// (-8e-315 beside +8e-315), and the allowance of the terms underflows to 0. So the allowance
// is also scaled by the largest mass of the body the sum belongs to, and never falls below
// the smallest normal double: a mass (g) below that is nothing, whatever it stands beside.
//
// Nor is a concentration (g.m-3) below the smallest normal double anything. Where sorption
// gives a cell an enormous storage (a Freundlich isotherm with a small exponent at a
// concentration near zero holds some 1e16 m3 of water's worth per metre of segment), a
// subnormal concentration still makes a normal mass, but the concentration was rounded to a
// whole number of the smallest subnormal (4.9e-324): its mass is off by up to the storage
// times that, more than the rounding of the mass itself. So the allowance is at least the
// storage of the cell times the smallest normal double.

namespace limnex::rounding {

// How far below zero (g) a sum of masses whose terms add up to terms (g, their absolute
// values) may come out by rounding, in a body whose largest mass or turnover is scale (g).
double allowance(double terms, double scale, double store = 0.0);

// Whether mass (g) is below zero by no more than the allowance of its terms and scale. A -0
// is a mass below zero whose product underflowed: it is so by rounding; +0 is not below zero.
bool belowZeroByRounding(double mass, double terms, double scale, double store = 0.0);

}  // namespace limnex::rounding

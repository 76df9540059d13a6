#pragma once
// Undershoots of the water-layer scheme below zero, lifted without changing the mass.
//
// With the old level at full weight the scheme is explicit, and across a boundary between
// two segments it weights both of their concentrations. Where the water moves more than two
// dispersion lengths across a segment the weight of the neighbour turns negative (the
// positivity warning "Segment lengths of waterbody too long"): the flux across the boundary
// then carries mass out of the segment towards the neighbour, in proportion to the
// neighbour's concentration. Where the concentration rises steeply from zero, as that of a
// product formed along the water course from its upstream end, where water without it enters,
// or behind an emission that stopped, these transfers can take out more than the segment
// holds.
//
// The transfers through negative weights are limited as in flux-corrected transport, for
// positivity only: a segment that ends below zero keeps of its transfers out the share that
// what it holds without any of them (its low-order mass) can give, and the neighbours hand
// back the rest. A neighbour that then falls below zero is limited in turn. A segment so
// limited never falls below zero again: it keeps what its neighbours still transfer to it.
// The mass of the water layer stays the mass the scheme computed.
//
// A low-order mass below zero by no more than the rounding of the masses summed, of the
// largest turnover of the water body, or of a concentration in the segment's storage
// (mass_rounding.h), is zero (a segment lifted to zero in the step before transfers what its
// solution lost through its weights). A segment whose low-order mass is further below zero
// is not undershot by these transfers (a step too long for the scheme, a negative source): it
// is left as it is, for the caller to report.

namespace limnex::undershoot {

// Segments 1..n: element i of every array is segment i (element 0 is not read). capacity is
// the storage of the new level per metre of segment (mass per metre = capacity x
// concentration), length the segment lengths; rod and rbd the right-hand totals of the
// upstream and downstream neighbour with cOld the old concentrations; next the solution of the
// step, estimate the estimate whose capacity the solution used.
//
// Segment i transfers rod(i) x cOld(i-1) x length(i) to segment i-1 where that is negative and
// rbd(i) x cOld(i+1) x length(i) to segment i+1 where that is negative (g, as positive
// amounts). The segments whose solution changes get the new mass over capacity x length; a
// segment limited gets the estimate 0 too.
void liftUndershoots(int n, const double* capacity, const double* length, const double* rod,
                     const double* rbd, const double* cOld, double* next, double* estimate);

}  // namespace limnex::undershoot

#pragma once
// What a report of a concentration below zero in the water layer can advise about the water
// step: the longest step at which every segment keeps its low-order mass, and a step of the
// input that the sediment step accepts.
//
// The limiter of the undershoots (watlay_undershoot.h) lifts every segment whose low-order
// mass is not below zero, so a concentration is left below zero only where that mass is: its
// old mass less its outflow and losses and less what its neighbours' negative weights carry in
// (in proportion to its own concentration, and handed back where they would take a neighbour
// below zero). These terms grow with the step at least in proportion (the applied dispersion
// grows with it where the old level weighs at least half), so the step at which they, taken
// in proportion, leave the capacity at zero keeps the low-order mass at or above zero.

namespace limnex::stepadvice {

// Segments 1..n (element 0 is not read): the right-hand diagonal rdd of segment i less what
// the negative weights of its neighbours carry into it per metre of segment, -rbd(i-1)
// L(i-1) / L(i) and -rod(i+1) L(i+1) / L(i) where those are positive (m2).
double lowOrderDiagonal(int n, int i, const double* rdd, const double* rod, const double* rbd,
                        const double* length);

// The largest step (s) at which a diagonal that came to total at step dt keeps the capacity
// cap (m2, above zero) at or above zero, all its other terms taken in proportion to the step.
double stepKeepingDiagonal(double cap, double total, double dt);

// A water step of the input (s) of at most limit and at least 0.001 s that the sediment step
// sed holds a whole number of times as the input check tests it: the longest in thousandths
// of a second, else (a sediment step with more decimals) the longest at all; 0 when there is
// none.
double inputStepWithin(double limit, double sed);

}  // namespace limnex::stepadvice

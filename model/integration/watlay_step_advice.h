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

// The sediment's report of a concentration below zero takes the same pieces: a layer's
// right-hand diagonal falls with the step as a segment's does.

#include <limits>
#include <string>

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

// The diagonals that fail in the totals of a step that left a concentration below zero: the
// smallest step that keeps each at or above zero, and the cell to name: the reported one
// where a diagonal of it fails, else the one of the smallest such step.
struct FailingDiagonals {
    int reported = 0;  // the cell reported below zero
    double dt = 0.0;   // the step (s) of the totals
    double limit = std::numeric_limits<double>::infinity();
    double namedLimit = std::numeric_limits<double>::infinity();
    int named = 0;  // 0 while none fails
    // Notes the diagonal of cell i that came to total with the capacity cap (above zero);
    // true when cell i is named for it.
    bool note(int i, double cap, double total);
};

// A sediment step of the input (s) of at most limit that holds the water step wat a whole
// number of times as the input check tests it, the longest such; written in thousandths of a
// second where those hold it. 0 when limit is below wat.
double inputSedimentStepWithin(double limit, double wat);

// Water and sediment steps of the input alike (s) of at most limit, in thousandths of a
// second; 0 below the shortest step of the input, 0.001 s.
double inputStepsAlikeWithin(double limit);

// A calculated step's upper bound (s) of at most limit, as the advice writes it: whole seconds
// from 1 s on, else thousandths; 0 below the shortest calculated step, 0.01 s.
double calculatedStepWithin(double limit);

// A step of the advice: whole seconds as the other step texts write them, else its shortest
// text (thousandths, as a rule).
std::string stepText(double step);

// "Time step of <step> s is too large", the step (s) with three decimals: water and sediment
// steps alike, a step of less than a second too.
std::string tooLargeStep(double step);

}  // namespace limnex::stepadvice

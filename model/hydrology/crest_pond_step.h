// The step of the head over the crest of a pond drained over it: the head follows the balance
// of the inflow and the outflow, and the weir law gives the outflow at the head.
#pragma once

namespace limnex {

// The weir law Q = 1.7 b H^1.5 (m3.s-1), written as 1.7 b sqrt(H) H, for a head H (m) above the
// crest of width b (m).
double weirLaw(double head, double width);

// The outflow over a crest (m3.s-1) of the width (m) at the head over it (m): the weir law, none
// at or below the crest.
double crestOutflow(double head, double width);

// One hydrology step of the head. The inflow and the pond's storage area are held over the
// step; the outflow over the crest follows the head.
struct CrestPondStep {
    double inflow;      // m3.s-1
    double storage;     // surface width times length (m2)
    double crestWidth;  // m
    double dt;          // s

    // The head at which the weir passes the inflow (0 for none).
    double steadyHead() const;
    // The equal sub-steps the step takes from the head. One where the step damps a departure
    // from the head it reaches: a departure is multiplied by 1 - dt k, k = 1.5 x 1.7 b sqrt(h)
    // / storage at the highest head h the step reaches (the larger of the head and the steady
    // head), which damps it while dt k < 2. From dt k = 2 on, the fewest sub-steps of which
    // each keeps the head on its side of the steady head (dt / n x k <= 1).
    int subSteps(double head) const;
    // Moves the head over the step, from the outflow at the head it starts from; the outflow
    // becomes that at the head it ends at.
    void advance(double& head, double& outflow) const;
};

}  // namespace limnex

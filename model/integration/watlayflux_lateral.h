#pragma once
// State of the lateral substance loads that WATERLAYERFLUXES takes from the loading files:
// the drainage, run-off, erosion and point-source mass fluxes at their time levels, the
// last record's values, and the cumulative masses of their output variables.

#include <vector>

#include "shell/codes.h"
#include "shell/compound_stores.h"

namespace limnex {

// One lateral mass flux (segments by compounds) at the levels the transport scheme uses.
struct LateralFlux {
    WATERLAYERCOMPOUNDPROPERTY current;      // end of the step
    WATERLAYERCOMPOUNDPROPERTY old;          // start of the step
    WATERLAYERCOMPOUNDPROPERTY delta;        // change per water step
    WATERLAYERCOMPOUNDPROPERTY timPlusHalf;  // time-weighted
    WATERLAYERCOMPOUNDPROPERTY target;       // the record's value the shell step ramps to
};

// The flux at the end of a water step of the ramp over a shell step: the step's start plus the
// change per step, never past the value the ramp goes to, and that value itself at the last
// step. Summed changes miss it by rounding: after a pulse the flux would end a little below
// zero and the next shell step would start from there.
inline double rampedFlux(double start, double delta, double target, bool lastStep) {
    const double next = start + delta;
    if (lastStep || (delta > 0.0 && next > target) || (delta < 0.0 && next < target)) return target;
    return next;
}

// The mean of a lateral flux over each print interval, written as an output variable.
struct LateralFluxOutput {
    WATERLAYERCOMPOUNDPROPERTY cumulative;  // g.m-2 of field since the start
    WATERLAYERCOMPOUNDPROPERTY values;      // what the print writes
    WATERLAYERCOMPOUNDPROPERTY previous;    // cumulative mass at the previous print
    double previousStamp = 0.0;
    bool firstPrint = true;
    PrintSwitch option = PrintSwitch::NotRead;
};

struct LateralFluxState {
    LateralFlux drainage, runoff, erosion, pointSource;
    // Last record's values per compound: KORVA concentrations (kg.m-3), MACRO and PRZM mass
    // fluxes (mg.m-2.h-1) and the greenhouse loads per solute (g.m-2.h-1).
    std::vector<double> CONLIQRUN, CONLIQDRAMIC, CONLIQDRABYP, VMRDRA, VMRRNF, VMRERS, TMPVAR;
    bool firstKorva = true, firstMacro = true, firstPrzm = true, firstSoram = true;
    bool firstDelta = true;
    int rampSteps = 0;  // water steps of the shell step the fluxes ramp over
    bool firstCumulative = true;
    LateralFluxOutput outDra, outRnf, outErs;
};

}  // namespace limnex

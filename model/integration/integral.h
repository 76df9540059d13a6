#pragma once
// Numerical integration: the choice of the water and sediment time steps and the
// explicit update of the transport equations of the water layer and the sediment.
//
// NOT BUILT YET. This class is the declared interface of the integration subsystem:
// the operations the substance driver and the clocks call, with the time levels the
// callers rely on. The step choice below is a fixed placeholder and no concentration
// is integrated; the integration work fills these members in place.

#include "shell/modules.h"

namespace limnex {

struct WATERLAYERCOMPOUNDPROPERTY;
struct SEDIMENTWATLAYCOMPOUNDPROPERTY;

class INTEGRAL {
  public:
    explicit INTEGRAL(Modules& modules) : modules_(modules) {}

    // Chooses the water and sediment steps (s) of the coming shell step and their
    // counts. Placeholder until the step choice is built: the 600 s water step of
    // daily input for every shell step, and a sediment step equal to the water step.
    void SETDELTIMWAT(int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed,
                      int& numStpWatInStpSed);

    // Counts water steps across shell steps and raises FLGSEDSTP on every
    // NUMSTPWATINTIMSTPSED-th one (the count starts at 0 on the first call).
    void UPDATESEDIMENTTIMESTEP();

    // One step of the water-layer concentrations (an event step while FLGEVTDRF is set)
    // and one step of the pore-water concentrations, on the levels of SYSTEMCONCENTRATION.
    // Not built yet: the first call creates the level it is given (zero-filled, sized to
    // the compounds and segments); no concentration moves. The event flags are cleared
    // as the callers rely on: FLGEVTDRF after an event step, EVTLOA after a water step.
    void INTEGRATECONLIQWATLAY(WATERLAYERCOMPOUNDPROPERTY& conc);
    void INTEGRATECONLIQSED(SEDIMENTWATLAYCOMPOUNDPROPERTY& conc);

    // True when a sediment step is due after the current water step.
    bool FLGSEDSTP = false;

  private:
    Modules& modules_;
    bool firstSedStepCall_ = true;
    bool firstWatLayCall_ = true;
    bool firstSedCall_ = true;
    int numWatStepsCounted_ = 0;
};

}  // namespace limnex

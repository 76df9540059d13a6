#pragma once
// Event handler: turns the loading events of the input (spray drift, atmospheric
// deposition, profile requests) into loads on the water-body segments.
//
// NOT BUILT YET. This class is the declared interface of the loadings subsystem: the
// operations and flags that the substance driver and the processes use. GETEVT finds
// no event yet, so no flag is ever raised and no load is applied; the loadings work
// fills these members in place.

#include "shell/modules.h"

namespace limnex {

class EVENTHANDLER {
  public:
    explicit EVENTHANDLER(Modules& modules) : modules_(modules) {}

    // Finds the events at the current substance time and raises the flags below.
    // Not built yet: finds nothing.
    void GETEVT();

    // Row of the event table of the latest event found (0 until the first one).
    int NUMEVT() const { return numEvt_; }
    // Raised with a loading event at the current time; the water-layer integration
    // clears it in its ordinary water steps.
    bool EVTLOA() const { return evtLoa_; }
    void CLEAREVTLOA() { evtLoa_ = false; }
    // Start and end distance (m) of the stretch loaded by the current event.
    double STRWATSYSLOASTA() const { return strWatSysLoaSta_; }
    double STRWATSYSLOAEND() const { return strWatSysLoaEnd_; }
    // Cumulative spray-drift load per metre of water course since the start.
    double AMALOADRFWATLAYCUM() const { return amaLoaDrfWatLayCum_; }

    // Spray-drift event at the current time; cleared by the event step of the
    // water-layer integration.
    bool FLGEVTDRF = false;
    // Atmospheric deposition active.
    bool FLGEVTATMDEP = false;
    // Profile output due; cleared by the substance driver after the profiles.
    bool FLGEVTPRN = false;

  private:
    Modules& modules_;
    int numEvt_ = 0;
    bool evtLoa_ = false;
    double strWatSysLoaSta_ = 0.0;
    double strWatSysLoaEnd_ = 0.0;
    double amaLoaDrfWatLayCum_ = 0.0;
};

}  // namespace limnex

#pragma once
// Exposure statistics: time-weighted average concentrations per target and the
// exposure files <run id>_<n>.xpo.
//
// NOT BUILT YET. This class is the declared interface of the exposure subsystem: the
// operations the substance driver calls. They do nothing yet; the exposure work fills
// them in place.

#include "shell/modules.h"

namespace limnex {

class EXPOSURE {
  public:
    explicit EXPOSURE(Modules& modules) : modules_(modules) {}

    // Reads the input table "Targets" (calling programs VELMOR and SORAM).
    void GETTGTTABLE();
    // Target-stretch and whole-water-body mean concentrations (VELMOR and SORAM).
    void UPDATETGTEXPCON();
    // Time-weighted averages per target and their maxima.
    void UPDATENLTWAEXPOSURECONC(int& status);
    // Writes <run id>_<n>.xpo, one per compound.
    void OUTPUTEXPOSURETWA();

  private:
    Modules& modules_;
};

}  // namespace limnex

// HYDROLOGY: lateral drainage and run-off fluxes spread over the hydrology sub-steps.
#include "hydrology/hydr.h"

namespace limnex {

// Spreads the lateral water flux of each segment evenly over n sub-steps: drainage for Macro,
// run-off for Przm, nothing for other sources. SETDELVVRLIQLAT stores the increment, and
// UPDATEVVRLIQLAT then adds it once per call, so it has to run for k = 1 to n in order. With an
// old flux of 2, a new one of 8 and n = 3, the flux runs through 4, 6 and 8.
void HYDROLOGY::SETDELVVRLIQLAT(int n, OptLoa source) {
    const int numSeg = wlm().GETNUMSEG();
    if (firstSetDelVvrLiqLat_) {
        firstSetDelVvrLiqLat_ = false;
        if (source == OptLoa::Macro) {
            wlm().CREATEWATERLAYERPROPERTY(wl.DELVVRLIQDRA);
            wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQDRAHR);
        } else if (source == OptLoa::Przm) {
            wlm().CREATEWATERLAYERPROPERTY(wl.DELVVRLIQRNF);
            wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQRNFHR);
        }
    }
    for (int i = 1; i <= numSeg; ++i) {
        if (source == OptLoa::Macro) {
            // The new flux is saved before the sub-steps overwrite VVRLIQDRA.
            setSeg(wl.VVRLIQDRAHR, i, VVRLIQDRA(i));
            setSeg(wl.DELVVRLIQDRA, i, (VVRLIQDRA(i) - VVRLIQDRAOLD(i)) / static_cast<double>(n));
        } else if (source == OptLoa::Przm) {
            setSeg(wl.VVRLIQRNFHR, i, VVRLIQRNF(i));
            setSeg(wl.DELVVRLIQRNF, i, (VVRLIQRNF(i) - VVRLIQRNFOLD(i)) / static_cast<double>(n));
        }
    }
}

void HYDROLOGY::UPDATEVVRLIQLAT(int k, OptLoa source) {
    const int numSeg = wlm().GETNUMSEG();
    for (int i = 1; i <= numSeg; ++i) {
        if (source == OptLoa::Macro) {
            // Only the first sub-step drops back to the old flux; doing so each time would lose
            // the increments already added.
            if (k == 1) setSeg(wl.VVRLIQDRA, i, VVRLIQDRAOLD(i));
            setSeg(wl.VVRLIQDRA, i, VVRLIQDRA(i) + DELVVRLIQDRA(i));
        } else if (source == OptLoa::Przm) {
            if (k == 1) setSeg(wl.VVRLIQRNF, i, VVRLIQRNFOLD(i));
            setSeg(wl.VVRLIQRNF, i, VVRLIQRNF(i) + DELVVRLIQRNF(i));
        }
    }
}

}  // namespace limnex

// HYDROLOGY: lateral drainage and run-off fluxes spread over the hydrology sub-steps.
#include "waterbody/hydr.h"

namespace limnex {

namespace {
constexpr int kMacro = 3;
constexpr int kPrzm = 4;
}  // namespace

// The increment is the change from the old to the new value divided by n, so n equal additions in
// UPDATEVVRLIQLAT end on the new value. With old 2, new 5 and n = 3 it is 1.
void HYDROLOGY::SETDELVVRLIQLAT(int n, int source) {
    const int numSeg = wlm().GETNUMSEG();
    if (firstSetDelVvrLiqLat_) {
        firstSetDelVvrLiqLat_ = false;
        if (source == kMacro) {
            wlm().CREATEWATERLAYERPROPERTY(wl.DELVVRLIQDRA);
            wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQDRAHR);
        } else if (source == kPrzm) {
            wlm().CREATEWATERLAYERPROPERTY(wl.DELVVRLIQRNF);
            wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQRNFHR);
        }
    }
    for (int i = 1; i <= numSeg; ++i) {
        if (source == kMacro) {
            // The end value is kept separately here, because UPDATEVVRLIQLAT overwrites VVRLIQDRA
            // during the sub-steps.
            setSeg(wl.VVRLIQDRAHR, i, VVRLIQDRA(i));
            setSeg(wl.DELVVRLIQDRA, i, (VVRLIQDRA(i) - VVRLIQDRAOLD(i)) / static_cast<double>(n));
        } else if (source == kPrzm) {
            setSeg(wl.VVRLIQRNFHR, i, VVRLIQRNF(i));
            setSeg(wl.DELVVRLIQRNF, i, (VVRLIQRNF(i) - VVRLIQRNFOLD(i)) / static_cast<double>(n));
        }
    }
}

void HYDROLOGY::UPDATEVVRLIQLAT(int k, int source) {
    const int numSeg = wlm().GETNUMSEG();
    for (int i = 1; i <= numSeg; ++i) {
        if (source == kMacro) {
            // The first sub-step goes back to the old value before adding, so k must run upward
            // from 1. In the example above the value becomes 3, 4 and 5.
            if (k == 1) setSeg(wl.VVRLIQDRA, i, VVRLIQDRAOLD(i));
            setSeg(wl.VVRLIQDRA, i, VVRLIQDRA(i) + DELVVRLIQDRA(i));
        } else if (source == kPrzm) {
            if (k == 1) setSeg(wl.VVRLIQRNF, i, VVRLIQRNFOLD(i));
            setSeg(wl.VVRLIQRNF, i, VVRLIQRNF(i) + DELVVRLIQRNF(i));
        }
    }
}

}  // namespace limnex

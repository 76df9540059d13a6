#pragma once
// Direct access to the arrays of the stores for the inner loops of the schemes: the
// range-checked accessors stay at the module boundaries.

#include "compounds/compound.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex::cells {

// Element i of the result is cell i (0..NumSeg, or 0..NumLay); the store is created
// zero-filled when no writer has touched it yet.
inline double* of(const WATERLAYER& w, WATERLAYERPROPERTY& p) {
    if (!p.created) w.CREATEWATERLAYERPROPERTY(p);
    return p.SEG.data();
}
inline double* of(const SEDIMENT& s, SEDIMENTPROPERTY& p) {
    if (!p.created) s.CREATESEDIMENTPROPERTY(p);
    return p.LAY.data();
}
}  // namespace limnex::cells

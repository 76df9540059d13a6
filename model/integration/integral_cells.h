#pragma once
// Direct access to the arrays of the stores for the inner loops of the schemes: the
// range-checked accessors stay at the module boundaries.

#include "properties/compound.h"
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
// The values of compound cmp: element k is segment k + 1.
inline double* column(WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
    return p.SEGCMP.data() + static_cast<std::size_t>(cmp - 1) * p.ns;
}
// The column under segment seg of compound cmp: element k is layer k + 1.
inline double* column(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int seg, int cmp) {
    return p.LAYSEGCMP.data() +
           (static_cast<std::size_t>(cmp - 1) * p.ns + static_cast<std::size_t>(seg - 1)) * p.nl;
}

}  // namespace limnex::cells

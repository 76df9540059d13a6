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

namespace limnex::cells {

// The component terms of the water-layer scheme of one segment: left (new level) and right
// (old level) diagonal, the off-diagonals towards the upstream (od) and downstream (bd)
// neighbour, and the sources.
struct WaterTerms {
    double lCap, rCap, lTra, rTra, lVol, rVol, lSedAdv, rSedAdv, lSedDif, rSedDif;
    double lAdvMin, rAdvMin, lAdvPlus, rAdvPlus, lDisMin, rDisMin, lDisPlus, rDisPlus;
    double lOdAdv, rOdAdv, lOdDis, rOdDis, lBdAdv, rBdAdv, lBdDis, rBdDis;
    double rvDrf, rvAtm, rvDra, rvDraUp, rvRnf, rvRnfUp, rvVol, rvSedAdv, rvSedDif, rvFor;
};

// The totals of one segment formed of its terms.
struct WaterTotals {
    double ldd, rdd, lbd, rbd, lod, rod, rv;
};

// Where a segment lies and what crosses its ends and its bottom.
struct WaterPosition {
    bool first, last, single;
    bool inflowUp;     // no outflow at the upstream end of the water body
    bool outflowDown;  // no inflow at the downstream end
    bool diagonal;     // the seepage leaves through the diagonal
    bool sources;      // the source vector is formed (else it is kept)
};

// Transport across the upstream end only for outflow there (the first segment), across the
// downstream end only for outflow there (the last segment). The off-diagonals beyond the
// ends and, without sources, the source vector are left 0.
__attribute__((always_inline)) inline WaterTotals assemble(const WaterTerms& t,
                                                           const WaterPosition& p) {
    double l = 0.0, r = 0.0;
    if (p.single) {
        l = -t.lAdvMin + t.lAdvPlus + t.lDisPlus;
        r = t.rAdvMin - t.rAdvPlus - t.rDisPlus;
    } else if (p.first) {
        l = p.inflowUp ? t.lAdvPlus + t.lDisPlus : t.lAdvPlus - t.lAdvMin + t.lDisPlus;
        r = p.inflowUp ? -t.rAdvPlus - t.rDisPlus : -t.rAdvPlus + t.rAdvMin - t.rDisPlus;
    } else if (!p.last) {
        l = -t.lAdvMin + t.lAdvPlus + t.lDisMin + t.lDisPlus;
        r = t.rAdvMin - t.rAdvPlus - t.rDisMin - t.rDisPlus;
    } else {
        l = p.outflowDown ? -t.lAdvMin + t.lAdvPlus + t.lDisMin : -t.lAdvMin + t.lDisMin;
        r = p.outflowDown ? t.rAdvMin - t.rAdvPlus - t.rDisMin : t.rAdvMin - t.rDisMin;
    }
    l += t.lCap + t.lTra + t.lVol;
    r += t.rCap - t.rTra - t.rVol;
    if (p.diagonal) {
        l += t.lSedAdv;
        r -= t.rSedAdv;
    }
    l += t.lSedDif;
    r -= t.rSedDif;
    const bool right = !p.last || p.single;
    WaterTotals s;
    s.ldd = l;
    s.rdd = r;
    s.lbd = right ? t.lBdAdv - t.lBdDis : 0.0;
    s.rbd = right ? -t.rBdAdv + t.rBdDis : 0.0;
    s.lod = p.first ? 0.0 : -t.lOdAdv - t.lOdDis;
    s.rod = p.first ? 0.0 : t.rOdAdv + t.rOdDis;
    double v = 0.0;
    if (p.sources) {
        v = t.rvDrf + t.rvAtm + t.rvDra + t.rvDraUp + t.rvRnf + t.rvRnfUp + t.rvVol;
        if (!p.diagonal) v -= t.rvSedAdv;
        v = v + t.rvSedDif + t.rvFor;
    }
    s.rv = v;
    return s;
}

}  // namespace limnex::cells

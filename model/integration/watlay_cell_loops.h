#pragma once
// The loops of the water-layer scheme whose expression is the same in every segment (or
// boundary), as functions whose array arguments do not overlap, so that the compiler packs
// them. Element i of every array is segment i (1..n) or boundary i; each computes its values
// with the operations of the scheme in their order. theta is the weight of the old level.

#include <bit>
#include <cstdint>

namespace limnex::watloops {

// Whether a[0..n) and b[0..n) hold the same bits (a memcmp without the call, for the few
// values of a water body).
inline bool sameBits(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    }
    return true;
}

// The numerical dispersion (m2.s-1) of the weighted explicit scheme at a boundary crossed at
// velocity u, with the sorbed shares f (suspended solids) and m (macrophytes) upstream of it.
inline double numericalDispersion(double u, double grid, double f, double m, double theta,
                                  double dt, double expFre) {
    return 0.5 * u *
           (grid + (1.0 - 2.0 * theta) * u * dt * (1.0 + expFre * f) / (1.0 + m + expFre * f));
}

// Addresses of the stores the passes of one step work on: the hydraulics, the component
// terms of the scheme and its totals.
struct Cells {
    double *q, *qOld, *aBou, *aBouOld, *disPhs, *disPhsOld, *alpha, *qHalf, *aBouHalf, *area,
        *areaOld, *areaHalf, *widthHalf;
    double *lCap, *rCap, *lTra, *rTra, *lVol, *rVol, *lSedAdv, *rSedAdv, *lSedDif, *rSedDif,
        *lAdvMin, *rAdvMin, *lAdvPlus, *rAdvPlus, *lDisMin, *rDisMin, *lDisPlus, *rDisPlus, *lOdAdv,
        *rOdAdv, *lOdDis, *rOdDis, *lBdAdv, *rBdAdv, *lBdDis, *rBdDis, *rvDrf, *rvAtm, *rvDra,
        *rvDraUp, *rvRnf, *rvRnfUp, *rvVol, *rvSedAdv, *rvSedDif, *rvFor;
    double *lod, *ldd, *lbd, *rod, *rdd, *rbd, *rv;
};

// What one pass of a compound works with beside the stores: the sorbed shares of the
// estimate (F, M) and of the old level (Fold, Mold), the segment lengths and grid distances,
// the applied dispersion of the boundaries and that of the old level (calcOld), and the
// concentrations of the old level with the right-hand side and solution of the pass.
struct Pass {
    const double *F, *M, *Fold, *Mold, *L, *delX;
    double *applied, *calcOld;
    const double* cOld;
    double *rhs, *next;
    double theta, dt, expFre;
    bool later;     // a later pass of the step: the old level's terms are in place
    bool diagonal;  // the seepage leaves through the diagonal
};

// The reaction terms of a first pass: the transformation rate k, the transfer coefficient tr
// of volatilisation with the Henry coefficients (null: the compound does not volatilise) and
// the concentration in the air, the top sediment layer's concentration cSed under each
// segment with the seepage and diffusion exchange coefficients, and the formation rate
// (null: none).
struct Reactions {
    double k;
    const double *tr, *henry;
    double conAir;
    const double* cSed;
    double seepage, g;
    bool noSeepageSource;
    const double* formation;
};

// The terms that are the same expression in every segment, of segments 1..n: capacity and
// transformation (of the estimate only in a later pass); in a first pass also
// volatilisation, the exchange with the sediment, formation and, with sources, the source
// vector. And the applied dispersion of boundaries 1..n - 1.
void uniformTerms(int n, const Cells& c, const Pass& p, const Reactions& r, bool sources);
// Advection and dispersion, totals and solution of the segments from..to, none of them the
// first or the last. True when a segment fails a positivity condition of its totals.
bool middleSegments(int from, int to, const Cells& c, const Pass& p);

// A later pass of a step whose diagonal is the capacity alone (the old level at full weight):
// when the applied dispersion of the estimate is that of the pass before to the bit (now is
// scratch space for it) and the capacity (1 + F + M) A of every segment and that of the pass
// before are finite and not 0, the latter alone on the diagonal, the new capacity terms (with
// the transformation rate k), the diagonal and the solution (1 / ldd) rhs of the pass before's
// right-hand side; fails tells whether a segment fails a positivity condition. False, with
// nothing written but now, otherwise.
bool onCapacity(int n, const Cells& c, const Pass& p, double k, double* now, bool& fails);

}  // namespace limnex::watloops

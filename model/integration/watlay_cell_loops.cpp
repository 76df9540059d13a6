#include "integration/watlay_cell_loops.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "shell/packed_loops.h"

namespace limnex::watloops {

// Each loop is a function of its own whose arrays do not overlap, built into the packed
// functions below.
namespace {

#define LIMNEX_INLINE_LOOP __attribute__((always_inline)) inline

LIMNEX_INLINE_LOOP void capacityLoop(int n, const double* __restrict F, const double* __restrict M,
                                     const double* __restrict Fold, const double* __restrict Mold,
                                     const double* __restrict area,
                                     const double* __restrict areaOld,
                                     const double* __restrict areaHalf, double k, double theta,
                                     double dt, double* __restrict lCap, double* __restrict rCap,
                                     double* __restrict lTra, double* __restrict rTra) {
    for (int i = 1; i <= n; ++i) {
        const double capCur = 1.0 + F[i] + M[i];
        const double capOld = 1.0 + Fold[i] + Mold[i];
        lCap[i] = capCur * area[i];
        rCap[i] = capOld * areaOld[i];
        lTra[i] = capCur * k * areaHalf[i] * (1.0 - theta) * dt;
        rTra[i] = capOld * k * areaHalf[i] * theta * dt;
    }
}

LIMNEX_INLINE_LOOP void newCapacityLoop(int n, const double* __restrict F,
                                        const double* __restrict M, const double* __restrict area,
                                        const double* __restrict areaHalf, double k, double theta,
                                        double dt, double* __restrict lCap,
                                        double* __restrict lTra) {
    for (int i = 1; i <= n; ++i) {
        const double capCur = 1.0 + F[i] + M[i];
        lCap[i] = capCur * area[i];
        lTra[i] = capCur * k * areaHalf[i] * (1.0 - theta) * dt;
    }
}

// Volatilisation: lVol = tr b (1 - theta) dt, rVol = tr b theta dt and the uptake from the
// air rvVol = tr (conAir / henry) dt b, 0 without henry.
LIMNEX_INLINE_LOOP void volatilisationLoop(int n, const double* __restrict tr,
                                           const double* __restrict b,
                                           const double* __restrict henry, double conAir,
                                           double theta, double dt, double* __restrict lVol,
                                           double* __restrict rVol, double* __restrict rvVol) {
    for (int i = 1; i <= n; ++i) {
        lVol[i] = tr[i] * b[i] * (1.0 - theta) * dt;
        rVol[i] = tr[i] * b[i] * theta * dt;
    }
    if (!henry) {
        for (int i = 1; i <= n; ++i) rvVol[i] = 0.0;
        return;
    }
    for (int i = 1; i <= n; ++i) rvVol[i] = tr[i] * (conAir / henry[i]) * dt * b[i];
}

// Exchange with the top sediment layer by seepage and diffusion, whose diagonal terms are the
// same in every segment, and formation: rvDrf = 0, rvFor = formation Ahalf dt,
// rvSedAdv = seepage dt cSed (0 with noSeepageSource) and rvSedDif = g dt cSed.
LIMNEX_INLINE_LOOP void exchangeLoop(int n, const double* __restrict cSed,
                                     const double* __restrict formation,
                                     const double* __restrict areaHalf, double seepage, double g,
                                     bool noSeepageSource, double theta, double dt,
                                     double* __restrict lSedAdv, double* __restrict rSedAdv,
                                     double* __restrict lSedDif, double* __restrict rSedDif,
                                     double* __restrict rvDrf, double* __restrict rvFor,
                                     double* __restrict rvSedAdv, double* __restrict rvSedDif) {
    const double lAdv = seepage * (1.0 - theta) * dt, rAdv = seepage * theta * dt;
    const double lDif = g * (1.0 - theta) * dt, rDif = g * theta * dt;
    for (int i = 1; i <= n; ++i) {
        lSedAdv[i] = lAdv;
        rSedAdv[i] = rAdv;
        lSedDif[i] = lDif;
        rSedDif[i] = rDif;
        rvDrf[i] = 0.0;
        rvSedDif[i] = g * dt * cSed[i];
    }
    if (formation) {
        for (int i = 1; i <= n; ++i) rvFor[i] = formation[i] * areaHalf[i] * dt;
    } else {
        for (int i = 1; i <= n; ++i) rvFor[i] = 0.0 * areaHalf[i] * dt;
    }
    if (noSeepageSource) {
        for (int i = 1; i <= n; ++i) rvSedAdv[i] = 0.0;
    } else {
        for (int i = 1; i <= n; ++i) rvSedAdv[i] = seepage * dt * cSed[i];
    }
}

// The source vector: the loads and the uptake from the air, less the seepage source when the
// seepage leaves through the diagonal, plus diffusion from the sediment and formation.
LIMNEX_INLINE_LOOP void sourceLoop(int n, const double* __restrict drf,
                                   const double* __restrict atm, const double* __restrict dra,
                                   const double* __restrict draUp, const double* __restrict rnf,
                                   const double* __restrict rnfUp, const double* __restrict vol,
                                   const double* __restrict sedAdv, const double* __restrict sedDif,
                                   const double* __restrict formation, bool diagonal,
                                   double* __restrict rv) {
    for (int i = 1; i <= n; ++i) {
        double v = drf[i] + atm[i] + dra[i] + draUp[i] + rnf[i] + rnfUp[i] + vol[i];
        if (!diagonal) v -= sedAdv[i];
        rv[i] = v + sedDif[i] + formation[i];
    }
}

// The applied dispersion at boundaries 1..nb: the physical coefficient less the numerical
// dispersion, theta calcOld + (1 - theta) calc, with calc that of the estimate and calcOld
// that of the old level, computed into calcOld unless oldKnown.
LIMNEX_INLINE_LOOP void appliedLoop(int nb, const double* __restrict alpha,
                                    const double* __restrict delX, const double* __restrict q,
                                    const double* __restrict aBou, const double* __restrict disPhs,
                                    const double* __restrict F, const double* __restrict M,
                                    const double* __restrict qOld, const double* __restrict aBouOld,
                                    const double* __restrict disPhsOld,
                                    const double* __restrict Fold, const double* __restrict Mold,
                                    bool oldKnown, double theta, double dt, double expFre,
                                    double* __restrict calcOld, double* __restrict applied) {
    if (oldKnown) {
        for (int i = 1; i <= nb; ++i) {
            const double grid = (1.0 - 2.0 * alpha[i]) * delX[i];
            const double num =
                numericalDispersion(q[i] / aBou[i], grid, F[i], M[i], theta, dt, expFre);
            const double calc = disPhs[i] - num;
            applied[i] = theta * calcOld[i] + (1.0 - theta) * calc;
        }
        return;
    }
    for (int i = 1; i <= nb; ++i) {
        const double grid = (1.0 - 2.0 * alpha[i]) * delX[i];
        const double num = numericalDispersion(q[i] / aBou[i], grid, F[i], M[i], theta, dt, expFre);
        const double calc = disPhs[i] - num;
        const double numOld =
            numericalDispersion(qOld[i] / aBouOld[i], grid, Fold[i], Mold[i], theta, dt, expFre);
        const double old = disPhsOld[i] - numOld;
        calcOld[i] = old;
        applied[i] = theta * old + (1.0 - theta) * calc;
    }
}

// Advection and dispersion of one level of the segments from..to, none of them the first or
// the last: weight wt, the sorbed shares Fs of that level. Without advection only the
// dispersion terms are written.
template <bool advection>
LIMNEX_INLINE_LOOP void transportLoop(int from, int to, const double* __restrict Q,
                                      const double* __restrict L, const double* __restrict alpha,
                                      const double* __restrict aBouHalf,
                                      const double* __restrict applied, const double* __restrict Fs,
                                      double wt, double dt, double* __restrict ddAdvPlus,
                                      double* __restrict bdAdv, double* __restrict odAdv,
                                      double* __restrict ddAdvMin, double* __restrict ddDisPlus,
                                      double* __restrict bdDis, double* __restrict odDis,
                                      double* __restrict ddDisMin) {
    for (int i = from; i <= to; ++i) {
        const double Li = L[i];
        const double dPlus = 2.0 * aBouHalf[i] * applied[i] / (Li * (L[i + 1] + Li));
        const double dMin = 2.0 * aBouHalf[i - 1] * applied[i - 1] / (Li * (Li + L[i - 1]));
        const double qOut = Q[i] / Li, qIn = Q[i - 1] / Li;
        const double Fi = Fs[i], Fnext = Fs[i + 1], Fprev = Fs[i - 1];
        if (advection) {
            const double alphaI = alpha[i], alphaPrev = alpha[i - 1];
            ddAdvPlus[i] = qOut * wt * (1.0 - alphaI) * dt * (1.0 + Fi);
            bdAdv[i] = qOut * wt * alphaI * dt * (1.0 + Fnext);
            odAdv[i] = qIn * wt * (1.0 - alphaPrev) * dt * (1.0 + Fprev);
            ddAdvMin[i] = qIn * wt * alphaPrev * dt * (1.0 + Fi);
        }
        ddDisPlus[i] = dPlus * wt * dt * (1.0 + Fi);
        bdDis[i] = dPlus * wt * dt * (1.0 + Fnext);
        odDis[i] = dMin * wt * dt * (1.0 + Fprev);
        ddDisMin[i] = dMin * wt * dt * (1.0 + Fi);
    }
}

// The diagonals of the segments from..to, none of them the first or the last, from their
// terms; the seepage term enters only with diagonal.
template <bool diagonal>
LIMNEX_INLINE_LOOP void diagonalLoop(
    int from, int to, const double* __restrict lAdvMin, const double* __restrict lAdvPlus,
    const double* __restrict lDisMin, const double* __restrict lDisPlus,
    const double* __restrict rAdvMin, const double* __restrict rAdvPlus,
    const double* __restrict rDisMin, const double* __restrict rDisPlus,
    const double* __restrict lCap, const double* __restrict lTra, const double* __restrict lVol,
    const double* __restrict rCap, const double* __restrict rTra, const double* __restrict rVol,
    const double* __restrict lSedAdv, const double* __restrict rSedAdv,
    const double* __restrict lSedDif, const double* __restrict rSedDif, double* __restrict ldd,
    double* __restrict rdd) {
    for (int i = from; i <= to; ++i) {
        double l = -lAdvMin[i] + lAdvPlus[i] + lDisMin[i] + lDisPlus[i];
        double r = rAdvMin[i] - rAdvPlus[i] - rDisMin[i] - rDisPlus[i];
        l += lCap[i] + lTra[i] + lVol[i];
        r += rCap[i] - rTra[i] - rVol[i];
        if (diagonal) {
            l += lSedAdv[i];
            r -= rSedAdv[i];
        }
        l += lSedDif[i];
        r -= rSedDif[i];
        ldd[i] = l;
        rdd[i] = r;
    }
}

// The off-diagonals of the segments from..to, none of them the first or the last, the
// right-hand side rod c[i - 1] + rdd c[i] + rbd c[i + 1] + rv of the old level c and the
// solution (1 / ldd) rhs. The result is 1 when a segment fails a positivity condition of its
// totals; it is a double, as the compiler packs a loop that selects a double, not one that
// folds comparisons into a bool.
LIMNEX_INLINE_LOOP double solveLoop(
    int from, int to, const double* __restrict lBdAdv, const double* __restrict lBdDis,
    const double* __restrict rBdAdv, const double* __restrict rBdDis,
    const double* __restrict lOdAdv, const double* __restrict lOdDis,
    const double* __restrict rOdAdv, const double* __restrict rOdDis, const double* __restrict rv,
    const double* __restrict c, const double* __restrict ldd, const double* __restrict rdd,
    double* __restrict lbd, double* __restrict rbd, double* __restrict lod, double* __restrict rod,
    double* __restrict rhs, double* __restrict next) {
    double fails = 0.0;
    for (int i = from; i <= to; ++i) {
        const double lb = lBdAdv[i] - lBdDis[i], rb = -rBdAdv[i] + rBdDis[i];
        const double lo = -lOdAdv[i] - lOdDis[i], ro = rOdAdv[i] + rOdDis[i];
        const double ld = ldd[i], rd = rdd[i];
        lbd[i] = lb;
        rbd[i] = rb;
        lod[i] = lo;
        rod[i] = ro;
        const double h = ro * c[i - 1] + rd * c[i] + rb * c[i + 1] + rv[i];
        rhs[i] = h;
        next[i] = (1.0 / ld) * h;
        fails = lb > 0.0 ? 1.0 : fails;
        fails = ld < 0.0 ? 1.0 : fails;
        fails = lo > 0.0 ? 1.0 : fails;
        fails = rb < 0.0 ? 1.0 : fails;
        fails = rd < 0.0 ? 1.0 : fails;
        fails = ro < 0.0 ? 1.0 : fails;
    }
    return fails;
}

// std::isfinite, in a form the compiler packs.
LIMNEX_INLINE_LOOP bool finite(double x) {
    return std::abs(x) <= std::numeric_limits<double>::max();
}

// Whether every capacity (1 + F + M) A and every capacity lCap of the pass before is finite
// and not 0, and the latter alone on the diagonal ldd. The flags are doubles, each comparison
// a selection of its own: the compiler packs that.
LIMNEX_INLINE_LOOP bool capacityAloneLoop(int n, const double* __restrict F,
                                          const double* __restrict M, const double* __restrict area,
                                          const double* __restrict lCap,
                                          const double* __restrict ldd) {
    double unusable = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double capacity = (1.0 + F[i] + M[i]) * area[i], before = lCap[i];
        unusable = finite(capacity) ? unusable : 1.0;
        unusable = capacity != 0.0 ? unusable : 1.0;
        unusable = finite(before) ? unusable : 1.0;
        unusable = before != 0.0 ? unusable : 1.0;
        unusable = ldd[i] == before ? unusable : 1.0;
    }
    return unusable == 0.0;
}

// ldd = lCap and next = (1 / ldd) rhs; the result is 1 when a segment fails a positivity
// condition of its totals.
LIMNEX_INLINE_LOOP double capacitySolveLoop(
    int n, const double* __restrict lCap, const double* __restrict rhs,
    const double* __restrict lbd, const double* __restrict lod, const double* __restrict rbd,
    const double* __restrict rdd, const double* __restrict rod, double* __restrict ldd,
    double* __restrict next) {
    double fails = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double d = lCap[i];
        ldd[i] = d;
        next[i] = (1.0 / d) * rhs[i];
        fails = lbd[i] > 0.0 ? 1.0 : fails;
        fails = d < 0.0 ? 1.0 : fails;
        fails = lod[i] > 0.0 ? 1.0 : fails;
        fails = rbd[i] < 0.0 ? 1.0 : fails;
        fails = rdd[i] < 0.0 ? 1.0 : fails;
        fails = rod[i] < 0.0 ? 1.0 : fails;
    }
    return fails;
}

}  // namespace

LIMNEX_PACKED_LOOP
bool onCapacity(int n, const Cells& c, const Pass& p, double k, double* now, bool& fails) {
    appliedLoop(n - 1, c.alpha, p.delX, c.q, c.aBou, c.disPhs, p.F, p.M, nullptr, nullptr, nullptr,
                nullptr, nullptr, true, p.theta, p.dt, p.expFre, p.calcOld, now);
    if (!sameBits(now + 1, p.applied + 1, n - 1)) return false;
    if (!capacityAloneLoop(n, p.F, p.M, c.area, c.lCap, c.ldd)) return false;
    newCapacityLoop(n, p.F, p.M, c.area, c.areaHalf, k, p.theta, p.dt, c.lCap, c.lTra);
    fails = capacitySolveLoop(n, c.lCap, p.rhs, c.lbd, c.lod, c.rbd, c.rdd, c.rod, c.ldd, p.next) !=
            0.0;
    return true;
}

LIMNEX_PACKED_LOOP
void uniformTerms(int n, const Cells& c, const Pass& p, const Reactions& r, bool sources) {
    if (p.later) {
        newCapacityLoop(n, p.F, p.M, c.area, c.areaHalf, r.k, p.theta, p.dt, c.lCap, c.lTra);
    } else {
        capacityLoop(n, p.F, p.M, p.Fold, p.Mold, c.area, c.areaOld, c.areaHalf, r.k, p.theta, p.dt,
                     c.lCap, c.rCap, c.lTra, c.rTra);
        volatilisationLoop(n, r.tr, c.widthHalf, r.henry, r.conAir, p.theta, p.dt, c.lVol, c.rVol,
                           c.rvVol);
        exchangeLoop(n, r.cSed, r.formation, c.areaHalf, r.seepage, r.g, r.noSeepageSource, p.theta,
                     p.dt, c.lSedAdv, c.rSedAdv, c.lSedDif, c.rSedDif, c.rvDrf, c.rvFor, c.rvSedAdv,
                     c.rvSedDif);
        if (sources)
            sourceLoop(n, c.rvDrf, c.rvAtm, c.rvDra, c.rvDraUp, c.rvRnf, c.rvRnfUp, c.rvVol,
                       c.rvSedAdv, c.rvSedDif, c.rvFor, p.diagonal, c.rv);
    }
    appliedLoop(n - 1, c.alpha, p.delX, c.q, c.aBou, c.disPhs, p.F, p.M, c.qOld, c.aBouOld,
                c.disPhsOld, p.Fold, p.Mold, p.later, p.theta, p.dt, p.expFre, p.calcOld,
                p.applied);
}

LIMNEX_PACKED_LOOP
bool middleSegments(int from, int to, const Cells& c, const Pass& p) {
    transportLoop<true>(from, to, c.qHalf, p.L, c.alpha, c.aBouHalf, p.applied, p.F, 1.0 - p.theta,
                        p.dt, c.lAdvPlus, c.lBdAdv, c.lOdAdv, c.lAdvMin, c.lDisPlus, c.lBdDis,
                        c.lOdDis, c.lDisMin);
    // The old level's advection does not move with the estimate.
    if (p.later)
        transportLoop<false>(from, to, c.qHalf, p.L, c.alpha, c.aBouHalf, p.applied, p.Fold,
                             p.theta, p.dt, c.rAdvPlus, c.rBdAdv, c.rOdAdv, c.rAdvMin, c.rDisPlus,
                             c.rBdDis, c.rOdDis, c.rDisMin);
    else
        transportLoop<true>(from, to, c.qHalf, p.L, c.alpha, c.aBouHalf, p.applied, p.Fold, p.theta,
                            p.dt, c.rAdvPlus, c.rBdAdv, c.rOdAdv, c.rAdvMin, c.rDisPlus, c.rBdDis,
                            c.rOdDis, c.rDisMin);
    if (p.diagonal)
        diagonalLoop<true>(from, to, c.lAdvMin, c.lAdvPlus, c.lDisMin, c.lDisPlus, c.rAdvMin,
                           c.rAdvPlus, c.rDisMin, c.rDisPlus, c.lCap, c.lTra, c.lVol, c.rCap,
                           c.rTra, c.rVol, c.lSedAdv, c.rSedAdv, c.lSedDif, c.rSedDif, c.ldd,
                           c.rdd);
    else
        diagonalLoop<false>(from, to, c.lAdvMin, c.lAdvPlus, c.lDisMin, c.lDisPlus, c.rAdvMin,
                            c.rAdvPlus, c.rDisMin, c.rDisPlus, c.lCap, c.lTra, c.lVol, c.rCap,
                            c.rTra, c.rVol, c.lSedAdv, c.rSedAdv, c.lSedDif, c.rSedDif, c.ldd,
                            c.rdd);
    return solveLoop(from, to, c.lBdAdv, c.lBdDis, c.rBdAdv, c.rBdDis, c.lOdAdv, c.lOdDis, c.rOdAdv,
                     c.rOdDis, c.rv, p.cOld, c.ldd, c.rdd, c.lbd, c.rbd, c.lod, c.rod, p.rhs,
                     p.next) != 0.0;
}

#undef LIMNEX_INLINE_LOOP

}  // namespace limnex::watloops

#include "integration/watlay_cell_loops.h"

#include "shell/packed_loops.h"

namespace limnex::watloops {

LIMNEX_PACKED_LOOP
void capacityTerms(int n, const double* __restrict F, const double* __restrict M,
                   const double* __restrict Fold, const double* __restrict Mold,
                   const double* __restrict area, const double* __restrict areaOld,
                   const double* __restrict areaHalf, double k, double theta, double dt,
                   double* __restrict lCap, double* __restrict rCap, double* __restrict lTra,
                   double* __restrict rTra) {
    for (int i = 1; i <= n; ++i) {
        const double capCur = 1.0 + F[i] + M[i];
        const double capOld = 1.0 + Fold[i] + Mold[i];
        lCap[i] = capCur * area[i];
        rCap[i] = capOld * areaOld[i];
        lTra[i] = capCur * k * areaHalf[i] * (1.0 - theta) * dt;
        rTra[i] = capOld * k * areaHalf[i] * theta * dt;
    }
}

LIMNEX_PACKED_LOOP
void newCapacityTerms(int n, const double* __restrict F, const double* __restrict M,
                      const double* __restrict area, const double* __restrict areaHalf, double k,
                      double theta, double dt, double* __restrict lCap, double* __restrict lTra) {
    for (int i = 1; i <= n; ++i) {
        const double capCur = 1.0 + F[i] + M[i];
        lCap[i] = capCur * area[i];
        lTra[i] = capCur * k * areaHalf[i] * (1.0 - theta) * dt;
    }
}

LIMNEX_PACKED_LOOP
void volatilisationTerms(int n, const double* __restrict tr, const double* __restrict b,
                         const double* __restrict henry, double conAir, double theta, double dt,
                         double* __restrict lVol, double* __restrict rVol,
                         double* __restrict rvVol) {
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

LIMNEX_PACKED_LOOP
void exchangeTerms(int n, const double* __restrict cSed, const double* __restrict formation,
                   const double* __restrict areaHalf, double seepage, double g,
                   bool noSeepageSource, double dt, ExchangeDiagonal diagonal,
                   double* __restrict lSedAdv, double* __restrict rSedAdv,
                   double* __restrict lSedDif, double* __restrict rSedDif, double* __restrict rvDrf,
                   double* __restrict rvFor, double* __restrict rvSedAdv,
                   double* __restrict rvSedDif) {
    for (int i = 1; i <= n; ++i) {
        lSedAdv[i] = diagonal.lSedAdv;
        rSedAdv[i] = diagonal.rSedAdv;
        lSedDif[i] = diagonal.lSedDif;
        rSedDif[i] = diagonal.rSedDif;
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

LIMNEX_PACKED_LOOP
void sourceLoop(int n, const double* __restrict drf, const double* __restrict atm,
                const double* __restrict dra, const double* __restrict draUp,
                const double* __restrict rnf, const double* __restrict rnfUp,
                const double* __restrict vol, const double* __restrict sedAdv,
                const double* __restrict sedDif, const double* __restrict formation, bool diagonal,
                double* __restrict rv) {
    for (int i = 1; i <= n; ++i) {
        double v = drf[i] + atm[i] + dra[i] + draUp[i] + rnf[i] + rnfUp[i] + vol[i];
        if (!diagonal) v -= sedAdv[i];
        rv[i] = v + sedDif[i] + formation[i];
    }
}

void sources(int n, const SourceTerms& t, bool diagonal, double* rv) {
    sourceLoop(n, t.drf, t.atm, t.dra, t.draUp, t.rnf, t.rnfUp, t.vol, t.sedAdv, t.sedDif,
               t.formation, diagonal, rv);
}

LIMNEX_PACKED_LOOP
void appliedLoop(int nb, const double* __restrict alpha, const double* __restrict delX,
                 const double* __restrict q, const double* __restrict aBou,
                 const double* __restrict disPhs, const double* __restrict F,
                 const double* __restrict M, const double* __restrict qOld,
                 const double* __restrict aBouOld, const double* __restrict disPhsOld,
                 const double* __restrict Fold, const double* __restrict Mold, bool oldKnown,
                 double theta, double dt, double expFre, double* __restrict calcOld,
                 double* __restrict applied) {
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

void appliedDispersion(int nb, const double* alpha, const double* delX, const BoundaryLevel& now,
                       const BoundaryLevel& old, bool oldKnown, double theta, double dt,
                       double expFre, double* calcOld, double* applied) {
    appliedLoop(nb, alpha, delX, now.q, now.aBou, now.disPhs, now.F, now.M, old.q, old.aBou,
                old.disPhs, old.F, old.M, oldKnown, theta, dt, expFre, calcOld, applied);
}

}  // namespace limnex::watloops

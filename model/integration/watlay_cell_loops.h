#pragma once
// The loops of the water-layer scheme whose expression is the same in every segment (or
// boundary), as functions whose array arguments do not overlap, so that the compiler packs
// them. Element i of every array is segment i (1..n) or boundary i; each computes its values
// with the operations of the scheme in their order. theta is the weight of the old level.

namespace limnex::watloops {

// The numerical dispersion (m2.s-1) of the weighted explicit scheme at a boundary crossed at
// velocity u, with the sorbed shares f (suspended solids) and m (macrophytes) upstream of it.
inline double numericalDispersion(double u, double grid, double f, double m, double theta,
                                  double dt, double expFre) {
    return 0.5 * u *
           (grid + (1.0 - 2.0 * theta) * u * dt * (1.0 + expFre * f) / (1.0 + m + expFre * f));
}

// Capacity and transformation of both levels: with the sorbed shares F (suspended solids)
// and M (macrophytes), cap = 1 + F + M of the estimate and of the old level (Fold, Mold),
// lCap = cap A, rCap = capOld Aold, lTra = cap k Ahalf (1 - theta) dt and
// rTra = capOld k Ahalf theta dt.
void capacityTerms(int n, const double* F, const double* M, const double* Fold, const double* Mold,
                   const double* area, const double* areaOld, const double* areaHalf, double k,
                   double theta, double dt, double* lCap, double* rCap, double* lTra, double* rTra);
// The terms of the new level alone: lCap and lTra as capacityTerms.
void newCapacityTerms(int n, const double* F, const double* M, const double* area,
                      const double* areaHalf, double k, double theta, double dt, double* lCap,
                      double* lTra);
// Volatilisation with the transfer coefficient tr over the width b: lVol = tr b (1 - theta) dt,
// rVol = tr b theta dt and the uptake from the air rvVol = tr (conAir / henry) dt b, 0 where
// henry is null (a compound that does not volatilise).
void volatilisationTerms(int n, const double* tr, const double* b, const double* henry,
                         double conAir, double theta, double dt, double* lVol, double* rVol,
                         double* rvVol);
// Exchange with the top sediment layer of concentration cSed (seepage and diffusion, whose
// diagonal terms are the same in every segment) and formation: rvDrf = 0,
// rvFor = formation Ahalf dt (formation 0 where it is null), rvSedAdv = seepage dt cSed (0
// with noSeepageSource) and rvSedDif = g dt cSed.
struct ExchangeDiagonal {
    double lSedAdv, rSedAdv, lSedDif, rSedDif;
};
void exchangeTerms(int n, const double* cSed, const double* formation, const double* areaHalf,
                   double seepage, double g, bool noSeepageSource, double dt,
                   ExchangeDiagonal diagonal, double* lSedAdv, double* rSedAdv, double* lSedDif,
                   double* rSedDif, double* rvDrf, double* rvFor, double* rvSedAdv,
                   double* rvSedDif);
// The source vector: the loads and the uptake from the air, less the seepage source when the
// seepage leaves through the diagonal, plus diffusion from the sediment and formation.
struct SourceTerms {
    const double *drf, *atm, *dra, *draUp, *rnf, *rnfUp, *vol, *sedAdv, *sedDif, *formation;
};
void sources(int n, const SourceTerms& terms, bool diagonal, double* rv);
// The applied dispersion at boundaries 1..nb: the physical coefficient less the numerical
// dispersion of the weighted explicit scheme, theta calcOld + (1 - theta) calc. calc is that
// of the estimate (velocity q / aBou, shares F and M upstream of the boundary); calcOld that
// of the old level, computed into calcOld unless oldKnown (then read from it).
struct BoundaryLevel {
    const double *q, *aBou, *disPhs, *F, *M;
};
void appliedDispersion(int nb, const double* alpha, const double* delX, const BoundaryLevel& now,
                       const BoundaryLevel& old, bool oldKnown, double theta, double dt,
                       double expFre, double* calcOld, double* applied);

}  // namespace limnex::watloops

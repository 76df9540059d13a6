// Component terms of the water-layer scheme for one compound: capacity, the drift load of an
// event step, transformation and formation, volatilisation, exchange with the sediment,
// advection and dispersion with the correction for numerical dispersion, and the loads.
#include <algorithm>
#include <cstring>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_loads.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

void INTEGRAL::PROCESSELEMENTS(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    const int n = w.GETNUMSEG();
    if (firstProcessCall_) {
        firstProcessCall_ = false;
        for (auto* v :
             {&facCapSusSol_, &facCapSusSolOld_, &facCapMph_, &facCapMphOld_, &cofFre_, &cofFreOld_,
              &cofDisNumBou_, &cofDisNumBouOld_, &cofDisCalcBou_, &cofDisCalcBouOld_})
            v->assign(n + 1, 0.0);
        modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(
            modules_.waterLayerFluxes->CofDisCalcBouTimPlusHlf);
        modules_.hydrology->UPDATEFACNUMWATLAYBOU();
    }
    if (modules_.eventHandler->FLGEVTDRF) {
        capacityFactors(cmp, true);
        eventTerms(cmp);
        return;
    }
    // A later pass of the step finds in place every term that does not move with the
    // estimate: those of the old level, the exchange and formation terms and the loads.
    if (!watOldKnown_) {
        seepage0_ = modules_.hydrology->FLVSED(0);
        cofDifSed1_ = modules_.sedimentLiquidFluxes->COFDIFLIQSED(1, cmp);
    }
    capacityFactors(cmp, false);
    boundaryDispersion(cmp);
    transportTerms(cmp);
    reactionTerms(cmp);
    if (!watOldKnown_) loadTerms(cmp);
}

// Sorbed capacity per unit of dissolved capacity, at the current iterate and the old level.
void INTEGRAL::capacityFactors(int cmp, bool event) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    const double* current = cells::column(sc.ConLiqWatLay, cmp);
    modules_.partitioning->COFFRESUSSOLCELLS(cmp, current, n, cofFre_.data() + 1);
    const double conSus = w.CONSUS();
    if (watOldKnown_ && !event) {
        // Only the sorption of the estimate moves between the passes of a regular step.
        for (int i = 1; i <= n; ++i) facCapSusSol_[i] = conSus * cofFre_[i];
        return;
    }
    if (!watOldKnown_) {
        // The first pass of a step starts from a copy of the old level: the same bits give
        // the same coefficients, so they are copied instead of evaluated again.
        const double* old = cells::column(sc.ConLiqWatLayOld, cmp);
        if (std::memcmp(current, old, static_cast<std::size_t>(n) * sizeof(double)) == 0)
            std::copy_n(cofFre_.begin() + 1, n, cofFreOld_.begin() + 1);
        else
            modules_.partitioning->COFFRESUSSOLCELLS(cmp, old, n, cofFreOld_.data() + 1);
    }
    const double mph = modules_.partitioning->COFSORMPH(cmp) * w.AMAMPHWATLAY() * h.LENWETPERSUR();
    const double* area = cells::of(w, h.wl.CROSECAREA);
    const double* areaOld = event ? area : cells::of(w, h.wl.CROSECAREAOLD);
    for (int i = 1; i <= n; ++i) {
        facCapSusSol_[i] = conSus * cofFre_[i];
        facCapSusSolOld_[i] = conSus * cofFreOld_[i];
        facCapMph_[i] = mph / area[i];
        facCapMphOld_[i] = mph / areaOld[i];
    }
}

// The drift load of an event mixes into the storage of each segment at unchanged hydraulics.
void INTEGRAL::eventTerms(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = w.GETNUMSEG();
    double* lCap = cells::of(w, h.wl.WLDDCAP);
    double* rCap = cells::of(w, h.wl.WRDDCAP);
    double* rvDrf = cells::of(w, h.wl.WRVLOADRF);
    const double* area = cells::of(w, h.wl.CROSECAREA);
    const double* loadRf = cells::of(w, h.wl.LOADRF);
    double share = 0.0;  // of the parent's load, for a product formed upstream
    if (modules_.eventHandler->EVTLOA()) {
        if (cmp == 1) {
            share = 1.0;
        } else {
            const SystemKind type = h.OPTWATERSYSTEMTYPE();
            const OptUpsInp upstream = h.OPTUPSINP();
            const double fraction = modules_.transformation->FRAPRTDAUWAT(1, cmp);
            if (modules_.shell->CALLINGPROGRAM == CallingProgram::Zentro &&
                type == SystemKind::WaterCourse && upstream == OptUpsInp::Yes && fraction > 0.0)
                share = h.RATAREAUPSAPP() * fraction * modules_.transformation->FRAMETFORUPS(cmp) *
                        0.8333333333333334;
        }
    }
    for (int i = 1; i <= n; ++i) {
        lCap[i] = (1.0 + facCapSusSol_[i] + facCapMph_[i]) * area[i];
        rCap[i] = (1.0 + facCapSusSolOld_[i] + facCapMphOld_[i]) * area[i];
        rvDrf[i] = share == 1.0 ? loadRf[i] : share * loadRf[i];
    }
}

// Applied dispersion at the inner boundaries: the physical coefficient minus the numerical
// dispersion of the weighted explicit scheme, at the current and the old level.
void INTEGRAL::boundaryDispersion(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = w.GETNUMSEG();
    const double theta = h.FACTHETAWATLAY();
    const double dt = modules_.timer->GETDELTIMWAT();
    const double expFre = modules_.partitioning->EXPFRESUSSOL(cmp);
    auto& s = h.wl;
    const double *q = cells::of(w, s.QBOU), *qOld = cells::of(w, s.QBOUOLD),
                 *aBou = cells::of(w, s.CROSECAREABOU), *aBouOld = cells::of(w, s.CROSECAREABOUOLD),
                 *disPhs = cells::of(w, s.COFDISPHS), *disPhsOld = cells::of(w, s.COFDISPHSOLD),
                 *alpha = cells::of(w, s.FACNUMWATLAYBOU);
    double* applied = cells::column(modules_.waterLayerFluxes->CofDisCalcBouTimPlusHlf, cmp) - 1;
    const double* delX = w.DELX_.data();
    auto numerical = [&](double u, double grid, double f, double m) {
        return 0.5 * u *
               (grid + (1.0 - 2.0 * theta) * u * dt * (1.0 + expFre * f) / (1.0 + m + expFre * f));
    };
    // A later pass of the step finds the old level's terms of the first pass in place.
    const bool later = watOldKnown_;
    for (int i = 1; i <= n - 1; ++i) {
        // The cell is read whole before its first store (see transportTerms).
        const double grid = (1.0 - 2.0 * alpha[i]) * delX[i];
        const double num = numerical(q[i] / aBou[i], grid, facCapSusSol_[i], facCapMph_[i]);
        const double calc = disPhs[i] - num;
        double calcOld = cofDisCalcBouOld_[i];
        if (!later) {
            const double numOld =
                numerical(qOld[i] / aBouOld[i], grid, facCapSusSolOld_[i], facCapMphOld_[i]);
            calcOld = disPhsOld[i] - numOld;
            cofDisNumBouOld_[i] = numOld;
            cofDisCalcBouOld_[i] = calcOld;
        }
        cofDisNumBou_[i] = num;
        cofDisCalcBou_[i] = calc;
        applied[i] = theta * calcOld + (1.0 - theta) * calc;
    }
}

void INTEGRAL::transportTerms(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    auto& s = h.wl;
    const int n = w.GETNUMSEG();
    const double theta = h.FACTHETAWATLAY();
    const double dt = modules_.timer->GETDELTIMWAT();
    const double* Q = cells::of(w, s.QBOUTIMPLUSHLF);
    const double* alpha = cells::of(w, s.FACNUMWATLAYBOU);
    const double* aBou = cells::of(w, s.CROSECAREABOUTIMPLUSHLF);
    const double* L = w.LENSEG_.data();
    const double* applied =
        cells::column(modules_.waterLayerFluxes->CofDisCalcBouTimPlusHlf, cmp) - 1;
    struct Side {
        double weight;
        const double* F;
        double *ddAdvPlus, *bdAdv, *odAdv, *ddAdvMin, *ddDisPlus, *bdDis, *odDis, *ddDisMin;
    };
    auto a = [&](WATERLAYERPROPERTY& p) { return cells::of(w, p); };
    const Side sides[2] = {{1.0 - theta, facCapSusSol_.data(), a(s.WLDDADVXPLUSHLF), a(s.WLBDADV),
                            a(s.WLODADV), a(s.WLDDADVXMINHLF), a(s.WLDDDISXPLUSHLF), a(s.WLBDDIS),
                            a(s.WLODDIS), a(s.WLDDDISXMINHLF)},
                           {theta, facCapSusSolOld_.data(), a(s.WRDDADVXPLUSHLF), a(s.WRBDADV),
                            a(s.WRODADV), a(s.WRDDADVXMINHLF), a(s.WRDDDISXPLUSHLF), a(s.WRBDDIS),
                            a(s.WRODDIS), a(s.WRDDDISXMINHLF)}};
    if (n == 1) {
        for (const Side& side : sides) {
            side.ddAdvPlus[1] = Q[1] / L[1] * side.weight * dt * (1.0 + side.F[1]);
            side.ddAdvMin[1] = side.ddDisPlus[1] = side.ddDisMin[1] = 0.0;
        }
        return;
    }
    // Every value a cell needs is read before the first store of the cell: the stores may
    // not alias them, so nothing is read twice.
    for (int i = 1; i <= n; ++i) {
        const bool first = i == 1, last = i == n;
        const double Li = L[i], Qi = Q[i], alphaI = alpha[i];
        const double Lnext = last ? 0.0 : L[i + 1], Lprev = first ? 0.0 : L[i - 1];
        const double Qprev = Q[i - 1], alphaPrev = first ? 0.0 : alpha[i - 1];
        const double dPlus = last ? 0.0 : 2.0 * aBou[i] * applied[i] / (Li * (Lnext + Li));
        const double dMin = first ? 0.0 : 2.0 * aBou[i - 1] * applied[i - 1] / (Li * (Li + Lprev));
        const double qOut = Qi / Li;    // Q[i] / L[i]
        const double qIn = Qprev / Li;  // Q[i - 1] / L[i]
        auto fill = [&](const Side& side, bool advection) {
            const double wt = side.weight;
            const double* F = side.F;
            const double Fi = F[i], Fnext = last ? 0.0 : F[i + 1], Fprev = F[i - 1];
            if (advection)
                side.ddAdvPlus[i] = qOut * wt * (last ? 1.0 : 1.0 - alphaI) * dt * (1.0 + Fi);
            if (!last) {
                if (advection) side.bdAdv[i] = qOut * wt * alphaI * dt * (1.0 + Fnext);
                side.ddDisPlus[i] = dPlus * wt * dt * (1.0 + Fi);
                side.bdDis[i] = dPlus * wt * dt * (1.0 + Fnext);
            }
            if (first) {
                if (advection) side.ddAdvMin[i] = qIn * wt * dt * (1.0 + Fi);  // Q[0] / L[1]
            } else {
                if (advection) {
                    side.odAdv[i] = qIn * wt * (1.0 - alphaPrev) * dt * (1.0 + Fprev);
                    side.ddAdvMin[i] = qIn * wt * alphaPrev * dt * (1.0 + Fi);
                }
                side.odDis[i] = dMin * wt * dt * (1.0 + Fprev);
                side.ddDisMin[i] = dMin * wt * dt * (1.0 + Fi);
            }
        };
        fill(sides[0], true);
        // The old level's advection does not move with the estimate: a later pass of the
        // step finds it in place. Its dispersion takes the applied coefficient, which does.
        if (watOldKnown_)
            fill(sides[1], false);
        else
            fill(sides[1], true);
    }
}

// Capacity, transformation, volatilisation and uptake from the air, exchange with the top sediment
// layer by seepage and diffusion, and formation from parent compounds.
void INTEGRAL::reactionTerms(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    WATERLAYERFLUXES& f = *modules_.waterLayerFluxes;
    SEDIMENT& sed = *modules_.sediment;
    auto& s = h.wl;
    const int n = w.GETNUMSEG();
    const double theta = h.FACTHETAWATLAY();
    const double dt = modules_.timer->GETDELTIMWAT();
    const double k = modules_.transformation->COFRATTRAWAT(cmp);
    const double* area = cells::of(w, s.CROSECAREATIMPLUSHLF);
    if (watOldKnown_) {
        // A later pass of the step: only the new level's capacity moved with the estimate.
        double *lCap = cells::of(w, s.WLDDCAP), *lTra = cells::of(w, s.WLDDTRA);
        const double* areaCur = cells::of(w, s.CROSECAREA);
        for (int i = 1; i <= n; ++i) {
            const double capCur = 1.0 + facCapSusSol_[i] + facCapMph_[i];
            lCap[i] = capCur * areaCur[i];
            lTra[i] = capCur * k * area[i] * (1.0 - theta) * dt;
        }
        return;
    }
    const double conAir = f.CONAIR();
    const bool volatile_ = f.PREVAPREF(cmp) != 0.0;
    const double seepage = h.WIDFLDDRA() * seepage0_;
    const double g = 2.0 * sed.THETASAT(1) * cofDifSed1_ * h.LENPERSEDBOU(0) / sed.THILAY(1);
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    if (!f.CofTrfLiq.created) modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(f.CofTrfLiq);
    if (!f.CofHenry.created) modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(f.CofHenry);
    const double* trf = cells::column(f.CofTrfLiq, cmp) - 1;
    const double* henry = cells::column(f.CofHenry, cmp) - 1;
    const double* width = cells::of(w, s.WIDWATSYSSURTIMPLUSHLF);
    const double* conSed =
        cells::column(modules_.systemConcentration->ConLiqSed, 1, cmp);  // layer 1 of segment 1
    const int conSedStride = modules_.systemConcentration->ConLiqSed.nl;
    const auto& formation = modules_.transformation->VMRFORWATSTORE();
    const double* vmrFor = formation.created
                               ? formation.SEGCMP.data() + static_cast<std::size_t>(cmp - 1) * n - 1
                               : nullptr;
    auto a = [&](WATERLAYERPROPERTY& p) { return cells::of(w, p); };
    double *lCap = a(s.WLDDCAP), *rCap = a(s.WRDDCAP), *rvDrf = a(s.WRVLOADRF);
    const double *areaCur = a(s.CROSECAREA), *areaOld = a(s.CROSECAREAOLD);
    double *lTra = a(s.WLDDTRA), *rTra = a(s.WRDDTRA), *lVol = a(s.WLDDVOL), *rVol = a(s.WRDDVOL),
           *lSedAdv = a(s.WLDDSEDADV), *rSedAdv = a(s.WRDDSEDADV), *lSedDif = a(s.WLDDSEDDIF),
           *rSedDif = a(s.WRDDSEDDIF), *rvVol = a(s.WRVVOL), *rvFor = a(s.WRVFOR),
           *rvSedAdv = a(s.WRVSEDADV), *rvSedDif = a(s.WRVSEDDIF);
    // Terms that are the same in every segment.
    const double lSedAdvAll = seepage * (1.0 - theta) * dt, rSedAdvAll = seepage * theta * dt;
    const double lSedDifAll = g * (1.0 - theta) * dt, rSedDifAll = g * theta * dt;
    for (int i = 1; i <= n; ++i) {
        // Every value of the cell is read before its first store (see transportTerms).
        const double capCur = 1.0 + facCapSusSol_[i] + facCapMph_[i];
        const double capOld = 1.0 + facCapSusSolOld_[i] + facCapMphOld_[i];
        const double aCur = areaCur[i], aOld = areaOld[i], aHalf = area[i], b = width[i];
        const double tr = trf[i];
        const double formation = vmrFor ? vmrFor[i] : 0.0;
        const double cSed1 = conSed[static_cast<std::size_t>(i - 1) * conSedStride];
        const double volatilisation = volatile_ ? tr * (conAir / henry[i]) * dt * b : 0.0;
        // Storage of the segment; the drift load enters only in event steps.
        lCap[i] = capCur * aCur;
        rCap[i] = capOld * aOld;
        rvDrf[i] = 0.0;
        lTra[i] = capCur * k * aHalf * (1.0 - theta) * dt;
        rTra[i] = capOld * k * aHalf * theta * dt;
        lVol[i] = tr * b * (1.0 - theta) * dt;
        rVol[i] = tr * b * theta * dt;
        lSedAdv[i] = lSedAdvAll;
        rSedAdv[i] = rSedAdvAll;
        lSedDif[i] = lSedDifAll;
        rSedDif[i] = rSedDifAll;
        rvVol[i] = volatilisation;
        rvFor[i] = formation * aHalf * dt;
        rvSedAdv[i] = marela ? 0.0 : seepage * dt * cSed1;
        rvSedDif[i] = g * dt * cSed1;
    }
}

// Deposition, drainage, run-off, the greenhouse point source and the input of the treated
// upstream catchment, by flow option, loading source and system kind.
void INTEGRAL::loadTerms(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    auto& s = h.wl;
    const int n = w.GETNUMSEG();
    const double dt = modules_.timer->GETDELTIMWAT();
    const double* width = cells::of(w, s.WIDWATSYSSURTIMPLUSHLF);
    double *atm = cells::of(w, s.WRVLOAATMDEP), *dra = cells::of(w, s.WRVLOADRA),
           *draUp = cells::of(w, s.WRVLOADRAUPBOU), *rnf = cells::of(w, s.WRVLOARNF),
           *rnfUp = cells::of(w, s.WRVLOARNFUPBOU);
    const bool deposition = cmp == 1 && loads::depositionActive(modules_);
    for (int i = 1; i <= n; ++i)
        atm[i] = deposition ? loads::deposition(modules_, i, 1) * width[i] * dt : 0.0;
    if (h.OPTFLOWAT() == OptFloWat::Constant) {
        for (int i = 1; i <= n; ++i) dra[i] = rnf[i] = 0.0;
        return;
    }
    const OptLoa loa = h.OPTLOA();
    const SystemKind type = h.OPTWATERSYSTEMTYPE();
    if (type == SystemKind::Constant || loa == OptLoa::DriftOnly) return;
    const double len = w.Len;
    // Drainage or run-off of the treated part of the upstream catchment into segment 1.
    auto upstream = [&](double* up, double (*flux)(Modules&, int, int)) {
        if (h.OPTUPSINP() != OptUpsInp::Yes) {
            for (int i = 1; i <= n; ++i) up[i] = 0.0;
            return;
        }
        const double area = h.AREAUPSWATCRS() * h.RATAREAUPSAPP();
        up[1] = area * flux(modules_, 1, cmp) * dt / w.LENSEG(1);
        const double fraction = modules_.transformation->FRAPRTDAUWAT(1, cmp);
        if (fraction > 0.0)
            up[1] += area * fraction * modules_.transformation->FRAMETFORUPS(cmp) *
                     flux(modules_, 1, 1) * dt / w.LENSEG(1);
        for (int i = 2; i <= n; ++i) up[i] = 0.0;
    };
    if (type == SystemKind::Pond) {  // pond: the flux on the pond's surface, spread over its length
        const double areaPnd = h.AREASURPND();
        for (int i = 1; i <= n; ++i) {
            if (loa == OptLoa::Korva) {
                dra[i] = loads::drainage(modules_, 1, cmp) * areaPnd * dt / len;
                draUp[i] = 0.0;
                rnf[i] = loads::runoff(modules_, 1, cmp) * areaPnd * dt / len;
                rnfUp[i] = 0.0;
            } else if (loa == OptLoa::Macro) {
                dra[i] = loads::drainage(modules_, i, cmp) * areaPnd * dt / len;
                draUp[i] = 0.0;
            } else if (loa == OptLoa::Przm) {
                rnf[i] = loads::runoff(modules_, i, cmp) * areaPnd * dt / len;
                rnfUp[i] = 0.0;
            }
        }
        return;
    }
    // Water course: the flux of the field strip along each segment.
    const double widDra = h.WIDFLDDRA();
    if (isAnyOf(loa, OptLoa::Korva, OptLoa::Macro, OptLoa::Soram)) {
        for (int i = 1; i <= n; ++i) dra[i] = loads::drainage(modules_, i, cmp) * widDra * dt;
    }
    if (loa == OptLoa::Korva) {
        for (int i = 1; i <= n; ++i) draUp[i] = 0.0;
    } else if (loa == OptLoa::Macro) {
        upstream(draUp, loads::drainage);
    } else if (loa == OptLoa::Przm) {
        const double widRnf = h.WIDFLDRNF();
        for (int i = 1; i <= n; ++i) rnf[i] = loads::runoff(modules_, i, cmp) * widRnf * dt;
        upstream(rnfUp, loads::runoff);
    } else if (loa == OptLoa::Soram) {
        draUp[1] = loads::pointSource(modules_, cmp) * dt / w.LENSEG(1);
        for (int i = 2; i <= n; ++i) draUp[i] = 0.0;
    }
}

}  // namespace limnex

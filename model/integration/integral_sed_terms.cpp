// Component terms of the sediment scheme for the column under one segment and one compound:
// capacity, transformation, advection by seepage, dispersion and diffusion, the exchange with
// the water layer, seepage water entering the bottom layer, formation and eroded soil.
#include <algorithm>
#include <cmath>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_loads.h"
#include "integration/sed_column_loops.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
double weightedMean(double a, double wa, double b, double wb) {
    return SISHELLLMX::WEIGHTEDMEAN(a, wa, b, wb);
}
}  // namespace

// Geometry, porosity and the seepage of the moment, fixed for the run.
void INTEGRAL::sedFirstCall() {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int n = sed.GETNUMLAY();
    if (n < 2) {
        modules_.shell->FATALERROR(-1, "SedProcessElements",
                                   " The sediment profile needs at least two layers",
                                   " Increase NumLay in table SedimentProfile");
    }
    for (auto* v : {&thetaSatBou_,
                    &valAAA_,
                    &valBBB_,
                    &valCCC_,
                    &valDDD_,
                    &facAAA_,
                    &facBBB_,
                    &facCCC_,
                    &facDDD_,
                    &facFldSed_,
                    &valA_,
                    &valB_,
                    &valC_,
                    &flvSedTPlusOne_,
                    &flvSedTPlusHlf_,
                    &cofDifLiqSedBou_,
                    &facCapSed_,
                    &facCapSedOld_,
                    &facCapSedBou_,
                    &facCapSedBouOld_,
                    &cofDisSedNumBou_,
                    &cofDisSedNumBouOld_,
                    &cofDisSedCalcBou_,
                    &cofDisSedCalcBouOld_,
                    &cofDisSedCalcBouTimPlusHlf_,
                    &ratSpgSed1_,
                    &ratSpgSed2_,
                    &conLiqSedBou_,
                    &thetaSatLay_,
                    &rhoLay_,
                    &sedSorbed_})
        v->assign(n + 1, 0.0);
    sedStepInputs_.valid = false;
    for (int l = 1; l <= n; ++l) {
        thetaSatLay_[l] = sed.THETASAT(l);
        rhoLay_[l] = sed.RHO(l);
    }
#define LIMNEX_CREATE_LAY(name) \
    if (!h.sd.name.created) sed.CREATESEDIMENTPROPERTY(h.sd.name);
    LIMNEX_HYDR_LAYER_QUANTITIES(LIMNEX_CREATE_LAY)
#undef LIMNEX_CREATE_LAY
    if (!pore.CofDisSedPhsBou.created) sed.CREATESEDIMENTPROPERTY(pore.CofDisSedPhsBou);
    if (!pore.FacSedAdvDisBou.created) sed.CREATESEDIMENTPROPERTY(pore.FacSedAdvDisBou);
    const double thetaS = h.FACTHETASED();
    const double betaS = h.FACBETASED();
    const double W = h.WIDFLDDRA();
    double* F = h.sd.FACNUMSEDBOU.LAY.data();
    for (int b = 1; b <= n - 1; ++b) F[b] = betaS * sed.THILAY(b) / (sed.Z(b) - sed.Z(b + 1));
    F[n] = F[n - 1];
    for (int b = 1; b <= n - 1; ++b)
        thetaSatBou_[b] =
            weightedMean(sed.THETASAT(b), sed.THILAY(b), sed.THETASAT(b + 1), sed.THILAY(b + 1));
    thetaSatBou_[0] = sed.THETASAT(1);
    thetaSatBou_[n] = thetaSatBou_[n - 1];
    auto H = [&](int l, int k) {
        return sed.THILAY(l) * 0.5 * (sed.THILAY(k) + sed.THILAY(l)) * h.LENPERSED(l);
    };
    for (int l = 1; l <= n - 1; ++l) {
        valAAA_[l] = h.LENPERSEDBOU(l) * thetaSatBou_[l] * (1.0 - thetaS) / H(l, l + 1);
        valCCC_[l] = h.LENPERSEDBOU(l) * thetaSatBou_[l] * thetaS / H(l, l + 1);
    }
    for (int l = 2; l <= n; ++l) {
        valBBB_[l] = h.LENPERSEDBOU(l - 1) * thetaSatBou_[l - 1] * (1.0 - thetaS) / H(l, l - 1);
        valDDD_[l] = h.LENPERSEDBOU(l - 1) * thetaSatBou_[l - 1] * thetaS / H(l, l - 1);
    }
    for (int l = 1; l <= n; ++l) facFldSed_[l] = W / (sed.THILAY(l) * h.LENPERSED(l));
    double* facAdvDis = pore.FacSedAdvDisBou.LAY.data();
    double* cofDisPhs = pore.CofDisSedPhsBou.LAY.data();
    for (int b = 1; b <= n - 1; ++b) {
        valA_[b] = W / (h.LENPERSEDBOU(b) + h.LENPERSEDBOU(b));
        valB_[b] = (1.0 - (F[b] + F[b])) * (-sed.DELZ(b) * 1.0);
        valC_[b] = (1.0 - (thetaS + thetaS)) * W / h.LENPERSEDBOU(b);
        facAdvDis[b] = 1.0;
        flvSedTPlusOne_[b] = h.FLVSED(b);
        flvSedTPlusHlf_[b] = thetaS * h.FLVSED(b) + (1.0 - thetaS) * flvSedTPlusOne_[b];
        cofDisPhs[b] = pore.LENDISSEDLIQ(b) *
                       std::abs(W * h.FLVSED(b) / (h.LENPERSEDBOU(b) * thetaSatBou_[b]));
    }
    flvSedTPlusOne_[n] = flvSedTPlusOne_[n - 1];
    flvSedTPlusHlf_[n] = flvSedTPlusHlf_[n - 1];
}

void INTEGRAL::SEDPROCESSELEMENTS(int seg, int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    if (firstSedProcessCall_) {
        firstSedProcessCall_ = false;
        sedFirstCall();
    }
    const int n = sed.GETNUMLAY();
    const double dt = modules_.timer->GETDELTIMSED();
    const double thetaS = h.FACTHETASED();
    if (seg == 1 && !sedOldKnown_) sedStepTerms(cmp);
    sedNewCapacity(seg, cmp);
    if (!sedOldKnown_) {
        // The first pass of a step starts from the old level: its capacity is the one just
        // computed, and the powers of the Freundlich terms need not be evaluated twice.
        const double* cur = cells::column(sc.ConLiqSed, seg, cmp);
        const double* old = cells::column(sc.ConLiqSedOld, seg, cmp);
        if (sedloops::sameValues(n, cur, old)) {
            std::copy(facCapSed_.begin() + 1, facCapSed_.begin() + 1 + n,
                      facCapSedOld_.begin() + 1);
        } else {
            modules_.partitioning->COFFRESEDCELLS(cmp, old, n, facCapSedOld_.data() + 1);
            for (int l = 1; l <= n; ++l)
                facCapSedOld_[l] = thetaSatLay_[l] + rhoLay_[l] * facCapSedOld_[l];
        }
    }
    const bool seepage = SISHELLLMX::NOTEQUAL(h.FLVSED(0), 0.0);
    if (seepage) sedSeepageStep(seg, cmp);
    sedSeepage_ = seepage;

    auto& s = h.sd;
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    const double k = modules_.transformation->COFRATTRASED(cmp);
    sedDiagonalPerCapacity_ = 1.0 + k * (1.0 - thetaS) * dt;
    // Capacity and transformation, the terms that differ between the columns of a compound.
    double* capacity[2] = {facCapSed_.data(), facCapSedOld_.data()};
    double* ddCap[2] = {a(s.SLDDCAP), a(s.SRDDCAP)};
    double* ddTra[2] = {a(s.SLDDTRA), a(s.SRDDTRA)};
    const double weights[2] = {1.0 - thetaS, thetaS};
    for (int side = 0; side < 2; ++side)
        sedloops::capacityTerms(n, capacity[side] + 1, k, weights[side], dt, ddCap[side] + 1,
                                ddTra[side] + 1);
    // Transport and exchange depend on the compound, the step and the last seepage step
    // only: the next column of the compound finds them in place.
    if (sedTransport_ != SedTransport::Kept || seepage) {
        sedTransportTerms();
        sedTransport_ = SedTransport::Written;
    }
    sedSources(seg, cmp);
}

// The terms of a step and compound that no column changes: the dispersion factors of the
// step and the diffusion coefficients at the boundaries. The transport terms follow.
void INTEGRAL::sedStepTerms(int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int n = sed.GETNUMLAY();
    const double dt = modules_.timer->GETDELTIMSED();
    // The diffusion coefficients depend on the compound and the layer only.
    const double* cofDif = pore.COFDIFLIQSEDLAYERS(n, cmp);  // cofDif[l] is layer l
    sedTransport_ = SedTransport::Stale;
    // The terms stand while the step and the coefficients they were formed from do.
    SedStepInputs& last = sedStepInputs_;
    if (last.valid && last.cmp == cmp && last.dt == dt &&
        static_cast<int>(last.cofDif.size()) == n &&
        sedloops::sameValues(n, last.cofDif.data(), cofDif + 1))
        return;
    last.valid = true;
    last.cmp = cmp;
    last.dt = dt;
    last.cofDif.assign(cofDif + 1, cofDif + 1 + n);
    for (int l = 1; l <= n; ++l) {
        facAAA_[l] = valAAA_[l] * dt;
        facBBB_[l] = valBBB_[l] * dt;
        facCCC_[l] = valCCC_[l] * dt;
        facDDD_[l] = valDDD_[l] * dt;
    }
    for (int b = 1; b <= n - 1; ++b)
        cofDifLiqSedBou_[b] =
            weightedMean(cofDif[b], sed.THILAY(b), cofDif[b + 1], sed.THILAY(b + 1));
    cofDifLiqSedBou_[0] = cofDif[1];
    cofDifLiqSedBou_[n] = cofDifLiqSedBou_[n - 1];
}

// Formation and eroded soil of the column under segment seg.
void INTEGRAL::sedSources(int seg, int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    sedSources(seg, 1, cmp, cells::of(sed, h.sd.SRVFOR) + 1, cells::of(sed, h.sd.SRVLOAERS) + 1);
}

// The options are looked up once for all the columns; the columns of a compound lie one after
// another in the formation store, so their formation is one sweep.
void INTEGRAL::sedSources(int seg, int count, int cmp, double* rvFor, double* rvErs) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = sed.GETNUMLAY();
    const int total = count * n;
    const double dt = modules_.timer->GETDELTIMSED();
    auto& formation =
        const_cast<SEDIMENTWATLAYCOMPOUNDPROPERTY&>(modules_.transformation->VMRFORSEDSTORE());
    if (!formation.created) {
        const double none = 0.0 * dt;
        for (int k = 0; k < total; ++k) rvFor[k] = none;
    } else {
        sedloops::scaled(total, cells::column(formation, seg, cmp), dt, rvFor);
    }
    if (h.OPTFLOWAT() == OptFloWat::Constant) {
        for (int k = 0; k < total; ++k) rvErs[k] = 0.0;
        return;
    }
    // Without a load of its own a column keeps the store's eroded soil.
    const double* kept = cells::of(sed, h.sd.SRVLOAERS) + 1;
    const SystemKind type = h.OPTWATERSYSTEMTYPE();
    const OptLoa loa = type == SystemKind::Constant ? OptLoa{} : h.OPTLOA();
    if (type == SystemKind::Constant || (loa != OptLoa::Macro && loa != OptLoa::Przm)) {
        for (int j = 0; j < count; ++j)
            if (rvErs + j * n != kept) std::copy(kept, kept + n, rvErs + j * n);
    } else if (loa == OptLoa::Macro) {
        for (int k = 0; k < total; ++k) rvErs[k] = 0.0;
    } else {
        const int eroded = h.GETNUMLAYERS();
        for (int j = 0; j < count; ++j) {
            const int s = seg + j;
            const double load =
                type == SystemKind::Pond
                    ? loads::erosion(modules_, s, cmp) *
                          (h.AREAERSSURPND() / modules_.waterLayer->Len) / h.CROSECAREASEDERS() * dt
                    : loads::erosion(modules_, s, cmp) * h.WIDFLDERS() * dt / h.CROSECAREASEDERS();
            for (int k = 0; k < n; ++k) rvErs[j * n + k] = k + 1 > eroded ? 0.0 : load;
        }
    }
}

// Advection, dispersion and diffusion components of the column and the exchange with the
// water layer (none of them depends on the segment).
void INTEGRAL::sedTransportTerms() {
    sedTransportInputs_.valid = false;
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int n = sed.GETNUMLAY();
    const double dt = modules_.timer->GETDELTIMSED();
    const double thetaS = h.FACTHETASED();
    auto& s = h.sd;
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    const double* F = a(s.FACNUMSEDBOU);
    const double* A = a(pore.FacSedAdvDisBou);
    const double d1 = sed.THILAY(1);
    const double T = h.LENPERSEDBOU(0) * thetaSatBou_[0] * cofDifLiqSedBou_[0] /
                     (d1 * d1 * 0.5 * h.LENPERSED(1));
    auto D = [&](int b) { return cofDisSedCalcBouTimPlusHlf_[b] + cofDifLiqSedBou_[b]; };
    struct Side {
        const double* rate;
        const double *fBelow, *fAbove;
        double weight;
        double *ddAdvPlus, *bdAdv, *odAdv, *ddAdvMin, *ddAdv, *ddDisPlus, *bdDis, *odDis, *ddDisMin;
    };
    const Side sides[2] = {
        {ratSpgSed1_.data(), facAAA_.data(), facBBB_.data(), 1.0 - thetaS, a(s.SLDDADVZPLUSHLF),
         a(s.SLBDADV), a(s.SLODADV), a(s.SLDDADVZMINHLF), a(s.SLDDADV), a(s.SLDDDISZPLUSHLF),
         a(s.SLBDDIS), a(s.SLODDIS), a(s.SLDDDISZMINHLF)},
        {ratSpgSed2_.data(), facCCC_.data(), facDDD_.data(), thetaS, a(s.SRDDADVZPLUSHLF),
         a(s.SRBDADV), a(s.SRODADV), a(s.SRDDADVZMINHLF), a(s.SRDDADV), a(s.SRDDDISZPLUSHLF),
         a(s.SRBDDIS), a(s.SRODDIS), a(s.SRDDDISZMINHLF)}};
    // One short loop per kind of term keeps the pointers of each in registers.
    for (int side = 0; side < 2; ++side) {
        const Side& x = sides[side];
        const double* R = x.rate;
        for (int l = 1; l < n; ++l) {
            x.ddAdvPlus[l] = R[l] * (1.0 - F[l]) * A[l];
            x.bdAdv[l] = R[l] * F[l] * A[l];
        }
        for (int l = 1; l < n; ++l) {
            const double d = D(l);
            x.ddDisPlus[l] = x.fBelow[l] * d;
            x.bdDis[l] = x.fBelow[l] * d;
        }
        // The new-level outflow through the interface carries no switch factor.
        x.ddAdvMin[1] = side == 0 ? R[1] : R[1] * A[1];
        x.ddDisMin[1] = T * x.weight * dt;
        for (int l = 2; l <= n; ++l) {
            x.odAdv[l] = R[l] * (1.0 - F[l - 1]) * A[l - 1];
            x.ddAdvMin[l] = R[l] * F[l - 1] * A[l - 1];
        }
        for (int l = 2; l <= n; ++l) {
            const double d = D(l - 1);
            x.odDis[l] = x.fAbove[l] * d;
            x.ddDisMin[l] = x.fAbove[l] * d;
        }
        x.ddAdv[n] = R[n];
    }
    double* rvAdv = a(s.SRVADV);
    // The seepage water entering the top layer is the water that crosses the interface in
    // this shell step, the volume the water layer loses and the balance books: a pond's
    // seepage changes from step to step.
    rvAdv[1] = h.WIDFLDDRA() * h.FLVSED(0) * dt / (d1 * h.LENPERSED(1));
    a(s.SRVDIS)[1] = T * dt;
    rvAdv[n] = pore.CONWATSPG() * h.WIDFLDDRA() * flvSedTPlusHlf_[n] * thetaS * dt /
               (sed.THILAY(n) * h.LENPERSED(n));
}

// Boundary capacities, the numerical and applied dispersion, the advection-dispersion switch
// and the seepage rates, when seepage crosses the interface.
void INTEGRAL::sedSeepageStep(int seg, int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int n = sed.GETNUMLAY();
    const double dt = modules_.timer->GETDELTIMSED();
    const double thetaS = h.FACTHETASED();
    const double* A = pore.FacSedAdvDisBou.LAY.data();
    for (int b = 1; b <= n - 1; ++b) {
        facCapSedBou_[b] =
            weightedMean(facCapSed_[b], sed.THILAY(b), facCapSed_[b + 1], sed.THILAY(b + 1));
        facCapSedBouOld_[b] =
            weightedMean(facCapSedOld_[b], sed.THILAY(b), facCapSedOld_[b + 1], sed.THILAY(b + 1));
        const double q = h.FLVSED(b);
        cofDisSedNumBou_[b] =
            valA_[b] * q * (valB_[b] + dt * valC_[b] * q / facCapSedBou_[b]) * A[b];
        cofDisSedNumBouOld_[b] =
            valA_[b] * q * (valB_[b] + dt * valC_[b] * q / facCapSedBouOld_[b]) * A[b];
    }
    SEDADVECTIONDISPERSIONFLUXES(cmp, seg);
    const double* cofDisPhs = pore.CofDisSedPhsBou.LAY.data();
    for (int b = 1; b <= n - 1; ++b) {
        cofDisSedCalcBou_[b] = cofDisPhs[b] - cofDisSedNumBou_[b];
        cofDisSedCalcBouOld_[b] = cofDisPhs[b] - cofDisSedNumBouOld_[b];
        cofDisSedCalcBouTimPlusHlf_[b] =
            thetaS * cofDisSedCalcBouOld_[b] + (1.0 - thetaS) * cofDisSedCalcBou_[b];
    }
    for (int l = 1; l <= n; ++l) {
        ratSpgSed1_[l] = facFldSed_[l] * flvSedTPlusHlf_[l] * (1.0 - thetaS) * dt;
        ratSpgSed2_[l] = facFldSed_[l] * flvSedTPlusHlf_[l] * thetaS * dt;
    }
}

// Switches dispersion and advection off at a boundary where the seepage flows towards higher
// concentrations and the concentration one dispersion length upstream is still positive.
void INTEGRAL::SEDADVECTIONDISPERSIONFLUXES(int cmp, int seg) {
    // Where the passes of a column cycled, the decision of the first pass holds.
    if (sedSwitchFrozen_) return;
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int n = sed.GETNUMLAY();
    const double* c = cells::column(modules_.systemConcentration->ConLiqSed, seg, cmp) - 1;
    const double* F = h.sd.FACNUMSEDBOU.LAY.data();
    double* cofDisPhs = pore.CofDisSedPhsBou.LAY.data();
    double* A = pore.FacSedAdvDisBou.LAY.data();
    for (int b = 1; b <= n - 1; ++b) conLiqSedBou_[b] = (1.0 - F[b]) * c[b] + F[b] * c[b + 1];
    for (int b = 1; b <= n - 1; ++b) {
        const double q = h.FLVSED(b);
        const double g = (c[b + 1] - c[b]) / (-sed.DELZ(b));
        const double up = conLiqSedBou_[b] - pore.LENDISSEDLIQ(b) * g;
        const double down = conLiqSedBou_[b] + pore.LENDISSEDLIQ(b) * g;
        if ((q > 0.0 && g > 0.0 && up > 0.0) || (q < 0.0 && g < 0.0 && down > 0.0)) {
            cofDisPhs[b] = 0.0;
            A[b] = 0.0;
        } else {
            A[b] = 1.0;
        }
    }
}

}  // namespace limnex

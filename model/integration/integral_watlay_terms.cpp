// Component terms of the water-layer scheme for one compound: capacity, the drift load of an
// event step, transformation and formation, volatilisation, exchange with the sediment,
// advection and dispersion with the correction for numerical dispersion, and the loads.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_loads.h"
#include "integration/watlay_cell_loops.h"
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
    fetchWaterCells();
    processWater(cmp, false);
}

bool INTEGRAL::processWater(int cmp, bool solve) {
    if (firstProcessCall_) {
        firstProcessCall_ = false;
        const int n = modules_.waterLayer->GETNUMSEG();
        for (auto* v : {&facCapSusSol_, &facCapSusSolOld_, &facCapMph_, &facCapMphOld_, &cofFre_,
                        &cofFreOld_, &cofDisCalcBouOld_, &rightHandSide_})
            v->assign(n + 1, 0.0);
        modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(
            modules_.waterLayerFluxes->CofDisCalcBouTimPlusHlf);
        modules_.hydrology->UPDATEFACNUMWATLAYBOU();
        fetchWaterCells();
    }
    if (modules_.eventHandler->FLGEVTDRF) {
        capacityFactors(cmp, true);
        eventTerms(cmp);
        return false;
    }
    // A later pass of a step solved on its capacity alone takes only the sorption of its
    // estimate (as capacityFactors) before laterPassOnCapacity, which forms the rest.
    if (solve && watOldKnown_ && rightHandSideCmp_ == cmp && laterPass_.theta == 1.0) {
        const int n = laterCells_;
        modules_.partitioning->COFFRESUSSOLCELLS(
            cmp, cells::column(modules_.systemConcentration->ConLiqWatLay, cmp), n,
            cofFre_.data() + 1);
        const double conSus = modules_.waterLayer->CONSUS();
        for (int i = 1; i <= n; ++i) facCapSusSol_[i] = conSus * cofFre_[i];
        if (!laterPassOnCapacity(cmp)) regularPass(cmp, true);
        return true;
    }
    // A later pass of the step finds in place every term that does not move with the
    // estimate: those of the old level, the exchange and formation terms and the loads.
    if (!watOldKnown_) {
        seepage0_ = modules_.hydrology->FLVSED(0);
        cofDifSed1_ = modules_.sedimentLiquidFluxes->COFDIFLIQSED(1, cmp);
    }
    capacityFactors(cmp, false);
    if (!watOldKnown_) loadTerms(cmp);
    if (!(solve && watOldKnown_ && laterPassOnCapacity(cmp))) regularPass(cmp, solve);
    return solve;
}

void INTEGRAL::fetchWaterCells() {
    WATERLAYER& w = *modules_.waterLayer;
    // The stores keep their cells while none is created or removed.
    if (watCellsFetched_ && w.STORECHANGES() == watCellsChanges_) return;
    auto& s = modules_.hydrology->wl;
    auto a = [&](WATERLAYERPROPERTY& p) { return cells::of(w, p); };
    WaterCells& c = wc_;
    c.q = a(s.QBOU);
    c.qOld = a(s.QBOUOLD);
    c.aBou = a(s.CROSECAREABOU);
    c.aBouOld = a(s.CROSECAREABOUOLD);
    c.disPhs = a(s.COFDISPHS);
    c.disPhsOld = a(s.COFDISPHSOLD);
    c.alpha = a(s.FACNUMWATLAYBOU);
    c.qHalf = a(s.QBOUTIMPLUSHLF);
    c.aBouHalf = a(s.CROSECAREABOUTIMPLUSHLF);
    c.area = a(s.CROSECAREA);
    c.areaOld = a(s.CROSECAREAOLD);
    c.areaHalf = a(s.CROSECAREATIMPLUSHLF);
    c.widthHalf = a(s.WIDWATSYSSURTIMPLUSHLF);
    c.lCap = a(s.WLDDCAP);
    c.rCap = a(s.WRDDCAP);
    c.lTra = a(s.WLDDTRA);
    c.rTra = a(s.WRDDTRA);
    c.lVol = a(s.WLDDVOL);
    c.rVol = a(s.WRDDVOL);
    c.lSedAdv = a(s.WLDDSEDADV);
    c.rSedAdv = a(s.WRDDSEDADV);
    c.lSedDif = a(s.WLDDSEDDIF);
    c.rSedDif = a(s.WRDDSEDDIF);
    c.lAdvMin = a(s.WLDDADVXMINHLF);
    c.rAdvMin = a(s.WRDDADVXMINHLF);
    c.lAdvPlus = a(s.WLDDADVXPLUSHLF);
    c.rAdvPlus = a(s.WRDDADVXPLUSHLF);
    c.lDisMin = a(s.WLDDDISXMINHLF);
    c.rDisMin = a(s.WRDDDISXMINHLF);
    c.lDisPlus = a(s.WLDDDISXPLUSHLF);
    c.rDisPlus = a(s.WRDDDISXPLUSHLF);
    c.lOdAdv = a(s.WLODADV);
    c.rOdAdv = a(s.WRODADV);
    c.lOdDis = a(s.WLODDIS);
    c.rOdDis = a(s.WRODDIS);
    c.lBdAdv = a(s.WLBDADV);
    c.rBdAdv = a(s.WRBDADV);
    c.lBdDis = a(s.WLBDDIS);
    c.rBdDis = a(s.WRBDDIS);
    c.rvDrf = a(s.WRVLOADRF);
    c.rvAtm = a(s.WRVLOAATMDEP);
    c.rvDra = a(s.WRVLOADRA);
    c.rvDraUp = a(s.WRVLOADRAUPBOU);
    c.rvRnf = a(s.WRVLOARNF);
    c.rvRnfUp = a(s.WRVLOARNFUPBOU);
    c.rvVol = a(s.WRVVOL);
    c.rvSedAdv = a(s.WRVSEDADV);
    c.rvSedDif = a(s.WRVSEDDIF);
    c.rvFor = a(s.WRVFOR);
    c.lod = a(s.WLOD);
    c.ldd = a(s.WLDD);
    c.lbd = a(s.WLBD);
    c.rod = a(s.WROD);
    c.rdd = a(s.WRDD);
    c.rbd = a(s.WRBD);
    c.rv = a(s.WRV);
    watCellsFetched_ = true;
    watCellsChanges_ = w.STORECHANGES();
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
        if (watloops::sameBits(current, old, n))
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
    rightHandSideCmp_ = 0;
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

// One sweep over the segments. At boundary i the applied dispersion: the physical
// coefficient minus the numerical dispersion of the weighted explicit scheme, at the current
// and the old level. In segment i advection and dispersion, capacity, transformation,
// volatilisation and uptake from the air, exchange with the top sediment layer by seepage and
// diffusion, and formation from parent compounds; with solve the totals, their checks and
// the solution of the segment, as MATRIXELEMENTS and SOLVEDIFEQUATION make them of the
// stored terms.
void INTEGRAL::regularPass(int cmp, bool solve) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    WATERLAYERFLUXES& f = *modules_.waterLayerFluxes;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const WaterCells& c = wc_;
    const int n = w.GETNUMSEG();
    const double theta = h.FACTHETAWATLAY();
    const double dt = modules_.timer->GETDELTIMWAT();
    const double expFre = modules_.partitioning->EXPFRESUSSOL(cmp);
    // A later pass of the step finds the old level's terms of the first pass in place, and
    // of the reaction terms only the new level's capacity moves with the estimate.
    const bool later = watOldKnown_;
    double* applied = cells::column(f.CofDisCalcBouTimPlusHlf, cmp) - 1;
    double* calcOldBou = cofDisCalcBouOld_.data();
    const double* L = w.LENSEG_.data();
    const double *F = facCapSusSol_.data(), *Fold = facCapSusSolOld_.data();
    const double *M = facCapMph_.data(), *Mold = facCapMphOld_.data();

    watloops::Reactions r{};
    r.k = modules_.transformation->COFRATTRAWAT(cmp);
    if (!later) {
        SEDIMENT& sed = *modules_.sediment;
        r.conAir = f.CONAIR();
        const bool volatile_ = f.PREVAPREF(cmp) != 0.0;
        r.seepage = h.WIDFLDDRA() * seepage0_;
        r.g = 2.0 * sed.THETASAT(1) * cofDifSed1_ * h.LENPERSEDBOU(0) / sed.THILAY(1);
        r.noSeepageSource = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
        if (!f.CofTrfLiq.created) modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(f.CofTrfLiq);
        if (!f.CofHenry.created) modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(f.CofHenry);
        r.tr = cells::column(f.CofTrfLiq, cmp) - 1;
        const double* henry = cells::column(f.CofHenry, cmp) - 1;
        r.henry = volatile_ ? henry : nullptr;
        // Layer 1 of each segment, as element i of the scratch space.
        const double* conSed = cells::column(sc.ConLiqSed, 1, cmp);
        const std::size_t conSedStride = static_cast<std::size_t>(sc.ConLiqSed.nl);
        watSedScratch_.resize(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i)
            watSedScratch_[i] = conSed[static_cast<std::size_t>(i - 1) * conSedStride];
        r.cSed = watSedScratch_.data();
        const auto& formation = modules_.transformation->VMRFORWATSTORE();
        if (formation.created)
            r.formation = formation.SEGCMP.data() + static_cast<std::size_t>(cmp - 1) * n - 1;
    }
    cells::WaterPosition pos{};
    const double* cOld = nullptr;
    double* next = nullptr;
    if (solve) {
        pos.diagonal = seepageOnDiagonal();
        pos.inflowUp = !(h.QBOUTIMPLUSHLF(0) < 0.0);
        pos.outflowDown = !(h.QBOU(n) < 0.0);
        cOld = cells::column(sc.ConLiqWatLayOld, cmp) - 1;  // cOld[i] is segment i
        next = cells::column(sc.ConLiqWatLayNew, cmp) - 1;
    }
    double* rightHandSide = rightHandSide_.data();
    const watloops::Pass p{F,       M,          Fold,  Mold,          L,    w.DELX_.data(),
                           applied, calcOldBou, cOld,  rightHandSide, next, theta,
                           dt,      expFre,     later, pos.diagonal};
    // The terms that are the same expression in every segment, the source vector of a first
    // pass that solves and the applied dispersion at the boundaries between the segments.
    watloops::uniformTerms(n, c, p, r, solve);

    // Once the run's first warning is written, a further one only marks the run as warned
    // again: one per pass does all that the others would, and none when it is marked already.
    bool warned = positivityMarked(false);
    // What the solution of this pass leaves for laterPassOnCapacity: the right-hand side, and
    // what a later pass of the step works with, which stays for the step.
    rightHandSideCmp_ = solve ? cmp : 0;
    if (solve) {
        laterPass_ = p;
        laterPass_.Fold = laterPass_.Mold = laterPass_.cOld = nullptr;
        laterPass_.later = true;
        laterPass_.diagonal = false;
        laterRate_ = r.k;
        laterCells_ = n;
        watAppliedScratch_.resize(static_cast<std::size_t>(n) + 1);
    }

    // One segment: advection and dispersion, and with solve the totals, their checks and the
    // solution. The position and the kind of pass come as constants where they are known, so
    // each is its own loop without the tests. Every value a segment needs is read before its
    // first store: the stores may alias nothing the compiler knows of, so it would read again
    // after each one.
    auto cell = [&](int i, auto first, auto last, auto single, auto later, auto solve)
        __attribute__((always_inline)) {
        cells::WaterTerms t{};
        // Advection and dispersion; each term carries the sorbed share of the segment whose
        // concentration it multiplies. The old level's advection does not move with the
        // estimate; its dispersion takes the applied coefficient, which does.
        const bool oldAdvection = !later || single;
        if (single) {
            t.lAdvPlus = c.qHalf[1] / L[1] * (1.0 - theta) * dt * (1.0 + F[1]);
            t.rAdvPlus = c.qHalf[1] / L[1] * theta * dt * (1.0 + Fold[1]);
            t.lBdAdv = c.lBdAdv[1];
            t.rBdAdv = c.rBdAdv[1];
            t.lBdDis = c.lBdDis[1];
            t.rBdDis = c.rBdDis[1];
        } else {
            const double Li = L[i], Qi = c.qHalf[i], alphaI = c.alpha[i];
            const double Lnext = last ? 0.0 : L[i + 1], Lprev = first ? 0.0 : L[i - 1];
            const double Qprev = c.qHalf[i - 1], alphaPrev = first ? 0.0 : c.alpha[i - 1];
            const double dPlus =
                last ? 0.0 : 2.0 * c.aBouHalf[i] * applied[i] / (Li * (Lnext + Li));
            const double dMin =
                first ? 0.0 : 2.0 * c.aBouHalf[i - 1] * applied[i - 1] / (Li * (Li + Lprev));
            const double qOut = Qi / Li;    // Q[i] / L[i]
            const double qIn = Qprev / Li;  // Q[i - 1] / L[i]
            auto fill = [&](double wt, const double* Fs, bool advection, double& ddAdvPlus,
                            double& bdAdv, double& odAdv, double& ddAdvMin, double& ddDisPlus,
                            double& bdDis, double& odDis, double& ddDisMin)
                __attribute__((always_inline)) {
                const double Fi = Fs[i], Fnext = last ? 0.0 : Fs[i + 1], Fprev = Fs[i - 1];
                if (advection)
                    ddAdvPlus = qOut * wt * (last ? 1.0 : 1.0 - alphaI) * dt * (1.0 + Fi);
                if (!last) {
                    if (advection) bdAdv = qOut * wt * alphaI * dt * (1.0 + Fnext);
                    ddDisPlus = dPlus * wt * dt * (1.0 + Fi);
                    bdDis = dPlus * wt * dt * (1.0 + Fnext);
                }
                if (first) {
                    if (advection) ddAdvMin = qIn * wt * dt * (1.0 + Fi);  // Q[0] / L[1]
                } else {
                    if (advection) {
                        odAdv = qIn * wt * (1.0 - alphaPrev) * dt * (1.0 + Fprev);
                        ddAdvMin = qIn * wt * alphaPrev * dt * (1.0 + Fi);
                    }
                    odDis = dMin * wt * dt * (1.0 + Fprev);
                    ddDisMin = dMin * wt * dt * (1.0 + Fi);
                }
            };
            fill(1.0 - theta, F, true, t.lAdvPlus, t.lBdAdv, t.lOdAdv, t.lAdvMin, t.lDisPlus,
                 t.lBdDis, t.lOdDis, t.lDisMin);
            if (!oldAdvection && solve) {
                t.rAdvPlus = c.rAdvPlus[i];
                t.rAdvMin = c.rAdvMin[i];
                if (!last) t.rBdAdv = c.rBdAdv[i];
                if (!first) t.rOdAdv = c.rOdAdv[i];
            }
            fill(theta, Fold, oldAdvection, t.rAdvPlus, t.rBdAdv, t.rOdAdv, t.rAdvMin, t.rDisPlus,
                 t.rBdDis, t.rOdDis, t.rDisMin);
        }
        const bool right = !last || single;
        // What the checks and the solution read of the stores beyond the ends, and the
        // terms of the segment that the sweeps above left in the stores.
        double rv = 0.0, cPrev = 0.0, cHere = 0.0, cNext = 0.0;
        double lodKept = 0.0, rodKept = 0.0, lbdKept = 0.0, rbdKept = 0.0;
        cells::WaterTotals s{};
        if (solve) {
            t.lCap = c.lCap[i];
            t.rCap = c.rCap[i];
            t.lTra = c.lTra[i];
            t.rTra = c.rTra[i];
            t.lVol = c.lVol[i];
            t.rVol = c.rVol[i];
            t.lSedAdv = c.lSedAdv[i];
            t.rSedAdv = c.rSedAdv[i];
            t.lSedDif = c.lSedDif[i];
            t.rSedDif = c.rSedDif[i];
            rv = c.rv[i];
            if (first) {
                lodKept = c.lod[i];
                rodKept = c.rod[i];
            }
            if (!right) {
                lbdKept = c.lbd[i];
                rbdKept = c.rbd[i];
            }
            cHere = cOld[i];
            if (!first) cPrev = cOld[i - 1];
            if (!last) cNext = cOld[i + 1];
            cells::WaterPosition p = pos;
            p.first = first;
            p.last = last;
            p.single = single;
            s = cells::assemble(t, p);
        }

        // The stores of the segment.
        if (single) {
            c.lAdvPlus[1] = t.lAdvPlus;
            c.rAdvPlus[1] = t.rAdvPlus;
            c.lAdvMin[1] = c.lDisPlus[1] = c.lDisMin[1] = 0.0;
            c.rAdvMin[1] = c.rDisPlus[1] = c.rDisMin[1] = 0.0;
        } else {
            c.lAdvPlus[i] = t.lAdvPlus;
            c.lAdvMin[i] = t.lAdvMin;
            if (oldAdvection) {
                c.rAdvPlus[i] = t.rAdvPlus;
                c.rAdvMin[i] = t.rAdvMin;
            }
            if (!last) {
                c.lBdAdv[i] = t.lBdAdv;
                c.lDisPlus[i] = t.lDisPlus;
                c.lBdDis[i] = t.lBdDis;
                if (oldAdvection) c.rBdAdv[i] = t.rBdAdv;
                c.rDisPlus[i] = t.rDisPlus;
                c.rBdDis[i] = t.rBdDis;
            }
            if (!first) {
                c.lOdAdv[i] = t.lOdAdv;
                c.lOdDis[i] = t.lOdDis;
                c.lDisMin[i] = t.lDisMin;
                if (oldAdvection) c.rOdAdv[i] = t.rOdAdv;
                c.rOdDis[i] = t.rOdDis;
                c.rDisMin[i] = t.rDisMin;
            }
        }
        if (!solve) return;

        // The totals, their checks and the solution of the segment; the left-hand side
        // holds only the capacity.
        c.ldd[i] = s.ldd;
        c.rdd[i] = s.rdd;
        if (right) {
            c.lbd[i] = s.lbd;
            c.rbd[i] = s.rbd;
        }
        if (!first) {
            c.lod[i] = s.lod;
            c.rod[i] = s.rod;
        }
        const double lbd = right ? s.lbd : lbdKept, rbd = right ? s.rbd : rbdKept;
        const double lod = first ? lodKept : s.lod, rod = first ? rodKept : s.rod;
        if (!warned &&
            (lbd > 0.0 || s.ldd < 0.0 || lod > 0.0 || rbd < 0.0 || s.rdd < 0.0 || rod < 0.0))
            warned = positivityChecks(lbd, s.ldd, lod, rbd, s.rdd, rod, i, false);
        double rhs = 0.0;
        if (single)
            rhs = s.rdd * cHere + rv;
        else if (first)
            rhs = s.rdd * cHere + s.rbd * cNext + rv;
        else if (!last)
            rhs = s.rod * cPrev + s.rdd * cHere + s.rbd * cNext + rv;
        else
            rhs = s.rod * cPrev + s.rdd * cHere + rv;
        rightHandSide[i] = rhs;
        next[i] = (1.0 / s.ldd) * rhs;
    };
    const std::true_type yes;
    const std::false_type no;
    // The segments between the first and the last are alike: their terms, totals and
    // solutions in packed sweeps, and their checks in order where a total fails one.
    auto middle = [&]() {
        const bool fails = watloops::middleSegments(2, n - 1, c, p);
        if (warned || !fails) return;
        for (int i = 2; i < n && !warned; ++i)
            warned = positivityChecks(c.lbd[i], c.ldd[i], c.lod[i], c.rbd[i], c.rdd[i], c.rod[i], i,
                                      false);
    };
    auto sweep = [&](auto later, auto solve) __attribute__((always_inline)) {
        if (n == 1) {
            cell(1, yes, yes, yes, later, solve);
            return;
        }
        cell(1, yes, no, no, later, solve);
        if (n > 2) middle();
        cell(n, no, yes, no, later, solve);
    };
    if (!solve) {
        // The terms alone, for a look at them.
        for (int i = 1; i <= n; ++i) cell(i, i == 1, i == n, n == 1, later, no);
    } else if (later) {
        sweep(yes, yes);
    } else {
        sweep(no, yes);
    }
}

// With the old level at full weight (theta 1) every term of the new level but the capacity is
// a zero (or, with a factor out of range, not a number), and of the old level's terms only the
// dispersion moves with the estimate, through the applied coefficients. When these come out as
// in the pass before, and the pass before had nothing but its capacity, finite and not 0, on
// its diagonal (so each of its zeros had finite factors), this pass has the same zeros, the
// right-hand side of the pass before and its own capacity as the diagonal: it is solved from
// these, to the same bits as regularPass, with the same checks. The terms of the new level
// beside the capacity keep the zeros of the pass before (the sorbed shares are not negative,
// so the signs are the same). False, with nothing written, when that does not hold.
bool INTEGRAL::laterPassOnCapacity(int cmp) {
    // The pass that solved the compound last in this step left its set-up.
    if (laterPass_.theta != 1.0 || rightHandSideCmp_ != cmp) return false;
    const WaterCells& c = wc_;
    const int n = laterCells_;
    bool fails = false;
    if (!watloops::onCapacity(n, c, laterPass_, laterRate_, watAppliedScratch_.data(), fails))
        return false;
    if (fails && !positivityMarked(false)) {
        for (int i = 1; i <= n; ++i) {
            if (positivityChecks(c.lbd[i], c.ldd[i], c.lod[i], c.rbd[i], c.rdd[i], c.rod[i], i,
                                 false))
                break;
        }
    }
    return true;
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
        watZeros_.resize(static_cast<std::size_t>(n), 0.0);
        if (const double* flux = loads::drainageCells(modules_, n, cmp, watZeros_.data())) {
            for (int i = 1; i <= n; ++i) dra[i] = flux[i - 1] * widDra * dt;
        } else {
            for (int i = 1; i <= n; ++i) dra[i] = loads::drainage(modules_, i, cmp) * widDra * dt;
        }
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

// The water-layer scheme: assembly of the totals from the component terms, the explicit
// solution, and the Freundlich iteration of every compound with its checks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_isotherm.h"
#include "integration/mass_rounding.h"
#include "integration/watlay_step_advice.h"
#include "integration/watlay_undershoot.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "properties/temperature.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
// Whether text is the short literal name.
template <std::size_t N>
bool named(const std::string& text, const char (&name)[N]) {
    return text.size() == N - 1 && std::memcmp(text.data(), name, N - 1) == 0;
}

// The n concentrations of one level into another store (or the same one).
void copyCells(int n, const double* __restrict from, double* __restrict to) {
    if (from == to) return;
    for (int k = 0; k < n; ++k) to[k] = from[k];
}
}  // namespace

void INTEGRAL::INTEGRATECONLIQWATLAY(WATERLAYERCOMPOUNDPROPERTY& current) {
    COMPOUNDS& c = *modules_.compounds;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    EVENTHANDLER& events = *modules_.eventHandler;
    const int n = modules_.waterLayer->GETNUMSEG();
    const int numCmp = c.GETNUMCMP();
    if (firstWatLayCall_) {
        firstWatLayCall_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(sc.ConLiqWatLayOld);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(sc.ConLiqWatLayNew);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(current);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(sc.ConLiqWatLayPrv);
        c.CREATECOMPOUNDPROPERTY(sc.ConLiqWatAvg);
        const double initial = modules_.partitioning->CONSYSWATINP();
        for (int seg = 1; seg <= n; ++seg)
            c.SETWATERLAYERCOMPOUNDPROPERTY(current, seg, 1, initial);
    }
    const bool event = events.FLGEVTDRF;
    const double tolerance = event ? tolEvent_ : tolRegular_;
    // Only in Zentro's water course does the drift bring products (formed upstream).
    const bool productDrift = event && modules_.shell->CALLINGPROGRAM == CallingProgram::Zentro &&
                              modules_.hydrology->OPTWATERSYSTEMTYPE() == SystemKind::WaterCourse;
    // The passes after the first reuse terms of the first: no pass outside this loop may
    // take them for its own, also when the loop ends in an error.
    struct Passes {
        bool& later;
        ~Passes() { later = false; }
    } passes{watOldKnown_};
    fetchWaterCells();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double* cur = cells::column(current, cmp);
        double* old = cells::column(sc.ConLiqWatLayOld, cmp);
        double* prv = cells::column(sc.ConLiqWatLayPrv, cmp);
        double* next = cells::column(sc.ConLiqWatLayNew, cmp);
        if (event && cmp > 1 && !productDrift) {
            // The event takes no time: a product without drift keeps its concentration. A
            // regular step here would move it over a time the clock never passes, forming
            // what the parent never lost and exchanging what the sediment never gets.
            if (cmp == numCmp) events.FLGEVTDRF = false;
            continue;
        }
        int count = 0;
        bool converged = false;
        while (count < MaxIterations && !converged) {
            ++count;
            if (count == 1) {
                copyCells(n, cur, old);
                copyCells(n, cur, prv);
            } else {
                copyCells(n, next, cur);
            }
            watOldKnown_ = count > 1;
            if (!processWater(cmp, true)) {
                MATRIXELEMENTS();
                SOLVEDIFEQUATION(cmp);
            }
            converged = true;
            for (int k = 0; k < n; ++k) {
                if (!(std::abs(next[k] - cur[k]) <= std::abs(tolerance * next[k]))) {
                    converged = false;
                    break;
                }
            }
            if (converged) {
                if (!event) liftWaterUndershoots(cmp);
                holdWaterMassOnIsotherm(cmp);
                copyCells(n, next, cur);
            }
        }
        watOldKnown_ = false;
        if (!event) events.CLEAREVTLOA();
        // The event step mixes the drift in without transport: it has no undershoots to hand
        // back, and creeps as the regular step does where the sorbed share is large.
        if (!converged) converged = solveWaterOnIsotherm(cmp, !event);
        if (!converged) {
            // A state outside the range of numbers never converges: name it instead.
            sc.CHECKFINITESTATE(modules_.timer->GETTIMLMX());
            modules_.shell->FATALERROR(-1, "IntegrateConLiqWatLay",
                                       " Number of iterations for water layer needed is greater "
                                       "than maximum number of 50 ",
                                       " This error should not occur - please report");
        }
        if (event) {
            if (cmp == numCmp) events.FLGEVTDRF = false;
            continue;
        }
        const double solubility = solubilityWarning_ ? this->solubility(cmp) : 0.0;
        for (int seg = 1; seg <= n; ++seg) {
            if (cur[seg - 1] < 0.0 && !zeroWaterRounding(cmp, seg))
                negativeWaterConcentration(cmp, seg);
            if (solubilityWarning_ && cur[seg - 1] > solubility)
                solubilityWarning(cmp, seg, solubility);
        }
    }
}

// A solution below zero in a regular step: the undershoots of the transport scheme are handed
// back by the neighbours (see watlay_undershoot.h), before the solution is moved onto the
// isotherm, which then holds the masses as corrected. What remains below zero is reported.
void INTEGRAL::liftWaterUndershoots(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    if (n < 2) return;  // one segment has no neighbours (nor the stores of their weights)
    w.LENSEG(n);        // checks the extent of the lengths
    undershoot::liftUndershoots(
        n, cells::of(w, h.wl.WLDDCAP), w.LENSEG_.data(), cells::of(w, h.wl.WROD),
        cells::of(w, h.wl.WRBD), cells::column(sc.ConLiqWatLayOld, cmp) - 1,
        cells::column(sc.ConLiqWatLayNew, cmp) - 1, cells::column(sc.ConLiqWatLay, cmp) - 1);
}

// A concentration below zero whose mass in the segment is below zero by rounding only, judged
// against the largest mass of the water body at either level (mass_rounding.h), is zero: a
// wave that washed out leaves subnormal concentrations behind it. True when it was set so.
bool INTEGRAL::zeroWaterRounding(int cmp, int seg) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    w.LENSEG(n);  // checks the extent of the lengths
    const double* length = w.LENSEG_.data();
    const double* cap = cells::of(w, h.wl.WLDDCAP);
    const double* capOld = cells::of(w, h.wl.WRDDCAP);
    const double* old = cells::column(sc.ConLiqWatLayOld, cmp) - 1;  // old[i] is segment i
    double* cur = cells::column(sc.ConLiqWatLay, cmp) - 1;
    double scale = 0.0;
    for (int i = 1; i <= n; ++i) {
        scale = std::max(scale, std::abs(cap[i] * length[i] * cur[i]));
        scale = std::max(scale, std::abs(capOld[i] * length[i] * old[i]));
    }
    const double store = cap[seg] * length[seg];
    const double mass = store * cur[seg];
    if (!rounding::belowZeroByRounding(mass, std::abs(mass), scale, store)) return false;
    cur[seg] = 0.0;
    cells::column(sc.ConLiqWatLayNew, cmp)[seg - 1] = 0.0;
    return true;
}

// The fixed-point iteration shrinks its error by about (1 - N) times the sorbed share of the
// capacity a pass (N the Freundlich exponent): with a small exponent and a large sorbed share
// its passes run out before it converges. What it converges to holds the mass of the last
// pass on the isotherm, since only the capacity of the new level moves with the estimate: so
// the undershoots of a step with transport are handed back as on convergence, and each
// segment's concentration is then solved on the isotherm by the bracketed solve. False where
// that is no way out (a linear isotherm, a state that is not a number), for the caller to
// report.
bool INTEGRAL::solveWaterOnIsotherm(int cmp, bool transport) {
    PARTITIONING& p = *modules_.partitioning;
    const double exponent = p.EXPFRESUSSOL(cmp);
    if (SISHELLLMX::EQUAL(exponent, 1.0)) return false;
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    if (transport) liftWaterUndershoots(cmp);
    const double* area = cells::of(w, h.wl.CROSECAREA) + 1;
    const double* capacity = cells::of(w, h.wl.WLDDCAP) + 1;
    const double conSus = w.CONSUS();
    double* next = cells::column(sc.ConLiqWatLayNew, cmp);
    const auto coefficient = [&](double c) {
        double k = 0.0;
        p.COFFRESUSSOLCELLS(cmp, &c, 1, &k);
        return k;
    };
    for (int k = 0; k < n; ++k) {
        const double c = isotherm::bracketedRoot(
            capacity[k] * next[k], (1.0 + facCapMph_[k + 1]) * area[k], conSus * area[k], exponent,
            PARTITIONING::CONLIQFREMIN(), coefficient);
        if (!std::isfinite(c)) return false;
        next[k] = c;
    }
    copyCells(n, next, cells::column(sc.ConLiqWatLay, cmp));
    return true;
}

// The storage of segment i at concentration c is ((1 + M) + ConSus K(c)) A c, with M the
// macrophyte factor and A the current cross-section, as the capacity of the last pass has it.
void INTEGRAL::holdWaterMassOnIsotherm(int cmp) {
    PARTITIONING& p = *modules_.partitioning;
    const double exponent = p.EXPFRESUSSOL(cmp);
    if (SISHELLLMX::EQUAL(exponent, 1.0)) return;  // linear: the solution holds the mass
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    const double* area = cells::of(w, h.wl.CROSECAREA) + 1;
    const double conSus = w.CONSUS();
    isoCells_.resize(2 * static_cast<std::size_t>(n));
    double* linear = isoCells_.data();
    double* sorbing = linear + n;
    for (int k = 0; k < n; ++k) linear[k] = (1.0 + facCapMph_[k + 1]) * area[k];
    // The sorbing capacity is read only by the later Newton steps, each after a call of the
    // coefficients: the first call forms it.
    bool sorbingFormed = false;
    holdMassOnIsotherm(
        n, linear, sorbing, cells::of(w, h.wl.WLDDCAP) + 1, cells::column(sc.ConLiqWatLay, cmp),
        exponent, PARTITIONING::CONLIQFREMIN(),
        [&](const double* c, int cells, double* k) {
            if (!sorbingFormed) {
                sorbingFormed = true;
                for (int i = 0; i < n; ++i) sorbing[i] = conSus * area[i];
            }
            p.COFFRESUSSOLCELLS(cmp, c, cells, k);
        },
        cells::column(sc.ConLiqWatLayNew, cmp), isoWork_);
}

// Explicit update: the left-hand side holds only the capacity.
void INTEGRAL::SOLVEDIFEQUATION(int cmp) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = w.GETNUMSEG();
    const double* ldd = cells::of(w, h.wl.WLDD);
    const double* rod = cells::of(w, h.wl.WROD);
    const double* rdd = cells::of(w, h.wl.WRDD);
    const double* rbd = cells::of(w, h.wl.WRBD);
    const double* rv = cells::of(w, h.wl.WRV);
    const double* c = cells::column(sc.ConLiqWatLayOld, cmp) - 1;  // c[i] is segment i
    double* next = cells::column(sc.ConLiqWatLayNew, cmp) - 1;
    if (n == 1) {
        next[1] = (1.0 / ldd[1]) * (rdd[1] * c[1] + rv[1]);
        return;
    }
    next[1] = (1.0 / ldd[1]) * (rdd[1] * c[1] + rbd[1] * c[2] + rv[1]);
    for (int i = 2; i < n; ++i)
        next[i] = (1.0 / ldd[i]) * (rod[i] * c[i - 1] + rdd[i] * c[i] + rbd[i] * c[i + 1] + rv[i]);
    next[n] = (1.0 / ldd[n]) * (rod[n] * c[n - 1] + rdd[n] * c[n] + rv[n]);
}

// Downward seepage (or none) takes water of the segment's own concentration out through the
// diagonal; upward seepage brings pore water of the top layer in through the source vector.
// The sediment-water flux of the balance and the step choice follow the same rule.
bool INTEGRAL::seepageOnDiagonal() {
    return !(modules_.hydrology->FLVSED(1) < 0.0);
}

void INTEGRAL::MATRIXELEMENTS() {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    auto& s = h.wl;
    const int n = w.GETNUMSEG();
    auto a = [&](WATERLAYERPROPERTY& p) { return cells::of(w, p); };
    double *lod = a(s.WLOD), *ldd = a(s.WLDD), *lbd = a(s.WLBD), *rod = a(s.WROD), *rdd = a(s.WRDD),
           *rbd = a(s.WRBD), *rv = a(s.WRV);
    const double *lCap = a(s.WLDDCAP), *rCap = a(s.WRDDCAP), *rvDrf = a(s.WRVLOADRF);
    rightHandSideCmp_ = 0;
    if (modules_.eventHandler->FLGEVTDRF) {
        for (int i = 1; i <= n; ++i) {
            lod[i] = 0.0;
            ldd[i] = lCap[i];
            lbd[i] = 0.0;
            rod[i] = 0.0;
            rdd[i] = rCap[i];
            rbd[i] = 0.0;
            rv[i] = rvDrf[i];
        }
    } else {
        const double *lTra = a(s.WLDDTRA), *rTra = a(s.WRDDTRA), *lVol = a(s.WLDDVOL),
                     *rVol = a(s.WRDDVOL), *lSedAdv = a(s.WLDDSEDADV), *rSedAdv = a(s.WRDDSEDADV),
                     *lSedDif = a(s.WLDDSEDDIF), *rSedDif = a(s.WRDDSEDDIF),
                     *lAdvMin = a(s.WLDDADVXMINHLF), *rAdvMin = a(s.WRDDADVXMINHLF),
                     *lAdvPlus = a(s.WLDDADVXPLUSHLF), *rAdvPlus = a(s.WRDDADVXPLUSHLF),
                     *lDisMin = a(s.WLDDDISXMINHLF), *rDisMin = a(s.WRDDDISXMINHLF),
                     *lDisPlus = a(s.WLDDDISXPLUSHLF), *rDisPlus = a(s.WRDDDISXPLUSHLF),
                     *lOdAdv = a(s.WLODADV), *rOdAdv = a(s.WRODADV), *lOdDis = a(s.WLODDIS),
                     *rOdDis = a(s.WRODDIS), *lBdAdv = a(s.WLBDADV), *rBdAdv = a(s.WRBDADV),
                     *lBdDis = a(s.WLBDDIS), *rBdDis = a(s.WRBDDIS), *rvAtm = a(s.WRVLOAATMDEP),
                     *rvDra = a(s.WRVLOADRA), *rvDraUp = a(s.WRVLOADRAUPBOU),
                     *rvRnf = a(s.WRVLOARNF), *rvRnfUp = a(s.WRVLOARNFUPBOU), *rvVol = a(s.WRVVOL),
                     *rvSedAdv = a(s.WRVSEDADV), *rvSedDif = a(s.WRVSEDDIF), *rvFor = a(s.WRVFOR);
        cells::WaterPosition pos{};
        pos.diagonal = seepageOnDiagonal();
        pos.inflowUp = !(h.QBOUTIMPLUSHLF(0) < 0.0);
        pos.outflowDown = !(h.QBOU(n) < 0.0);
        // The sources do not move with the estimate: a later pass of the step finds them.
        pos.sources = !watOldKnown_;
        for (int i = 1; i <= n; ++i) {
            // All of the cell is read before its first store.
            const cells::WaterTerms t{
                lCap[i],     rCap[i],     lTra[i],    rTra[i],     lVol[i],     rVol[i],
                lSedAdv[i],  rSedAdv[i],  lSedDif[i], rSedDif[i],  lAdvMin[i],  rAdvMin[i],
                lAdvPlus[i], rAdvPlus[i], lDisMin[i], rDisMin[i],  lDisPlus[i], rDisPlus[i],
                lOdAdv[i],   rOdAdv[i],   lOdDis[i],  rOdDis[i],   lBdAdv[i],   rBdAdv[i],
                lBdDis[i],   rBdDis[i],   rvDrf[i],   rvAtm[i],    rvDra[i],    rvDraUp[i],
                rvRnf[i],    rvRnfUp[i],  rvVol[i],   rvSedAdv[i], rvSedDif[i], rvFor[i]};
            pos.first = i == 1;
            pos.last = i == n;
            pos.single = n == 1;
            const cells::WaterTotals v = cells::assemble(t, pos);
            ldd[i] = v.ldd;
            rdd[i] = v.rdd;
            if (!pos.last || pos.single) {
                lbd[i] = v.lbd;
                rbd[i] = v.rbd;
            }
            if (!pos.first) {
                lod[i] = v.lod;
                rod[i] = v.rod;
            }
            if (pos.sources) rv[i] = v.rv;
        }
    }
    // Once the run's first warning is written, a further one only marks the run as warned
    // again: one per call does all that the others would.
    for (int i = 1; i <= n; ++i) {
        if (positivityChecks(lbd[i], ldd[i], lod[i], rbd[i], rdd[i], rod[i], i, false)) break;
    }
}

// The first positivity condition that the totals of one cell fail is warned about; true when
// a warning was raised.
bool INTEGRAL::positivityChecks(double lbd, double ldd, double lod, double rbd, double rdd,
                                double rod, int cell, bool sediment) {
    if (lbd > 0.0)
        positivityWarning(1, "lbd", cell, lbd, sediment);
    else if (ldd < 0.0)
        positivityWarning(2, "ldd", cell, ldd, sediment);
    else if (lod > 0.0)
        positivityWarning(3, "lod", cell, lod, sediment);
    else if (rbd < 0.0)
        positivityWarning(4, "rbd", cell, rbd, sediment);
    else if (rdd < 0.0)
        positivityWarning(5, "rdd", cell, rdd, sediment);
    else if (rod < 0.0)
        positivityWarning(6, "rod", cell, rod, sediment);
    else
        return false;
    return true;
}

// Once the run's one written warning is out and the record holds a positivity warning of the
// scheme, a further one leaves everything as it is: the run is marked as warned already.
// A scheme that fails a condition fails it in step after step, so this is asked every step:
// the names are compared in place, without a call of the library.
bool INTEGRAL::positivityMarked(bool sediment) const {
    const SISHELLLMX& shell = *modules_.shell;
    if (shell.ERRORRECORD.code != -2 || !shell.WARNINGSISSUED || shell.WARNONCEPENDING())
        return false;
    const std::string& routine = shell.ERRORRECORD.routine;
    return sediment ? named(routine, "SedMatrixElements") : named(routine, "MatrixElements");
}

// One positivity warning of either scheme; only the first of the run reaches the warning
// file, but every one marks the run as warned.
void INTEGRAL::positivityWarning(int number, const char* name, int cell, double value,
                                 bool sediment) {
    static const char* const conditions[] = {"",
                                             "(lbd =< 0) not fulfilled",
                                             "(ldd >= 0) not fulfilled",
                                             "(lod =< 0) not fulfilled",
                                             "(rbd >= 0) not fulfilled",
                                             "(rdd >= 0) not fulfilled",
                                             "(rod >= 0) not fulfilled"};
    SISHELLLMX& shell = *modules_.shell;
    const std::string_view routine = sediment ? "SedMatrixElements" : "MatrixElements";
    // Only the first warning of the run reaches the file and nothing reads the texts of the
    // later ones: they are not made, as a scheme may fail the condition in every step. The
    // record usually names the routine already, as the scheme fails in step after step.
    if (!shell.WARNONCEPENDING()) {
        shell.ERRORRECORD.code = -2;
        if (std::string_view(shell.ERRORRECORD.routine) != routine)
            shell.ERRORRECORD.routine = routine;
        shell.PRINTWARNING(Warning::Once);
        return;
    }
    std::string first = "Positivity condition " + std::to_string(number) + " " + conditions[number];
    if (sediment && number == 5) first = "Positivity condition 5 (rdd >= 0)not fulfilled";
    const std::string second = std::string(sediment ? "At layer: " : "At segment: ") +
                               FormatIntegerFit("i3", cell) + " " + name + " is " +
                               FormatRealFit("e9.2", value) + " at time " +
                               SISHELLLMX::DAYTOSTR(modules_.timer->GETTIMLMX());
    std::string third;
    if (sediment) {
        third = stepadvice::tooLargeStep(modules_.timer->GETDELTIMSED());
    } else if (number == 2 || number == 5) {
        third = stepadvice::tooLargeStep(modules_.timer->GETDELTIMWAT());
    } else {
        third = "Segment lengths of waterbody too long";
    }
    shell.ERRORRECORD.set(-2, std::string(routine), first, second, third);
    shell.PRINTWARNING(Warning::Once);
}

// Solubility of the compound in water at the water temperature (g.m-3).
double INTEGRAL::solubility(int cmp) {
    WATERLAYERFLUXES& f = *modules_.waterLayerFluxes;
    const double t = modules_.temperature->TEMWAT();
    const std::size_t k = static_cast<std::size_t>(cmp - 1);
    if (solubilityTem_.size() <= k) {
        // No temperature equals NaN: every compound is evaluated on its first use.
        solubilityTem_.resize(k + 1, std::numeric_limits<double>::quiet_NaN());
        solubility_.resize(k + 1, 0.0);
    }
    if (solubilityTem_[k] == t) return solubility_[k];
    solubilityTem_[k] = t;
    solubility_[k] = f.SLBWATREF(cmp) *
                     std::exp(-(f.MOLENTSLB(cmp) / 8.31432) * (1.0 / t - 1.0 / f.TEMREFSLB(cmp)));
    return solubility_[k];
}

// The first concentration of the run above the solubility is reported; the run goes on.
void INTEGRAL::solubilityWarning(int cmp, int seg, double solubility) {
    SISHELLLMX& shell = *modules_.shell;
    const double t = modules_.temperature->TEMWAT();
    {
        std::string name = modules_.compounds->CMPNAME(cmp);
        name.erase(name.find_last_not_of(' ') + 1);
        shell.ERRORRECORD.set(
            1, "IntegrateConLiqWatLay",
            " Concentration in water layer of " + name + " exceeds solubility of " +
                FormatRealFit("e10.3", solubility) + " mg.L-1",
            " in segment " + FormatIntegerFit("i3", seg) + " at " +
                SISHELLLMX::DAYTOSTR(modules_.timer->GETTIMLMX()) + " and temperature of " +
                FormatRealFit("f5.1", t - 273.15) + " C.",
            " This is first occurrence; check concentrations in out file for other occurrences.");
        shell.PRINTWARNING(Warning::Block);
        solubilityWarning_ = false;
    }
}

void INTEGRAL::negativeWaterConcentration(int cmp, int seg) {
    SISHELLLMX& shell = *modules_.shell;
    HYDROLOGY& h = *modules_.hydrology;
    TIMER& timer = *modules_.timer;
    shell.units().WriteLine(
        files::UnitErrors,
        "     Date        TimLmx     C   S  ConLiqWatLay DelTim LenSeg   Wrdd    WrddAdvXMinH  "
        "WrddAdvXPlH WrddDisXMinH WrddDisXPlH WrddCap      WrddTra    WrddVol   WrddSedAdv    "
        "WrddSedDif    Wrv       WrvVol      WrvFor   WrvSedDif");
    const std::string date = SISHELLLMX::DAYTOSTR(timer.GETTIMLMX()).substr(0, 11);
    // A segment number beyond the field widens it rather than print as asterisks.
    std::string row = "  " + date + "  " +
                      FormatReal("f10.4", timer.GETTIMLMX() - shell.TIMSTART()) + "  " +
                      FormatInteger("i2", cmp) + "  " + FormatIntegerFit("i2", seg) + "  " +
                      FormatReal("e10.3", modules_.systemConcentration->CONLIQWATLAYOLD(seg, cmp)) +
                      "  " + FormatReal("f6.1", timer.GETDELTIMWAT()) + "  " +
                      FormatReal("f6.1", modules_.waterLayer->LENSEG(seg));
    for (double v :
         {h.WRDD(seg), h.WRDDADVXMINHLF(seg), h.WRDDADVXPLUSHLF(seg), h.WRDDDISXMINHLF(seg),
          h.WRDDDISXPLUSHLF(seg), h.WRDDCAP(seg), h.WRDDTRA(seg), h.WRDDVOL(seg), h.WRDDSEDADV(seg),
          h.WRDDSEDDIF(seg), h.WRV(seg), h.WRVVOL(seg), h.WRVFOR(seg), h.WRVSEDDIF(seg)})
        row += "  " + FormatReal("e10.3", v);
    shell.units().WriteLine(files::UnitErrors, row);
    shell.FATALERROR(-1, "IntegrateConLiqWatLay",
                     " Negative concentration of compound encountered in layer ",
                     negativeWaterCause(seg));
}

// What the totals of the step that left a concentration below zero tell the user. The
// undershoots of the scheme's transfers are lifted (see watlay_undershoot.h), so what is left
// below zero holds less than nothing without its neighbours' negative weights: a segment that
// holds no water, or a step too long for a diagonal (ldd, rdd, or rdd less what those weights
// carry in). A step is named only where a run with it and every other input as it stands gets
// past this step: the step that keeps every failing diagonal at or above zero, in the form
// the input takes; where no input can give it, what is wrong is said without a number.
std::string INTEGRAL::negativeWaterCause(int seg) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    SISHELLLMX& shell = *modules_.shell;
    auto& s = h.wl;
    const int n = w.GETNUMSEG();
    auto a = [&](WATERLAYERPROPERTY& p) { return cells::of(w, p); };
    const double *ldd = a(s.WLDD), *rod = a(s.WROD), *rdd = a(s.WRDD), *rbd = a(s.WRBD),
                 *lCap = a(s.WLDDCAP), *rCap = a(s.WRDDCAP);
    w.LENSEG(n);  // checks the extent of the lengths
    const double* length = w.LENSEG_.data();
    for (int i = 1; i <= n; ++i) {
        if (!(lCap[i] > 0.0) || !(rCap[i] > 0.0))
            return " Segment " + FormatIntegerFit("i3", i) +
                   " holds no water (capacity not above zero): no time step helps";
    }
    const double dt = modules_.timer->GETDELTIMWAT();
    stepadvice::FailingDiagonals failing{seg, dt};
    const char* stepName = "";
    for (int i = 1; i <= n; ++i) {
        if (failing.note(i, lCap[i], ldd[i])) stepName = "ldd";
        // The low-order diagonal is at most rdd: it fails wherever rdd does, and its limit
        // is the one that holds.
        if (failing.note(i, rCap[i], stepadvice::lowOrderDiagonal(n, i, rdd, rod, rbd, length)))
            stepName = rdd[i] < 0.0 ? "rdd" : "low-order rdd";
    }
    if (failing.named == 0) return " This error should not occur - please report";
    const int stepSeg = failing.named;
    const double limit = failing.limit;
    const std::string head = " " + stepadvice::tooLargeStep(dt) + " for segment " +
                             FormatIntegerFit("i3", stepSeg) + " (" + stepName + " < 0)";
    if (shell.OPTHYDINP() == OptInp::Daily)
        return head + "; the water step of daily input is fixed";
    double step = 0.0;
    const char* keyword = "TimStpWat";
    if (shell.OPTTIMSTP() == OptTimStp::Calc) {
        // The calculated steps are never shorter than 0.01 s.
        keyword = "MaxTimStpWat";
        step = stepadvice::calculatedStepWithin(limit);
        if (step == 0.0) return head + "; the calculated steps are not shorter than 0.01 s";
    } else {
        step = stepadvice::inputStepWithin(limit, w.TIMSTPSED());
        if (step == 0.0)
            return head + "; no TimStpWat of at least 0.001 s that fits TimStpSed is short enough";
    }
    return head + ": set " + keyword + " to at most " + stepadvice::stepText(step) + " s";
}

}  // namespace limnex

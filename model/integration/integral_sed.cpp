// The sediment scheme: assembly of the totals of one column, the explicit solution, the
// Freundlich iteration of every column with its checks, and the conversion of the initial
// total contents into pore-water concentrations.
#include <cmath>
#include <limits>
#include <string>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_isotherm.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/packed_loops.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

void INTEGRAL::INTEGRATECONLIQSED(SEDIMENTWATLAYCOMPOUNDPROPERTY& current) {
    COMPOUNDS& c = *modules_.compounds;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    const int numLay = modules_.sediment->GETNUMLAY();
    const int numCmp = c.GETNUMCMP();
    if (firstSedCall_) {
        firstSedCall_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(sc.ConLiqSedOld);
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(sc.ConLiqSedNew);
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(sc.ConLiqSedPrv);
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(current);
        for (int cmp = 1; cmp <= numCmp; ++cmp) {
            for (int seg = 1; seg <= numSeg; ++seg) {
                double* cur = cells::column(current, seg, cmp);
                double* prv = cells::column(sc.ConLiqSedPrv, seg, cmp);
                for (int lay = 1; lay <= numLay; ++lay) {
                    const double pore = convertInitialContent(lay, seg, cmp);
                    prv[lay - 1] = cur[lay - 1];
                    cur[lay - 1] = pore;
                }
            }
        }
    }
    // The transport terms of one column serve the next column of the same compound.
    struct ColumnLoop {
        INTEGRAL& i;
        explicit ColumnLoop(INTEGRAL& in) : i(in) { i.sedColumnLoop_ = true; }
        ~ColumnLoop() {
            i.sedColumnLoop_ = false;
            i.sedTransport_ = SedTransport::Stale;
        }
    } columnLoop(*this);
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        sedTransport_ = SedTransport::Stale;
        const double exponent = modules_.partitioning->EXPFRESED(cmp);
        const bool linear = SISHELLLMX::EQUAL(exponent, 1.0);
        for (int seg = 1; seg <= numSeg; ++seg) {
            double* cur = cells::column(current, seg, cmp);
            double* old = cells::column(sc.ConLiqSedOld, seg, cmp);
            double* prv = cells::column(sc.ConLiqSedPrv, seg, cmp);
            double* next = cells::column(sc.ConLiqSedNew, seg, cmp);
            int count = 0;
            bool converged = false;
            while (count < MaxIterations && !converged) {
                ++count;
                if (count == 1) {
                    for (int k = 0; k < numLay; ++k) old[k] = cur[k];
                } else {
                    for (int k = 0; k < numLay; ++k) cur[k] = next[k];
                }
                sedOldKnown_ = count > 1;
                const bool newton = !linear && !sedSeepage_;
                if (sedOldKnown_ && !sedSeepage_) {
                    converged = sedCapacityPass(seg, cmp, newton, exponent);
                } else {
                    SEDPROCESSELEMENTS(seg, cmp);
                    SEDMATRIXELEMENTS(seg, cmp);
                    converged = sedSolve(seg, cmp, newton, exponent);
                }
                if (converged) {
                    if (!newton) holdSedimentMassOnIsotherm(seg, cmp);
                    for (int k = 0; k < numLay; ++k) prv[k] = cur[k] = next[k];
                }
            }
            sedOldKnown_ = false;
            if (!converged) {
                sc.CHECKFINITESTATE(modules_.timer->GETTIMLMX());
                modules_.shell->FATALERROR(
                    -1, "IntegrateConLiqSed",
                    " Number of iterations for sediment needed is greater than maximum number of "
                    "50 ",
                    " This error should not occur - please report",
                    " in sediment column under water layer segment " + FormatInteger("i3", seg));
            }
            for (int lay = 1; lay <= numLay; ++lay)
                if (cur[lay - 1] < 0.0) negativeSedimentConcentration(cmp, seg, lay);
        }
    }
}

// The content of layer l at pore-water concentration c is (THETASAT + RHO K(c)) c, as the
// capacity of the last pass has it.
void INTEGRAL::holdSedimentMassOnIsotherm(int seg, int cmp) {
    PARTITIONING& p = *modules_.partitioning;
    const double exponent = p.EXPFRESED(cmp);
    if (SISHELLLMX::EQUAL(exponent, 1.0)) return;  // linear: the solution holds the mass
    SEDIMENT& sed = *modules_.sediment;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    holdMassOnIsotherm(
        sed.GETNUMLAY(), thetaSatLay_.data() + 1, rhoLay_.data() + 1,
        cells::of(sed, modules_.hydrology->sd.SLDDCAP) + 1, cells::column(sc.ConLiqSed, seg, cmp),
        exponent, PARTITIONING::CONLIQFREMIN(),
        [&](const double* c, int cells, double* k) { p.COFFRESEDCOLUMN(cmp, seg, c, cells, k); },
        cells::column(sc.ConLiqSedNew, seg, cmp), isoWork_);
}

// Pore-water concentration of a layer from its total content, by fixed-point iteration on
// the Freundlich coefficient.
double INTEGRAL::convertInitialContent(int lay, int seg, int cmp) {
    PARTITIONING& p = *modules_.partitioning;
    SEDIMENT& sed = *modules_.sediment;
    const double total = p.CONSYSSED(lay, seg, cmp);
    const double exponent = p.EXPFRESED(cmp);
    const double linear = sed.CNTOM(lay) * p.KOMSED(cmp);
    double c = total;
    for (int pass = 1; pass <= MaxConversionIterations; ++pass) {
        const double c0 = c;
        const double kd =
            SISHELLLMX::EQUAL(exponent, 1.0)
                ? linear
                : linear * std::pow(p.CONLIQREFSED(cmp), 1.0 - exponent) *
                      std::pow(std::max(c0, PARTITIONING::CONLIQFREMIN()), exponent - 1.0);
        c = total / (sed.THETASAT(lay) + sed.RHO(lay) * kd);
        if (std::abs(c - c0) < std::max(1e-4 * std::abs(c), 1e-30)) return c;
    }
    modules_.shell->FATALERROR(
        -1, "IntegrateConLiqSed",
        " The initial pore-water concentration does not converge in sediment layer " +
            FormatInteger("i3", lay),
        " under water layer segment " + FormatInteger("i3", seg),
        " after " + std::to_string(MaxConversionIterations) + " iterations");
}

// Capacity of the new level, pore water plus sorbed per unit of pore-water concentration, at
// the current estimate of the column; the sorbed part is kept for the Newton step.
void INTEGRAL::sedNewCapacity(int seg, int cmp) {
    const int n = modules_.sediment->GETNUMLAY();
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    modules_.partitioning->COFFRESEDCOLUMN(cmp, seg, cells::column(sc.ConLiqSed, seg, cmp), n,
                                           facCapSed_.data() + 1);
    for (int l = 1; l <= n; ++l) {
        sedSorbed_[l] = rhoLay_[l] * facCapSed_[l];
        facCapSed_[l] = thetaSatLay_[l] + sedSorbed_[l];
    }
}

namespace {

// The capacity terms of layers 1..n (element k is layer k + 1) from their Freundlich
// coefficients kf, which the capacities replace, and the left diagonal of the transport sum
// base with them; the result is whether a diagonal element is negative.
LIMNEX_PACKED_LOOP
bool capacityDiagonal(int n, const double* __restrict theta, const double* __restrict rho,
                      double* __restrict kf, double* __restrict sorbed, double k, double weight,
                      double dt, const double* __restrict base, double* __restrict ddCap,
                      double* __restrict ddTra, double* __restrict ldd) {
    // The flags are doubles so that the loops vectorise.
    double negative = 0.0;
    for (int i = 0; i < n; ++i) {
        sorbed[i] = rho[i] * kf[i];
        const double cap = theta[i] + sorbed[i];
        kf[i] = cap;
        const double tra = cap * k * weight * dt;
        ddCap[i] = cap;
        ddTra[i] = tra;
        ldd[i] = base[i] + cap + tra;
        negative = ldd[i] < 0.0 ? 1.0 : negative;
    }
    return negative != 0.0;
}

// Without seepage a pass over a column changes only its left diagonal: ldd(c) = base +
// f (THETASAT + RHO K(c)), K the Freundlich coefficient of the estimate c, and the pass
// solves ldd(c) x = rhs layer by layer. The passes stop at the root of ldd(x) x = rhs, and
// with d(K(x) x)/dx = N K(x) above the limit the Newton step from c is
//     x = c + ldd(c) (pass - c) / (ldd(c) + f RHO K(c) (N - 1)),
// which needs no power beyond those of the pass and stops after one or two passes where
// the fixed point takes four or five. The test and its tolerance stay; the accepted value
// lies within the square of its last change from the root, so it holds the scheme's mass
// without an isotherm step.
// solveColumn solves layers 1..n (element k is layer k + 1) from the estimate c, with the
// Newton step where newton holds; the result is whether every layer of x lies within the
// tolerance of c. Every cell is stepped and the step then taken or not, without branches.
LIMNEX_PACKED_LOOP
bool solveColumn(int n, const double* __restrict ldd, const double* __restrict rhs, bool newton,
                 const double* __restrict sorbed, const double* __restrict c, double f,
                 double exponent, double tol, double* __restrict x) {
    if (newton) {
        const double limit = PARTITIONING::CONLIQFREMIN();
        const double largest = std::numeric_limits<double>::max();
        const double order = exponent - 1.0;
        for (int i = 0; i < n; ++i) {
            const double pass = (1.0 / ldd[i]) * rhs[i];
            const double slope = ldd[i] + f * sorbed[i] * order;
            // At or below the limit the coefficient is constant: the pass is the Newton
            // step. On a concave isotherm Newton may overshoot below zero: the pass's
            // positive solution is kept then.
            const double step = c[i] + ldd[i] * (pass - c[i]) / slope;
            const bool take =
                (c[i] > limit) & (std::abs(step) <= largest) & ((step > 0.0) | !(pass > 0.0));
            x[i] = take ? step : pass;
        }
    } else {
        for (int i = 0; i < n; ++i) x[i] = (1.0 / ldd[i]) * rhs[i];
    }
    double failed = 0.0;
    for (int i = 0; i < n; ++i)
        failed = std::abs(x[i] - c[i]) <= std::abs(tol * x[i]) ? failed : 1.0;
    return failed == 0.0;
}

}  // namespace

// A later pass over a column without seepage: since the first pass only the capacity of the
// new level has moved with the estimate, so its terms and the left diagonal are refreshed
// (the transport sum of the diagonal stands) and the right-hand side of the first pass is
// solved again, followed by the Newton step where it is taken. Each layer is finished in one
// sweep; the result is whether the pass converged.
bool INTEGRAL::sedCapacityPass(int seg, int cmp, bool newton, double exponent) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    auto& s = h.sd;
    const int n = sed.GETNUMLAY();
    const double dt = modules_.timer->GETDELTIMSED();
    const double weight = 1.0 - h.FACTHETASED();
    const double k = modules_.transformation->COFRATTRASED(cmp);
    sedDiagonalPerCapacity_ = 1.0 + k * weight * dt;
    const double* c = cells::column(sc.ConLiqSed, seg, cmp) - 1;  // c[l] is layer l
    modules_.partitioning->COFFRESEDCOLUMN(cmp, seg, c + 1, n, facCapSed_.data() + 1);
    double* ldd = cells::of(sed, s.SLDD);
    bool negative =
        capacityDiagonal(n, thetaSatLay_.data() + 1, rhoLay_.data() + 1, facCapSed_.data() + 1,
                         sedSorbed_.data() + 1, k, weight, dt, sedLddBase_.data() + 1,
                         cells::of(sed, s.SLDDCAP) + 1, cells::of(sed, s.SLDDTRA) + 1, ldd + 1);
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    if (n > 1 && h.FLWWATSPG() < 0.0 && !marela) {
        ldd[1] -= cells::of(sed, s.SLDDADVZMINHLF)[1];
        negative |= ldd[1] < 0.0;
    }
    // The other totals are as the first pass checked them.
    if (negative || sedOtherSuspect_) sedPositivityChecks();
    double* next = cells::column(sc.ConLiqSedNew, seg, cmp);
    return solveColumn(n, ldd + 1, sedRhs_.data() + 1, newton, sedSorbed_.data() + 1, c + 1,
                       sedDiagonalPerCapacity_, exponent, tolSed_, next);
}

void INTEGRAL::SOLVEDIFEQUATIONSED(int seg, int cmp) {
    sedRightHandSide(seg, cmp);
    SEDIMENT& sed = *modules_.sediment;
    const int n = sed.GETNUMLAY();
    const double* ldd = cells::of(sed, modules_.hydrology->sd.SLDD);
    double* next = cells::column(modules_.systemConcentration->ConLiqSedNew, seg, cmp) - 1;
    const double* rhs = sedRhs_.data();
    for (int l = 1; l <= n; ++l) next[l] = (1.0 / ldd[l]) * rhs[l];
}

// The right-hand side at the old level, kept for the later passes over the column.
void INTEGRAL::sedRightHandSide(int seg, int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = sed.GETNUMLAY();
    const double* rod = cells::of(sed, h.sd.SROD);
    const double* rdd = cells::of(sed, h.sd.SRDD);
    const double* rbd = cells::of(sed, h.sd.SRBD);
    const double* rv = cells::of(sed, h.sd.SRV);
    const double* c = cells::column(sc.ConLiqSedOld, seg, cmp) - 1;  // c[l] is layer l
    sedRhs_.resize(n + 1);
    double* rhs = sedRhs_.data();
    if (n == 1) {
        rhs[1] = rdd[1] * c[1] + rv[1];
    } else {
        rhs[1] = rdd[1] * c[1] + rbd[1] * c[2] + rv[1];
        for (int l = 2; l < n; ++l)
            rhs[l] = rod[l] * c[l - 1] + rdd[l] * c[l] + rbd[l] * c[l + 1] + rv[l];
        rhs[n] = rod[n] * c[n - 1] + rdd[n] * c[n] + rv[n];
    }
}

// The first pass's solution of the column with the Newton step where it is taken; the result
// is whether it converged.
bool INTEGRAL::sedSolve(int seg, int cmp, bool newton, double exponent) {
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = modules_.sediment->GETNUMLAY();
    sedRightHandSide(seg, cmp);
    return solveColumn(n, cells::of(*modules_.sediment, modules_.hydrology->sd.SLDD) + 1,
                       sedRhs_.data() + 1, newton, sedSorbed_.data() + 1,
                       cells::column(sc.ConLiqSed, seg, cmp), sedDiagonalPerCapacity_, exponent,
                       tolSed_, cells::column(sc.ConLiqSedNew, seg, cmp));
}

// The totals without the capacity, transformation and source terms are the same for every
// column of a compound: the off-diagonal totals, and the transport sums of the diagonals, to
// which each column adds its own terms in the order of the full sums.
void INTEGRAL::sedTransportTotals(bool downward) {
    SEDIMENT& sed = *modules_.sediment;
    auto& s = modules_.hydrology->sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    double *lod = a(s.SLOD), *lbd = a(s.SLBD), *rod = a(s.SROD), *rbd = a(s.SRBD);
    const double *lAdvPlus = a(s.SLDDADVZPLUSHLF), *rAdvPlus = a(s.SRDDADVZPLUSHLF),
                 *lAdvMin = a(s.SLDDADVZMINHLF), *rAdvMin = a(s.SRDDADVZMINHLF),
                 *lDisPlus = a(s.SLDDDISZPLUSHLF), *rDisPlus = a(s.SRDDDISZPLUSHLF),
                 *lDisMin = a(s.SLDDDISZMINHLF), *rDisMin = a(s.SRDDDISZMINHLF),
                 *lAdv = a(s.SLDDADV), *rAdv = a(s.SRDDADV), *lOdAdv = a(s.SLODADV),
                 *rOdAdv = a(s.SRODADV), *lOdDis = a(s.SLODDIS), *rOdDis = a(s.SRODDIS),
                 *lBdAdv = a(s.SLBDADV), *rBdAdv = a(s.SRBDADV), *lBdDis = a(s.SLBDDIS),
                 *rBdDis = a(s.SRBDDIS);
    sedLddBase_.resize(n + 1);
    sedRddBase_.resize(n + 1);
    double* lddBase = sedLddBase_.data();
    double* rddBase = sedRddBase_.data();
    lbd[1] = lBdAdv[1] - lBdDis[1];
    rbd[1] = -rBdAdv[1] + rBdDis[1];
    lddBase[1] = lAdvPlus[1] + lDisPlus[1] + lDisMin[1];
    rddBase[1] = -rAdvPlus[1] - rDisPlus[1] - rDisMin[1];
    for (int l = 2; l < n; ++l) {
        lddBase[l] = lAdvPlus[l] + lDisPlus[l] - lAdvMin[l] + lDisMin[l];
        rddBase[l] = -rAdvPlus[l] - rDisPlus[l] + rAdvMin[l] - rDisMin[l];
    }
    for (int l = 2; l <= n; ++l) {
        lod[l] = -lOdAdv[l] - lOdDis[l];
        lbd[l] = lBdAdv[l] - lBdDis[l];
        rod[l] = rOdAdv[l] + rOdDis[l];
        rbd[l] = -rBdAdv[l] + rBdDis[l];
    }
    // Bottom layer: seepage leaves through the bottom, or enters with ConWatSpg.
    lod[n] = -lOdAdv[n] - lOdDis[n];
    rod[n] = rOdAdv[n] + rOdDis[n];
    lddBase[n] = downward ? lAdv[n] - lAdvMin[n] + lDisMin[n] : -lAdvMin[n] + lDisMin[n];
    rddBase[n] = downward ? -rAdv[n] + rAdvMin[n] - rDisMin[n] : rAdvMin[n] - rDisMin[n];
    // A warning is rare: a branch-free scan decides whether the checks need walking.
    sedTransportSuspect_ = false;
    for (int l = 1; l <= n; ++l)
        sedTransportSuspect_ |= (lbd[l] > 0.0) | (lod[l] > 0.0) | (rbd[l] < 0.0) | (rod[l] < 0.0);
}

void INTEGRAL::SEDMATRIXELEMENTS(int seg, int cmp) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    auto& s = h.sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    double *ldd = a(s.SLDD), *rdd = a(s.SRDD), *rv = a(s.SRV);
    const double *lAdvMin = a(s.SLDDADVZMINHLF), *rAdvMin = a(s.SRDDADVZMINHLF),
                 *lCap = a(s.SLDDCAP), *rCap = a(s.SRDDCAP), *lTra = a(s.SLDDTRA),
                 *rTra = a(s.SRDDTRA), *rvAdv = a(s.SRVADV), *rvDis = a(s.SRVDIS),
                 *rvErs = a(s.SRVLOAERS), *rvFor = a(s.SRVFOR);
    const bool downward = !(h.FLWWATSPG() < 0.0);
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    const bool upwardOut = !downward && !marela;  // the top layer's water leaves upward
    if (sedTransport_ != SedTransport::Kept) {
        sedTransportTotals(downward);
        // Within the column loop of a compound without seepage they hold for its next column.
        sedTransport_ = sedColumnLoop_ && !sedSeepage_ ? SedTransport::Kept : SedTransport::Stale;
    }
    const double* lddBase = sedLddBase_.data();
    const double* rddBase = sedRddBase_.data();
    // The left diagonal holds the capacity of the new level: the only part of the matrix a
    // later pass over the column without seepage changes.
    for (int l = 1; l <= n; ++l) ldd[l] = lddBase[l] + lCap[l] + lTra[l];
    const bool top = n > 1;  // a single layer is a bottom layer
    if (top && upwardOut) ldd[1] -= lAdvMin[1];
    const double thetaS = h.FACTHETASED();
    const double cw = sc.CONLIQWATLAYEXCSED(seg, cmp);
    const double cw0 = sc.CONLIQWATLAYEXCSEDPRV(seg, cmp);
    for (int l = 1; l <= n; ++l) {
        rdd[l] = rddBase[l] + rCap[l] - rTra[l];
        rv[l] = rvErs[l] + rvFor[l];
    }
    // Top layer: the exchange with the water layer.
    if (top && downward) {
        rv[1] = cw0 * thetaS * (rvAdv[1] + rvDis[1]) + cw * (1.0 - thetaS) * (rvAdv[1] + rvDis[1]) +
                rvErs[1] + rvFor[1];
    } else if (top) {
        if (!marela) rdd[1] += rAdvMin[1];
        rv[1] = cw0 * thetaS * rvDis[1] + cw * (1.0 - thetaS) * rvDis[1] + rvErs[1] + rvFor[1];
    }
    // The inflow term carries the sign of the (upward, negative) seepage: the water
    // entering from below brings its substance in.
    if (!downward) rv[n] = -rvAdv[n] + rvErs[n] + rvFor[n];
    sedOtherSuspect_ = sedTransportSuspect_;
    for (int l = 1; l <= n; ++l) sedOtherSuspect_ |= rdd[l] < 0.0;
    bool suspect = sedOtherSuspect_;
    for (int l = 1; l <= n; ++l) suspect |= ldd[l] < 0.0;
    if (suspect) sedPositivityChecks();
}

// The positivity conditions of the totals of every layer: the first that fails in a layer is
// warned about.
void INTEGRAL::sedPositivityChecks() {
    SEDIMENT& sed = *modules_.sediment;
    auto& s = modules_.hydrology->sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    const double *lod = a(s.SLOD), *ldd = a(s.SLDD), *lbd = a(s.SLBD), *rod = a(s.SROD),
                 *rdd = a(s.SRDD), *rbd = a(s.SRBD);
    // One warning per call does all that the others would (see MATRIXELEMENTS).
    for (int l = 1; l <= n; ++l) {
        if (positivityChecks(lbd[l], ldd[l], lod[l], rbd[l], rdd[l], rod[l], l, true)) break;
    }
}

void INTEGRAL::negativeSedimentConcentration(int cmp, int seg, int lay) {
    SISHELLLMX& shell = *modules_.shell;
    HYDROLOGY& h = *modules_.hydrology;
    TIMER& timer = *modules_.timer;
    shell.units().WriteLine(
        files::UnitErrors,
        "     Date        TimLmx     C   L   S  ConLiqSed DelTimSed  ThiLay   Srdd   SrddAdvZPlH "
        "SrddDisZMinH SrddDisZPlH        SrddCap    SrddTra    Srv         SrvFor    SrvDis");
    const std::string date = SISHELLLMX::DAYTOSTR(timer.GETTIMLMX()).substr(0, 11);
    std::string row =
        "  " + date + "  " + FormatReal("f10.4", timer.GETTIMLMX() - shell.TIMSTART()) + "  " +
        FormatInteger("i2", cmp) + "  " + FormatInteger("i2", lay) + "  " +
        FormatInteger("i2", seg) + "  " +
        FormatReal("e10.3", modules_.systemConcentration->CONLIQSEDOLD(lay, seg, cmp)) + "  " +
        FormatReal("f6.1", timer.GETDELTIMSED()) + "  " +
        FormatReal("f8.5", modules_.sediment->THILAY(lay));
    for (double v :
         {h.SRDD(lay), h.SRDDADVZPLUSHLF(lay), h.SRDDDISZMINHLF(lay), h.SRDDDISZPLUSHLF(lay),
          h.SRDDCAP(lay), h.SRDDTRA(lay), h.SRV(lay), h.SRVFOR(lay), h.SRVDIS(lay)})
        row += "  " + FormatReal("e10.3", v);
    shell.units().WriteLine(files::UnitErrors, row);
    shell.FATALERROR(-1, "IntegrateConLiqSed",
                     " Negative concentration of compound encountered in sediment layer " +
                         FormatInteger("i3", lay),
                     " under water layer segment " + FormatInteger("i3", seg),
                     " This error should not occur - please report");
}

}  // namespace limnex

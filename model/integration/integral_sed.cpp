// The sediment scheme: assembly of the totals of one column, the explicit solution, the
// Freundlich iteration of every column with its checks, and the conversion of the initial
// total contents into pore-water concentrations.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/integral_cells.h"
#include "integration/integral_isotherm.h"
#include "integration/mass_rounding.h"
#include "integration/sed_column_loops.h"
#include "integration/watlay_step_advice.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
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
    // After the first step, a step without seepage needs no more of the three routines'
    // first pass than sedFirstPass does.
    const bool firstPassAlone =
        !firstSedProcessCall_ && !SISHELLLMX::NOTEQUAL(modules_.hydrology->FLVSED(0), 0.0);
    // Then the later passes take the one sweep of sedCapacityPass unless upward seepage
    // leaves the top layer.
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    const bool oneSweep =
        firstPassAlone && !(numLay > 1 && modules_.hydrology->FLWWATSPG() < 0.0 && !marela);
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        sedTransport_ = SedTransport::Stale;
        const double exponent = modules_.partitioning->EXPFRESED(cmp);
        const bool linear = SISHELLLMX::EQUAL(exponent, 1.0);
        // The transformation rate stands while the columns of the compound are integrated.
        sedRate_ = modules_.transformation->COFRATTRASED(cmp);
        if (firstPassAlone) {
            // The old level of every column at once: a column's passes touch no other's.
            sedKfOld_.resize(static_cast<std::size_t>(numSeg) * numLay);
            modules_.partitioning->COFFRESEDCOMPOUND(cmp, cells::column(current, 1, cmp),
                                                     sedKfOld_.data());
        }
        if (oneSweep && !sedSeepage_) {
            sedCompoundPasses(cmp, !linear, exponent);
            continue;
        }
        for (int seg = 1; seg <= numSeg; ++seg) {
            double* cur = cells::column(current, seg, cmp);
            double* prv = cells::column(sc.ConLiqSedPrv, seg, cmp);
            double* next = cells::column(sc.ConLiqSedNew, seg, cmp);
            bool negative = false;
            bool converged =
                sedIterateColumn(current, seg, cmp, linear, exponent, firstPassAlone, negative);
            if (!converged && solveSedimentOnIsotherm(seg, cmp)) {
                converged = true;
                negative = sedloops::accept(numLay, next, cur, prv);
            }
            if (!converged && sedSeepage_) {
                converged =
                    sedIterateWithSwitchOfStart(current, seg, cmp, linear, exponent, negative);
            }
            if (!converged) sedNotConverged(seg);
            if (negative) {
                for (int lay = 1; lay <= numLay; ++lay)
                    if (cur[lay - 1] < 0.0 && !zeroSedimentRounding(seg, cmp, lay))
                        negativeSedimentConcentration(cmp, seg, lay);
            }
        }
    }
}

// The passes over the column under segment seg until two estimates agree, at most
// MaxIterations; true when they did, with the solution accepted (negative: it holds a value
// below zero).
bool INTEGRAL::sedIterateColumn(SEDIMENTWATLAYCOMPOUNDPROPERTY& current, int seg, int cmp,
                                bool linear, double exponent, bool firstPassAlone, bool& negative) {
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int numLay = modules_.sediment->GETNUMLAY();
    double* cur = cells::column(current, seg, cmp);
    double* old = cells::column(sc.ConLiqSedOld, seg, cmp);
    double* prv = cells::column(sc.ConLiqSedPrv, seg, cmp);
    double* next = cells::column(sc.ConLiqSedNew, seg, cmp);
    int count = 0;
    bool converged = false;
    negative = false;
    while (count < MaxIterations && !converged) {
        ++count;
        if (count == 1) {
            std::copy(cur, cur + numLay, old);
        } else {
            std::copy(next, next + numLay, cur);
        }
        sedOldKnown_ = count > 1;
        const bool newton = !linear && !sedSeepage_;
        if (!sedOldKnown_ && firstPassAlone) {
            converged = sedFirstPass(seg, cmp, newton, exponent);
        } else if (sedOldKnown_ && !sedSeepage_) {
            converged = sedCapacityPass(seg, cmp, newton, exponent);
        } else {
            SEDPROCESSELEMENTS(seg, cmp);
            SEDMATRIXELEMENTS(seg, cmp);
            converged = sedSolve(seg, cmp, newton, exponent);
        }
        if (count == 1 && sedSeepage_ && !sedSwitchFrozen_) rememberSwitchOfStart();
        if (converged) {
            if (!newton) holdSedimentMassOnIsotherm(seg, cmp);
            negative = sedloops::accept(numLay, next, cur, prv);
        }
    }
    sedOldKnown_ = false;
    return converged;
}

// Under seepage the passes decide anew from each estimate at which boundaries advection and
// dispersion are off; a decision that flips from pass to pass makes the passes cycle instead
// of converge. The scheme takes its transport from the start of the step, so the decision
// taken there, in the first pass, holds for every pass of the column: the passes then differ
// only by the sorption of the new level. True when they converged (or the solution on the
// isotherm was found), with the solution accepted.
bool INTEGRAL::sedIterateWithSwitchOfStart(SEDIMENTWATLAYCOMPOUNDPROPERTY& current, int seg,
                                           int cmp, bool linear, double exponent, bool& negative) {
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const int numLay = modules_.sediment->GETNUMLAY();
    double* cur = cells::column(current, seg, cmp);
    const double* old = cells::column(sc.ConLiqSedOld, seg, cmp);
    std::copy(old, old + numLay, cur);
    std::copy(sedSwitchOfStart_.begin(), sedSwitchOfStart_.end(), pore.FacSedAdvDisBou.LAY.begin());
    std::copy(sedDispersionOfStart_.begin(), sedDispersionOfStart_.end(),
              pore.CofDisSedPhsBou.LAY.begin());
    sedSwitchFrozen_ = true;
    bool converged = sedIterateColumn(current, seg, cmp, linear, exponent, false, negative);
    if (!converged && solveSedimentOnIsotherm(seg, cmp)) {
        converged = true;
        negative = sedloops::accept(numLay, cells::column(sc.ConLiqSedNew, seg, cmp), cur,
                                    cells::column(sc.ConLiqSedPrv, seg, cmp));
    }
    sedSwitchFrozen_ = false;
    return converged;
}

// The switch and the physical dispersion as the first pass of a column left them.
void INTEGRAL::rememberSwitchOfStart() {
    auto& pore = *modules_.sedimentLiquidFluxes;
    sedSwitchOfStart_ = pore.FacSedAdvDisBou.LAY;
    sedDispersionOfStart_ = pore.CofDisSedPhsBou.LAY;
}

void INTEGRAL::sedNotConverged(int seg) {
    modules_.systemConcentration->CHECKFINITESTATE(modules_.timer->GETTIMLMX());
    modules_.shell->FATALERROR(
        -1, "IntegrateConLiqSed",
        " Number of iterations for sediment needed is greater than maximum number of "
        "50 ",
        " This error should not occur - please report",
        " in sediment column under water layer segment " + FormatIntegerFit("i3", seg));
}

// The passes of every column of a compound, as the column loop of INTEGRATECONLIQSED takes
// them in a step without seepage after the first, but pass by pass: the first passes column
// by column, then each later pass over every column that has not converged in one sweep of
// the coefficients and one of the capacity passes, the columns addressed by one stride. A
// column's passes touch no other column, so each gets the values of the column loop. What
// the loop does between the passes of one column and the first of the next (the checks a
// pass calls for, accepting the solution, the errors) follows when all are done, column by
// column in the loop's order, each check on the totals its pass formed: the run warns, stops
// and leaves its stores as the loop does.
void INTEGRAL::sedCompoundPasses(int cmp, bool newton, double exponent) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    auto& s = h.sd;
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    const int n = sed.GETNUMLAY();
    const std::size_t cells = static_cast<std::size_t>(numSeg) * n;
    SedSweep& w = sedSweep_;
    if (w.rhs.size() != cells) {
        for (auto* v : {&w.rhs, &w.estimate[0], &w.estimate[1], &w.kf, &w.sorbed, &w.cap, &w.tra,
                        &w.ldd, &w.rdd, &w.rcap, &w.rtra, &w.rv, &w.rvErs, &w.rvFor, &w.capOld})
            v->resize(cells);
    }
    if (w.flags < numSeg) {
        w.converged = std::make_unique<bool[]>(numSeg);
        w.negative = std::make_unique<bool[]>(numSeg);
        w.flags = numSeg;
    }
    w.columns.assign(numSeg, SedColumnState{});
    w.checks.clear();
    // The diagonals of layers 1..n, from ldd and rdd on.
    auto noteChecks = [&](int seg, const double* ldd, const double* rdd) {
        SedCheck& check = w.checks.emplace_back();
        check.seg = seg;
        check.ldd.assign(n + 1, 0.0);
        check.rdd.assign(n + 1, 0.0);
        std::copy(ldd, ldd + n, check.ldd.begin() + 1);
        std::copy(rdd, rdd + n, check.rdd.begin() + 1);
    };
    // The old level of every column at once, then the first passes of all: the terms, the
    // rows of the top and the bottom layer, the checks due and the solutions.
    double* start = cells::column(sc.ConLiqSed, 1, cmp);
    double* old = cells::column(sc.ConLiqSedOld, 1, cmp);
    std::copy(start, start + cells, old);
    const bool downward = sedFirstPassStep(cmp, true);
    sedSources(1, numSeg, cmp, w.rvFor.data(), w.rvErs.data());
    const double thetaS = h.FACTHETASED();
    const int negative = sedloops::firstPassColumns(
        numSeg, n, thetaSatLay_.data() + 1, rhoLay_.data() + 1, sedKfOld_.data(), w.sorbed.data(),
        w.capOld.data(), sedRate_, 1.0 - thetaS, thetaS, modules_.timer->GETDELTIMSED(),
        sedLddBase_.data() + 1, sedRddBase_.data() + 1, w.rvErs.data(), w.rvFor.data(),
        w.cap.data(), w.tra.data(), w.rcap.data(), w.rtra.data(), w.ldd.data(), w.rdd.data(),
        w.rv.data());
    sedBoundaryRows(1, numSeg, cmp, downward, w.ldd.data(), w.rdd.data(), w.rv.data(),
                    w.rvErs.data(), w.rvFor.data());
    // Without seepage the rows of the top and the bottom layer leave both diagonals as the
    // terms had them.
    const bool scan = !downward || negative != 0;
    for (int seg = 1; seg <= numSeg; ++seg) {
        const std::size_t o = static_cast<std::size_t>(seg - 1) * n;
        SedColumnState& column = w.columns[seg - 1];
        const bool lddNegative = scan && sedloops::anyNegative(n, w.ldd.data() + o);
        const bool rddNegative = scan && sedloops::anyNegative(n, w.rdd.data() + o);
        column.suspect = sedTransportSuspect_ || rddNegative;
        if (column.suspect || lddNegative) noteChecks(seg, w.ldd.data() + o, w.rdd.data() + o);
        sedOtherSuspect_ = column.suspect;
        column.passes = 1;
    }
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p) + 1; };
    sedloops::solveRightHandSides(numSeg, n, a(s.SROD), w.rdd.data(), a(s.SRBD), w.rv.data(), old,
                                  w.ldd.data(), newton, w.sorbed.data(), start,
                                  sedDiagonalPerCapacity_, exponent, tolSed_, w.rhs.data(),
                                  w.estimate[0].data(), w.converged.get());
    int open = 0;
    for (int seg = 1; seg <= numSeg; ++seg) {
        SedColumnState& column = w.columns[seg - 1];
        column.converged = w.converged[seg - 1];
        if (!column.converged) ++open;
    }
    // The stores and the scratch of one column hold the first pass of the last column, as
    // after the column loop's first passes.
    const std::size_t lastColumn = cells - n;
    auto keep = [&](const std::vector<double>& from, double* to) {
        std::copy(from.begin() + lastColumn, from.end(), to);
    };
    keep(w.cap, a(s.SLDDCAP));
    keep(w.tra, a(s.SLDDTRA));
    keep(w.rcap, a(s.SRDDCAP));
    keep(w.rtra, a(s.SRDDTRA));
    keep(w.ldd, a(s.SLDD));
    keep(w.rdd, a(s.SRDD));
    keep(w.rv, a(s.SRV));
    keep(w.rvErs, a(s.SRVLOAERS));
    keep(w.rvFor, a(s.SRVFOR));
    keep(w.sorbed, sedSorbed_.data() + 1);
    keep(w.capOld, facCapSedOld_.data() + 1);
    // The later passes: pass p solves from the estimate of pass p - 1.
    const double dt = modules_.timer->GETDELTIMSED();
    const double weight = 1.0 - h.FACTHETASED();
    const double k = sedRate_;
    sedDiagonalPerCapacity_ = 1.0 + k * weight * dt;
    PARTITIONING& part = *modules_.partitioning;
    for (int pass = 2; pass <= MaxIterations && open > 0; ++pass) {
        const double* c = w.estimate[pass % 2].data();
        double* x = w.estimate[(pass + 1) % 2].data();
        // Each run of adjacent open columns in one call.
        for (int first = 1; first <= numSeg;) {
            if (w.columns[first - 1].converged) {
                ++first;
                continue;
            }
            int end = first;
            while (end <= numSeg && !w.columns[end - 1].converged) ++end;
            const int count = end - first;
            const std::size_t o = static_cast<std::size_t>(first - 1) * n;
            part.COFFRESEDCOLUMNS(cmp, first, count, c + o, w.kf.data() + o);
            sedloops::capacityPasses(count, n, thetaSatLay_.data() + 1, rhoLay_.data() + 1,
                                     w.kf.data() + o, w.sorbed.data() + o, k, weight, dt,
                                     sedLddBase_.data() + 1, w.cap.data() + o, w.tra.data() + o,
                                     w.ldd.data() + o, w.rhs.data() + o, newton, c + o,
                                     sedDiagonalPerCapacity_, exponent, tolSed_, x + o,
                                     w.converged.get(), w.negative.get());
            for (int seg = first; seg < end; ++seg) {
                SedColumnState& column = w.columns[seg - 1];
                const std::size_t oc = static_cast<std::size_t>(seg - 1) * n;
                column.passes = pass;
                if (w.negative[seg - first] || column.suspect)
                    noteChecks(seg, w.ldd.data() + oc, w.rdd.data() + oc);
                if (w.converged[seg - first]) {
                    column.converged = true;
                    --open;
                }
            }
            first = end;
        }
    }
    // The rest of the column loop, column by column.
    std::stable_sort(w.checks.begin(), w.checks.end(),
                     [](const SedCheck& a, const SedCheck& b) { return a.seg < b.seg; });
    std::size_t check = 0;
    for (int seg = 1; seg <= numSeg; ++seg) {
        // Without checks, converged columns whose solutions lie side by side in one estimate
        // and hold no negative value have nothing between their acceptances: they are taken
        // at once.
        if (w.checks.empty() && w.columns[seg - 1].converged) {
            const int parity = w.columns[seg - 1].passes % 2;
            int end = seg + 1;
            while (end <= numSeg && w.columns[end - 1].converged &&
                   w.columns[end - 1].passes % 2 == parity)
                ++end;
            const std::size_t o = static_cast<std::size_t>(seg - 1) * n;
            const int run = (end - seg) * n;
            const double* x = w.estimate[(parity + 1) % 2].data() + o;
            if (!sedloops::anyNegative(run, x)) {
                std::copy(x, x + run, cells::column(sc.ConLiqSed, seg, cmp));
                std::copy(x, x + run, cells::column(sc.ConLiqSedPrv, seg, cmp));
                seg = end - 1;
                continue;
            }
        }
        for (; check < w.checks.size() && w.checks[check].seg == seg; ++check)
            sedPositivityChecks(w.checks[check].ldd.data(), w.checks[check].rdd.data());
        const SedColumnState& column = w.columns[seg - 1];
        const std::size_t o = static_cast<std::size_t>(seg - 1) * n;
        const double* x = w.estimate[(column.passes + 1) % 2].data() + o;
        double* cur = cells::column(sc.ConLiqSed, seg, cmp);
        if (!column.converged) {
            // The loop stops with the estimate of the last pass in place and its solution in
            // the new level.
            const double* c = w.estimate[column.passes % 2].data() + o;
            std::copy(c, c + n, cur);
            std::copy(x, x + n, cells::column(sc.ConLiqSedNew, seg, cmp));
            sedNotConverged(seg);
        }
        if (sedloops::accept(n, x, cur, cells::column(sc.ConLiqSedPrv, seg, cmp))) {
            // The report shows the right-hand terms of the column's first pass.
            auto show = [&](const std::vector<double>& v, SEDIMENTPROPERTY& p) {
                std::copy(v.begin() + o, v.begin() + o + n, cells::of(sed, p) + 1);
            };
            show(w.rcap, s.SRDDCAP);
            show(w.rtra, s.SRDDTRA);
            show(w.rdd, s.SRDD);
            show(w.rv, s.SRV);
            show(w.rvErs, s.SRVLOAERS);
            show(w.rvFor, s.SRVFOR);
            for (int lay = 1; lay <= n; ++lay)
                if (cur[lay - 1] < 0.0 && !zeroSedimentRounding(seg, cmp, lay))
                    negativeSedimentConcentration(cmp, seg, lay);
        }
    }
    // The left-hand terms of the last column's last pass stay in the stores, as after the loop.
    const SedColumnState& last = w.columns[numSeg - 1];
    if (last.passes > 1) {
        const std::size_t o = static_cast<std::size_t>(numSeg - 1) * n;
        std::copy(w.cap.data() + o, w.cap.data() + o + n, cells::of(sed, s.SLDDCAP) + 1);
        std::copy(w.tra.data() + o, w.tra.data() + o + n, cells::of(sed, s.SLDDTRA) + 1);
        std::copy(w.ldd.data() + o, w.ldd.data() + o + n, cells::of(sed, s.SLDD) + 1);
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

// As solveWaterOnIsotherm for the column under segment seg: the fixed-point iteration creeps
// where the sorbed share of a layer's capacity is near 1 and the exponent small (with seepage,
// where no Newton step follows its passes). Each layer's concentration is solved on the
// isotherm at the mass of the last pass, capacity x solution.
bool INTEGRAL::solveSedimentOnIsotherm(int seg, int cmp) {
    PARTITIONING& p = *modules_.partitioning;
    const double exponent = p.EXPFRESED(cmp);
    if (SISHELLLMX::EQUAL(exponent, 1.0)) return false;
    SEDIMENT& sed = *modules_.sediment;
    const int n = sed.GETNUMLAY();
    const double* capacity = cells::of(sed, modules_.hydrology->sd.SLDDCAP) + 1;
    double* next = cells::column(modules_.systemConcentration->ConLiqSedNew, seg, cmp);
    // The coefficients of layers 1..l, of which the last is layer l's.
    std::vector<double> conc(n), k(n);
    for (int l = 1; l <= n; ++l) {
        const auto coefficient = [&](double c) {
            conc[l - 1] = c;
            p.COFFRESEDCELLS(cmp, conc.data(), l, k.data());
            return k[l - 1];
        };
        const double c =
            isotherm::bracketedRoot(capacity[l - 1] * next[l - 1], sed.THETASAT(l), sed.RHO(l),
                                    exponent, PARTITIONING::CONLIQFREMIN(), coefficient);
        if (!std::isfinite(c)) return false;
        next[l - 1] = c;
    }
    return true;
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
            FormatIntegerFit("i3", lay),
        " under water layer segment " + FormatIntegerFit("i3", seg),
        " after " + std::to_string(MaxConversionIterations) + " iterations");
}

// Capacity of the new level, pore water plus sorbed per unit of pore-water concentration, at
// the current estimate of the column; the sorbed part is kept for the Newton step.
void INTEGRAL::sedNewCapacity(int seg, int cmp) {
    const int n = modules_.sediment->GETNUMLAY();
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    modules_.partitioning->COFFRESEDCOLUMN(cmp, seg, cells::column(sc.ConLiqSed, seg, cmp), n,
                                           facCapSed_.data() + 1);
    sedloops::capacities(n, thetaSatLay_.data() + 1, rhoLay_.data() + 1, facCapSed_.data() + 1,
                         sedSorbed_.data() + 1);
}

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
    const double k = sedRate_;
    sedDiagonalPerCapacity_ = 1.0 + k * weight * dt;
    const double* c = cells::column(sc.ConLiqSed, seg, cmp) - 1;  // c[l] is layer l
    modules_.partitioning->COFFRESEDCOLUMN(cmp, seg, c + 1, n, facCapSed_.data() + 1);
    double* ldd = cells::of(sed, s.SLDD);
    double* next = cells::column(sc.ConLiqSedNew, seg, cmp);
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    if (!(n > 1 && h.FLWWATSPG() < 0.0 && !marela)) {
        // The left diagonal is complete before the solution: one sweep does both; the other
        // totals are as the first pass checked them.
        bool negative = false;
        const bool converged = sedloops::capacityPass(
            n, thetaSatLay_.data() + 1, rhoLay_.data() + 1, facCapSed_.data() + 1,
            sedSorbed_.data() + 1, k, weight, dt, sedLddBase_.data() + 1,
            cells::of(sed, s.SLDDCAP) + 1, cells::of(sed, s.SLDDTRA) + 1, ldd + 1,
            sedRhs_.data() + 1, newton, c + 1, sedDiagonalPerCapacity_, exponent, tolSed_, next,
            negative);
        if (negative || sedOtherSuspect_) sedPositivityChecks();
        return converged;
    }
    sedloops::capacityDiagonal(n, thetaSatLay_.data() + 1, rhoLay_.data() + 1,
                               facCapSed_.data() + 1, sedSorbed_.data() + 1, k, weight, dt,
                               sedLddBase_.data() + 1, cells::of(sed, s.SLDDCAP) + 1,
                               cells::of(sed, s.SLDDTRA) + 1, ldd + 1);
    // Upward seepage leaves the top layer through the interface.
    ldd[1] -= cells::of(sed, s.SLDDADVZMINHLF)[1];
    if (sedloops::anyNegative(n, ldd + 1) || sedOtherSuspect_) sedPositivityChecks();
    return sedloops::solveColumn(n, ldd + 1, sedRhs_.data() + 1, newton, sedSorbed_.data() + 1,
                                 c + 1, sedDiagonalPerCapacity_, exponent, tolSed_, next);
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
    const int n = sed.GETNUMLAY();
    sedRhs_.resize(n + 1);
    sedloops::rightHandSide(n, cells::of(sed, h.sd.SROD) + 1, cells::of(sed, h.sd.SRDD) + 1,
                            cells::of(sed, h.sd.SRBD) + 1, cells::of(sed, h.sd.SRV) + 1,
                            cells::column(modules_.systemConcentration->ConLiqSedOld, seg, cmp),
                            sedRhs_.data() + 1);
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
// sedSolve is the first pass's solution of the column with the Newton step where it is
// taken; the result is whether it converged.
bool INTEGRAL::sedSolve(int seg, int cmp, bool newton, double exponent) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    const int n = sed.GETNUMLAY();
    sedRhs_.resize(n + 1);
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p) + 1; };
    return sedloops::solveRightHandSide(
        n, a(h.sd.SROD), a(h.sd.SRDD), a(h.sd.SRBD), a(h.sd.SRV),
        cells::column(sc.ConLiqSedOld, seg, cmp), a(h.sd.SLDD), newton, sedSorbed_.data() + 1,
        cells::column(sc.ConLiqSed, seg, cmp), sedDiagonalPerCapacity_, exponent, tolSed_,
        sedRhs_.data() + 1, cells::column(sc.ConLiqSedNew, seg, cmp));
}

// Whether the transport terms and totals in place were formed by sedFirstPass from the inputs
// of compound cmp as they are now; if not, the inputs are noted for the terms to come.
bool INTEGRAL::sedTransportStands(int cmp, bool downward) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = sed.GETNUMLAY();
    SedTransportInputs now{true,
                           downward,
                           cmp,
                           modules_.timer->GETDELTIMSED(),
                           h.FACTHETASED(),
                           h.LENPERSEDBOU(0),
                           h.LENPERSED(1),
                           h.LENPERSED(n),
                           h.WIDFLDDRA(),
                           h.FLVSED(0),
                           {}};
    SedTransportInputs& last = sedTransportInputs_;
    const bool stands = last.valid && last.downward == now.downward && last.cmp == now.cmp &&
                        last.dt == now.dt && last.thetaS == now.thetaS &&
                        last.perimeterBou0 == now.perimeterBou0 &&
                        last.perimeter1 == now.perimeter1 && last.perimeterN == now.perimeterN &&
                        last.width == now.width && last.seepage == now.seepage &&
                        last.cofDifBou.size() == cofDifLiqSedBou_.size() &&
                        sedloops::sameValues(static_cast<int>(cofDifLiqSedBou_.size()),
                                             last.cofDifBou.data(), cofDifLiqSedBou_.data());
    if (!stands) {
        std::vector<double> cofDif = std::move(last.cofDifBou);
        cofDif.assign(cofDifLiqSedBou_.begin(), cofDifLiqSedBou_.end());
        last = now;
        last.valid = false;
        last.cofDifBou = std::move(cofDif);
    }
    return stands;
}

// The totals without the capacity, transformation and source terms are the same for every
// column of a compound: the off-diagonal totals, and the transport sums of the diagonals, to
// which each column adds its own terms in the order of the full sums.
void INTEGRAL::sedTransportTotals(bool downward) {
    sedTransportInputs_.valid = false;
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
    auto& s = h.sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    double *ldd = a(s.SLDD), *rdd = a(s.SRDD), *rv = a(s.SRV);
    const double *lCap = a(s.SLDDCAP), *rCap = a(s.SRDDCAP), *lTra = a(s.SLDDTRA),
                 *rTra = a(s.SRDDTRA), *rvErs = a(s.SRVLOAERS), *rvFor = a(s.SRVFOR);
    const bool downward = !(h.FLWWATSPG() < 0.0);
    if (sedTransport_ != SedTransport::Kept) {
        sedTransportTotals(downward);
        // Within the column loop of a compound without seepage they hold for its next column.
        sedTransport_ = sedColumnLoop_ && !sedSeepage_ ? SedTransport::Kept : SedTransport::Stale;
    }
    const double* lddBase = sedLddBase_.data();
    const double* rddBase = sedRddBase_.data();
    // The left diagonal holds the capacity of the new level: the only part of the matrix a
    // later pass over the column without seepage changes.
    sedloops::diagonals(n, lddBase + 1, lCap + 1, lTra + 1, rddBase + 1, rCap + 1, rTra + 1,
                        rvErs + 1, rvFor + 1, ldd + 1, rdd + 1, rv + 1);
    sedBoundaryRows(seg, cmp, downward);
    sedOtherSuspect_ = sedTransportSuspect_ || sedloops::anyNegative(n, rdd + 1);
    if (sedOtherSuspect_ || sedloops::anyNegative(n, ldd + 1)) sedPositivityChecks();
}

// The rows of the top and the bottom layer beyond the sums: the exchange with the water
// layer, and the seepage through the interface and the bottom.
void INTEGRAL::sedBoundaryRows(int seg, int cmp, bool downward) {
    SEDIMENT& sed = *modules_.sediment;
    auto& s = modules_.hydrology->sd;
    sedBoundaryRows(seg, 1, cmp, downward, cells::of(sed, s.SLDD) + 1, cells::of(sed, s.SRDD) + 1,
                    cells::of(sed, s.SRV) + 1, cells::of(sed, s.SRVLOAERS) + 1,
                    cells::of(sed, s.SRVFOR) + 1);
}

// The column of compound cmp of a seepage average; null while no seepage has filled it.
const double* INTEGRAL::seepageColumn(const WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
    return p.created ? cells::column(p, cmp) : nullptr;
}

void INTEGRAL::sedBoundaryRows(int seg, int count, int cmp, bool downward, double* ldd, double* rdd,
                               double* rv, const double* rvErs, const double* rvFor) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    auto& s = h.sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    const double *lAdvMin = a(s.SLDDADVZMINHLF), *rAdvMin = a(s.SRDDADVZMINHLF),
                 *rvAdv = a(s.SRVADV), *rvDis = a(s.SRVDIS);
    const bool marela = modules_.shell->CALLINGPROGRAM == CallingProgram::Marela;
    const bool upwardOut = !downward && !marela;  // the top layer's water leaves upward
    const bool top = n > 1;                       // a single layer is a bottom layer
    const double thetaS = h.FACTHETASED();
    // The water above, as its accessors give it.
    for (auto* p : {&sc.ConLiqWatLayExcSed, &sc.ConLiqWatLayExcSedPrv})
        if (!p->created) modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
    const double* cwColumns = cells::column(sc.ConLiqWatLayExcSed, cmp);
    const double* cw0Columns = cells::column(sc.ConLiqWatLayExcSedPrv, cmp);
    // Where the seepage changed within the step (a step across the end of a shell step), the
    // top layer takes what the water layer lost by seepage in each of its water steps, not
    // the seepage at the end of the step times the mean concentration.
    const bool varied = top && sc.SEEPAGEVARIEDEXCSED();
    const double* spg0Columns = varied ? seepageColumn(sc.FlmSpgExcSedPrv, cmp) : nullptr;
    const double* spgColumns = varied ? seepageColumn(sc.FlmSpgExcSed, cmp) : nullptr;
    const double perSpg =
        varied ? h.WIDFLDDRA() * modules_.timer->GETDELTIMSED() / (sed.THILAY(1) * h.LENPERSED(1))
               : 0.0;
    for (int j = 0; j < count; ++j, ldd += n, rdd += n, rv += n, rvErs += n, rvFor += n) {
        if (top && upwardOut) ldd[0] -= lAdvMin[1];
        const double cw = cwColumns[seg + j - 1];
        const double cw0 = cw0Columns[seg + j - 1];
        // Top layer: the exchange with the water layer.
        if (varied) {
            if (upwardOut) rdd[0] += rAdvMin[1];
            const double spg = spg0Columns ? thetaS * spg0Columns[seg + j - 1] +
                                                 (1.0 - thetaS) * spgColumns[seg + j - 1]
                                           : 0.0;
            rv[0] = cw0 * thetaS * rvDis[1] + cw * (1.0 - thetaS) * rvDis[1] + spg * perSpg +
                    rvErs[0] + rvFor[0];
        } else if (top && downward) {
            rv[0] = cw0 * thetaS * (rvAdv[1] + rvDis[1]) +
                    cw * (1.0 - thetaS) * (rvAdv[1] + rvDis[1]) + rvErs[0] + rvFor[0];
        } else if (top) {
            if (!marela) rdd[0] += rAdvMin[1];
            rv[0] = cw0 * thetaS * rvDis[1] + cw * (1.0 - thetaS) * rvDis[1] + rvErs[0] + rvFor[0];
        }
        // The inflow term carries the sign of the (upward, negative) seepage: the water
        // entering from below brings its substance in.
        if (!downward) rv[n - 1] = -rvAdv[n] + rvErs[n - 1] + rvFor[n - 1];
    }
}

bool INTEGRAL::sedFirstPass(int seg, int cmp, bool newton, double exponent) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& s = h.sd;
    const int n = sed.GETNUMLAY();
    const bool downward = sedFirstPassStep(cmp, seg == 1);
    sedSources(seg, cmp);
    // The estimate is the old level: both levels have the capacity of its coefficients, which
    // INTEGRATECONLIQSED took for every column.
    const double* kf = sedKfOld_.data() + static_cast<std::size_t>(seg - 1) * n;
    const double dt = modules_.timer->GETDELTIMSED();
    const double thetaS = h.FACTHETASED();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p) + 1; };
    double *ldd = a(s.SLDD), *rdd = a(s.SRDD);
    const int negative = sedloops::firstPassTerms(
        n, thetaSatLay_.data() + 1, rhoLay_.data() + 1, kf, sedSorbed_.data() + 1,
        facCapSedOld_.data() + 1, sedRate_, 1.0 - thetaS, thetaS, dt, sedLddBase_.data() + 1,
        sedRddBase_.data() + 1, a(s.SRVLOAERS), a(s.SRVFOR), a(s.SLDDCAP), a(s.SLDDTRA),
        a(s.SRDDCAP), a(s.SRDDTRA), ldd, rdd, a(s.SRV));
    sedBoundaryRows(seg, cmp, downward);
    // Only upward seepage changes the diagonals of the top layer.
    const bool lddNegative = downward ? (negative & 1) != 0 : sedloops::anyNegative(n, ldd);
    const bool rddNegative = downward ? (negative & 2) != 0 : sedloops::anyNegative(n, rdd);
    sedOtherSuspect_ = sedTransportSuspect_ || rddNegative;
    if (sedOtherSuspect_ || lddNegative) sedPositivityChecks();
    return sedSolve(seg, cmp, newton, exponent);
}

bool INTEGRAL::sedFirstPassStep(int cmp, bool stepTerms) {
    HYDROLOGY& h = *modules_.hydrology;
    const double dt = modules_.timer->GETDELTIMSED();
    const double thetaS = h.FACTHETASED();
    if (stepTerms) sedStepTerms(cmp);
    sedSeepage_ = false;
    sedDiagonalPerCapacity_ = 1.0 + sedRate_ * (1.0 - thetaS) * dt;
    const bool downward = !(h.FLWWATSPG() < 0.0);
    if (sedTransport_ != SedTransport::Kept) {
        if (!sedTransportStands(cmp, downward)) {
            sedTransportTerms();
            sedTransportTotals(downward);
            sedTransportInputs_.valid = true;
        }
        sedTransport_ = SedTransport::Kept;
    }
    return downward;
}

// The positivity conditions of the totals of every layer: the first that fails in a layer is
// warned about.
void INTEGRAL::sedPositivityChecks() {
    SEDIMENT& sed = *modules_.sediment;
    auto& s = modules_.hydrology->sd;
    sedPositivityChecks(cells::of(sed, s.SLDD), cells::of(sed, s.SRDD));
}

void INTEGRAL::sedPositivityChecks(const double* ldd, const double* rdd) {
    SEDIMENT& sed = *modules_.sediment;
    auto& s = modules_.hydrology->sd;
    const int n = sed.GETNUMLAY();
    auto a = [&](SEDIMENTPROPERTY& p) { return cells::of(sed, p); };
    const double *lod = a(s.SLOD), *lbd = a(s.SLBD), *rod = a(s.SROD), *rbd = a(s.SRBD);
    // One warning per call does all that the others would (see MATRIXELEMENTS).
    for (int l = 1; l <= n; ++l) {
        if (positivityChecks(lbd[l], ldd[l], lod[l], rbd[l], rdd[l], rod[l], l, true)) break;
    }
}

// A pore-water concentration below zero whose content in the layer is below zero by rounding
// only, judged against the largest content of the column at either level (mass_rounding.h),
// is zero. True when it was set so.
bool INTEGRAL::zeroSedimentRounding(int seg, int cmp, int lay) {
    SEDIMENT& sed = *modules_.sediment;
    SYSTEMCONCENTRATION& sc = *modules_.systemConcentration;
    PARTITIONING& p = *modules_.partitioning;
    const int n = sed.GETNUMLAY();
    double* cur = cells::column(sc.ConLiqSed, seg, cmp);
    const double* old = cells::column(sc.ConLiqSedOld, seg, cmp);
    std::vector<double> k(n), kOld(n);
    p.COFFRESEDCELLS(cmp, cur, n, k.data());
    p.COFFRESEDCELLS(cmp, old, n, kOld.data());
    // Content per m2 of the column (g) at concentration c in layer l with coefficient kf.
    const auto content = [&](int l, double kf, double c) {
        return (sed.THETASAT(l) + sed.RHO(l) * kf) * sed.THILAY(l) * c;
    };
    double scale = 0.0;
    for (int l = 1; l <= n; ++l) {
        scale = std::max(scale, std::abs(content(l, k[l - 1], cur[l - 1])));
        scale = std::max(scale, std::abs(content(l, kOld[l - 1], old[l - 1])));
    }
    const double mass = content(lay, k[lay - 1], cur[lay - 1]);
    const double store = content(lay, k[lay - 1], 1.0);
    if (!rounding::belowZeroByRounding(mass, std::abs(mass), scale, store)) return false;
    cur[lay - 1] = 0.0;
    cells::column(sc.ConLiqSedPrv, seg, cmp)[lay - 1] = 0.0;
    cells::column(sc.ConLiqSedNew, seg, cmp)[lay - 1] = 0.0;
    return true;
}

// The third line of the report of a concentration below zero in layer lay of a column: where
// the right-hand diagonal of a layer of the column is below zero, the sediment step is too
// long for that layer (thin layers exchange much per step with their neighbours), and the
// step that keeps every such diagonal at or above zero is named in the form the input takes.
std::string INTEGRAL::negativeSedimentCause(int lay) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    SISHELLLMX& shell = *modules_.shell;
    const int n = sed.GETNUMLAY();
    const double* rdd = cells::of(sed, h.sd.SRDD);
    const double* rCap = cells::of(sed, h.sd.SRDDCAP);
    const double dt = modules_.timer->GETDELTIMSED();
    stepadvice::FailingDiagonals failing{lay, dt};
    for (int l = 1; l <= n; ++l) failing.note(l, rCap[l], rdd[l]);
    if (failing.named == 0) {
        const int boundary = negativeDispersionBoundary(lay);
        if (boundary == 0) return " This error should not occur - please report";
        // The scheme's correction for its numerical dispersion outweighs the physical one at
        // a boundary between layers of unequal thickness under seepage; between equal layers
        // the correction only adds dispersion. No step length changes that.
        const auto metres = [](double d) { return SixDigits(d) + " m"; };
        return " Dispersion between sediment layers " + FormatIntegerFit("i3", boundary) + " and " +
               FormatIntegerFit("i3", boundary + 1) +
               " is below zero: seepage crosses layers of unequal thickness (" +
               metres(sed.THILAY(boundary)) + " and " + metres(sed.THILAY(boundary + 1)) +
               "); make the layers at the horizon boundaries of table SedimentProfile equally "
               "thick";
    }
    const int stepLay = failing.named;
    const double limit = failing.limit;
    const std::string head = " " + stepadvice::tooLargeStep(dt) + " for sediment layer " +
                             FormatIntegerFit("i3", stepLay) + " (rdd < 0)";
    const std::string layers = "use thicker layers in table SedimentProfile";
    const std::string thicker = ", or " + layers;
    if (shell.OPTHYDINP() == OptInp::Daily)
        return head + "; the sediment step of daily input is fixed: " + layers;
    if (shell.OPTTIMSTP() == OptTimStp::Calc) {
        const double step = stepadvice::calculatedStepWithin(limit);
        if (step == 0.0)
            return head + "; the calculated steps are not shorter than 0.01 s: " + layers;
        return head + ": set MaxTimStpSed to at most " + stepadvice::stepText(step) + " s" +
               thicker;
    }
    const double wat = modules_.waterLayer->TIMSTPWAT();
    const double step = stepadvice::inputSedimentStepWithin(limit, wat);
    if (step > 0.0)
        return head + ": set TimStpSed to at most " + stepadvice::stepText(step) + " s" + thicker;
    // Below the water step: both steps alike.
    const double both = stepadvice::inputStepsAlikeWithin(limit);
    if (both == 0.0) return head + "; no TimStpSed of at least 0.001 s is short enough: " + layers;
    return head + ": set TimStpWat and TimStpSed to at most " + stepadvice::stepText(both) + " s" +
           thicker;
}

// The inner boundary of the column (between layers b and b + 1) whose applied dispersion
// couples its layers with a weight below zero: that of layer lay first, else the first of the
// column; 0 when there is none.
int INTEGRAL::negativeDispersionBoundary(int lay) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = sed.GETNUMLAY();
    const double* above = cells::of(sed, h.sd.SRDDDISZMINHLF);
    const double* below = cells::of(sed, h.sd.SRDDDISZPLUSHLF);
    if (lay > 1 && above[lay] < 0.0) return lay - 1;
    if (lay < n && below[lay] < 0.0) return lay;
    for (int l = 1; l < n; ++l)
        if (below[l] < 0.0 || above[l + 1] < 0.0) return l;
    return 0;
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
    // Layer and segment numbers beyond their fields widen them rather than print as asterisks.
    std::string row =
        "  " + date + "  " + FormatReal("f10.4", timer.GETTIMLMX() - shell.TIMSTART()) + "  " +
        FormatInteger("i2", cmp) + "  " + FormatIntegerFit("i2", lay) + "  " +
        FormatIntegerFit("i2", seg) + "  " +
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
                         FormatIntegerFit("i3", lay),
                     " under water layer segment " + FormatIntegerFit("i3", seg),
                     negativeSedimentCause(lay));
}

}  // namespace limnex

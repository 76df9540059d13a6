/*
 * Passes the water-layer and sediment concentration stores to integrations supplied through
 * callables, and builds what the sediment sees of the water layer during one sediment step. Each
 * water step adds its time share of the previous and current concentration levels to running sums,
 * and of the seepage mass where the flow is downward. The sums start from a reset, after which the
 * water steps accumulate; the sediment fluxes then read them as averages. Drift loading is
 * separate: it turns a cumulative load into an increment per event and puts it on the segments of
 * the loaded stretch.
 */
#include "properties/sysconc.h"

#include <algorithm>
#include <tuple>

#include "properties/compound_io.h"
#include "shell/lmxtim.h"
#include "shell/shell_io.h"

namespace limnex {

SYSTEMCONCENTRATION::SYSTEMCONCENTRATION(Modules& modules) : m_(modules) {}

namespace {
// Adds the share of a water step of n cells of the previous and the current level to their
// sums.
void accumulateCells(int32_t n, double share, const double* __restrict prv,
                     const double* __restrict cur, double* __restrict sumPrv,
                     double* __restrict sum) {
    for (int32_t k = 0; k < n; ++k) {
        sumPrv[k] = sumPrv[k] + prv[k] * share;
        sum[k] = sum[k] + cur[k] * share;
    }
}
}  // namespace

void SYSTEMCONCENTRATION::UPDATECONLIQWATLAY() {
    COMPOUNDS& c = *m_.compounds;
    // The old and new level stores are created once, before the first integration runs.
    if (watLayFirst_) {
        watLayFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayOld);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayNew);
    }
    // The callable has to be set before the first update; an empty one is reported as fatal.
    if (!INTEGRATECONLIQWATLAY) {
        io::fatal(m_, "UpdateConLiqWatLay", "No integration of the water layer available");
    }
    INTEGRATECONLIQWATLAY(ConLiqWatLay);
}

void SYSTEMCONCENTRATION::UPDATECONLIQSED() {
    if (!INTEGRATECONLIQSED) {
        io::fatal(m_, "UpdateConLiqSed", "No integration of the sediment available");
    }
    INTEGRATECONLIQSED(ConLiqSed);
}

// Averages over the current sediment step of the water layer as the sediment sees it.
void SYSTEMCONCENTRATION::UPDATECONLIQWATLAYEXCSED(ExchangeAverage step) {
    COMPOUNDS& c = *m_.compounds;
    if (excSedFirst_) {
        excSedFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSedPrv);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSed);
    }
    const int32_t numCmp = c.GETNUMCMP();
    const int32_t numSeg = propio::numSeg(m_);
    if (step == ExchangeAverage::Accumulate) {
        // Weighting by the step's share makes a later division needless: four water steps of a
        // quarter of the sediment step each have share 0.25, so concentrations 1, 2, 3 and 4 sum
        // to their mean, 2.5.
        const double share = m_.timer->GETDELTIMWAT() / m_.timer->GETDELTIMSED();
        // The stores hold every segment and compound of the run: the loop works on their
        // columns, and the accessors (which create a store or name a bad index) only where
        // they do not.
        for (auto* p : {&ConLiqWatLayPrv, &ConLiqWatLay})
            if (!p->created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
        auto holds = [numSeg, numCmp](const WATERLAYERCOMPOUNDPROPERTY& p) {
            return p.ns >= numSeg && p.nc >= numCmp;
        };
        // The column loop uses raw pointers without index checks, so all four stores must cover
        // the run's segments and compounds. With no segments or compounds this is true as well,
        // and neither loop does any work.
        const bool whole = numSeg <= 0 || numCmp <= 0 ||
                           (holds(ConLiqWatLayExcSedPrv) && holds(ConLiqWatLayExcSed) &&
                            holds(ConLiqWatLayPrv) && holds(ConLiqWatLay));
        // Four stores of their own: the loop may work on several segments at once.
        for (int32_t cmp = 1; whole && cmp <= numCmp; ++cmp)
            accumulateCells(numSeg, share, cells::column(ConLiqWatLayPrv, cmp),
                            cells::column(ConLiqWatLay, cmp),
                            cells::column(ConLiqWatLayExcSedPrv, cmp),
                            cells::column(ConLiqWatLayExcSed, cmp));
        // Runs once per water step, whichever of the two concentration loops does the work.
        accumulateSeepage(numSeg, numCmp, share);
        for (int32_t cmp = 1; !whole && cmp <= numCmp; ++cmp) {
            for (int32_t seg = 1; seg <= numSeg; ++seg) {
                c.SETWATERLAYERCOMPOUNDPROPERTY(
                    ConLiqWatLayExcSedPrv, seg, cmp,
                    c.GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSedPrv, seg, cmp) +
                        CONLIQWATLAYPRV(seg, cmp) * share);
                c.SETWATERLAYERCOMPOUNDPROPERTY(
                    ConLiqWatLayExcSed, seg, cmp,
                    c.GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSed, seg, cmp) +
                        CONLIQWATLAY(seg, cmp) * share);
            }
        }
    } else if (step == ExchangeAverage::Reset) {
        // Has to come before the column branch, whose early return would otherwise leave the
        // seepage sums of the last sediment step standing.
        resetSeepage(numSeg, numCmp);
        if (numSeg > 0 && numCmp > 0 &&
            std::min(ConLiqWatLayExcSedPrv.ns, ConLiqWatLayExcSed.ns) >= numSeg &&
            std::min(ConLiqWatLayExcSedPrv.nc, ConLiqWatLayExcSed.nc) >= numCmp) {
            for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
                std::fill_n(cells::column(ConLiqWatLayExcSedPrv, cmp), numSeg, 0.0);
                std::fill_n(cells::column(ConLiqWatLayExcSed, cmp), numSeg, 0.0);
            }
            return;
        }
        for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
            for (int32_t seg = 1; seg <= numSeg; ++seg) {
                c.SETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSedPrv, seg, cmp, 0.0);
                c.SETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSed, seg, cmp, 0.0);
            }
        }
    }
}

// Rescales the running sums in place, so calling it twice applies the factor twice. If the shares
// so far add up to 0.5, a factor of 2 turns the sums into a mean over that half.
void SYSTEMCONCENTRATION::SCALEEXCHANGEAVERAGE(double factor) {
    const int32_t numCmp = m_.compounds->GETNUMCMP();
    const int32_t numSeg = propio::numSeg(m_);
    std::vector<WATERLAYERCOMPOUNDPROPERTY*> averages{&ConLiqWatLayExcSedPrv, &ConLiqWatLayExcSed};
    // The seepage sums hold something other than zero only after a step with downward seepage,
    // which is what spgHeld_ records.
    if (spgHeld_) averages.insert(averages.end(), {&FlmSpgExcSedPrv, &FlmSpgExcSed});
    for (auto* p : averages) {
        if (!p->created) continue;
        for (int32_t cmp = 1; cmp <= numCmp; ++cmp)
            for (int32_t seg = 1; seg <= numSeg; ++seg)
                m_.compounds->SETWATERLAYERCOMPOUNDPROPERTY(
                    *p, seg, cmp,
                    m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(*p, seg, cmp) * factor);
    }
}

// Downward seepage carries the water layer's concentration into the sediment; upward seepage
// across the interface carries none from the water.
void SYSTEMCONCENTRATION::accumulateSeepage(int32_t numSeg, int32_t numCmp, double share) {
    const double v = propio::flvSed(m_, 0);
    // Compares with the first water step since the reset, not with the preceding one: 2, 3, 2 sets
    // the flag at the second step and it stays set. The test precedes the return below, so a
    // change to or from zero or upward seepage counts too.
    if (!spgStarted_) {
        spgStarted_ = true;
        spgFirst_ = v;
    } else if (v != spgFirst_) {
        spgVaried_ = true;
    }
    // Downward seepage is summed even while it is constant, because a change may show up in a
    // later water step and the sums must then already contain the earlier ones.
    if (!(v > 0.0)) return;
    COMPOUNDS& c = *m_.compounds;
    if (!FlmSpgExcSedPrv.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSedPrv);
    if (!FlmSpgExcSed.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSed);
    spgHeld_ = true;
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            // A flux of 2 with concentration 3 and share 0.5 adds 3 to the sum.
            c.SETWATERLAYERCOMPOUNDPROPERTY(
                FlmSpgExcSedPrv, seg, cmp,
                FLMSPGEXCSEDPRV(seg, cmp) + v * CONLIQWATLAYPRV(seg, cmp) * share);
            c.SETWATERLAYERCOMPOUNDPROPERTY(
                FlmSpgExcSed, seg, cmp,
                FLMSPGEXCSED(seg, cmp) + v * CONLIQWATLAY(seg, cmp) * share);
        }
    }
}

// spgFirst_ needs no clearing, since the next accumulation overwrites it once spgStarted_ is
// false. Stores without seepage since the last reset are skipped; spgHeld_ also implies that both
// exist.
void SYSTEMCONCENTRATION::resetSeepage(int32_t numSeg, int32_t numCmp) {
    spgStarted_ = false;
    spgVaried_ = false;
    if (!spgHeld_) return;
    spgHeld_ = false;
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            m_.compounds->SETWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSedPrv, seg, cmp, 0.0);
            m_.compounds->SETWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSed, seg, cmp, 0.0);
        }
    }
}

// Segment i lies between xBou[i - 1] and xBou[i], with boundaries ascending and start not before
// xBou[0]. For boundaries 0, 10, 20, 30 the stretch 10 to 20 gives {2, 2}: a start on a boundary
// belongs to the segment after it, an end on a boundary to the segment before it.
std::pair<int32_t, int32_t> loadedSegments(const std::vector<double>& xBou, double start,
                                           double end) {
    const int32_t numSeg = static_cast<int32_t>(xBou.size()) - 1;
    int32_t first = 0;
    for (int32_t i = 0; i <= numSeg; ++i) {
        if (xBou[i] > start) break;
        first = i + 1;
    }
    // A stretch starting at the very end of the water body still loads the last segment.
    first = std::min(first, numSeg);
    // Stays at the last segment when the stretch ends beyond the water body.
    int32_t last = numSeg;
    for (int32_t i = first; i <= numSeg; ++i) {
        if (xBou[i] >= end) {
            last = i;
            break;
        }
    }
    return {first, last};
}

// Puts the increase of the cumulative drift load since the previous loading event on every
// segment of the stretch of the current event.
void SYSTEMCONCENTRATION::ADDLOAWATLAY() {
    // Returning here leaves amaLoaDrfPrv_ untouched, so any increase up to now is still part of
    // the next event's load.
    if (propio::numEvt(m_) == 0 || !propio::evtLoa(m_)) return;
    std::vector<double> xBou(propio::numSeg(m_) + 1);
    for (std::size_t i = 0; i < xBou.size(); ++i)
        xBou[i] = propio::xBou(m_, static_cast<int32_t>(i));
    std::tie(segLoaFirst_, segLoaLast_) =
        loadedSegments(xBou, propio::strWatSysLoaSta(m_), propio::strWatSysLoaEnd(m_));
    const double cumulative = propio::amaLoaDrfWatLayCum(m_);
    // Cumulative loads of 5 and then 8 give 3 for the second event. Each segment of the stretch
    // receives this full amount; it is not divided among them.
    const double load = cumulative - amaLoaDrfPrv_;
    for (int32_t seg = segLoaFirst_; seg <= segLoaLast_; ++seg) propio::setLoadRf(m_, seg, load);
    amaLoaDrfPrv_ = cumulative;
}

}  // namespace limnex

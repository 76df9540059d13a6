#pragma once
// SYSTEMCONCENTRATION: the dissolved concentration of every compound in the water layer of
// every segment and in the pore water of every sediment layer, at each time level of the
// transport integration. The arithmetic of a step belongs to the integration, which reads
// and writes the levels held here.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "compounds/compound.h"
#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

// The first and last segment of a loaded stretch from start to end (m), over the segment
// boundaries xBou(0..NumSeg). A start on a boundary belongs to the segment downstream of it,
// an end on a boundary to the segment upstream of it.
std::pair<int32_t, int32_t> loadedSegments(const std::vector<double>& xBou, double start,
                                           double end);

class SYSTEMCONCENTRATION {
  public:
    explicit SYSTEMCONCENTRATION(Modules& modules);

    void UPDATECONLIQWATLAY();
    void UPDATECONLIQSED();
    void UPDATECONLIQWATLAYEXCSED(ExchangeAverage step);
    // Multiplies the exchange averages gathered so far: a sediment step shortened after its
    // water steps were gathered as shares of the full step.
    void SCALEEXCHANGEAVERAGE(double factor);
    void ADDLOAWATLAY();

    // The levels of one cell, inline: they are read per cell and step.
    double CONLIQWATLAY(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLay, seg, cmp);
    }
    double CONLIQWATLAYOLD(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayOld, seg, cmp);
    }
    double CONLIQWATLAYNEW(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayNew, seg, cmp);
    }
    double CONLIQWATLAYPRV(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayPrv, seg, cmp);
    }
    double CONLIQWATLAYEXCSED(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSed, seg, cmp);
    }
    double CONLIQWATLAYEXCSEDPRV(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConLiqWatLayExcSedPrv, seg, cmp);
    }
    // What the seepage across the water-sediment interface carries from the water layer,
    // averaged over the current sediment step like the two above (g per m2 of drained field
    // strip per s: the seepage FLVSED(0) of each water step times the concentration at the
    // start or the end of the step). The water layer loses it step by step; the sediment
    // takes it from these where the seepage changed within the sediment step.
    double FLMSPGEXCSEDPRV(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSedPrv, seg, cmp);
    }
    double FLMSPGEXCSED(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmSpgExcSed, seg, cmp);
    }
    // Whether the seepage across the interface differed between the water steps of the
    // current sediment step (it follows the pond's depth from shell step to shell step).
    bool SEEPAGEVARIEDEXCSED() const { return spgVaried_; }
    double CONLIQSED(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConLiqSed, lay, seg, cmp);
    }
    double CONLIQSEDOLD(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConLiqSedOld, lay, seg, cmp);
    }
    double CONLIQSEDNEW(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConLiqSedNew, lay, seg, cmp);
    }
    double CONLIQSEDPRV(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConLiqSedPrv, lay, seg, cmp);
    }
    double CONLIQWATAVG(int32_t cmp) {
        return m_.compounds->GETCOMPOUNDPROPERTY(ConLiqWatAvg, cmp);
    }
    // Ends the run with a fatal error when a dissolved concentration of the water layer or of
    // the sediment became NaN or infinite; time is the model time of the state (d).
    void CHECKFINITESTATE(double time);
    double CONLIQWATNLAVG(int32_t cmp) {
        return m_.compounds->GETCOMPOUNDPROPERTY(ConLiqWatNLAvg, cmp);
    }

    // The integration of the water layer and of the sediment (numerical integration
    // subsystem); the run object connects them. Each advances the level it is given.
    std::function<void(WATERLAYERCOMPOUNDPROPERTY&)> INTEGRATECONLIQWATLAY;
    std::function<void(SEDIMENTWATLAYCOMPOUNDPROPERTY&)> INTEGRATECONLIQSED;

    // The levels (g.m-3). The integration writes them; the exposure statistics write the
    // two averages. Everyone else reads them through the accessors above.
    WATERLAYERCOMPOUNDPROPERTY ConLiqWatLay, ConLiqWatLayOld, ConLiqWatLayPrv, ConLiqWatLayNew,
        ConLiqWatLayExcSed, ConLiqWatLayExcSedPrv;
    WATERLAYERCOMPOUNDPROPERTY FlmSpgExcSed, FlmSpgExcSedPrv;  // g.m-2.s-1
    SEDIMENTWATLAYCOMPOUNDPROPERTY ConLiqSed, ConLiqSedOld, ConLiqSedNew, ConLiqSedPrv;
    COMPOUNDPROPERTY ConLiqWatAvg, ConLiqWatNLAvg;

  private:
    // The seepage averages of UPDATECONLIQWATLAYEXCSED: a water step's share, and back to 0.
    void accumulateSeepage(int32_t numSeg, int32_t numCmp, double share);
    void resetSeepage(int32_t numSeg, int32_t numCmp);

    Modules& m_;
    bool watLayFirst_ = true;
    bool excSedFirst_ = true;
    // The seepage of the first water step of the sediment step, whether one came, whether a
    // later one differed from it, and whether the seepage averages hold anything.
    double spgFirst_ = 0.0;
    bool spgStarted_ = false, spgVaried_ = false, spgHeld_ = false;
    // State of the loading routine between events.
    int32_t segLoaFirst_ = 0;
    int32_t segLoaLast_ = 0;
    double amaLoaDrfPrv_ = 0.0;
};

}  // namespace limnex

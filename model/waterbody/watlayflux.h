#pragma once
// WATERLAYERFLUXES: the mass fluxes into and out of the water layer (volatilisation,
// atmospheric deposition, lateral inflow from the loading files, advection and
// dispersion across the segment boundaries, exchange with the sediment).
//
// The lateral loads from the loading files are built (watlayflux_lateral.cpp); the other
// operations are still the declared interface that the substance driver and the status print
// call, and do nothing yet.

#include <vector>

#include "shell/modules.h"
#include "waterbody/watlayflux_lateral.h"

namespace limnex {

class WATERLAYERFLUXES {
  public:
    explicit WATERLAYERFLUXES(Modules& modules) : modules_(modules) {}

    void UPDATEFLMEXCWATATM();
    void UPDATECOFTRFLIQ();
    void UPDATEFLMATMDEP();
    // Lateral mass fluxes from the loading files of the active source.
    void UPDATEKORVAFLUXES();
    void UPDATEMACROFLUXES();
    void UPDATEPRZMFLUXES();
    void UPDATESORAMFLUXES();
    void UPDATEDELFLMLAT(int n, int optLoa);
    void UPDATEFLMLAT(int i, int optLoa);
    void UPDATEFLMLATCUM();
    // Dispersion and the fluxes across the boundaries and with the sediment.
    void UPDATECOFDISPHSOLD();
    void UPDATECOFDISPHS();
    void UPDATEFLMWATLAY();
    void UPDATEFLMSEDWATLAY();
    // Result lines of the drainage, runoff and erosion mass fluxes.
    void PRINTFLMDRA();
    void PRINTFLMRNF();
    void PRINTFLMERS();

    // Lateral mass fluxes (segment, compound): drainage and run-off per m2 of field
    // (g.m-2.s-1), erosion per m2 of field, the point source into segment 1 (g.s-1); each at
    // the end of the step, the start of the step, its change per water step and time-weighted.
    double FLMDRA(int seg, int cmp) { return lateralValue(lateral_.drainage.current, seg, cmp); }
    double FLMDRAOLD(int seg, int cmp) { return lateralValue(lateral_.drainage.old, seg, cmp); }
    double DELFLMDRA(int seg, int cmp) { return lateralValue(lateral_.drainage.delta, seg, cmp); }
    double FLMDRATIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.drainage.timPlusHalf, seg, cmp);
    }
    double FLMRNF(int seg, int cmp) { return lateralValue(lateral_.runoff.current, seg, cmp); }
    double FLMRNFOLD(int seg, int cmp) { return lateralValue(lateral_.runoff.old, seg, cmp); }
    double DELFLMRNF(int seg, int cmp) { return lateralValue(lateral_.runoff.delta, seg, cmp); }
    double FLMRNFTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.runoff.timPlusHalf, seg, cmp);
    }
    double FLMERS(int seg, int cmp) { return lateralValue(lateral_.erosion.current, seg, cmp); }
    double FLMERSOLD(int seg, int cmp) { return lateralValue(lateral_.erosion.old, seg, cmp); }
    double DELFLMERS(int seg, int cmp) { return lateralValue(lateral_.erosion.delta, seg, cmp); }
    double FLMERSTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.erosion.timPlusHalf, seg, cmp);
    }
    double FLMPNT(int seg, int cmp) { return lateralValue(lateral_.pointSource.current, seg, cmp); }
    double FLMPNTOLD(int seg, int cmp) { return lateralValue(lateral_.pointSource.old, seg, cmp); }
    double DELFLMPNT(int seg, int cmp) {
        return lateralValue(lateral_.pointSource.delta, seg, cmp);
    }
    double FLMPNTTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.pointSource.timPlusHalf, seg, cmp);
    }

  private:
    double lateralValue(WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp);
    void setLateral(WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp, double value);
    std::vector<LateralFlux*> lateralSource(int optLoa, bool& firstSegmentOnly);
    void printLateral(LateralFluxOutput& out, WATERLAYERCOMPOUNDPROPERTY& flux, const char* name);

    Modules& modules_;
    LateralFluxState lateral_;
};

}  // namespace limnex

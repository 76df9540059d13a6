#pragma once
// WATERLAYERFLUXES: the mass fluxes into and out of the water layer (volatilisation,
// atmospheric deposition, lateral inflow from the loading files, advection and
// dispersion across the segment boundaries, exchange with the sediment).
//
// NOT BUILT YET. This class is the declared interface of the water-layer fluxes: the
// operations the substance driver and the status print call. They do nothing yet (no
// flux, no result line); the water-layer flux work fills them in place.

#include "shell/modules.h"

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

  private:
    Modules& modules_;
};

}  // namespace limnex

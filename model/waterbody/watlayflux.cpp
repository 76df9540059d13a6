// Not built yet: these operations do nothing (see watlayflux.h).
#include "waterbody/watlayflux.h"

namespace limnex {

void WATERLAYERFLUXES::UPDATEFLMEXCWATATM() {
    (void)modules_;
}
void WATERLAYERFLUXES::UPDATECOFTRFLIQ() {}
void WATERLAYERFLUXES::UPDATEFLMATMDEP() {}
void WATERLAYERFLUXES::UPDATECOFDISPHSOLD() {}
void WATERLAYERFLUXES::UPDATECOFDISPHS() {}
void WATERLAYERFLUXES::UPDATEFLMWATLAY() {}
void WATERLAYERFLUXES::UPDATEFLMSEDWATLAY() {}

}  // namespace limnex

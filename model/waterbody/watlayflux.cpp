// The atmospheric deposition: not built yet, it does nothing (see watlayflux.h).
#include "waterbody/watlayflux.h"

namespace limnex {

void WATERLAYERFLUXES::UPDATEFLMATMDEP() {}

}  // namespace limnex

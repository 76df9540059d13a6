// The lateral loads from the loading files and the atmospheric deposition: not built yet,
// these operations do nothing (see watlayflux.h).
#include "waterbody/watlayflux.h"

namespace limnex {

void WATERLAYERFLUXES::UPDATEFLMATMDEP() {}
void WATERLAYERFLUXES::UPDATEKORVAFLUXES() {}
void WATERLAYERFLUXES::UPDATEMACROFLUXES() {}
void WATERLAYERFLUXES::UPDATEPRZMFLUXES() {}
void WATERLAYERFLUXES::UPDATESORAMFLUXES() {}
void WATERLAYERFLUXES::UPDATEDELFLMLAT(int /*n*/, int /*optLoa*/) {}
void WATERLAYERFLUXES::UPDATEFLMLAT(int /*i*/, int /*optLoa*/) {}
void WATERLAYERFLUXES::UPDATEFLMLATCUM() {}
void WATERLAYERFLUXES::PRINTFLMDRA() {}
void WATERLAYERFLUXES::PRINTFLMRNF() {}
void WATERLAYERFLUXES::PRINTFLMERS() {}

}  // namespace limnex

// The lateral fluxes of the loading files at the time-weighted level and the atmospheric
// deposition.
#include "integration/integral_loads.h"

#include "integration/watlayflux.h"
#include "loadings/event.h"

namespace limnex::loads {

double drainage(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMDRATIMPLUSHLF(seg, cmp);
}
double runoff(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMRNFTIMPLUSHLF(seg, cmp);
}
double pointSource(Modules& m, int cmp) {
    return m.waterLayerFluxes->FLMPNTTIMPLUSHLF(1, cmp);
}
double deposition(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMATMDEP(seg, cmp);
}
double erosion(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMERSTIMPLUSHLF(seg, cmp);
}
bool depositionActive(Modules& m) {
    return m.eventHandler->EVTATMDEP();
}

}  // namespace limnex::loads

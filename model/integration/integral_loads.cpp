// The lateral fluxes of the loading files at the time-weighted level and the atmospheric
// deposition.
#include "integration/integral_loads.h"

#include "compounds/compound.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"

namespace limnex::loads {

double drainage(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMDRATIMPLUSHLF(seg, cmp);
}
const double* drainageCells(Modules& m, int n, int cmp, const double* zeros) {
    const WATERLAYERCOMPOUNDPROPERTY& p = m.waterLayerFluxes->FLMDRATIMPLUSHLFSTORE();
    // Tested before the range check, so a store not yet created gives zeros even when n or cmp is
    // out of range.
    if (!p.created) return zeros;
    // Numbering starts at 1: with p.ns = 10, n = 10 passes and n = 11 gives null, so a caller must
    // test the pointer before indexing.
    if (n < 1 || n > p.ns || cmp < 1 || cmp > p.nc) return nullptr;
    return cells::column(p, cmp);
}
double runoff(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMRNFTIMPLUSHLF(seg, cmp);
}
// Reads segment 1 whatever segment the caller handles; being per second, not per m2, it needs an
// area before joining the other fluxes.
double pointSource(Modules& m, int cmp) {
    return m.waterLayerFluxes->FLMPNTTIMPLUSHLF(1, cmp);
}
double deposition(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMATMDEP(seg, cmp);
}
double erosion(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMERSTIMPLUSHLF(seg, cmp);
}
// deposition() does not test this flag itself.
bool depositionActive(Modules& m) {
    return m.eventHandler->EVTATMDEP();
}

}  // namespace limnex::loads

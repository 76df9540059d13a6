// Reads of the water-layer fluxes and the sediment target layer, each converted to what the
// balance books: the fluxes in g.m-2.s-1 with the sign of their module (volatilisation and
// the sediment exchange positive into the water, the boundary flux positive downstream),
// the applied dispersion in m2.s-1.
#include "balance/balance_neighbours.h"

#include "balance/balance.h"
#include "integration/watlayflux.h"

namespace limnex::balnb {

double flmExcWatAtm(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMEXCWATATM(seg, cmp);
}
double flmAtmDep(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMATMDEP(seg, cmp);
}
double flmDraTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMDRATIMPLUSHLF(seg, cmp);
}
double flmRnfTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMRNFTIMPLUSHLF(seg, cmp);
}
double flmErsTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMERSTIMPLUSHLF(seg, cmp);
}
double flmPntTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMPNTTIMPLUSHLF(seg, cmp);
}
double flmSedWatLay(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMSEDWATLAY(seg, cmp);
}
double flmWatLay(Modules& m, int bou, int cmp) {
    return m.waterLayerFluxes->FLMWATLAY(bou, cmp);
}
// The dispersion the transport applied at the downstream boundary of the segment in the
// last water step (the separately kept applied coefficient is never written).
double cofDisCalc(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->COFDISCALCBOUTIMPLUSHLF(seg, cmp);
}

double preVapRef(Modules& m, int cmp) {
    return m.waterLayerFluxes->PREVAPREF(cmp);
}
double temRefVap(Modules& m, int cmp) {
    return m.waterLayerFluxes->TEMREFVAP(cmp);
}
// The module holds the solubility in g.m-3, which is the same number in mg.L-1.
double slbWatRef(Modules& m, int cmp) {
    return m.waterLayerFluxes->SLBWATREF(cmp);
}
double temRefSlb(Modules& m, int cmp) {
    return m.waterLayerFluxes->TEMREFSLB(cmp);
}

double cntSedTgt(Modules& m, int seg, int cmp) {
    return m.balance->CNTSEDTGT(seg, cmp);
}
double conLiqSedTgt(Modules& m, int seg, int cmp) {
    return m.balance->CONLIQSEDTGT(seg, cmp);
}
double cntSorSedTgt(Modules& m, int seg, int cmp) {
    return m.balance->CNTSORSEDTGT(seg, cmp);
}
void refreshSedimentTarget(Modules& m, bool content, bool liquid, bool sorbed) {
    if (content) m.balance->UPDATECNTSEDTGT();
    if (liquid) m.balance->UPDATECONLIQSEDTGT();
    if (sorbed) m.balance->UPDATECNTSORSEDTGT();
}

}  // namespace limnex::balnb

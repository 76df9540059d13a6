// Reads of the water-layer fluxes and the sediment target layer. The lateral loads are
// read from the water-layer fluxes. The transport, exchange, volatilisation and deposition
// fluxes and the target layer of the exposure statistics are not built yet: until they
// are, they read 0 here, so the balance books none of them and the report echoes no
// volatilisation input.
#include "balance/balance_neighbours.h"

#include "balance/balance.h"

#include "waterbody/watlayflux.h"

namespace limnex::balnb {

double flmExcWatAtm(Modules&, int, int) {
    return 0.0;
}
double flmAtmDep(Modules&, int, int) {
    return 0.0;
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
double flmSedWatLay(Modules&, int, int) {
    return 0.0;
}
double flmWatLay(Modules&, int, int) {
    return 0.0;
}
double cofDisCalc(Modules&, int, int) {
    return 0.0;
}

double preVapRef(Modules&, int) {
    return 0.0;
}
double temRefVap(Modules&, int) {
    return 0.0;
}
double slbWatRef(Modules&, int) {
    return 0.0;
}
double temRefSlb(Modules&, int) {
    return 0.0;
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

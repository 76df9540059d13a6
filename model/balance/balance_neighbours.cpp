// The volatilisation inputs the balance echoes and the sediment target layer; the flux
// reads are inline in the header.
#include "balance/balance_neighbours.h"

#include "balance/balance.h"
#include "integration/watlayflux.h"

namespace limnex::balnb {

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

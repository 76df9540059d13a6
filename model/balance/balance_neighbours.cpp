// Reads of the water-layer fluxes and the sediment target layer. The flux routines of the
// water layer and the target layer of the exposure statistics are not built yet: until
// they are, every flux reads 0 here, so the balance books no transport, loading or
// volatilisation and the report echoes no volatilisation input.
#include "balance/balance_neighbours.h"

namespace limnex::balnb {

double flmExcWatAtm(Modules&, int, int) {
    return 0.0;
}
double flmAtmDep(Modules&, int, int) {
    return 0.0;
}
double flmDraTimPlusHlf(Modules&, int, int) {
    return 0.0;
}
double flmRnfTimPlusHlf(Modules&, int, int) {
    return 0.0;
}
double flmErsTimPlusHlf(Modules&, int, int) {
    return 0.0;
}
double flmPntTimPlusHlf(Modules&, int, int) {
    return 0.0;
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

double cntSedTgt(Modules&, int, int) {
    return 0.0;
}
double conLiqSedTgt(Modules&, int, int) {
    return 0.0;
}
double cntSorSedTgt(Modules&, int, int) {
    return 0.0;
}
void refreshSedimentTarget(Modules&, bool, bool, bool) {}

}  // namespace limnex::balnb

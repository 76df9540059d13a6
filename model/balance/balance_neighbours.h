#pragma once
// What the balance reads of its neighbours beyond their plain accessors: the mass fluxes of
// the water layer, the volatilisation inputs it echoes, and the sediment target layer. They
// stand here in one place so that every read of another module's flux is one call.

#include "compounds/compound.h"
#include "integration/watlayflux.h"
#include "shell/modules.h"

namespace limnex::balnb {

// Water-layer fluxes (g.m-2.s-1) and the applied dispersion (m2.s-1), per segment and
// compound. Inline: the balance reads them per cell and step.
inline double flmAtmDep(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMATMDEP(seg, cmp);
}
inline double flmDraTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMDRATIMPLUSHLF(seg, cmp);
}
inline double flmRnfTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMRNFTIMPLUSHLF(seg, cmp);
}
inline double flmErsTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMERSTIMPLUSHLF(seg, cmp);
}
inline double flmPntTimPlusHlf(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->FLMPNTTIMPLUSHLF(seg, cmp);
}
// The boundary flux is read at boundary bou, the downstream boundary of segment bou.
inline double flmWatLay(Modules& m, int bou, int cmp) {
    return m.waterLayerFluxes->FLMWATLAY(bou, cmp);
}
// The dispersion the transport applied at the downstream boundary of the segment in the
// last water step (the separately kept applied coefficient is never written).
inline double cofDisCalc(Modules& m, int seg, int cmp) {
    return m.waterLayerFluxes->COFDISCALCBOUTIMPLUSHLF(seg, cmp);
}

// The balance's loops over whole columns of another module's store (cells::column) read the
// last cell through the owner's accessor first: that creates the store when still empty and
// checks its extent for the whole column. A lateral flux store gives nothing while it was
// never made (its accessor reads 0 then).
inline const double* lateralColumn(const WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
    return p.created ? cells::column(p, cmp) : nullptr;
}
// True when store p is made and holds cell (seg, cmp): the owner's accessor would then read
// it without creating the store or stopping the run, so the per-step read of the last cell
// can be left out. Otherwise the caller reads it through the accessor.
inline bool holds(const WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp) {
    return p.created && store::inBound(seg, p.ns) && store::inBound(cmp, p.nc);
}
inline bool holds(const SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int seg, int cmp) {
    return p.created && store::inBound(1, p.nl) && store::inBound(seg, p.ns) &&
           store::inBound(cmp, p.nc);
}

// Volatilisation inputs per compound: vapour pressure (Pa), solubility (mg.L-1) and their
// reference temperatures (K).
double preVapRef(Modules& m, int cmp);
double temRefVap(Modules& m, int cmp);
double slbWatRef(Modules& m, int cmp);
double temRefSlb(Modules& m, int cmp);

// Sediment target layer: content (g.g-1), pore-water concentration (g.m-3), sorbed content.
double cntSedTgt(Modules& m, int seg, int cmp);
double conLiqSedTgt(Modules& m, int seg, int cmp);
double cntSorSedTgt(Modules& m, int seg, int cmp);
// Refreshes the target-layer values from the current sediment state.
void refreshSedimentTarget(Modules& m, bool content, bool liquid, bool sorbed);

}  // namespace limnex::balnb

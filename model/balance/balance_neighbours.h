#pragma once
// What the balance reads of its neighbours beyond their plain accessors: the mass fluxes of
// the water layer, the volatilisation inputs it echoes, and the sediment target layer. They
// stand here in one place so that every read of another module's flux is one call.

#include "shell/modules.h"

namespace limnex::balnb {

// Water-layer fluxes (g.m-2.s-1) and the applied dispersion (m2.s-1), per segment and compound.
double flmExcWatAtm(Modules& m, int seg, int cmp);
double flmAtmDep(Modules& m, int seg, int cmp);
double flmDraTimPlusHlf(Modules& m, int seg, int cmp);
double flmRnfTimPlusHlf(Modules& m, int seg, int cmp);
double flmErsTimPlusHlf(Modules& m, int seg, int cmp);
double flmPntTimPlusHlf(Modules& m, int seg, int cmp);
double flmSedWatLay(Modules& m, int seg, int cmp);
// The boundary flux is read at boundary bou, the downstream boundary of segment bou.
double flmWatLay(Modules& m, int bou, int cmp);
double cofDisCalc(Modules& m, int seg, int cmp);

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

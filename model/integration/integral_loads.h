#pragma once
// The lateral mass fluxes that the load terms of the water-layer and sediment schemes read,
// from the loading files and the atmospheric deposition. This is the one place that connects
// them.

#include "shell/modules.h"

namespace limnex::loads {

double drainage(Modules& m, int seg, int cmp);  // FLMDRATIMPLUSHLF, g.m-2.s-1
// drainage of segments 1..n at once (element k is segment k + 1), for an inner loop: zeros
// (zeros[0..n)) while no loading file filled it, null when its store does not hold them
// (the per-segment reads apply then).
const double* drainageCells(Modules& m, int n, int cmp, const double* zeros);
double runoff(Modules& m, int seg, int cmp);      // FLMRNFTIMPLUSHLF, g.m-2.s-1
double pointSource(Modules& m, int cmp);          // FLMPNTTIMPLUSHLF(1), g.s-1
double deposition(Modules& m, int seg, int cmp);  // FLMATMDEP, g.m-2.s-1
double erosion(Modules& m, int seg, int cmp);     // FLMERSTIMPLUSHLF, g.m-2.s-1
bool depositionActive(Modules& m);                // EVTATMDEP

}  // namespace limnex::loads

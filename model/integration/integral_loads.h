#pragma once
// The lateral mass fluxes that the load terms of the water-layer scheme read. They belong to
// the loading files and the atmospheric deposition, which are not built yet: until they are,
// every flux here is 0 and no deposition is active. This is the one place to connect them.

#include "shell/modules.h"

namespace limnex::loads {

double drainage(Modules& m, int seg, int cmp);    // FLMDRATIMPLUSHLF, g.m-2.s-1
double runoff(Modules& m, int seg, int cmp);      // FLMRNFTIMPLUSHLF, g.m-2.s-1
double pointSource(Modules& m, int cmp);          // FLMPNTTIMPLUSHLF(1), g.s-1
double deposition(Modules& m, int seg, int cmp);  // FLMATMDEP, g.m-2.s-1
double erosion(Modules& m, int seg, int cmp);     // FLMERSTIMPLUSHLF, g.m-2.s-1
bool depositionActive(Modules& m);                // EVTATMDEP

}  // namespace limnex::loads

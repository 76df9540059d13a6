// Exchange of substance between the top sediment layer and the water layer, by seepage and
// by diffusion over half the top layer, for the mass balance: the same exchange the sediment
// books (SEDIMENTLIQUIDFLUXES).
#include "hydrology/hydr.h"
#include "integration/watlayflux.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "shell/shell_io.h"
#include "waterbody/sediment.h"

namespace limnex {

namespace {
// The exchange of n cells: seepage (the factor times the water's or the top layer's
// concentration, by the direction of the flow) plus diffusion. The top layers lie `stride`
// cells apart.
void exchangeCells(int n, bool fromWater, double seepageFactor, double thetaSat, double cofDif,
                   double thickness, const double* __restrict water, const double* __restrict top,
                   std::size_t stride, double* __restrict flux) {
    for (int i = 0; i < n; ++i) {
        const double cWat = water[i], cSed = top[i * stride];
        flux[i] = seepageFactor * (fromWater ? cWat : cSed) +
                  interfaceDiffusion(thetaSat, cofDif, cSed, cWat, thickness);
    }
}
}  // namespace

void WATERLAYERFLUXES::UPDATEFLMSEDWATLAY() {
    COMPOUNDS& c = *modules_.compounds;
    HYDROLOGY& h = *modules_.hydrology;
    SEDIMENT& sed = *modules_.sediment;
    auto& conc = *modules_.systemConcentration;
    auto& pore = *modules_.sedimentLiquidFluxes;
    if (!FlmSedWatLay.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay);
    const double v = h.FLVSED(0);
    const double g = h.WIDFLDDRA() / h.LENPERSEDBOU(0);
    const bool marela = io::callingProgram(modules_) == CallingProgram::Marela;
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    const int numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return;
    // Diffusion over half the top layer: the same coefficient in every segment.
    const double theta1 = sed.THETASAT(1);
    const double thickness1 = sed.THILAY(1);
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const double cofDif = pore.COFDIFLIQSED(1, cmp);
        // The last cell of the water-layer stores, range-checked once per compound.
        conc.CONLIQWATLAY(numSeg, cmp);
        c.SETWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay, numSeg, cmp, 0.0);
        const double* water = cells::column(conc.ConLiqWatLay, cmp) - 1;
        double* flux = cells::column(FlmSedWatLay, cmp) - 1;
        // The top layer of every column, range-checked at the last: one column apart each.
        conc.CONLIQSED(1, numSeg, cmp);
        const double* top = cells::column(conc.ConLiqSed, 1, cmp);
        const std::size_t stride = static_cast<std::size_t>(conc.ConLiqSed.nl);
        // Upward seepage carries the top layer's concentration, except in this calling
        // program, where it carries none.
        const bool fromWater = !(v < 0.0);
        if (fromWater || !marela) {
            exchangeCells(numSeg, fromWater, -g * v, theta1, cofDif, thickness1, water + 1, top,
                          stride, flux + 1);
        } else {
            for (int seg = 1; seg <= numSeg; ++seg) {
                const double cWat = water[seg], cSed = top[(seg - 1) * stride];
                flux[seg] = 0.0 + interfaceDiffusion(theta1, cofDif, cSed, cWat, thickness1);
            }
        }
    }
}

}  // namespace limnex

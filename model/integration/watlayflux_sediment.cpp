// Exchange of substance between the top sediment layer and the water layer, by seepage and
// by diffusion over half the top layer, for the mass balance.
#include "hydrology/hydr.h"
#include "integration/watlayflux.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "shell/shell_io.h"
#include "waterbody/sediment.h"

namespace limnex {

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
        const double diffusivity = 2.0 * theta1 * pore.COFDIFLIQSED(1, cmp);
        // The last cell of the water-layer stores, range-checked once per compound.
        conc.CONLIQWATLAY(numSeg, cmp);
        c.SETWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay, numSeg, cmp, 0.0);
        const double* water = cells::column(conc.ConLiqWatLay, cmp) - 1;
        double* flux = cells::column(FlmSedWatLay, cmp) - 1;
        // The top layer of every column, range-checked at the last: one column apart each.
        conc.CONLIQSED(1, numSeg, cmp);
        const double* top = cells::column(conc.ConLiqSed, 1, cmp);
        const std::size_t stride = static_cast<std::size_t>(conc.ConLiqSed.nl);
        for (int seg = 1; seg <= numSeg; ++seg) {
            const double cWat = water[seg];
            const double cSed = top[(seg - 1) * stride];
            double seepage;
            if (!(v < 0.0))
                seepage = -g * v * cWat;
            else
                seepage = marela ? 0.0 : -g * v * cSed;
            const double diffusion = diffusivity * (cSed - cWat) / thickness1;
            flux[seg] = seepage + diffusion;
        }
    }
}

}  // namespace limnex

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
    for (int seg = 1; seg <= modules_.waterLayer->GETNUMSEG(); ++seg) {
        for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
            const double cWat = conc.CONLIQWATLAY(seg, cmp);
            const double cSed = conc.CONLIQSED(1, seg, cmp);
            double seepage;
            if (!(v < 0.0))
                seepage = -g * v * cWat;
            else
                seepage = marela ? 0.0 : -g * v * cSed;
            const double diffusion =
                2.0 * sed.THETASAT(1) * pore.COFDIFLIQSED(1, cmp) * (cSed - cWat) / sed.THILAY(1);
            c.SETWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay, seg, cmp, seepage + diffusion);
        }
    }
}

double WATERLAYERFLUXES::FLMSEDWATLAY(int seg, int cmp) {
    return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay, seg, cmp);
}

}  // namespace limnex

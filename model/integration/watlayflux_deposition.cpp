// Deposition on the water surface of substance that volatilised from the field after an
// application: a share of the applied areic mass per day, by vapour-pressure class, the
// crop cover and the distance from the crop edge to the water.
#include <cmath>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"

namespace limnex {

namespace {
constexpr double GasConstant = 8.31432;          // J.mol-1.K-1
constexpr double ReferenceTemperature = 293.15;  // K
constexpr double DistanceDecay = 0.05446;        // m-1, beyond the first metre
constexpr double PercentPerDayToPerSecond = 1.1574074074074074e-7;
constexpr double PerDayToPerSecond = 1.1574074074074073e-5;
}  // namespace

void WATERLAYERFLUXES::UPDATEFLMATMDEP() {
    COMPOUNDS& c = *modules_.compounds;
    const int numCmp = c.GETNUMCMP();
    if (firstAtmDep_) {
        firstAtmDep_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmAtmDep);
        preVapAtmDep_.assign(static_cast<std::size_t>(numCmp) + 1, 0.0);
        for (int cmp = 1; cmp <= numCmp; ++cmp)
            preVapAtmDep_[cmp] =
                PREVAPREF(cmp) * std::exp(-(MOLENTVAP(cmp) / GasConstant) *
                                          (1.0 / ReferenceTemperature - 1.0 / TEMREFVAP(cmp)));
        if (numCmp >= 1 && SISHELLLMX::GREATEREQUAL(preVapAtmDep_[1], 0.01))
            fraAtmDepCum24h_ = io::rdFloat(modules_, "FraAtmDepCum24h", "(-)", 0.0, 1.0);
    }
    const EVENTHANDLER& events = *modules_.eventHandler;
    const double applied = events.AMAAPPKRVCUR();
    const double distance = std::exp(-DistanceDecay * (modules_.hydrology->XCRPWATSYSCEN() - 1.0));
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const double p = preVapAtmDep_[cmp];
        double flux;
        if (SISHELLLMX::LESSTHAN(p, 1e-5))
            flux = 0.0;
        else if (SISHELLLMX::LESSTHAN(p, 1e-4))
            flux = PercentPerDayToPerSecond * events.FRACOVCRPCUR() * applied * 0.089 * distance;
        else if (SISHELLLMX::LESSTHAN(p, 0.005))
            flux = PercentPerDayToPerSecond * applied * 0.221 * distance;
        else if (SISHELLLMX::LESSTHAN(p, 0.01))
            flux = PercentPerDayToPerSecond * applied * 1.555 * distance;
        else if (SISHELLLMX::GREATEREQUAL(p, 0.01))
            flux = PerDayToPerSecond * fraAtmDepCum24h_ * applied;
        else
            continue;  // not a number: the flux keeps its previous value
        for (int seg = 1; seg <= numSeg; ++seg)
            c.SETWATERLAYERCOMPOUNDPROPERTY(FlmAtmDep, seg, cmp, flux);
    }
}

double WATERLAYERFLUXES::FLMATMDEP(int seg, int cmp) {
    return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmAtmDep, seg, cmp);
}

}  // namespace limnex

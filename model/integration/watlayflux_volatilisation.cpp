// Exchange of substance between the water layer and the air: Henry coefficient at the water
// temperature, the overall liquid-phase transfer coefficient of the two-film model and the
// exchange flux per m2 of water surface.
#include <bit>
#include <cmath>
#include <cstdint>

#include "integration/watlayflux.h"
#include "properties/sysconc.h"
#include "properties/temperature.h"
#include "shell/packed_loops.h"
#include "shell/sishell.h"

namespace limnex {

namespace {
constexpr double GasConstant = 8.31432;  // J.mol-1.K-1
constexpr double ZeroCelsius = 273.15;   // K
}  // namespace

// Reads the values of one property for the compounds and converts them in place. The minimum and
// maximum go to the read, before scale and offset are applied, so they are limits in the unit of
// the input. With scale 1 and offset 273.15, an input of 20 C is stored as 293.15 K; with scale
// 1000 and offset 0, 95 kJ.mol-1 becomes 95000 J.mol-1.
void WATERLAYERFLUXES::readProperty(Property& prop, const char* name, const char* unit,
                                    double minimum, double maximum, double scale, double offset) {
    COMPOUNDS& c = *modules_.compounds;
    prop.read = true;
    c.RDCOMPOUNDPROPERTY(prop.p, name, unit, minimum, maximum);
    for (int i = 1; i <= c.GETNUMCMP(); ++i)
        c.SETCOMPOUNDPROPERTY(prop.p, i, c.GETCOMPOUNDPROPERTY(prop.p, i) * scale + offset);
}

// Held in kelvin after the read, because UPDATECOFHENRY takes its reciprocal; the limits 0 to 40
// are still in degrees Celsius.
double WATERLAYERFLUXES::TEMREFVAP(int cmp) {
    return property(temRefVap_, cmp, "TemRefVap", "(C)", 0.0, 40.0, 1.0, ZeroCelsius);
}
double WATERLAYERFLUXES::MOLENTVAP(int cmp) {
    return property(molEntVap_, cmp, "MolEntVap", "(kJ.mol-1)", -1000.0, 1000.0, 1000.0, 0.0);
}
// Needs no scaling, since mg.L-1 equals g.m-3 in number. The lower limit of 0.001 matters: the
// solubility is a divisor in the Henry coefficient.
double WATERLAYERFLUXES::SLBWATREF(int cmp) {
    return property(slbWatRef_, cmp, "SlbWatRef", "(mg.L-1)", 0.001, 2.0e9, 1.0, 0.0);
}
double WATERLAYERFLUXES::TEMREFSLB(int cmp) {
    return property(temRefSlb_, cmp, "TemRefSlb", "(C)", 0.0, 40.0, 1.0, ZeroCelsius);
}
double WATERLAYERFLUXES::MOLENTSLB(int cmp) {
    return property(molEntSlb_, cmp, "MolEntSlb", "(kJ.mol-1)", -1000.0, 1000.0, 1000.0, 0.0);
}

double WATERLAYERFLUXES::readConAir() {
    WATERLAYER& w = *modules_.waterLayer;
    // The flag limits reading and scaling to the first call; later calls return the stored value.
    // The input has a lower limit of zero and no upper one.
    if (!conAirRead_) {
        conAirRead_ = true;
        w.RDWATERSYSTEMPROPERTY(conAir_, "ConAir", std::string("(kg.m-3)"), 0.0, std::nullopt);
        w.SETWATERSYSTEMPROPERTY(conAir_, w.GETWATERSYSTEMPROPERTY(conAir_) * 0.001);
    }
    return w.GETWATERSYSTEMPROPERTY(conAir_);
}

// Film coefficients scaled from the reference molar masses by the square root rule.
double WATERLAYERFLUXES::COFEXCLIQ(int cmp) {
    COMPOUNDS& c = *modules_.compounds;
    // The first call fills the store for the whole set of compounds, so a molar mass changed
    // afterwards has no effect. A molar mass of 176 gives sqrt(44 / 176) = 0.5 times the reference
    // coefficient.
    if (!cofExcLiq_.created) {
        c.CREATECOMPOUNDPROPERTY(cofExcLiq_);
        for (int i = 1; i <= c.GETNUMCMP(); ++i)
            c.SETCOMPOUNDPROPERTY(cofExcLiq_, i,
                                  5.555555555555555e-5 * std::sqrt(44.0) / std::sqrt(c.MOLMAS(i)));
    }
    return c.GETCOMPOUNDPROPERTY(cofExcLiq_, cmp);
}
double WATERLAYERFLUXES::COFEXCGAS(int cmp) {
    COMPOUNDS& c = *modules_.compounds;
    // Filled once, like the liquid-film store, but with 18 as reference: a molar mass of 288 gives
    // sqrt(18 / 288) = 0.25 times the reference coefficient.
    if (!cofExcGas_.created) {
        c.CREATECOMPOUNDPROPERTY(cofExcGas_);
        for (int i = 1; i <= c.GETNUMCMP(); ++i)
            c.SETCOMPOUNDPROPERTY(cofExcGas_, i,
                                  0.008333333333333333 * std::sqrt(18.0) / std::sqrt(c.MOLMAS(i)));
    }
    return c.GETCOMPOUNDPROPERTY(cofExcGas_, cmp);
}

// Compares the temperature bit for bit, without a tolerance, together with the dimensions and the
// address of the store's data, so values held in a reallocated store do not pass as current.
bool WATERLAYERFLUXES::henryCurrent() const {
    return CofHenry.created && henryInputs_ &&
           *henryInputs_ ==
               HenryInputs{std::bit_cast<std::uint64_t>(modules_.temperature->TEMWAT()),
                           modules_.waterLayer->GETNUMSEG(), modules_.compounds->GETNUMCMP(),
                           CofHenry.SEGCMP.data()};
}

void WATERLAYERFLUXES::UPDATECOFHENRY() {
    COMPOUNDS& c = *modules_.compounds;
    // The store must exist before the inputs are gathered below, because its data address is one
    // of them.
    if (!CofHenry.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(CofHenry);
    const double t = modules_.temperature->TEMWAT();
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    // The coefficients depend on the water temperature only, which changes at most hourly:
    // at the temperature of the last call the store still holds them, bit for bit.
    const HenryInputs inputs{std::bit_cast<std::uint64_t>(t), numSeg, c.GETNUMCMP(),
                             CofHenry.SEGCMP.data()};
    if (henryInputs_ && *henryInputs_ == inputs) return;
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        // Van 't Hoff correction from the reference temperature. With 95000 J.mol-1, a reference
        // of 293.15 K and water at 283.15 K, the exponent is about -1.38 and the vapour pressure
        // falls to about a quarter.
        const double p = PREVAPREF(cmp) * std::exp(-(MOLENTVAP(cmp) / GasConstant) *
                                                   (1.0 / t - 1.0 / TEMREFVAP(cmp)));
        const double s = SLBWATREF(cmp) * std::exp(-(MOLENTSLB(cmp) / GasConstant) *
                                                   (1.0 / t - 1.0 / TEMREFSLB(cmp)));
        // The ideal gas law turns the saturated vapour pressure into a mass concentration in air;
        // dividing by the solubility gives the air-to-water concentration ratio. One water
        // temperature serves the whole water layer, so each segment gets the same value.
        const double henry = p * c.MOLMAS(cmp) / (GasConstant * t * s);
        for (int seg = 1; seg <= numSeg; ++seg)
            c.SETWATERLAYERCOMPOUNDPROPERTY(CofHenry, seg, cmp, henry);
    }
    // Recorded only after the store is filled, so that a match means the coefficients are
    // complete.
    henryInputs_ = inputs;
}

// Adds the resistances of the two films in series. With a liquid coefficient of 2e-5, a gas
// coefficient of 0.004 and a Henry coefficient of 0.005, both resistances are 50000 and the result
// is 1e-5. The Henry coefficients have to be brought up to date first.
void WATERLAYERFLUXES::UPDATECOFTRFLIQ() {
    COMPOUNDS& c = *modules_.compounds;
    UPDATECOFHENRY();
    if (!CofTrfLiq.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(CofTrfLiq);
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        for (int seg = 1; seg <= numSeg; ++seg) {
            const double henry = COFHENRY(seg, cmp);
            // A compound without vapour pressure has a Henry coefficient of zero, which would be a
            // divisor here; it gets no transfer instead.
            const double k = SISHELLLMX::GREATERTHAN(henry, 1e-12)
                                 ? 1.0 / (1.0 / COFEXCLIQ(cmp) + 1.0 / (henry * COFEXCGAS(cmp)))
                                 : 0.0;
            c.SETWATERLAYERCOMPOUNDPROPERTY(CofTrfLiq, seg, cmp, k);
        }
    }
}

namespace {
// The exchange flux of n cells of a volatile compound.
LIMNEX_PACKED_LOOP
void exchangeCells(int n, double conAir, const double* __restrict trf,
                   const double* __restrict henry, const double* __restrict water,
                   double* __restrict flux) {
    // conAir / henry is the water concentration in equilibrium with the air. A flux below zero
    // leaves the water: with transfer 1e-5, water 0.002, air 1e-6 and Henry 0.001, the equilibrium
    // is 0.001 and the flux -1e-8. The Henry coefficient must not be zero, so the caller passes
    // volatile compounds only.
    for (int i = 0; i < n; ++i) flux[i] = -trf[i] * (water[i] - conAir / henry[i]);
}
}  // namespace

void WATERLAYERFLUXES::UPDATEFLMEXCWATATM() {
    COMPOUNDS& c = *modules_.compounds;
    // The coefficients are computed again only when the water temperature has changed.
    if (!henryCurrent()) UPDATECOFHENRY();
    if (!FlmExcWatAtm.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmExcWatAtm);
    if (!CofTrfLiq.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(CofTrfLiq);
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    auto& conc = *modules_.systemConcentration;
    const int numCmp = c.GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const bool volatile_ = PREVAPREF(cmp) != 0.0;
        // Without segments there is no last cell to check and nothing to write.
        if (numSeg < 1) continue;
        const double conAir = volatile_ ? CONAIR() : 0.0;
        // The last segment of every store read or written, range-checked once per compound.
        c.SETWATERLAYERCOMPOUNDPROPERTY(FlmExcWatAtm, numSeg, cmp, 0.0);
        // Shifted back by one so that flux[seg] takes segment numbers from 1; the packed loop
        // counts from 0 and therefore gets flux + 1.
        double* flux = cells::column(FlmExcWatAtm, cmp) - 1;
        if (!volatile_) {
            // Written explicitly, so that the store holds zeros in every segment for a compound
            // that does not volatilise.
            for (int seg = 1; seg <= numSeg; ++seg) flux[seg] = 0.0;
            continue;
        }
        // The returned values are not used: these calls check the range, because the loop then
        // reads through plain pointers.
        c.GETWATERLAYERCOMPOUNDPROPERTY(CofTrfLiq, numSeg, cmp);
        c.GETWATERLAYERCOMPOUNDPROPERTY(CofHenry, numSeg, cmp);
        conc.CONLIQWATLAY(numSeg, cmp);
        exchangeCells(numSeg, conAir, cells::column(CofTrfLiq, cmp), cells::column(CofHenry, cmp),
                      cells::column(conc.ConLiqWatLay, cmp), flux + 1);
    }
}

}  // namespace limnex

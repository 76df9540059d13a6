/*
 * Moves one water temperature (K) through time with an explicit energy balance, or lets it follow
 * the air when the weather is not hourly or daily. GETTEMPERATURESTATUS drives it: on Advance the
 * flux routines first fill their stored values from the weather and the temperature at the start
 * of the step, then UPDATETEMWAT adds their sum to TemWat, and the sediment layers are set to the
 * result. The order matters, because the fluxes are handed over through members and not as
 * arguments. The free formulas in heat hold no state, and the same ones serve both the fluxes and
 * the estimate of the depth below which the step turns unstable.
 */
#include "properties/temperature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hydrology/hydr.h"
#include "properties/compound_io.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "weather/meteo.h"

namespace limnex {

// ---- Heat-exchange formulas ----

namespace heat {

// Takes K and returns Pa; at ZeroCelsius the exponent is 0 and the result 611. For 293.15 K it is
// 17.27 x 20 / 257.15 = 1.343, so about 2341 Pa.
double satVapPre(double t) {
    return 611.0 * std::exp(17.27 * (t - ZeroCelsius) / (t - 36.0));
}

// Linear in the temperature: 2.4537e6 J.kg-1 at 20 C. Its slope, -2358 J.kg-1 per K, is written
// out again in heatLossSlope, so the two must change together.
double heaVapWat(double tw) {
    return 1000.0 * (2500.82 - 2.358 * (tw - ZeroCelsius));
}

// Transfer coefficient of heat and vapour: 0.4 squared over the log profiles with roughness
// lengths of 0.03 m (momentum) and 0.003 m (heat).
double cofHeaTrf(double z) {
    // Needs z above 0.03 m, where the first logarithm is still positive. For z = 2 m: 0.16 / (4.20
    // x 6.50) = 0.0059.
    return 0.16 / (std::log(z / 0.03) * std::log(z / 0.003));
}

// Mean of the reflected shares of the two polarisations, for the angle of incidence z and of
// refraction r in radians. For z = 1.047 and r = 0.709 the squares are 0.114 and 0.004, so about
// 0.06 is reflected.
double fresnelAlbedo(double z, double r) {
    const double s = std::sin(z - r) / std::sin(z + r);
    const double t = std::tan(z - r) / std::tan(z + r);
    const double a = 0.5 * (s * s + t * t);
    if (std::isnan(a)) return 1.0;
    return std::min(1.0, a);
}

// One minus the diffuse fraction, in three ranges of the clearness index that nearly meet at their
// limits: at 0.22 both sides give about 0.020, at 0.8 about 0.835. For kt = 0.5 the polynomial is
// 0.659, so 0.341 of the radiation is direct.
double fraRadDirect(double kt) {
    if (kt <= 0.22) return 0.09 * kt;
    if (kt <= 0.8) {
        const double c1 = 0.16040000319480896;  // the coefficient as held in single precision
        return 1.0 - (0.9511 - c1 * kt + 4.388 * kt * kt - 16.638 * kt * kt * kt +
                      12.336 * kt * kt * kt * kt);
    }
    return 0.835;
}

// Emissivity of the clear sky from the vapour pressure of the air in hPa.
double atmEmi(double ta, double rh) {
    // The factor 0.01 turns Pa into hPa, and rh is a fraction, not a percentage. At 293.15 K and
    // rh 0.5 the vapour pressure is 11.7 hPa and the emissivity 0.76.
    return 1.2 * std::pow(0.01 * satVapPre(ta) * rh / ta, 1.0 / 7.0);
}

// Wet-bulb temperature of the rain.
double temPrc(double ta, double rh, double tw) {
    // Slope of the saturation curve at the air temperature (Pa per K), from the Clausius-Clapeyron
    // relation with 462 J.kg-1.K-1 for water vapour. The water temperature enters through the heat
    // of vaporisation alone.
    const double slope = heaVapWat(tw) * satVapPre(ta) / (462.0 * ta * ta);
    // The vapour deficit over the slope plus 66 Pa per K gives the cooling below the air. At ta =
    // tw = 293.15 K and rh 0.5 that is 1170 / (145 + 66) = 5.6 K; in saturated air it is 0.
    return ta - (1.0 - rh) * satVapPre(ta) / (slope + 66.0);
}

// The derivative of long-wave emission, sensible heat, latent heat (heat of vaporisation and
// saturation vapour pressure both move with tw) and the rain's warming, less the sediment's,
// which the water's own temperature of the step before cancels.
double heatLossSlope(double tw, double ta, double rh, double p, double u, double ch, double rain) {
    const double rhoAir = p / (287.0 * ta);
    const double es = satVapPre(tw), esAir = satVapPre(ta);
    // Derivative of satVapPre: the quotient in its exponent differentiates to (ZeroCelsius - 36) /
    // (tw - 36) squared. A change to that formula has to be carried over here.
    const double desdt = es * 17.27 * (ZeroCelsius - 36.0) / ((tw - 36.0) * (tw - 36.0));
    const double qw = 0.622 * es / p, qa = 0.622 * esAir / p;
    const double latent =
        rhoAir * ch * u * (heaVapWat(tw) * 0.622 * desdt / p - 2358.0 * (qw - rh * qa));
    // The rain warms to its wet-bulb temperature (temPrc), which the heat of vaporisation at
    // tw moves a little.
    const double vapour = 462.0 * ta * ta;
    // The same denominator as in temPrc. It shrinks as tw rises, which lowers the rain's
    // temperature and so adds the second term of rainSlope to the 1 that comes from tw itself.
    const double denominator = heaVapWat(tw) * esAir / vapour + 66.0;
    const double rainSlope =
        1.0 + (1.0 - rh) * esAir * 2358.0 * esAir / vapour / (denominator * denominator);
    return 4.0 * EmissivityWater * StefanBoltzmann * tw * tw * tw + rhoAir * 1005.0 * ch * u +
           latent + HeatCapacityWater * rain * rainSlope;
}

}  // namespace heat

TEMPERATURE::TEMPERATURE(Modules& modules) : m_(modules) {}

// Also clears the print switch, so callers test created first; creating a property again at each
// step would lose its value and its switch.
void TEMPERATURE::CREATETEMPERATUREPROPERTY(TEMPERATUREPROPERTY& p) {
    p.value = 0.0;
    p.printOn = false;
    p.printSwitchRead = false;
    p.created = true;
}

void TEMPERATURE::DESTROYTEMPERATUREPROPERTY(TEMPERATUREPROPERTY& p) {
    p.value = 0.0;
    p.printOn = false;
    p.printSwitchRead = false;
    p.created = false;
}

// Decides between the two ways to a water temperature. It must give the same answer in TEMWATINI,
// GETTEMPERATURESTATUS and UPDATETEMWAT, or the step would use fluxes that were not refreshed.
bool TEMPERATURE::heatBalanceWeather() {
    const OptMetInp opt = m_.meteo->OPTMETINP();
    return opt == OptMetInp::Hourly || opt == OptMetInp::Daily;
}

void TEMPERATURE::GETTEMPERATURESTATUS(Status status) {
    // Every status that sets the water temperature ends with its check; a step's state
    // belongs to the end of the step.
    const auto checkState = [&](double time) {
        m_.shell->CHECKFINITESTATE("GetTemperatureStatus", "Water temperature TemWat", TemWat.value,
                                   "in the water body", time);
    };
    switch (status) {
        case Status::Initialise:
            UPDATETEMWAT(Status::Initialise);
            checkState(io::timShell(m_));
            UPDATETEMSEDLOC();
            break;
        case Status::Advance:
            if (heatBalanceWeather()) {
                // All five flux routines come before UPDATETEMWAT, so they see the temperature at
                // the start of the step; moving one behind it would mix two time levels in one
                // balance.
                UPDATEWAVLENSHORT();
                UPDATEWAVLENLONG();
                UPDATETURBULENTFLUXES();
                UPDATEINTERACTIONWITHSEDIMENT();
                UPDATEPRECIPITATION();
            }
            UPDATETEMWAT(Status::Advance);
            checkState(io::timShell(m_) + io::delTimShell(m_));
            UPDATETEMSEDLOC();
            break;
        case Status::ReadNext:
            READTEMFILE();
            checkState(io::timShell(m_));
            UPDATETEMSEDLOC();
            break;
        case Status::Print:
            PRINTTEMPERATURESTATE();
            break;
        case Status::Reinitialise:
            // Returns to the value TEMWATINI kept from its first call, not to a newly read one.
            TemWat.value = TEMWATINI();
            checkState(io::timShell(m_));
            UPDATETEMSEDLOC();
            reopenTemFile();
            break;
        default:
            break;
    }
}

void TEMPERATURE::UPDATETEMWAT(Status status) {
    if (!TemWat.created) CREATETEMPERATUREPROPERTY(TemWat);
    if (status == Status::Initialise) {
        TemWat.value = TEMWATINI();
        return;
    }
    if (status != Status::Advance) return;
    if (!heatBalanceWeather()) {
        // Without a heat balance the water takes the air temperature at once, and depth and fluxes
        // play no part.
        TemWat.value = m_.meteo->TEMAIRREF();
        return;
    }
    const double h = AVGDEPWAT();
    // A dry water body has no heat capacity to integrate: stop rather than produce NaN.
    if (!(h > 0.0)) {
        // The negated test above also catches a NaN depth, which a test for h <= 0.0 would let
        // through.
        io::fatal(m_, "UpdateTemWat",
                  "Mean water depth is not positive: " + std::to_string(h) + " m",
                  "It follows from " + dryDepthInputs(),
                  "The water temperature needs a water body with water in it");
    }
    // The shell step is in days, the fluxes are in W.m-2, hence the conversion to seconds.
    const double dt = io::delTimShell(m_) * 86400.0;
    const double s = m_.meteo->FLERADSHODOW();
    const auto& w = *m_.meteo;
    // Kept before the temperature moves, so that temperatureOutOfRangeCause can describe the step
    // that led to a bad value.
    lastDepth_ = h;
    lastAirTemperature_ = w.TEMAIRREF();
    const double slope =
        heat::heatLossSlope(w.TEMAIRREF(), w.TEMAIRREF(), w.FRAHUMAIRREF(), w.PREVAPAIR(),
                            w.VELWNDREF(), COFHEATRF(), w.FLVLIQPRC());
    // An explicit step stays stable while dt x slope / (heat capacity x depth) is at most 2. With
    // a slope of 50 W.m-2.K-1 and a step of 3600 s the limit is 180000 / 8.38e6 = 0.021 m.
    const double stable = dt * slope / (2.0 * heat::HeatCapacityWater);
    // The largest limit is kept together with the air temperature of its own step, so the message
    // quotes a matching pair.
    if (stable > stableDepth_) {
        stableDepth_ = stable;
        stableDepthAir_ = w.TEMAIRREF();
    }
    // Signs follow each flux's definition: the two air fluxes are positive when heat leaves the
    // water, those of sediment and rain when it enters. Short-wave gain is the incoming radiation
    // less what the bed absorbs and what goes back up. A net 100 W.m-2 over 3600 s warms 1 m of
    // water by 0.086 K.
    TemWat.value +=
        dt / (heat::HeatCapacityWater * h) *
        (s - FleRadShoDowSed.value - FleRadShoUpw.value + FleRadLonDow.value - FleRadLonUpw.value -
         SensHeaFlxAirWat.value - VapHeaFlxAirWat.value + SensHeaFlxWatSed.value + HeaFlxPrc.value);
}

// The water depth with the input that sets it, so the user knows what to raise: DepWat under
// constant flow, else the weir's crest on a weir course, else the flow option.
std::string TEMPERATURE::depthNamed(const std::string& depth) {
    if (m_.hydrology->OPTFLOWAT() == OptFloWat::Constant) return "DepWat " + depth + " m";
    const CallingProgram cp = io::callingProgram(m_);
    if (cp == CallingProgram::Soram || cp == CallingProgram::Velmor)
        return "mean depth " + depth + " m, held up by the weir of crest height HgtCreWatCrs";
    return "mean depth " + depth + " m under OptFloWat Variable";
}

// Names the inputs by case, from the most specific to the general; a combination without its own
// text falls through to the system type at the end.
std::string TEMPERATURE::dryDepthInputs() {
    HYDROLOGY& h = *m_.hydrology;
    const auto value = [](double x) { return detail::ShortestReal(x); };
    if (h.OPTFLOWAT() == OptFloWat::Constant) return "DepWat " + value(h.DEPWATINP()) + " m";
    const SystemKind kind = h.OPTWATERSYSTEMTYPE();
    const CallingProgram cp = io::callingProgram(m_);
    if (kind == SystemKind::Pond && cp == CallingProgram::Marela)
        return "the pond's water balance: DepWatIni " + value(h.DEPWATINI()) +
               " m at the start, QBasPndInp " + value(h.QBASPNDINP()) +
               " m3.d-1 in, seepage CofRatSpgInp " + value(h.COFRATSPGINP()) +
               " d-1 above DepWatSpgMin " + value(h.DEPWATSPGMIN()) +
               " m, and the precipitation and evaporation of the weather";
    if (kind == SystemKind::WaterCourse &&
        (cp == CallingProgram::Soram || cp == CallingProgram::Velmor))
        return "the weir course: crest height HgtCreWatCrs and the discharges into it";
    const char* kindName = kind == SystemKind::Pond          ? "Pond"
                           : kind == SystemKind::WaterCourse ? "WaterCourse"
                                                             : "Constant";
    return std::string("OptWaterSystemType ") + kindName + " with OptFloWat Variable";
}

std::string TEMPERATURE::temperatureOutOfRangeCause() {
    const auto text = [](const char* format, double value) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    // Compares the last depth with the largest limit so far, not with the last step's own: an
    // earlier, more demanding hour may have started the oscillation. A depth equal to the limit
    // counts as stable and leaves the weather as the cause.
    if (lastDepth_ < stableDepth_) {
        return "The water (" + depthNamed(text("%.3g", lastDepth_)) +
               ") is too shallow for the hourly heat step in this weather (air " +
               text("%.2f", stableDepthAir_ - heat::ZeroCelsius) + " C): it is stable from " +
               text("%.3g", stableDepth_) + " m";
    }
    const std::string& file = m_.meteo->FILENAME();
    return "The weather " + (file.empty() ? std::string() : "of file " + file + " ") +
           "leads the water there: the air temperature of this hour is " +
           text("%.2f", lastAirTemperature_ - heat::ZeroCelsius) + " C";
}

// Settled at the first call and then fixed. The input is in C and stored in K; without a heat
// balance it is the air temperature at that first call, even if the weather has moved on since.
double TEMPERATURE::TEMWATINI() {
    if (!temWatIni_) {
        if (heatBalanceWeather()) {
            temWatIni_ =
                io::rdFloat(m_, "TemWatIni", "(C)", std::nullopt, std::nullopt) + heat::ZeroCelsius;
        } else {
            temWatIni_ = m_.meteo->TEMAIRREF();
        }
    }
    return *temWatIni_;
}

double TEMPERATURE::FACCLDC2() {
    if (!facCldC2_) {
        facCldC2_ = io::rdFloat(m_, "FacCldC2", "(W.m-2)", std::nullopt, std::nullopt);
    }
    return *facCldC2_;
}

double TEMPERATURE::AVGDEPWAT() {
    if (propio::optFloWat(m_) == OptFloWat::Constant) return propio::depWatConstant(m_);
    // Under variable flow the mean of the first and last segment stands for the whole stretch: 0.4
    // m and 0.6 m give 0.5 m. Depths in between are not looked at.
    return 0.5 * (propio::depWatNew(m_, 1) + propio::depWatNew(m_, propio::numSeg(m_)));
}

// ---- Short-wave radiation ----

void TEMPERATURE::UPDATEWAVLENSHORT() {
    if (!FleRadShoDowSed.created) CREATETEMPERATUREPROPERTY(FleRadShoDowSed);
    if (!FleRadShoUpw.created) CREATETEMPERATUREPROPERTY(FleRadShoUpw);
    const double a = ALBWATSUR();
    const double h = AVGDEPWAT();
    const double s = m_.meteo->FLERADSHODOW();
    // Two wave bands, extinction 4.25 and 1000 m-1.
    const double e1 = std::exp(-4.25 * h);
    const double e2 = std::exp(-1000.0 * h);
    // Radiation reaching the bed: the part not reflected at the surface, split 0.55 to 0.45 over
    // the bands. At 0.5 m depth e1 is 0.119 and e2 practically 0, so 6.6% of what entered arrives.
    radShoBottom_ = (1.0 - a) * s * (0.55 * e1 + 0.45 * e2);
    // The bed absorbs 0.7 of it; the remaining 0.3 goes into the upward flux below.
    FleRadShoDowSed.value = 0.7 * radShoBottom_;
    FleRadShoUpw.value = a * s + 0.3 * radShoBottom_ * (e1 + e2);
}

double TEMPERATURE::ALBWATSUR() {
    // SOLARELEVATION is the sine of the elevation, hence the asin. Returning here also keeps a
    // sine of 0 out of the division in ATMTRANSMISSIVITY. With an albedo of 1 no short-wave
    // radiation enters the water.
    if (std::asin(m_.meteo->SOLARELEVATION()) < 0.001) return 1.0;  // sun at or below horizon
    const double f = FRARADDIRECT();
    // Diffuse light has a fixed albedo of 0.06. With half the light direct at an albedo of 0.2 the
    // result is 0.1 + 0.03 = 0.13.
    return f * ALBWATRADDIRECT() + (1.0 - f) * 0.06;
}

double TEMPERATURE::ALBWATRADDIRECT() {
    return heat::fresnelAlbedo(m_.meteo->SOLARZENITHANGLE(), m_.meteo->REFRACTIONANGLE());
}

double TEMPERATURE::ATMTRANSMISSIVITY() {
    // Measured radiation over that on a horizontal plane above the atmosphere, with the solar
    // constant of 1367 W.m-2. For 400 W.m-2 at a sine of 0.5: 400 / 683.5 = 0.59. The cap holds
    // the ratio at 1 when the sun is low.
    kt_ = std::min(1.0, m_.meteo->FLERADSHODOW() / (1367.0 * m_.meteo->SOLARELEVATION()));
    return kt_;
}

double TEMPERATURE::FRARADDIRECT() {
    return heat::fraRadDirect(ATMTRANSMISSIVITY());
}

// ---- Long-wave radiation ----

void TEMPERATURE::UPDATEWAVLENLONG() {
    if (!FleRadLonDow.created) CREATETEMPERATUREPROPERTY(FleRadLonDow);
    if (!FleRadLonUpw.created) CREATETEMPERATUREPROPERTY(FleRadLonUpw);
    const double ta = m_.meteo->TEMAIRREF();
    FleRadLonDow.value =
        ATMEMI() * heat::StefanBoltzmann * std::pow(ta, 4) + FACCLDC2() * m_.meteo->FRACLDCOV();
    // The water emits as a grey body and reflects the rest of the sky's radiation, 0.03 of it, so
    // FleRadLonDow must already hold this step's value.
    FleRadLonUpw.value = heat::EmissivityWater * heat::StefanBoltzmann * std::pow(TemWat.value, 4) +
                         (1.0 - heat::EmissivityWater) * FleRadLonDow.value;
}

double TEMPERATURE::ATMEMI() {
    return heat::atmEmi(m_.meteo->TEMAIRREF(), m_.meteo->FRAHUMAIRREF());
}

// ---- Sensible and latent heat ----

void TEMPERATURE::UPDATETURBULENTFLUXES() {
    if (!SensHeaFlxAirWat.created) CREATETEMPERATUREPROPERTY(SensHeaFlxAirWat);
    if (!VapHeaFlxAirWat.created) CREATETEMPERATUREPROPERTY(VapHeaFlxAirWat);
    const double ta = m_.meteo->TEMAIRREF();
    const double p = m_.meteo->PREVAPAIR();
    const double u = m_.meteo->VELWNDREF();
    const double rh = m_.meteo->FRAHUMAIRREF();
    rhoAir_ = p / (287.0 * ta);
    SensHeaFlxAirWat.value = rhoAir_ * 1005.0 * COFHEATRF() * u * (TemWat.value - ta);
    // Both humidities are saturation values, 0.622 being the ratio of the molar masses of water
    // and dry air; rh scales the air's one only in the flux below. That flux turns negative, and
    // warms the water, when the air holds more vapour than the water surface.
    qa_ = 0.622 * SATVAPPRE(ta) / p;
    qw_ = 0.622 * SATVAPPRE(TemWat.value) / p;
    VapHeaFlxAirWat.value = rhoAir_ * HEAVAPWAT() * COFHEATRFWATVAP() * u * (qw_ - rh * qa_);
}

double TEMPERATURE::COFHEATRF() {
    return heat::cofHeaTrf(m_.meteo->METLVLREF());
}
// Heat and vapour share one coefficient. heatLossSlope takes a single ch for both, so giving
// vapour its own value means changing the stability estimate too.
double TEMPERATURE::COFHEATRFWATVAP() {
    return COFHEATRF();
}
double TEMPERATURE::HEAVAPWAT() {
    return heat::heaVapWat(TemWat.value);
}

double TEMPERATURE::RATSATVAPPREREF() {
    const double ta = m_.meteo->TEMAIRREF();
    return HEAVAPWAT() * SATVAPPRE(ta) / (462.0 * ta * ta);
}

double TEMPERATURE::TEMPRC() {
    return heat::temPrc(m_.meteo->TEMAIRREF(), m_.meteo->FRAHUMAIRREF(), TemWat.value);
}

// ---- Sediment and rain ----

void TEMPERATURE::UPDATEINTERACTIONWITHSEDIMENT() {
    if (!SensHeaFlxWatSed.created) CREATETEMPERATUREPROPERTY(SensHeaFlxWatSed);
    // The total thickness is summed once and reused, so layer thicknesses must not change during a
    // run.
    if (!thiSedTot_) {
        double d = 0.0;
        for (int32_t lay = 1; lay <= propio::numLay(m_); ++lay) d += propio::thiLay(m_, lay);
        thiSedTot_ = d;
    }
    // Conduction over half the sediment's thickness, positive when the top layer is warmer than
    // the water. For 0.1 m of sediment and 1 K: 0.57 / 0.05 = 11.4 W.m-2.
    SensHeaFlxWatSed.value = 0.57 * (propio::temSed(m_, 1) - TemWat.value) / (0.5 * *thiSedTot_);
}

void TEMPERATURE::UPDATEPRECIPITATION() {
    if (!HeaFlxPrc.created) CREATETEMPERATUREPROPERTY(HeaFlxPrc);
    // Heat the rain brings relative to the water, negative for colder rain. At 1 mm per hour
    // (2.78e-7 m.s-1) and 5 K below the water it is -5.8 W.m-2.
    HeaFlxPrc.value = heat::HeatCapacityWater * m_.meteo->FLVLIQPRC() * (TEMPRC() - TemWat.value);
}

void TEMPERATURE::UPDATETEMSEDLOC() {
    for (int32_t lay = 1; lay <= propio::numLay(m_); ++lay)
        propio::setTemSed(m_, lay, TemWat.value);
}

void TEMPERATURE::UPDATETEMWATCUM() {
    struct Pair {
        TEMPERATUREPROPERTY* cum;
        const TEMPERATUREPROPERTY* flux;
    };
    // Ties each running total to its flux; a new flux needs its pair here, or its total stays at
    // 0.
    const Pair pairs[] = {
        {&FleRadShoUpwCum, &FleRadShoUpw},         {&FleRadShoDowSedCum, &FleRadShoDowSed},
        {&FleRadLonDowCum, &FleRadLonDow},         {&FleRadLonUpwCum, &FleRadLonUpw},
        {&SensHeaFlxAirWatCum, &SensHeaFlxAirWat}, {&VapHeaFlxAirWatCum, &VapHeaFlxAirWat},
        {&SensHeaFlxWatSedCum, &SensHeaFlxWatSed}, {&HeaFlxPrcCum, &HeaFlxPrc}};
    if (cumFirst_) {
        cumFirst_ = false;
        for (const Pair& p : pairs) CREATETEMPERATUREPROPERTY(*p.cum);
    }
    // Left in days, so the totals are in W.m-2 times days: 100 W.m-2 over one hour adds 4.17.
    // Multiply by 86400 for J.m-2.
    const double dt = io::delTimShell(m_);
    for (const Pair& p : pairs) p.cum->value += dt * p.flux->value;
}

}  // namespace limnex

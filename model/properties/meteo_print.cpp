// Weather output: the fluxes as interval means (or cumulative amounts), the states as the
// mean of this and the previous print moment.

#include "properties/compound_io.h"
#include "properties/meteo.h"

namespace limnex {

// The call order below is the order in which the quantities are printed at one print moment.
void METEO::PRINTMETEOSTATE() {
    // Always on the first print moment; later only the quantities switched on.
    auto due = [](const METEOPROPERTY& p) { return !p.printSwitchRead || p.printOn; };
    if (due(FlvLiqPrc)) PRINTFLVLIQPRC();
    if (due(FlvLiqEvp)) PRINTFLVLIQEVP();
    if (due(FleRadShoDow)) PRINTFLERADSHODOW();
    if (due(TemAirRef)) PRINTTEMAIRREF();
    if (due(FraHumAirRef)) PRINTFRAHUMAIRREF();
    if (due(VelWndObs)) PRINTVELWNDOBS();
    if (due(VelWndRef)) PRINTVELWNDREF();
    if (due(FraCldCov)) PRINTFRACLDCOV();
    if (due(FraCldCovMidLow)) PRINTFRACLDCOVMIDLOW();
    if (due(PreVapAir)) PRINTPREVAPAIR();
}

// Prints a flux from its running total, not from momentary values, so changes between two print
// moments are counted. ref carries the total and the time of the previous print from call to call,
// so each flux needs a ref of its own.
void METEO::printFlux(METEOPROPERTY& p, const METEOPROPERTY& cum, PrintRef& ref,
                      std::string_view name, std::string_view unit, std::string_view unitCum,
                      double scale) {
    const bool cumulative = propio::printCumulatives(m_);
    const double now = propio::timShell(m_);
    double value;
    // No earlier print exists to form an interval with, so the momentary flux is shown, or 0 as a
    // cumulative amount.
    if (ref.first) {
        ref.first = false;
        ref.time = propio::timStart(m_);
        value = cumulative ? 0.0 : p.value;
    } else if (cumulative) {
        value = cum.value;
    } else {
        // Increase of the total divided by the days passed. A total going from 1e-8 to 3e-8
        // between days 4 and 6 gives 1e-8 per second; times 86400 this prints as 0.000864 per day.
        // The time must have advanced since the last print.
        value = (cum.value - ref.previous) / (now - ref.time);
    }
    propio::printFloat(m_, now, value * scale, name, ref.option, unit, unitCum);
    // The switch is settled once, at the first print; only option 2 keeps the quantity on for
    // PRINTMETEOSTATE.
    if (!p.printSwitchRead) {
        p.printSwitchRead = true;
        p.printOn = ref.option == 2;
    }
    // Updated last, because the mean above still needs the old total.
    ref.previous = cum.value;
    ref.time = now;
}

// Averages the two end points of the interval: 283 K before and 287 K now print as 285 K. The
// first print shows the current value alone.
void METEO::printState(METEOPROPERTY& p, PrintRef& ref, std::string_view name,
                       std::string_view unit) {
    double value = p.value;
    if (ref.first) {
        ref.first = false;
    } else {
        value = (p.value + ref.previous) / 2.0;
    }
    propio::printFloat(m_, propio::timShell(m_), value, name, ref.option, unit, unit);
    if (!p.printSwitchRead) {
        p.printSwitchRead = true;
        p.printOn = ref.option == 2;
    }
    // Keeps the value itself, not the printed mean; otherwise older values would leak into each
    // later mean.
    ref.previous = p.value;
}

// The water fluxes are held per second and summed over days; printed per day and as
// amounts, the numbers match their unit texts.
void METEO::PRINTFLVLIQPRC() {
    printFlux(FlvLiqPrc, FlvLiqPrcCum, prnFlvLiqPrc_, "FlvLiqPrc", "(m3.m-2.d-1)", "(m3.m-2)",
              86400.0);
}

void METEO::PRINTFLVLIQEVP() {
    printFlux(FlvLiqEvp, FlvLiqEvpCum, prnFlvLiqEvp_, "FlvLiqEvp", "(m3.m-2.d-1)", "(m3.m-2)",
              86400.0);
}

void METEO::PRINTFLERADSHODOW() {
    // The scale of 1 leaves the mean in W.m-2, with no conversion from seconds to days.
    printFlux(FleRadShoDow, FleRadShoDowCum, prnFleRadShoDow_, "FleRadShoDow", "(W.m-2)", "(W.m-2)",
              1.0);
}

void METEO::PRINTTEMAIRREF() {
    printState(TemAirRef, prnTemAirRef_, "TemAirRef", "(K)");
}
void METEO::PRINTFRAHUMAIRREF() {
    printState(FraHumAirRef, prnFraHumAirRef_, "FraHumAirRef", "(-)");
}
void METEO::PRINTVELWNDOBS() {
    printState(VelWndObs, prnVelWndObs_, "VelWndObs", "(m.s-1)");
}
void METEO::PRINTVELWNDREF() {
    printState(VelWndRef, prnVelWndRef_, "VelWndRef", "(m.s-1)");
}
void METEO::PRINTFRACLDCOV() {
    printState(FraCldCov, prnFraCldCov_, "FraCldCov", "(-)");
}
void METEO::PRINTFRACLDCOVMIDLOW() {
    printState(FraCldCovMidLow, prnFraCldCovMidLow_, "FraCldCovMidLow", "(-)");
}
void METEO::PRINTPREVAPAIR() {
    printState(PreVapAir, prnPreVapAir_, "PreVapAir", "(Pa)");
}

}  // namespace limnex

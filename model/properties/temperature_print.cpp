// Output of the water temperature and the heat fluxes.

#include "properties/compound_io.h"
#include "properties/temperature.h"

namespace limnex {

void TEMPERATURE::PRINTTEMPERATURESTATE() {
    // Only a run that computes the temperature alone prints it in the temperature phase.
    if (propio::optTem(m_) != 4) return;
    auto due = [](const TEMPERATUREPROPERTY& p) { return !p.printSwitchRead || p.printOn; };
    if (due(TemWat)) PRINTTEMWAT();
    if (due(FleRadShoUpw)) PRINTFLERADSHOUPW();
    if (due(FleRadShoDowSed)) PRINTFLERADSHODOWSED();
    if (due(FleRadLonDow)) PRINTFLERADLONDOW();
    if (due(FleRadLonUpw)) PRINTFLERADLONUPW();
    if (due(SensHeaFlxAirWat)) PRINTSENSHEAFLXAIRWAT();
    if (due(VapHeaFlxAirWat)) PRINTVAPHEAFLXAIRWAT();
    if (due(SensHeaFlxWatSed)) PRINTSENSHEAFLXWATSED();
    if (due(HeaFlxPrc)) PRINTHEAFLXPRC();
}

void TEMPERATURE::PRINTTEMWAT() {
    PrintRef& ref = prnTemWat_;
    double value = TemWat.value;
    if (ref.first) {
        ref.first = false;
    } else {
        value = 0.5 * (TemWat.value + ref.previous);
    }
    propio::printFloat(m_, propio::timShell(m_), value, "TemWat", ref.option, "(K)", "(K)");
    if (!TemWat.printSwitchRead) {
        TemWat.printSwitchRead = true;
        TemWat.printOn = ref.option == 2;
    }
    ref.previous = TemWat.value;
}

void TEMPERATURE::printFlux(TEMPERATUREPROPERTY& p, const TEMPERATUREPROPERTY& cum, PrintRef& ref,
                            const char* name, const char* unit) {
    const bool cumulative = propio::printCumulatives(m_);
    const double now = propio::timShell(m_);
    double value;
    if (ref.first) {
        ref.first = false;
        ref.time = propio::timStart(m_);
        value = cumulative ? 0.0 : p.value;
    } else if (cumulative) {
        value = cum.value;
    } else {
        value = (cum.value - ref.cumulative) / (now - ref.time);
    }
    propio::printFloat(m_, now, value, name, ref.option, unit, unit);
    if (!p.printSwitchRead) {
        p.printSwitchRead = true;
        p.printOn = ref.option == 2;
    }
    ref.cumulative = cum.value;
    ref.time = now;
}

void TEMPERATURE::PRINTFLERADSHOUPW() {
    printFlux(FleRadShoUpw, FleRadShoUpwCum, prnFleRadShoUpw_, "FleRadShoUpw", "(W.m-2)");
}
void TEMPERATURE::PRINTFLERADSHODOWSED() {
    printFlux(FleRadShoDowSed, FleRadShoDowSedCum, prnFleRadShoDowSed_, "FleRadShoDowSed",
              "(W.m-2)");
}
void TEMPERATURE::PRINTFLERADLONDOW() {
    printFlux(FleRadLonDow, FleRadLonDowCum, prnFleRadLonDow_, "FleRadLonDow", "(W.m-2)");
}
void TEMPERATURE::PRINTFLERADLONUPW() {
    printFlux(FleRadLonUpw, FleRadLonUpwCum, prnFleRadLonUpw_, "FleRadLonUpw", "(W.m-2)");
}
void TEMPERATURE::PRINTSENSHEAFLXAIRWAT() {
    printFlux(SensHeaFlxAirWat, SensHeaFlxAirWatCum, prnSensHeaFlxAirWat_, "SensHeaFlxAirWat",
              "(W.m-2)");
}
void TEMPERATURE::PRINTVAPHEAFLXAIRWAT() {
    printFlux(VapHeaFlxAirWat, VapHeaFlxAirWatCum, prnVapHeaFlxAirWat_, "VapHeaFlxAirWat",
              "(W.m-2)");
}
void TEMPERATURE::PRINTSENSHEAFLXWATSED() {
    printFlux(SensHeaFlxWatSed, SensHeaFlxWatSedCum, prnSensHeaFlxWatSed_, "SensHeaFlxWatSed",
              "(W.m-2)");
}
void TEMPERATURE::PRINTHEAFLXPRC() {
    printFlux(HeaFlxPrc, HeaFlxPrcCum, prnHeaFlxPrc_, "HeaFlxPrc", "(W.m-2)");
}

}  // namespace limnex

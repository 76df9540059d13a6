// Weather output: the fluxes as interval means (or cumulative amounts), the states as the
// mean of this and the previous print moment.

#include "shell/shell_io.h"
#include "weather/meteo.h"

namespace limnex {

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

// The water fluxes are held per second and summed over days; printed per day and as
// amounts, the numbers match their unit texts.
void METEO::PRINTFLVLIQPRC() {
    io::printFlux(m_, prnFlvLiqPrc_, FlvLiqPrc.value, FlvLiqPrcCum.value, "FlvLiqPrc",
                  "(m3.m-2.d-1)", "(m3.m-2)", 86400.0, FlvLiqPrc.printSwitchRead,
                  FlvLiqPrc.printOn);
}

void METEO::PRINTFLVLIQEVP() {
    io::printFlux(m_, prnFlvLiqEvp_, FlvLiqEvp.value, FlvLiqEvpCum.value, "FlvLiqEvp",
                  "(m3.m-2.d-1)", "(m3.m-2)", 86400.0, FlvLiqEvp.printSwitchRead,
                  FlvLiqEvp.printOn);
}

void METEO::PRINTFLERADSHODOW() {
    io::printFlux(m_, prnFleRadShoDow_, FleRadShoDow.value, FleRadShoDowCum.value, "FleRadShoDow",
                  "(W.m-2)", "(W.m-2)", 1.0, FleRadShoDow.printSwitchRead, FleRadShoDow.printOn);
}

namespace {
void printStateOf(Modules& m, METEOPROPERTY& p, io::StatePrint& ref, std::string_view name,
                  std::string_view unit) {
    io::printState(m, ref, p.value, name, unit, p.printSwitchRead, p.printOn);
}
}  // namespace

void METEO::PRINTTEMAIRREF() {
    printStateOf(m_, TemAirRef, prnTemAirRef_, "TemAirRef", "(K)");
}
void METEO::PRINTFRAHUMAIRREF() {
    printStateOf(m_, FraHumAirRef, prnFraHumAirRef_, "FraHumAirRef", "(-)");
}
void METEO::PRINTVELWNDOBS() {
    printStateOf(m_, VelWndObs, prnVelWndObs_, "VelWndObs", "(m.s-1)");
}
void METEO::PRINTVELWNDREF() {
    printStateOf(m_, VelWndRef, prnVelWndRef_, "VelWndRef", "(m.s-1)");
}
void METEO::PRINTFRACLDCOV() {
    printStateOf(m_, FraCldCov, prnFraCldCov_, "FraCldCov", "(-)");
}
void METEO::PRINTFRACLDCOVMIDLOW() {
    printStateOf(m_, FraCldCovMidLow, prnFraCldCovMidLow_, "FraCldCovMidLow", "(-)");
}
void METEO::PRINTPREVAPAIR() {
    printStateOf(m_, PreVapAir, prnPreVapAir_, "PreVapAir", "(Pa)");
}

}  // namespace limnex

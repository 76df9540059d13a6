// Output of the water temperature and the heat fluxes.

#include "properties/compound_io.h"
#include "properties/temperature.h"
#include "shell/shell_io.h"

namespace limnex {

// Hands the water temperature and the heat fluxes to the shell's print routines. One entry method
// tests the run type and then each property's print switch, and calls a small method per property
// that is due. The temperature goes out as a state; the fluxes share one helper that pairs the
// current value with its cumulative one. A separate lookup gives read access to the same
// properties by enumerator.
void TEMPERATURE::PRINTTEMPERATURESTATE() {
    // Only a run that computes the temperature alone prints it in the temperature phase.
    if (io::optTem(m_) != OptTem::Only) return;
    // A switch not yet read counts as due, whatever printOn holds, so the print method still gets
    // its call; once read, printOn alone decides.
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

// Returns a reference to the member itself, so a caller that keeps it sees later updates and must
// not outlive this object.
const TEMPERATUREPROPERTY& TEMPERATURE::OUTPUT(Output variable) const {
    switch (variable) {
        case Output::TemWat:
            return TemWat;
        case Output::FleRadShoUpw:
            return FleRadShoUpw;
        case Output::FleRadShoDowSed:
            return FleRadShoDowSed;
        case Output::FleRadLonDow:
            return FleRadLonDow;
        case Output::FleRadLonUpw:
            return FleRadLonUpw;
        case Output::SensHeaFlxAirWat:
            return SensHeaFlxAirWat;
        case Output::VapHeaFlxAirWat:
            return VapHeaFlxAirWat;
        case Output::SensHeaFlxWatSed:
            return SensHeaFlxWatSed;
        // Leaves the switch for the final return, which also catches a value without a case: a new
        // enumerator not added here would yield HeaFlxPrc.
        case Output::HeaFlxPrc:
            break;
    }
    return HeaFlxPrc;
}

// A state has no cumulative partner, hence printState instead of the flux helper.
void TEMPERATURE::PRINTTEMWAT() {
    io::printState(m_, prnTemWat_, TemWat.value, "TemWat", "(K)", TemWat.printSwitchRead,
                   TemWat.printOn);
}

// The caller must pass p and cum of the same flux; nothing here checks the pairing.
void TEMPERATURE::printFlux(TEMPERATUREPROPERTY& p, const TEMPERATUREPROPERTY& cum,
                            io::FluxPrint& ref, const char* name, const char* unit) {
    // The io:: qualifier is needed: the bare name would find this member instead.
    io::printFlux(m_, ref, p.value, cum.value, name, unit, unit, 1.0, p.printSwitchRead, p.printOn);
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
// Called directly, this bypasses the OptTem and switch tests above; only the two flags passed on
// by the helper carry the switch.
void TEMPERATURE::PRINTHEAFLXPRC() {
    printFlux(HeaFlxPrc, HeaFlxPrcCum, prnHeaFlxPrc_, "HeaFlxPrc", "(W.m-2)");
}

}  // namespace limnex

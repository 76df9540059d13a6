// Status printing of the substance phase, the profile rows and the weather fluxes
// handed to the segments for calling program Marela.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "main/limnex.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "shell/fortran_format.h"
#include "shell/sishell_files.h"

namespace limnex {

using namespace mainprog;

namespace {

// One output variable of the status print: its switch flags and its print routine.
struct StatusRow {
    std::function<bool()> switchRead;
    std::function<bool()> switchOn;
    std::function<void()> print;
    bool onlyVelmorSoram = false;
};

// Values below this magnitude are written as 0 in the profiles.
constexpr double kTiny = 1e-50;
double zeroIfTinyMagnitude(double v) {
    return std::fabs(v) < kTiny ? 0.0 : v;
}
double zeroIfBelowTiny(double v) {
    return v < kTiny ? 0.0 : v;
}

}  // namespace

void LIMNEX::PRINTLIMNEXSTATUS() {
    auto& hydrology = *modules_.hydrology;
    auto& temperature = *modules_.temperature;
    auto& fluxes = *modules_.waterLayerFluxes;
    auto& balance = *modules_.balance;

    // A variable whose owner keeps its print switch as the answer of the switch record.
    const auto bySwitch = [](std::function<PrintSwitch()> answer, std::function<void()> print) {
        return StatusRow{[answer] { return answer() != PrintSwitch::NotRead; },
                         [answer] { return answer() == PrintSwitch::Yes; }, std::move(print)};
    };
    // A variable whose owner does not show its switch state: always reached; its print
    // routine writes nothing while its switch is off.
    const auto always = [](std::function<void()> print) {
        return StatusRow{[] { return false; }, [] { return true; }, std::move(print)};
    };
    const auto bal = [&balance](BALANCE::Variable v, void (BALANCE::*routine)(),
                                bool onlyVelmorSoram = false) {
        return StatusRow{[&balance, v] { return balance.PRINTSWITCH(v).switchRead; },
                         [&balance, v] { return balance.PRINTSWITCH(v).switchOn; },
                         [&balance, routine] { (balance.*routine)(); }, onlyVelmorSoram};
    };
    using V = BALANCE::Variable;
    const auto tem = [&temperature](TEMPERATURE::Output v, void (TEMPERATURE::*routine)()) {
        return StatusRow{[&temperature, v] { return temperature.OUTPUT(v).printSwitchRead; },
                         [&temperature, v] { return temperature.OUTPUT(v).printOn; },
                         [&temperature, routine] { (temperature.*routine)(); }};
    };
    using T = TEMPERATURE::Output;
    const std::vector<StatusRow> rows = {
        bySwitch([&] { return hydrology.switchQBou(); }, [&] { hydrology.PRINTQBOU(); }),
        bySwitch([&] { return hydrology.switchDepWat(); }, [&] { hydrology.PRINTDEPWAT(); }),
        bySwitch([&] { return hydrology.switchVelWatFlw(); }, [&] { hydrology.PRINTVELWATFLW(); }),
        bySwitch([&] { return hydrology.switchVvrLiqDra(); }, [&] { hydrology.PRINTVVRLIQDRA(); }),
        bySwitch([&] { return hydrology.switchVvrLiqRnf(); }, [&] { hydrology.PRINTVVRLIQRNF(); }),
        bySwitch([&] { return hydrology.switchVolErrWatLay(); },
                 [&] { hydrology.PRINTVOLERRWATLAY(); }),
        tem(T::TemWat, &TEMPERATURE::PRINTTEMWAT),
        tem(T::FleRadShoUpw, &TEMPERATURE::PRINTFLERADSHOUPW),
        tem(T::FleRadShoDowSed, &TEMPERATURE::PRINTFLERADSHODOWSED),
        tem(T::FleRadLonDow, &TEMPERATURE::PRINTFLERADLONDOW),
        tem(T::FleRadLonUpw, &TEMPERATURE::PRINTFLERADLONUPW),
        tem(T::SensHeaFlxAirWat, &TEMPERATURE::PRINTSENSHEAFLXAIRWAT),
        tem(T::VapHeaFlxAirWat, &TEMPERATURE::PRINTVAPHEAFLXAIRWAT),
        tem(T::SensHeaFlxWatSed, &TEMPERATURE::PRINTSENSHEAFLXWATSED),
        tem(T::HeaFlxPrc, &TEMPERATURE::PRINTHEAFLXPRC),
        always([&] { fluxes.PRINTFLMDRA(); }),
        always([&] { fluxes.PRINTFLMRNF(); }),
        always([&] { fluxes.PRINTFLMERS(); }),
        bal(V::ConSysWatLay, &BALANCE::PRINTCONSYSWATLAY),
        bal(V::ConLiqWatLay, &BALANCE::PRINTCONLIQWATLAY),
        bal(V::ConLiqWatNLAvg, &BALANCE::PRINTCONLIQWATNLAVG, true),
        bal(V::ConLiqWatLayCur, &BALANCE::PRINTCONLIQWATLAYCUR),
        bal(V::CntSorMph, &BALANCE::PRINTCNTSORMPH),
        bal(V::CntSorSusSol, &BALANCE::PRINTCNTSORSUSSOL),
        bal(V::ConSysSed, &BALANCE::PRINTCONSYSSED),
        bal(V::ConLiqSed, &BALANCE::PRINTCONLIQSED),
        bal(V::CntSorSed, &BALANCE::PRINTCNTSORSED),
        bal(V::CntSedTgt, &BALANCE::PRINTCNTSEDTGT),
        bal(V::ConLiqSedTgt, &BALANCE::PRINTCONLIQSEDTGT),
        bal(V::CntSorSedTgt, &BALANCE::PRINTCNTSORSEDTGT),
        bal(V::AmaWatLay, &BALANCE::PRINTAMAWATLAY),
        bal(V::AmaLiqWatLay, &BALANCE::PRINTAMALIQWATLAY),
        bal(V::AmaSorSusSol, &BALANCE::PRINTAMASORSUSSOL),
        bal(V::AmaSorMph, &BALANCE::PRINTAMASORMPH),
        bal(V::AmaSed, &BALANCE::PRINTAMASED),
        bal(V::AmaLiqSed, &BALANCE::PRINTAMALIQSED),
        bal(V::AmaSorSed, &BALANCE::PRINTAMASORSED),
        bal(V::AmaTraWatLay, &BALANCE::PRINTAMATRAWATLAY),
        bal(V::AmaVolWatLay, &BALANCE::PRINTAMAVOLWATLAY),
        bal(V::AmaForWatLay, &BALANCE::PRINTAMAFORWATLAY),
        bal(V::AmaSedInWatLay, &BALANCE::PRINTAMASEDINWATLAY),
        bal(V::AmaSedOutWatLay, &BALANCE::PRINTAMASEDOUTWATLAY),
        bal(V::AmaDwnWatLay, &BALANCE::PRINTAMADWNWATLAY),
        bal(V::AmaUpsWatLay, &BALANCE::PRINTAMAUPSWATLAY),
        bal(V::AmaDrfWatLay, &BALANCE::PRINTAMADRFWATLAY),
        bal(V::AmaAtmDepWatLay, &BALANCE::PRINTAMAATMDEPWATLAY),
        bal(V::AmaDraWatLay, &BALANCE::PRINTAMADRAWATLAY),
        bal(V::AmaRnoWatLay, &BALANCE::PRINTAMARNOWATLAY),
        bal(V::AmaErrWatLay, &BALANCE::PRINTAMAERRWATLAY),
        bal(V::AmaTraSed, &BALANCE::PRINTAMATRASED),
        bal(V::AmaForSed, &BALANCE::PRINTAMAFORSED),
        bal(V::AmaWatLayInSed, &BALANCE::PRINTAMAWATLAYINSED),
        bal(V::AmaWatLayOutSed, &BALANCE::PRINTAMAWATLAYOUTSED),
        bal(V::AmaDwnSed, &BALANCE::PRINTAMADWNSED),
        bal(V::AmaErsSed, &BALANCE::PRINTAMAERSSED),
        bal(V::AmaErrSed, &BALANCE::PRINTAMAERRSED),
    };
    const bool velmorOrSoram =
        isAnyOf(callingProgram(), CallingProgram::Velmor, CallingProgram::Soram);
    for (const auto& row : rows) {
        if (row.onlyVelmorSoram && !velmorOrSoram) continue;
        if (!row.switchRead() || row.switchOn()) row.print();
    }
}

// Row format of a profile: time, date, row name, the given middle items and up to 400
// reals; built at the first profile call and kept.
const std::string& LIMNEX::profileFormat(std::string& format, const char* middle,
                                         const char* realSuffix) {
    auto& shell = *modules_.shell;
    if (format.empty()) {
        format = "(" + TrimRight(shell.TIMEFORMAT()) + ",1x,a11,1x,a18,1x," + middle + "400(" +
                 TrimRight(shell.REALFORMAT()) + realSuffix + ")" + ")";
    }
    return format;
}

// Time item and date text of a profile: the middle of the print interval that ends now.
LIMNEX::ProfileStamp LIMNEX::profileStamp() {
    auto& shell = *modules_.shell;
    const double t = modules_.timer->GETTIMLMX() - 0.5 * shell.DELTIMPRN();
    return {shell.PRINTTIMECOLUMN(t), SISHELLLMX::DAYTOSTR(std::trunc(t))};
}

void LIMNEX::PRINTHORIZONTALPROFILE() {
    const auto& format = profileFormat(horizontalProfileFormat_, "", ",:");
    const auto stamp = profileStamp();
    auto& compounds = *modules_.compounds;
    auto& waterLayer = *modules_.waterLayer;
    auto& units = modules_.shell->units();
    const double temWat = zeroIfBelowTiny(modules_.temperature->TEMWAT() - 273.15);
    for (int c = 1; c <= compounds.GETNUMCMP(); ++c) {
        const std::string name = "XProfile_" + TrimRight(compounds.CMPNAME(c));
        for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
            units.Write(files::UnitOutput, format,
                        {stamp.time, stamp.date, name, zeroIfTinyMagnitude(waterLayer.X(s)),
                         modules_.hydrology->DEPWAT(s), temWat,
                         zeroIfBelowTiny(modules_.systemConcentration->CONLIQWATLAY(s, c))});
        }
    }
}

void LIMNEX::PRINTVERTICALPROFILE() {
    const auto& format = profileFormat(verticalProfileFormat_, "i3,1x,", "");
    const auto stamp = profileStamp();
    auto& compounds = *modules_.compounds;
    auto& waterLayer = *modules_.waterLayer;
    auto& sediment = *modules_.sediment;
    auto& units = modules_.shell->units();
    for (int c = 1; c <= compounds.GETNUMCMP(); ++c) {
        const std::string name = "ZProfile_" + TrimRight(compounds.CMPNAME(c));
        for (int k = 1; k <= waterLayer.GETNUMOUTPUTNODES(); ++k) {
            const int seg = waterLayer.GETOUTPUTSTATUS(k);
            for (int l = 1; l <= sediment.GETNUMLAY(); ++l) {
                units.Write(files::UnitOutput, format,
                            {stamp.time, stamp.date, name, seg, zeroIfTinyMagnitude(sediment.Z(l)),
                             zeroIfBelowTiny(sediment.THETASAT(l)),
                             zeroIfBelowTiny(modules_.partitioning->CONSYSSED(l, seg, c)),
                             zeroIfBelowTiny(modules_.systemConcentration->CONLIQSED(l, seg, c))});
            }
        }
    }
}

void LIMNEX::SETFLVWATLAYPRCLOC() {
    auto& hydrology = *modules_.hydrology;
    auto& waterLayer = *modules_.waterLayer;
    const double value = modules_.meteo->FLVLIQPRC();
    for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
        waterLayer.SETWATERLAYERPROPERTY(hydrology.wl.FLVWATLAYPRC, s, value);
    }
}

void LIMNEX::SETFLVWATLAYEVPLOC() {
    auto& hydrology = *modules_.hydrology;
    auto& waterLayer = *modules_.waterLayer;
    const double value = modules_.meteo->FLVLIQEVP();
    for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
        waterLayer.SETWATERLAYERPROPERTY(hydrology.wl.FLVWATLAYEVP, s, value);
    }
}

}  // namespace limnex

// LIMNEX: ownership of the modules and the three run phases.
#include "main/limnex.h"

#include <unistd.h>

#include <iostream>

#include "balance/balance.h"
#include "exposure/exposure.h"
#include "integration/integral.h"
#include "loadings/event.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "properties/compound.h"
#include "properties/meteo.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/temperature.h"
#include "properties/transfrm.h"
#include "shell/compilerspecific.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/hydr.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"
#include "waterbody/watlayflux.h"

namespace limnex {

using namespace mainprog;

LIMNEX::LIMNEX(std::vector<std::string> arguments)
    : LIMNEX(std::move(arguments), std::cout, ::isatty(STDOUT_FILENO) == 1) {}

LIMNEX::LIMNEX(std::vector<std::string> arguments, std::ostream& console, bool consoleIsTerminal)
    : owned_(std::make_unique<Owned>(modules_, console, consoleIsTerminal)) {
    owned_->console.SETARGUMENTS(std::move(arguments));
    modules_.limnex = this;
}

LIMNEX::~LIMNEX() = default;

void LIMNEX::RUN() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;

    // Start-up.
    call("LIMNEX.SETMODELSTAMP", [&] { SETMODELSTAMP(); });
    call("LIMNEX.OPENLIMNEXFILES", [&] { OPENLIMNEXFILES(); });
    setShellStepFromInput();
    call("LIMNEX.PRINTDATETOSCREEN(1)", [&] { PRINTDATETOSCREEN(1); });
    call("SEDIMENT.GETSEDIMENTPROFILE", [&] { modules_.sediment->GETSEDIMENTPROFILE(); });
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS, 1);

    // The options are asked again before each phase test; each answer is the one
    // fixed at its first reading.
    if (shell.OPTHYD() == kOnLine || shell.OPTHYD() == kOnly) phaseHydrology();
    closeLoadingFiles();
    if (shell.OPTHYD() != kOnly && (shell.OPTTEM() == kOnLine || shell.OPTTEM() == kOnly)) {
        phaseTemperature();
    }
    if (shell.OPTHYD() != kOnly && shell.OPTTEM() != kOnly) phaseSubstance();

    // End of the run. The summary writer settles the summary and the warning file at
    // the end of the substance phase; runs without that phase are settled here.
    call("BALANCE.CLOSESUMMARY", [&] { modules_.balance->CLOSESUMMARY(); });
    call("LIMNEX.LIMNEXHEADER(5)", [&] { LIMNEXHEADER(5); });
    call("SISHELLLMX.CLOSEALLFILES(0)", [&] { shell.CLOSEALLFILES(0); });
}

void LIMNEX::ENDAFTERSTOP(const LimnexStop& stop) {
    modules_.shell->ENDAFTERSTOP(stop);
}

int LIMNEX::callingProgram() const {
    return modules_.shell->CALLINGPROGRAM;
}

int LIMNEX::ioMode() const {
    return modules_.shell->IOMODE;
}

void LIMNEX::setShellStepFromInput() {
    auto& shell = *modules_.shell;
    const int optInp = shell.OPTHYDINP();
    if (optInp == kDaily) {
        shell.SETDELTIMSHELL(1.0);
    } else if (optInp == kHourly) {
        shell.SETDELTIMSHELL(kHour);
    }
}

void LIMNEX::phaseHydrology() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;
    auto& meteo = *modules_.meteo;
    const bool marela = callingProgram() == 4;

    call("HYDROLOGY.WRITEHYDFILE", [&] { hydrology.WRITEHYDFILE(); });
    if (marela) {
        statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 1);
    }
    do {
        if (marela) {
            if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 2);
            }
            call("LIMNEX.SETFLVWATLAYPRCLOC", [&] { SETFLVWATLAYPRCLOC(); });
            call("LIMNEX.SETFLVWATLAYEVPLOC", [&] { SETFLVWATLAYEVPLOC(); });
        }
        statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS,
                   2);
        if (shell.OPTHYD() == kOnly) {
            statusCall("BALANCE.UPDATECUMULATIVE", *modules_.balance, &BALANCE::UPDATECUMULATIVE,
                       10);
        }
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                           &HYDROLOGY::GETHYDROLOGICALSTATUS, 4);
                if (marela) {
                    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 4);
                }
            }
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(21)", [&] { PRINTDATETOSCREEN(21); });
        }
        call("HYDROLOGY.WRITEHYDFILE", [&] { hydrology.WRITEHYDFILE(); });
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()));
    // The hydrology file is complete: it becomes <run id>.hyd and unit 26 is closed.
    call("HYDROLOGY.CLOSEHYDFILE", [&] { hydrology.CLOSEHYDFILE(); });
}

void LIMNEX::closeLoadingFiles() {
    // The hydrology units of the loading files are needed in the hydrology phase only.
    auto& files = modules_.hydrology->loadingFiles;
    for (LoadingUnit* file : {&files.macroHydrology, &files.przmHydrology, &files.korvaHydrology,
                              &files.sobekHydrology, &files.soramHydrology}) {
        if (file->unit != 0) modules_.shell->units().Close(file->unit);
        file->unit = 0;
    }
}

void LIMNEX::phaseTemperature() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;
    auto& meteo = *modules_.meteo;
    auto& temperature = *modules_.temperature;

    call("SISHELLLMX.RESETSHELLTIM", [&] { shell.RESETSHELLTIM(); });
    call("SISHELLLMX.RESETSHELLTIMPRN", [&] { shell.RESETSHELLTIMPRN(); });
    call("TIMER.SYNCHRONIZETIMLMX", [&] { modules_.timer->SYNCHRONIZETIMLMX(); });
    shell.SETDELTIMSHELL(kHour);

    // Marela's weather may already be open from the hydrology phase; status 20 falls
    // back to a full initialisation when it is not.
    const int meteoStart = callingProgram() == 4 ? 20 : 1;
    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, meteoStart);
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS, 20);
    statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature, &TEMPERATURE::GETTEMPERATURESTATUS,
               1);
    statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE, 1);
    do {
        if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
            statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 2);
        }
        if (shell.EQUAL(shell.TIMSHELL(), hydrology.TIMNXTRDHYDR())) {
            statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                       &HYDROLOGY::GETHYDROLOGICALSTATUS, 3);
        }
        statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                   &TEMPERATURE::GETTEMPERATURESTATUS, 2);
        call("HYDROLOGY.UPDATEHYDCUM", [&] { hydrology.UPDATEHYDCUM(); });
        call("TEMPERATURE.UPDATETEMWATCUM", [&] { temperature.UPDATETEMWATCUM(); });
        call("METEO.UPDATEMETEOCUM", [&] { meteo.UPDATEMETEOCUM(); });
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                           &TEMPERATURE::GETTEMPERATURESTATUS, 4);
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 4);
            }
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(22)", [&] { PRINTDATETOSCREEN(22); });
        }
        statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE, 2);
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()));
    statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE, 5);
}

void LIMNEX::phaseSubstance() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;
    auto& meteo = *modules_.meteo;
    auto& temperature = *modules_.temperature;
    auto& balance = *modules_.balance;

    setShellStepFromInput();
    call("SISHELLLMX.RESETSHELLTIM", [&] { shell.RESETSHELLTIM(); });
    call("SISHELLLMX.RESETSHELLTIMPRN", [&] { shell.RESETSHELLTIMPRN(); });
    call("TIMER.SYNCHRONIZETIMLMX", [&] { modules_.timer->SYNCHRONIZETIMLMX(); });
    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 20);
    statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature, &TEMPERATURE::GETTEMPERATURESTATUS,
               20);
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS, 20);
    statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, 1);
    bool removed = false;
    do {
        if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
            statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 2);
        }
        if (shell.EQUAL(shell.TIMSHELL(), temperature.TIMNXTRDWATTEM())) {
            statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                       &TEMPERATURE::GETTEMPERATURESTATUS, 3);
        }
        if (shell.EQUAL(shell.TIMSHELL(), hydrology.TIMNXTRDHYDR())) {
            statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                       &HYDROLOGY::GETHYDROLOGICALSTATUS, 3);
        }
        statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, 2);
        if (callingProgram() == 1) {
            statusCall("BALANCE.UPDATEMAXEXPOSURECONC", balance, &BALANCE::UPDATEMAXEXPOSURECONC,
                       2);
            statusCall("BALANCE.UPDATEMAXEXPOSURECNTSED", balance,
                       &BALANCE::UPDATEMAXEXPOSURECNTSED, 2);
        }
        call("HYDROLOGY.UPDATEHYDCUM", [&] { hydrology.UPDATEHYDCUM(); });
        call("WATERLAYERFLUXES.UPDATEFLMLATCUM",
             [&] { modules_.waterLayerFluxes->UPDATEFLMLATCUM(); });
        call("METEO.UPDATEMETEOCUM", [&] { meteo.UPDATEMETEOCUM(); });
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                           &HYDROLOGY::GETHYDROLOGICALSTATUS, 4);
                statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, 4);
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, 4);
            }
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(23)", [&] { PRINTDATETOSCREEN(23); });
        }
        if (modules_.eventHandler->FLGEVTPRN && !shell.OPTDELOUTPUT()) {
            statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, 7);
        }
        removed = balance.SUBSTANCEREMOVED();
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()) &&
             !removed);
    statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, 5);
}

}  // namespace limnex

// LIMNEX: ownership of the modules and the three run phases.
#include "main/limnex.h"

#include <unistd.h>

#include <iostream>
#include <new>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/temperature.h"
#include "properties/transfrm.h"
#include "shell/compilerspecific.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"
#include "weather/meteo.h"

namespace limnex {

using namespace mainprog;

// Uses std::cout as the console and asks the system whether standard output is a terminal; isatty
// gives 1 for a terminal and 0 for a file or a pipe.
LIMNEX::LIMNEX(std::vector<std::string> arguments)
    : LIMNEX(std::move(arguments), std::cout, ::isatty(STDOUT_FILENO) == 1) {}

// The console gets the arguments before RUN can ask for them. modules_.limnex holds the address of
// this object, so a copied or moved LIMNEX would leave the modules calling the old one.
LIMNEX::LIMNEX(std::vector<std::string> arguments, std::ostream& console, bool consoleIsTerminal)
    : owned_(std::make_unique<Owned>(modules_, console, consoleIsTerminal)) {
    owned_->console.SETARGUMENTS(std::move(arguments));
    modules_.limnex = this;
}

// Defined here rather than in the header because destroying a unique_ptr to Owned needs the
// complete type.
LIMNEX::~LIMNEX() = default;

// Runs start-up, then up to three passes over the same simulated period: hydrology, temperature,
// substance. The later passes set the clock back and read what the earlier ones settled, so their
// order is fixed. A LimnexStop or any other exception leaves this method at once, without the
// closing calls at its end; RUNTOEND deals with it.
void LIMNEX::RUN() {
    auto& shell = *modules_.shell;

    // Start-up.
    call("LIMNEX.SETMODELSTAMP", [&] { SETMODELSTAMP(); });
    call("LIMNEX.OPENLIMNEXFILES", [&] { OPENLIMNEXFILES(); });
    // The step must be set before startWaterBody and the hydrology phase, which both work with it.
    // The temperature phase replaces it by an hour, so phaseSubstance sets it again.
    setShellStepFromInput();
    call("LIMNEX.PRINTDATETOSCREEN(1)", [&] { PRINTDATETOSCREEN(Progress::RunStart); });
    startWaterBody();
    // The hydrology settled its Automatic choice at start-up; so does the temperature now.
    modules_.temperature->settleAutomaticTemperature();

    // The options are asked again before each phase test; each answer is the one
    // fixed at its first reading.
    const bool hydrologyPhase = isAnyOf(shell.OPTHYD(), OptHyd::OnLine, OptHyd::Only);
    const bool marela = callingProgram() == CallingProgram::Marela;
    // The substance phase, and Marela's hydrology phase, read the weather at the step of the
    // input; the temperature phase always steps hourly.
    const bool weatherAtInputStep =
        (shell.OPTHYD() != OptHyd::Only && shell.OPTTEM() != OptTem::Only) ||
        (hydrologyPhase && marela);
    if (weatherAtInputStep && shell.OPTHYDINP() == OptInp::Daily)
        modules_.meteo->refuseHourlyWeather();
    // Every phase but a hydrology-only one reads the weather: its file must cover the period
    // before the first phase starts.
    if (shell.OPTHYD() != OptHyd::Only || marela) modules_.meteo->openWeatherAhead();
    // With both options OnLine all three phases run. With OPTHYD Only this is the sole phase; with
    // OPTHYD OnLine and OPTTEM Only the substance phase is left out.
    if (hydrologyPhase) phaseHydrology();
    // Called whether or not the hydrology phase ran; files whose unit is 0 are passed over.
    closeLoadingFiles();
    if (shell.OPTHYD() != OptHyd::Only && isAnyOf(shell.OPTTEM(), OptTem::OnLine, OptTem::Only)) {
        phaseTemperature();
    }
    if (shell.OPTHYD() != OptHyd::Only && shell.OPTTEM() != OptTem::Only) phaseSubstance();

    // End of the run. The summary writer settles the summary and the warning file at
    // the end of the substance phase; runs without that phase are settled here.
    call("BALANCE.CLOSESUMMARY", [&] { modules_.balance->CLOSESUMMARY(); });
    // The closing header is written while the files are still open, so it must stay ahead of
    // CLOSEALLFILES.
    call("LIMNEX.LIMNEXHEADER(5)", [&] { LIMNEXHEADER(Status::Finish); });
    call("SISHELLLMX.CLOSEALLFILES(0)", [&] { shell.CLOSEALLFILES(0); });
}

// Runs the model and turns whatever it throws into an orderly end. The inner try reports
// unexpected exceptions through PROGRAMFAILURE; the outer one catches a LimnexStop, whether it
// comes from RUN or from that report. Two levels are needed because an exception thrown inside a
// handler is not seen by the other handlers of the same try.
void LIMNEX::RUNTOEND() {
    // Far more than the report and the error end take: a few lines of text and the closing
    // of the files.
    constexpr std::size_t kEndReserve = std::size_t{4} << 20;
    // Sets aside 4 x 1048576 = 4194304 bytes. If even this cannot be had, the nothrow form gives a
    // null pointer and the run goes on without a reserve.
    endReserve_.reset(new (std::nothrow) char[kEndReserve]);
    auto& shell = *modules_.shell;
    try {
        try {
            RUN();
        } catch (const LimnexStop&) {
            // Passed on unchanged to the outer try; without this handler the ones below could
            // report a deliberate stop as an unexpected error.
            throw;
        } catch (const std::bad_alloc&) {
            // The reserve is given back first, since building the message and closing the files
            // may themselves need memory. This handler must stay ahead of the one for
            // std::exception, the base class of bad_alloc, which would otherwise take the
            // exception and keep the reserve.
            endReserve_.reset();
            shell.PROGRAMFAILURE("Not enough memory to complete the run",
                                 "Free memory, raise the memory limit of the run, or use fewer "
                                 "segments or sediment layers");
        } catch (const std::exception& failure) {
            shell.PROGRAMFAILURE("Unexpected error: " + std::string(failure.what()));
        } catch (...) {
            shell.PROGRAMFAILURE("Unexpected error of an unknown kind");
        }
    } catch (const LimnexStop& stop) {
        ENDAFTERSTOP(stop);
    }
    endReserve_.reset();
}

// Reads the sediment profile, checks it if a substance phase will follow, and then initialises the
// hydrology. This happens in every run, with or without a hydrology phase, which is why
// phaseHydrology goes straight to Status::Advance and the later phases use Status::Reinitialise.
void LIMNEX::startWaterBody() {
    call("SEDIMENT.GETSEDIMENTPROFILE", [&] { modules_.sediment->GETSEDIMENTPROFILE(); });
    // Refused when the input is read rather than after the hydrology and the temperature.
    auto& shell = *modules_.shell;
    // The same test as the one that starts phaseSubstance in RUN; the two must change together, or
    // a profile would go unchecked or be refused without need.
    if (shell.OPTHYD() != OptHyd::Only && shell.OPTTEM() != OptTem::Only)
        modules_.sediment->checkSubstanceProfile();
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", *modules_.hydrology,
               &HYDROLOGY::GETHYDROLOGICALSTATUS, Status::Initialise);
}

void LIMNEX::ENDAFTERSTOP(const LimnexStop& stop) {
    modules_.shell->ENDAFTERSTOP(stop);
}

CallingProgram LIMNEX::callingProgram() const {
    return modules_.shell->CALLINGPROGRAM;
}

IoMode LIMNEX::ioMode() const {
    return modules_.shell->IOMODE;
}

void LIMNEX::setShellStepFromInput() {
    auto& shell = *modules_.shell;
    shell.SETDELTIMSHELL(shell.DELTIMSHELLINP());
}

// Steps the hydrology from the start to the end of the period and writes the hydrology file along
// the way. It relies on startWaterBody for the initial state and on RUN for the step. Only under
// Marela does it also read the weather.
void LIMNEX::phaseHydrology() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;
    auto& meteo = *modules_.meteo;
    const bool marela = callingProgram() == CallingProgram::Marela;

    // This call is for the start time, before any step; the loop adds one after each step. A
    // period of one day at an hourly step thus gives 1 + 24 = 25 calls.
    call("HYDROLOGY.WRITEHYDFILE", [&] { hydrology.WRITEHYDFILE(); });
    if (marela) {
        statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Initialise);
    }
    // The test comes last, so at least one step is made. It also uses EQUAL because a clock built
    // up from steps such as 1/24 day can end a hair below TIMEND, and a plain comparison would
    // then run one step too many.
    do {
        shell.STOPIFSIGNALLED();
        if (marela) {
            // Weather is read only when the clock stands at the next reading time, and before the
            // hydrology step, so that the step works with the current record.
            if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Advance);
            }
            call("LIMNEX.SETFLVWATLAYPRCLOC", [&] { SETFLVWATLAYPRCLOC(); });
            call("LIMNEX.SETFLVWATLAYEVPLOC", [&] { SETFLVWATLAYEVPLOC(); });
        }
        statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS,
                   Status::Advance);
        // No substance phase follows in a hydrology-only run, so the volume balance is kept up
        // here, before the clock moves on.
        if (shell.OPTHYD() == OptHyd::Only) {
            statusCall("BALANCE.UPDATECUMULATIVE", *modules_.balance, &BALANCE::UPDATECUMULATIVE,
                       Status::VolumeBalance);
        }
        // Everything above works at the start time of the step; the print test and the file record
        // below see its end time.
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                           &HYDROLOGY::GETHYDROLOGICALSTATUS, Status::Print);
                if (marela) {
                    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS,
                               Status::Print);
                }
            }
            // Moved on even when output is switched off. If it were left behind, the clock would
            // pass it, EQUAL would not hold again and the progress lines would stop.
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(21)", [&] { PRINTDATETOSCREEN(Progress::Hydrology); });
        }
        call("HYDROLOGY.WRITEHYDFILE", [&] { hydrology.WRITEHYDFILE(); });
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()));
    // The hydrology file is complete: it becomes <run id>.hyd and unit 26 is closed.
    call("HYDROLOGY.CLOSEHYDFILE", [&] { hydrology.CLOSEHYDFILE(); });
}

void LIMNEX::closeLoadingFiles() {
    // The hydrology units of the loading files are needed in the hydrology phase only.
    auto& files = modules_.hydrology->loadingFiles;
    // The list holds addresses, so that setting the unit to 0 changes the entry in loadingFiles
    // and not a copy.
    for (LoadingUnit* file : {&files.macroHydrology, &files.przmHydrology, &files.korvaHydrology,
                              &files.sobekHydrology, &files.soramHydrology}) {
        if (file->unit != 0) modules_.shell->units().Close(file->unit);
        // Zero marks the file as closed: a second call skips it and cannot close a unit number
        // that has since been given to another file.
        file->unit = 0;
    }
}

// Repeats the period in hourly steps, taking the water body from the hydrology's stored results
// instead of computing it, and writes the temperature file. It leaves the hourly step in force
// when it returns.
void LIMNEX::phaseTemperature() {
    auto& shell = *modules_.shell;
    auto& hydrology = *modules_.hydrology;
    auto& meteo = *modules_.meteo;
    auto& temperature = *modules_.temperature;

    // An earlier hydrology phase leaves the clock and the print time at the end of the period.
    // Both go back to the start, and the timer is brought in line, before any module is
    // initialised.
    call("SISHELLLMX.RESETSHELLTIM", [&] { shell.RESETSHELLTIM(); });
    call("SISHELLLMX.RESETSHELLTIMPRN", [&] { shell.RESETSHELLTIMPRN(); });
    call("TIMER.SYNCHRONIZETIMLMX", [&] { modules_.timer->SYNCHRONIZETIMLMX(); });
    shell.SETDELTIMSHELL(HourInDays);

    // Marela's weather may already be open from the hydrology phase; status 20 falls
    // back to a full initialisation when it is not.
    const Status meteoStart =
        callingProgram() == CallingProgram::Marela ? Status::Reinitialise : Status::Initialise;
    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, meteoStart);
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS,
               Status::Reinitialise);
    statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature, &TEMPERATURE::GETTEMPERATURESTATUS,
               Status::Initialise);
    statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE,
               Status::Initialise);
    do {
        shell.STOPIFSIGNALLED();
        // Weather and hydrology are each brought up to date at their own reading times, before the
        // temperature step that uses them. With daily hydrology, for instance, one record serves
        // 24 steps.
        if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
            statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Advance);
        }
        if (shell.EQUAL(shell.TIMSHELL(), hydrology.TIMNXTRDHYDR())) {
            statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                       &HYDROLOGY::GETHYDROLOGICALSTATUS, Status::ReadNext);
        }
        statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                   &TEMPERATURE::GETTEMPERATURESTATUS, Status::Advance);
        // The running sums take in this step before the clock moves, so that a print at the end of
        // the step includes it.
        call("HYDROLOGY.UPDATEHYDCUM", [&] { hydrology.UPDATEHYDCUM(); });
        call("TEMPERATURE.UPDATETEMWATCUM", [&] { temperature.UPDATETEMWATCUM(); });
        call("METEO.UPDATEMETEOCUM", [&] { meteo.UPDATEMETEOCUM(); });
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                           &TEMPERATURE::GETTEMPERATURESTATUS, Status::Print);
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Print);
            }
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(22)", [&] { PRINTDATETOSCREEN(Progress::Temperature); });
        }
        // Called after the clock update, so the record belongs to the end of the step; the
        // Initialise call before the loop and the Finish call after it complete the file.
        statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE,
                   Status::Advance);
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()));
    statusCall("TEMPERATURE.WRITETEMFILE", temperature, &TEMPERATURE::WRITETEMFILE, Status::Finish);
}

// The last pass: weather, water temperature and hydrology are read back at their own times while
// the compound is computed at the step of the input. It ends at the end of the period or earlier,
// once the balance reports the substance as removed.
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
    statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Reinitialise);
    statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature, &TEMPERATURE::GETTEMPERATURESTATUS,
               Status::Reinitialise);
    statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology, &HYDROLOGY::GETHYDROLOGICALSTATUS,
               Status::Reinitialise);
    // The compound comes last, after weather, temperature and hydrology have been set back to the
    // start of the period.
    statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, Status::Initialise);
    bool removed = false;
    do {
        shell.STOPIFSIGNALLED();
        if (shell.EQUAL(shell.TIMSHELL(), meteo.TIMNXTRDMET())) {
            statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Advance);
        }
        if (shell.EQUAL(shell.TIMSHELL(), temperature.TIMNXTRDWATTEM())) {
            statusCall("TEMPERATURE.GETTEMPERATURESTATUS", temperature,
                       &TEMPERATURE::GETTEMPERATURESTATUS, Status::ReadNext);
        }
        if (shell.EQUAL(shell.TIMSHELL(), hydrology.TIMNXTRDHYDR())) {
            statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                       &HYDROLOGY::GETHYDROLOGICALSTATUS, Status::ReadNext);
        }
        statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, Status::Advance);
        // Taken right after the compound step and before the clock moves, so in each step and not
        // just at print times.
        if (callingProgram() == CallingProgram::Zentro) recordZentroPeaks();
        call("HYDROLOGY.UPDATEHYDCUM", [&] { hydrology.UPDATEHYDCUM(); });
        call("WATERLAYERFLUXES.UPDATEFLMLATCUM",
             [&] { modules_.waterLayerFluxes->UPDATEFLMLATCUM(); });
        call("METEO.UPDATEMETEOCUM", [&] { meteo.UPDATEMETEOCUM(); });
        call("SISHELLLMX.UPDATESHELLTIM", [&] { shell.UPDATESHELLTIM(); });
        if (shell.EQUAL(shell.TIMSHELL(), shell.TIMNXTPRN())) {
            if (!shell.OPTDELOUTPUT()) {
                statusCall("HYDROLOGY.GETHYDROLOGICALSTATUS", hydrology,
                           &HYDROLOGY::GETHYDROLOGICALSTATUS, Status::Print);
                statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS,
                           Status::Print);
                statusCall("METEO.GETMETEOSTATUS", meteo, &METEO::GETMETEOSTATUS, Status::Print);
            }
            call("SISHELLLMX.SETTIMNXTPRN", [&] { shell.SETTIMNXTPRN(); });
            call("LIMNEX.PRINTDATETOSCREEN(23)", [&] { PRINTDATETOSCREEN(Progress::Substance); });
            // The event handler raises the flag in every step of the print interval that ends
            // at a profile date: the profiles are written once, at that print time.
            if (modules_.eventHandler->FLGEVTPRN && !shell.OPTDELOUTPUT()) {
                statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS,
                           Status::Profiles);
            }
        }
        // Asked after the step and any printing are complete, so the step in which the substance
        // disappears is still counted in full.
        removed = balance.SUBSTANCEREMOVED();
    } while (shell.TIMSHELL() < shell.TIMEND() && !shell.EQUAL(shell.TIMSHELL(), shell.TIMEND()) &&
             !removed);
    // Reached after an early end as well as a full period, so the compound modules are closed off
    // in both cases. BALANCE.CLOSESUMMARY in RUN still follows.
    statusCall("LIMNEX.GETCOMPOUNDSTATUS", *this, &LIMNEX::GETCOMPOUNDSTATUS, Status::Finish);
}

}  // namespace limnex

// The substance step driver: one shell step of the substance phase divided into water
// and sediment steps. The order of the calls decides which time level (old, current,
// new) every routine sees, so it is kept exactly as the model defines it.
#include "hydrology/loading_files.h"
#include "main/limnex.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"

namespace limnex {

using namespace mainprog;

void LIMNEX::GETCOMPOUNDSTATUS(Status status) {
    switch (status) {
        case Status::Initialise:
            initialiseCompounds();
            break;
        case Status::Advance:
            advanceShellStep();
            break;
        case Status::Print:
            call("LIMNEX.PRINTLIMNEXSTATUS", [&] { PRINTLIMNEXSTATUS(); });
            break;
        case Status::Finish:
            finishCompounds();
            break;
        case Status::Profiles:
            printEventProfiles();
            break;
        default:
            break;
    }
}

// The profiles that an event asked for; the event's print request is then served.
void LIMNEX::printEventProfiles() {
    call("LIMNEX.PRINTHORIZONTALPROFILE", [&] { PRINTHORIZONTALPROFILE(); });
    call("LIMNEX.PRINTVERTICALPROFILE", [&] { PRINTVERTICALPROFILE(); });
    modules_.eventHandler->FLGEVTPRN = false;
}

void LIMNEX::openSubstanceLoadingFile() {
    auto& hydrology = *modules_.hydrology;
    // Only the files opened here are counted against the period (the event table has moved
    // the units it opened).
    hydrology.loadingFiles.periodChecks.clear();
    if (optLoa_ == OptLoa::Korva) {
        statusCall("HYDROLOGY.OPENKORVAFILE", hydrology, &HYDROLOGY::OPENKORVAFILE, 12);
    } else if (optLoa_ == OptLoa::Macro) {
        statusCall("HYDROLOGY.OPENMACROFILE", hydrology, &HYDROLOGY::OPENMACROFILE, 17);
    } else if (optLoa_ == OptLoa::Przm) {
        statusCall("HYDROLOGY.OPENPRZMFILE", hydrology, &HYDROLOGY::OPENPRZMFILE, 19);
    } else if (optLoa_ == OptLoa::Soram) {
        if (hydrology.OPTSYS() == OptSys::Soilless) {
            statusCall("HYDROLOGY.OPENSORAMFILE", hydrology, &HYDROLOGY::OPENSORAMFILE, 15);
        } else {
            statusCall("HYDROLOGY.OPENKORVAFILE", hydrology, &HYDROLOGY::OPENKORVAFILE, 12);
        }
    }
    loading::checkPeriodsCovered(modules_, hydrology.loadingFiles);
}

void LIMNEX::readSubstanceLoadingRecord() {
    auto& fluxes = *modules_.waterLayerFluxes;
    if (optLoa_ == OptLoa::Macro) {
        call("WATERLAYERFLUXES.UPDATEMACROFLUXES", [&] { fluxes.UPDATEMACROFLUXES(); });
    } else if (optLoa_ == OptLoa::Przm) {
        call("WATERLAYERFLUXES.UPDATEPRZMFLUXES", [&] { fluxes.UPDATEPRZMFLUXES(); });
    } else if (optLoa_ == OptLoa::Korva) {
        call("WATERLAYERFLUXES.UPDATEKORVAFLUXES", [&] { fluxes.UPDATEKORVAFLUXES(); });
    } else if (optLoa_ == OptLoa::Soram) {
        if (modules_.hydrology->OPTSYS() == OptSys::Soilless) {
            call("WATERLAYERFLUXES.UPDATESORAMFLUXES", [&] { fluxes.UPDATESORAMFLUXES(); });
        } else {
            call("WATERLAYERFLUXES.UPDATEKORVAFLUXES", [&] { fluxes.UPDATEKORVAFLUXES(); });
        }
    }
}

namespace {
// The drainage and run-off files bring their water and substance with the variable flow only:
// under a constant flow the run would leave them out without a word.
void refuseLoadingFilesUnderConstantFlow(Modules& modules, OptLoa optLoa) {
    if (modules.hydrology->OPTFLOWAT() != OptFloWat::Constant) return;
    const bool drainage = optLoa == OptLoa::Macro;
    if (!drainage && optLoa != OptLoa::Przm) return;
    const std::string source = drainage ? "MACRO" : "PRZM";
    const std::string files = drainage ? "drainage" : "run-off";
    io::fatal(modules, "GetCompoundStatus",
              "OptLoa " + source + " needs OptFloWat Variable: its " + files +
                  " files (table Soil) are read with a variable flow only",
              "Under OptFloWat Constant their " +
                  std::string(drainage ? "drainage water and substance"
                                       : "run-off water, eroded soil and substance") +
                  " would be left out of the run",
              "Choose OptFloWat Variable, or OptLoa DriftOnly for spray drift alone");
}
}  // namespace

void LIMNEX::initialiseCompounds() {
    auto& hydrology = *modules_.hydrology;
    auto& fluxes = *modules_.waterLayerFluxes;
    auto& partitioning = *modules_.partitioning;
    auto& sysConc = *modules_.systemConcentration;
    auto& transformation = *modules_.transformation;
    auto& sedFluxes = *modules_.sedimentLiquidFluxes;

    optLoa_ = hydrology.OPTLOA();
    refuseLoadingFilesUnderConstantFlow(modules_, optLoa_);
    call("TIMER.SYNCHRONIZETIMLMX", [&] { modules_.timer->SYNCHRONIZETIMLMX(); });
    call("COMPOUNDS.GETCOMPOUNDLIST", [&] { modules_.compounds->GETCOMPOUNDLIST(); });
    if (isAnyOf(callingProgram(), CallingProgram::Velmor, CallingProgram::Soram)) {
        call("EXPOSURE.GETTGTTABLE", [&] { modules_.exposure->GETTGTTABLE(); });
    }
    call("EVENTHANDLER.GETEVT", [&] { modules_.eventHandler->GETEVT(); });
    call("SYSTEMCONCENTRATION.ADDLOAWATLAY", [&] { sysConc.ADDLOAWATLAY(); });
    // A drift at the start time mixes in once the initial state is set up and booked, as a
    // later drift does after its shell step: the initial mass of the balance must not hold
    // the load that the balance books as drift.
    const bool driftAtStart = modules_.eventHandler->HOLDLOADINGEVENT();
    call("PARTITIONING.UPDATECONSYSSED", [&] { partitioning.UPDATECONSYSSED(); });
    call("SEDIMENTLIQUIDFLUXES.UPDATECOFDIFLIQSED", [&] { sedFluxes.UPDATECOFDIFLIQSED(); });
    call("WATERLAYERFLUXES.UPDATEFLMEXCWATATM", [&] { fluxes.UPDATEFLMEXCWATATM(); });
    if (hydrology.OPTFLOWAT() == OptFloWat::Variable) openSubstanceLoadingFile();
    // The first call of the soil and greenhouse readers only prepares their stores,
    // whatever the flow.
    if (optLoa_ == OptLoa::Korva || optLoa_ == OptLoa::Soram) readSubstanceLoadingRecord();
    call("HYDROLOGY.UPDATEWATERSYSTEM", [&] { hydrology.UPDATEWATERSYSTEM(); });
    call("TRANSFORMATION.UPDATEVMRFORWAT", [&] { transformation.UPDATEVMRFORWAT(); });
    call("TRANSFORMATION.UPDATEVMRFORSED", [&] { transformation.UPDATEVMRFORSED(); });
    call("SYSTEMCONCENTRATION.UPDATECONLIQSED", [&] { sysConc.UPDATECONLIQSED(); });
    call("SYSTEMCONCENTRATION.UPDATECONLIQWATLAY", [&] { sysConc.UPDATECONLIQWATLAY(); });
    call("PARTITIONING.UPDATEPARTITIONINGWATERLAYER",
         [&] { partitioning.UPDATEPARTITIONINGWATERLAYER(); });
    call("PARTITIONING.UPDATEPARTITIONINGSEDIMENT",
         [&] { partitioning.UPDATEPARTITIONINGSEDIMENT(); });
    call("WATERLAYERFLUXES.UPDATEFLMWATLAY", [&] { fluxes.UPDATEFLMWATLAY(); });
    call("WATERLAYERFLUXES.UPDATEFLMSEDWATLAY", [&] { fluxes.UPDATEFLMSEDWATLAY(); });
    call("SEDIMENTLIQUIDFLUXES.UPDATEFLMLIQSED", [&] { sedFluxes.UPDATEFLMLIQSED(); });
    statusCall("BALANCE.UPDATECUMULATIVE", *modules_.balance, &BALANCE::UPDATECUMULATIVE,
               Status::Initialise);
    if (driftAtStart) {
        modules_.eventHandler->RELEASELOADINGEVENT();
        mixDriftLoad<true>();
    }
    call("LIMNEX.PRINTLIMNEXSTATUS", [&] { PRINTLIMNEXSTATUS(); });
    recordStartPeaks();
}

// The peaks and yearly maxima take in the state at the start, after the loadings dated then:
// a loading at the start, or an initial concentration, would otherwise first be seen at the
// end of the first shell step (a day later under daily input), after it has flowed on.
void LIMNEX::recordStartPeaks() {
    auto& balance = *modules_.balance;
    // The target-stretch average of the start; a drift at the start has set it already.
    call("EXPOSURE.UPDATETGTEXPCON", [&] { modules_.exposure->UPDATETGTEXPCON(); });
    call("BALANCE.UPDATEMAXCON", [&] { balance.UPDATEMAXCON(); });
    if (callingProgram() == CallingProgram::Zentro) recordZentroPeaks();
}

// The peak recorders of the exposure segment (ZENTRO), water first.
void LIMNEX::recordZentroPeaks() {
    auto& balance = *modules_.balance;
    statusCall("BALANCE.UPDATEMAXEXPOSURECONC", balance, &BALANCE::UPDATEMAXEXPOSURECONC,
               ExposureStep::ShellStep);
    statusCall("BALANCE.UPDATEMAXEXPOSURECNTSED", balance, &BALANCE::UPDATEMAXEXPOSURECNTSED,
               ExposureStep::ShellStep);
}

// The event step: the drift load mixes instantly into the water layer; the substance clock
// stays.
template <bool MayRecord>
void LIMNEX::mixDriftLoad() {
    call<MayRecord>("SYSTEMCONCENTRATION.UPDATECONLIQWATLAY",
                    [&] { modules_.systemConcentration->UPDATECONLIQWATLAY(); });
    call<MayRecord>("PARTITIONING.UPDATEPARTITIONINGWATERLAYER",
                    [&] { modules_.partitioning->UPDATEPARTITIONINGWATERLAYER(); });
    call<MayRecord>("EXPOSURE.UPDATETGTEXPCON", [&] { modules_.exposure->UPDATETGTEXPCON(); });
}

// The current depth of every segment and the current discharge of the boundary with the
// same index go back to their old values; boundary 0 keeps its discharge.
void LIMNEX::resetToOldLevels() {
    auto& hydrology = *modules_.hydrology;
    auto& waterLayer = *modules_.waterLayer;
    auto& store = hydrology.wl;
    const double* depthOld = waterLayer.CELLS(store.DEPWATOLD);
    const double* dischargeOld = waterLayer.CELLS(store.QBOUOLD);
    double* depth = waterLayer.CELLS(store.DEPWAT);
    double* discharge = waterLayer.CELLS(store.QBOU);
    for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
        depth[s] = depthOld[s];
        discharge[s] = dischargeOld[s];
    }
}

void LIMNEX::advanceShellStep() {
    if (callRecorder_)
        advanceShellStepCalls<true>();
    else
        advanceShellStepCalls<false>();
}

template <bool MayRecord>
void LIMNEX::advanceShellStepCalls() {
    auto& hydrology = *modules_.hydrology;
    auto& fluxes = *modules_.waterLayerFluxes;
    auto& partitioning = *modules_.partitioning;
    auto& sysConc = *modules_.systemConcentration;
    auto& transformation = *modules_.transformation;
    auto& sedFluxes = *modules_.sedimentLiquidFluxes;
    auto& timer = *modules_.timer;
    auto& integral = *modules_.integral;
    auto& balance = *modules_.balance;
    auto& exposure = *modules_.exposure;
    auto& events = *modules_.eventHandler;
    const bool variableFlow = hydrology.OPTFLOWAT() == OptFloWat::Variable;

    // A. Start of the shell step.
    call<MayRecord>("TIMER.SYNCHRONIZETIMLMX", [&] { timer.SYNCHRONIZETIMLMX(); });
    statusCall<MayRecord>("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE,
                          ReportStep::ShellStep);
    if (events.FLGEVTATMDEP) {
        call<MayRecord>("WATERLAYERFLUXES.UPDATEFLMATMDEP", [&] { fluxes.UPDATEFLMATMDEP(); });
    }
    if (variableFlow) readSubstanceLoadingRecord();
    call<MayRecord>("HYDROLOGY.UPDATEFLVSED", [&] { hydrology.UPDATEFLVSED(); });
    call<MayRecord>("WATERLAYERFLUXES.UPDATECOFTRFLIQ", [&] { fluxes.UPDATECOFTRFLIQ(); });
    timer.FLGFIRSTWATSTP = true;

    // B. Water steps; n is known only after the first step has chosen the steps. The last
    // water step of the run closes the sediment step it is in.
    const bool runEnds = timer.SHELLSTEPENDSRUN();
    int i = 1;
    int n = 2;
    while (i <= n) {
        // A shell step may hold many water steps: each is a safe point for a stop.
        modules_.shell->STOPIFSIGNALLED();
        call<MayRecord>("WATERLAYERFLUXES.UPDATEFLMEXCWATATM",
                        [&] { fluxes.UPDATEFLMEXCWATATM(); });
        call<MayRecord>("TRANSFORMATION.UPDATEVMRFORWAT",
                        [&] { transformation.UPDATEVMRFORWAT(); });
        // The sediment rates are read only in a sediment step: they follow the sediment
        // state, which only a sediment step changes, and the temperature coefficient, which
        // the first water step of a shell step sets. Between those, a recomputation would
        // give the values it overwrites.
        if (i == 1 || integral.SEDIMENTSTEPNEXT(runEnds && i == n)) {
            call<MayRecord>("TRANSFORMATION.UPDATEVMRFORSED",
                            [&] { transformation.UPDATEVMRFORSED(); });
        }
        if (i == 1) {
            call<MayRecord>("TIMER.GETNUMTIMSTPWAT", [&] { n = timer.GETNUMTIMSTPWAT(); });
            call<MayRecord>("HYDROLOGY.UPDATEDELDEPWAT", [&] { hydrology.UPDATEDELDEPWAT(n); });
            call<MayRecord>("HYDROLOGY.UPDATEDELQBOU", [&] { hydrology.UPDATEDELQBOU(n); });
            call<MayRecord>("WATERLAYERFLUXES.UPDATEDELFLMLAT",
                            [&] { fluxes.UPDATEDELFLMLAT(n, optLoa_); });
            // The interpolation starts from the old level; boundary 0 keeps its discharge.
            resetToOldLevels();
        }
        call<MayRecord>("HYDROLOGY.UPDATEWATERSYSTEM", [&] { hydrology.UPDATEWATERSYSTEM(); });
        call<MayRecord>("WATERLAYERFLUXES.UPDATECOFDISPHSOLD",
                        [&] { fluxes.UPDATECOFDISPHSOLD(); });
        call<MayRecord>("WATERLAYERFLUXES.UPDATECOFDISPHS", [&] { fluxes.UPDATECOFDISPHS(); });
        if (variableFlow) {
            call<MayRecord>("WATERLAYERFLUXES.UPDATEFLMLAT",
                            [&] { fluxes.UPDATEFLMLAT(i, optLoa_); });
        }
        call<MayRecord>("WATERLAYERFLUXES.UPDATEFLMWATLAY", [&] { fluxes.UPDATEFLMWATLAY(); });
        call<MayRecord>("WATERLAYERFLUXES.UPDATEFLMSEDWATLAY",
                        [&] { fluxes.UPDATEFLMSEDWATLAY(); });
        ++i;
        call<MayRecord>("TIMER.UPDATETIMLMX", [&] { timer.UPDATETIMLMX(); });
        call<MayRecord>("SYSTEMCONCENTRATION.UPDATECONLIQWATLAY",
                        [&] { sysConc.UPDATECONLIQWATLAY(); });
        call<MayRecord>("EXPOSURE.UPDATETGTEXPCON", [&] { exposure.UPDATETGTEXPCON(); });
        call<MayRecord>("PARTITIONING.UPDATEPARTITIONINGWATERLAYER",
                        [&] { partitioning.UPDATEPARTITIONINGWATERLAYER(); });
        call<MayRecord>("SYSTEMCONCENTRATION.UPDATECONLIQWATLAYEXCSED(1)",
                        [&] { sysConc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate); });
        call<MayRecord>("UPDATESEDIMENTTIMESTEP",
                        [&] { integral.UPDATESEDIMENTTIMESTEP(runEnds && i > n); });
        if (integral.FLGSEDSTP) {
            call<MayRecord>("SEDIMENTLIQUIDFLUXES.UPDATEFLMLIQSED",
                            [&] { sedFluxes.UPDATEFLMLIQSED(); });
            call<MayRecord>("SYSTEMCONCENTRATION.UPDATECONLIQSED",
                            [&] { sysConc.UPDATECONLIQSED(); });
            call<MayRecord>("PARTITIONING.UPDATEPARTITIONINGSEDIMENT",
                            [&] { partitioning.UPDATEPARTITIONINGSEDIMENT(); });
            call<MayRecord>("SYSTEMCONCENTRATION.UPDATECONLIQWATLAYEXCSED(2)",
                            [&] { sysConc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Reset); });
        }
        statusCall<MayRecord>("BALANCE.UPDATECUMULATIVE", balance, &BALANCE::UPDATECUMULATIVE,
                              Status::Advance);
        if (callingProgram() == CallingProgram::Zentro) {
            statusCall<MayRecord>("BALANCE.UPDATEZTOTWAEXPOSURECONC", balance,
                                  &BALANCE::UPDATEZTOTWAEXPOSURECONC, ExposureStep::WaterStep);
        }
        statusCall<MayRecord>("BALANCE.UPDATETWAEXPOSURECNTSED", balance,
                              &BALANCE::UPDATETWAEXPOSURECNTSED, ExposureStep::WaterStep);
        timer.FLGFIRSTWATSTP = false;
        statusCall<MayRecord>("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE,
                              ReportStep::WaterStep);
    }

    // C. After the last water step.
    statusCall<MayRecord>("BALANCE.UPDATECUMULATIVE", balance, &BALANCE::UPDATECUMULATIVE,
                          Status::BalanceCheck);
    statusCall<MayRecord>("BALANCE.UPDATECUMULATIVE", balance, &BALANCE::UPDATECUMULATIVE,
                          Status::VolumeBalance);
    statusCall<MayRecord>("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE,
                          ReportStep::MonthRows);
    statusCall<MayRecord>("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE,
                          ReportStep::YearRows);

    // D. Loading events at the end of the shell step; the substance clock stays.
    call<MayRecord>("EVENTHANDLER.GETEVT", [&] { events.GETEVT(); });
    call<MayRecord>("SYSTEMCONCENTRATION.ADDLOAWATLAY", [&] { sysConc.ADDLOAWATLAY(); });
    if (events.FLGEVTDRF) mixDriftLoad<MayRecord>();

    // Not one of the model's traced calls: a guard on the state the step left.
    sysConc.CHECKFINITESTATE(timer.GETTIMLMX());

    // E. Statistics of the shell step.
    call<MayRecord>("BALANCE.UPDATEMAXCON", [&] { balance.UPDATEMAXCON(); });
    if (isAnyOf(callingProgram(), CallingProgram::Velmor, CallingProgram::Soram)) {
        statusCall<MayRecord>("EXPOSURE.UPDATENLTWAEXPOSURECONC", exposure,
                              &EXPOSURE::UPDATENLTWAEXPOSURECONC, ExposureStep::ShellStep);
    } else {
        statusCall<MayRecord>("BALANCE.UPDATEZTOTWAEXPOSURECONC", balance,
                              &BALANCE::UPDATEZTOTWAEXPOSURECONC, ExposureStep::ShellStep);
    }
    statusCall<MayRecord>("BALANCE.UPDATETWAEXPOSURECNTSED", balance,
                          &BALANCE::UPDATETWAEXPOSURECNTSED, ExposureStep::ShellStep);
}

void LIMNEX::finishCompounds() {
    auto& balance = *modules_.balance;
    statusCall("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE, ReportStep::EndTables);
    if (isAnyOf(callingProgram(), CallingProgram::Velmor, CallingProgram::Soram)) {
        call("EXPOSURE.OUTPUTEXPOSURETWA", [&] { modules_.exposure->OUTPUTEXPOSURETWA(); });
    } else if (callingProgram() == CallingProgram::Zentro) {
        statusCall("BALANCE.UPDATEMAXEXPOSURECONC", balance, &BALANCE::UPDATEMAXEXPOSURECONC,
                   ExposureStep::Finish);
        statusCall("BALANCE.UPDATEZTOTWAEXPOSURECONC", balance, &BALANCE::UPDATEZTOTWAEXPOSURECONC,
                   ExposureStep::Finish);
        statusCall("BALANCE.UPDATEMAXEXPOSURECNTSED", balance, &BALANCE::UPDATEMAXEXPOSURECNTSED,
                   ExposureStep::Finish);
        statusCall("BALANCE.UPDATETWAEXPOSURECNTSED", balance, &BALANCE::UPDATETWAEXPOSURECNTSED,
                   ExposureStep::Finish);
    }
    statusCall("BALANCE.PRINTBALANCE", balance, &BALANCE::PRINTBALANCE, ReportStep::Close);
}

}  // namespace limnex

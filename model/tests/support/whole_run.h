#pragma once
// The whole run object of the program, with a name for each of its modules, for the harnesses
// that open a run's files themselves and then drive the modules and the program's phases.

#include <sstream>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/watlayflux.h"
#include "loadings/event.h"
#include "main/limnex.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/temperature.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/modules.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"
#include "weather/meteo.h"

namespace limnex::testing {

// The run's input is run.lmx in the working folder; nothing is read before the harness opens
// the run's files.
struct WholeRun {
    WholeRun() : program({"LIMNEX_M", "run.lmx"}, console, false) {}

    std::ostringstream console;
    LIMNEX program;
    Modules& modules = program.modules();
    SISHELLLMX& shell = *modules.shell;
    TIMER& timer = *modules.timer;
    METEO& meteo = *modules.meteo;
    TEMPERATURE& temperature = *modules.temperature;
    COMPOUNDS& compounds = *modules.compounds;
    SYSTEMCONCENTRATION& conc = *modules.systemConcentration;
    PARTITIONING& partitioning = *modules.partitioning;
    SEDIMENTLIQUIDFLUXES& sedimentLiquidFluxes = *modules.sedimentLiquidFluxes;
    TRANSFORMATION& transformation = *modules.transformation;
    WATERLAYER& waterLayer = *modules.waterLayer;
    SEDIMENT& sediment = *modules.sediment;
    HYDROLOGY& hydrology = *modules.hydrology;
    WATERLAYERFLUXES& waterLayerFluxes = *modules.waterLayerFluxes;
    EVENTHANDLER& events = *modules.eventHandler;
    INTEGRAL& integral = *modules.integral;
};

}  // namespace limnex::testing

/*
 * Keeps the module objects of a run together as plain members and links them through the shared
 * Modules table. Each constructor receives only a reference to that table, and the addresses are
 * filled in after the last member is built. From then on a module reaches its neighbours through
 * the table, while the integration is also hooked into the timer and the system concentration by
 * callbacks. The table and the callbacks hold addresses inside this object, so it must stay where
 * it was built and outlive their use.
 */
#pragma once
// The module instances of one run, owned by LIMNEX. Declared in their dependency
// order; the constructor enters each into the module table.

#include <ostream>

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
#include "shell/compilerspecific.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"
#include "weather/meteo.h"

namespace limnex {

struct LIMNEX::Owned {
    Owned(Modules& m, std::ostream& out, bool isTerminal)
        : console(m, out, isTerminal),
          shell(m),
          timer(m),
          meteo(m),
          temperature(m),
          compounds(m),
          systemConcentration(m),
          partitioning(m),
          sedimentLiquidFluxes(m),
          transformation(m),
          waterLayer(m),
          sediment(m),
          hydrology(m),
          waterLayerFluxes(m),
          eventHandler(m),
          integral(m),
          balance(m),
          exposure(m) {
        // Runs after all members are constructed, so a module constructor cannot count on table
        // entries that are set here.
        enter(m);
    }

    void enter(Modules& m) {
        m.console = &console;
        m.shell = &shell;
        m.timer = &timer;
        m.meteo = &meteo;
        m.temperature = &temperature;
        m.compounds = &compounds;
        m.systemConcentration = &systemConcentration;
        m.partitioning = &partitioning;
        m.sedimentLiquidFluxes = &sedimentLiquidFluxes;
        m.transformation = &transformation;
        m.waterLayer = &waterLayer;
        m.sediment = &sediment;
        m.hydrology = &hydrology;
        m.waterLayerFluxes = &waterLayerFluxes;
        m.eventHandler = &eventHandler;
        m.integral = &integral;
        m.balance = &balance;
        m.exposure = &exposure;
        // The steps and the concentration levels are chosen and advanced by the integration.
        timer.SETSTEPCHOOSER(integral.STEPCHOOSER());
        // The lambda captures this and looks up integral when it is called, so a copied or moved
        // Owned would leave it pointing at the old object.
        systemConcentration.INTEGRATECONLIQWATLAY = [this](WATERLAYERCOMPOUNDPROPERTY& conc) {
            integral.INTEGRATECONLIQWATLAY(conc);
        };
        systemConcentration.INTEGRATECONLIQSED = [this](SEDIMENTWATLAYCOMPOUNDPROPERTY& conc) {
            integral.INTEGRATECONLIQSED(conc);
        };
    }

    // The declaration order, not the initialiser list, fixes the order of construction;
    // destruction runs in reverse, so exposure goes first and console last.
    COMPILERSPECIFIC console;
    SISHELLLMX shell;
    TIMER timer;
    METEO meteo;
    TEMPERATURE temperature;
    COMPOUNDS compounds;
    SYSTEMCONCENTRATION systemConcentration;
    PARTITIONING partitioning;
    SEDIMENTLIQUIDFLUXES sedimentLiquidFluxes;
    TRANSFORMATION transformation;
    WATERLAYER waterLayer;
    SEDIMENT sediment;
    HYDROLOGY hydrology;
    WATERLAYERFLUXES waterLayerFluxes;
    EVENTHANDLER eventHandler;
    INTEGRAL integral;
    BALANCE balance;
    EXPOSURE exposure;
};

}  // namespace limnex

#pragma once
// The modules of one model run. The run object owns one instance of each module and
// fills this table; a module reaches its neighbours only through it, so any number of
// runs can live in one process (the tests run many).

namespace limnex {

class SISHELLLMX;
class TIMER;
class COMPILERSPECIFIC;
class LIMNEX;
class METEO;
class TEMPERATURE;
class COMPOUNDS;
class SYSTEMCONCENTRATION;
class PARTITIONING;
class SEDIMENTLIQUIDFLUXES;
class TRANSFORMATION;
class WATERLAYER;
class SEDIMENT;
class HYDROLOGY;
class WATERLAYERFLUXES;
class INTEGRAL;
class EVENTHANDLER;
class BALANCE;
class EXPOSURE;

struct Modules {
    SISHELLLMX* shell = nullptr;
    TIMER* timer = nullptr;
    COMPILERSPECIFIC* console = nullptr;
    LIMNEX* limnex = nullptr;
    METEO* meteo = nullptr;
    TEMPERATURE* temperature = nullptr;
    COMPOUNDS* compounds = nullptr;
    SYSTEMCONCENTRATION* systemConcentration = nullptr;
    PARTITIONING* partitioning = nullptr;
    SEDIMENTLIQUIDFLUXES* sedimentLiquidFluxes = nullptr;
    TRANSFORMATION* transformation = nullptr;
    WATERLAYER* waterLayer = nullptr;
    SEDIMENT* sediment = nullptr;
    HYDROLOGY* hydrology = nullptr;
    WATERLAYERFLUXES* waterLayerFluxes = nullptr;
    INTEGRAL* integral = nullptr;  // time steps and transport integration
    EVENTHANDLER* eventHandler = nullptr;
    BALANCE* balance = nullptr;
    EXPOSURE* exposure = nullptr;
};

}  // namespace limnex

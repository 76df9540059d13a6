#pragma once
// TEMPERATURE: the water temperature of the water body. The temperature phase moves it hour
// by hour with a heat balance of the water layer and stores it in <run id>.tem; the
// substance phase reads it back from there.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hydrology/stored_records.h"
#include "properties/compound_io.h"
#include "shell/modules.h"
#include "shell/shell_io.h"

namespace limnex {

struct TEMPERATUREPROPERTY {
    double value = 0.0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

// The heat-exchange formulas, free of any state, so each can be checked on its own.
namespace heat {
inline constexpr double HeatCapacityWater = 4.19e6;  // J.m-3.K-1
inline constexpr double StefanBoltzmann = 5.67e-8;   // W.m-2.K-4
inline constexpr double EmissivityWater = 0.97;
inline constexpr double ZeroCelsius = 273.15;  // K

double satVapPre(double temperature);                    // Pa
double heaVapWat(double temperatureWater);               // J.kg-1
double cofHeaTrf(double levelReference);                 // -
double fresnelAlbedo(double zenith, double refraction);  // direct radiation
double fraRadDirect(double clearnessIndex);
double atmEmi(double temperatureAir, double humidity);
double temPrc(double temperatureAir, double humidity, double temperatureWater);
// How fast the heat the water loses to the air (W.m-2) grows with the water temperature tw (K):
// long-wave emission, sensible and latent heat (at air temperature ta, relative humidity rh,
// pressure p in Pa, wind u, transfer coefficient ch) and the rain (m.s-1) it warms.
double heatLossSlope(double tw, double ta, double rh, double p, double u, double ch, double rain);
}  // namespace heat

class TEMPERATURE {
  public:
    explicit TEMPERATURE(Modules& modules);

    void GETTEMPERATURESTATUS(Status status);
    void UPDATETEMWATCUM();

    double TEMWAT() const { return TemWat.value; }
    double FLERADSHOUPW() const { return FleRadShoUpw.value; }
    double FLERADSHODOWSED() const { return FleRadShoDowSed.value; }
    double FLERADLONDOW() const { return FleRadLonDow.value; }
    double FLERADLONUPW() const { return FleRadLonUpw.value; }
    double SENSHEAFLXAIRWAT() const { return SensHeaFlxAirWat.value; }
    double VAPHEAFLXAIRWAT() const { return VapHeaFlxAirWat.value; }
    double SENSHEAFLXWATSED() const { return SensHeaFlxWatSed.value; }
    double HEAFLXPRC() const { return HeaFlxPrc.value; }

    double AVGDEPWAT();
    double TEMWATINI();
    double FACCLDC2();
    double TIMNXTRDWATTEM() const { return timNxtRdWatTem_; }
    void SETTIMNXTRDWATTEM(double time) { timNxtRdWatTem_ = time; }

    // Temperature file (temperature_file.cpp).
    void WRITETEMFILE(Status status);
    void READTEMFILE();
    // OptTem Automatic that found <run id>.tem: it is reused when it holds this run's period,
    // else the temperature runs again.
    void settleAutomaticTemperature();

    // Steps of the heat balance.
    void UPDATETEMWAT(Status status);
    void UPDATEWAVLENSHORT();
    void UPDATEWAVLENLONG();
    void UPDATETURBULENTFLUXES();
    void UPDATEINTERACTIONWITHSEDIMENT();
    void UPDATEPRECIPITATION();
    void UPDATETEMSEDLOC();
    double ALBWATSUR();
    double ALBWATRADDIRECT();
    double FRARADDIRECT();
    double ATMTRANSMISSIVITY();
    double ATMEMI();
    static double SATVAPPRE(double temperature) { return heat::satVapPre(temperature); }
    double RATSATVAPPREREF();
    double HEAVAPWAT();
    double COFHEATRF();
    double COFHEATRFWATVAP();
    double TEMPRC();

    // Output (temperature_print.cpp).
    void PRINTTEMPERATURESTATE();
    void PRINTTEMWAT();
    void PRINTFLERADSHOUPW();
    void PRINTFLERADSHODOWSED();
    void PRINTFLERADLONDOW();
    void PRINTFLERADLONUPW();
    void PRINTSENSHEAFLXAIRWAT();
    void PRINTVAPHEAFLXAIRWAT();
    void PRINTSENSHEAFLXWATSED();
    void PRINTHEAFLXPRC();

    static void CREATETEMPERATUREPROPERTY(TEMPERATUREPROPERTY& p);
    static void DESTROYTEMPERATUREPROPERTY(TEMPERATUREPROPERTY& p);

    // The output variables, for the status print, which reaches a variable's print routine
    // only while its switch is unread or on.
    enum class Output {
        TemWat,
        FleRadShoUpw,
        FleRadShoDowSed,
        FleRadLonDow,
        FleRadLonUpw,
        SensHeaFlxAirWat,
        VapHeaFlxAirWat,
        SensHeaFlxWatSed,
        HeaFlxPrc
    };
    const TEMPERATUREPROPERTY& OUTPUT(Output variable) const;

  private:
    void printFlux(TEMPERATUREPROPERTY& p, const TEMPERATUREPROPERTY& cum, io::FluxPrint& ref,
                   const char* name, const char* unit);
    void reopenTemFile();
    // The stored <run id>.tem against this run's clock, read from unit 27 after its header:
    // one record per hour of the run, each dated with the hour at which it ends. Nothing when
    // it holds the period; else why not (the unit then stands anywhere in the file).
    std::optional<stored::Mismatch> storedTemMismatch();
    void checkTemPeriodCovered();
    double readTemRecord();
    // Stops the phase on a record whose water temperature (its written field) the reader
    // would refuse.
    void checkStoredTemperature(std::string_view field);
    bool heatBalanceWeather();  // hourly or daily weather
    // The third line of the stop of a water temperature out of its range: the hourly step's
    // stability or, where it held, the weather.
    std::string temperatureOutOfRangeCause();
    std::string depthNamed(const std::string& depth);
    // The inputs from which a water depth that is not positive came.
    std::string dryDepthInputs();

    Modules& m_;

    TEMPERATUREPROPERTY TemWat, FleRadShoUpw, FleRadShoDowSed, FleRadLonDow, FleRadLonUpw,
        SensHeaFlxAirWat, VapHeaFlxAirWat, SensHeaFlxWatSed, HeaFlxPrc;
    TEMPERATUREPROPERTY FleRadShoUpwCum, FleRadShoDowSedCum, FleRadLonDowCum, FleRadLonUpwCum,
        SensHeaFlxAirWatCum, VapHeaFlxAirWatCum, SensHeaFlxWatSedCum, HeaFlxPrcCum;
    bool cumFirst_ = true;

    std::optional<double> temWatIni_;
    std::optional<double> facCldC2_;
    std::optional<double> thiSedTot_;
    // Intermediate values of the current step.
    double radShoBottom_ = 0.0;
    double rhoAir_ = 0.0;
    double qa_ = 0.0;
    double qw_ = 0.0;
    double kt_ = 0.0;
    // The explicit hourly heat step is stable while the mean depth is at least
    // dt x slope / (2 x heat capacity), the slope of the heat loss taken at the air's
    // temperature: the largest such depth of the steps so far with its air temperature (K),
    // and the depth and the air temperature of the last step.
    double stableDepth_ = 0.0;
    double stableDepthAir_ = 0.0;
    double lastDepth_ = 0.0;
    double lastAirTemperature_ = 0.0;

    // Temperature file.
    double timNxtRdWatTem_ = 0.0;
    int scratchUnit_ = 0;  // "WatTem.tmp" while the temperature phase runs (0: none)
    std::string recordLine_, recordDate_;  // the record being written and its date
    std::string temFileName_;              // <run id>.tem, read back on unit 27

    io::StatePrint prnTemWat_;
    io::FluxPrint prnFleRadShoUpw_, prnFleRadShoDowSed_, prnFleRadLonDow_, prnFleRadLonUpw_,
        prnSensHeaFlxAirWat_, prnVapHeaFlxAirWat_, prnSensHeaFlxWatSed_, prnHeaFlxPrc_;
};

}  // namespace limnex

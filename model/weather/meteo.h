#pragma once
// METEO: the weather of the current shell step, read from the station's .met file at the
// resolution chosen by OptMetInp, and the sun's position for the water-temperature balance.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"
#include "shell/shell_io.h"
#include "weather/meteo_dates.h"

namespace limnex {

struct METEOPROPERTY {
    double value = 0.0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

// The marker of a missing value in the weather file.
inline constexpr double MeteoMissing = -99.9;

// One record of a weather file as read. Hourly and daily records hold the eight weather
// values in file order (radiation, air temperature, humidity, cloud cover, wind, air
// pressure, precipitation, evaporation); a monthly record holds only the air temperature
// (values[1]).
struct MetRecord {
    std::string station;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    std::array<double, 8> values{};
};

// Reads one record in the layout of optMetInp (1 Hourly, 2 Daily, 3 Monthly) over rec, field
// by field; fields after a failure keep what rec held. Returns true when every field was read.
bool readMetRecord(std::string_view line, OptMetInp optMetInp, MetRecord& rec);

// What keeps a record in the layout of optMetInp from being read in full: the first field that
// is missing (cut short, or a null: an empty field between commas, the fields after a "/", a
// repeat of nulls "2*") or not a number, or a value written with a decimal comma; then the
// missing marker of a quantity that nothing replaces. None for a whole record.
std::optional<std::string> metRecordFault(std::string_view line, OptMetInp optMetInp);

// The date of a record in the layout of optMetInp; none when its date fields cannot be read.
std::optional<MetDate> readMetDate(std::string_view line, OptMetInp optMetInp);

class METEO {
  public:
    explicit METEO(Modules& modules);

    void GETMETEOSTATUS(Status status);
    // Before the first phase: when the input names the station and a valid OptMetInp, the
    // weather file is opened and its simulated period found, checked and copied now, so a
    // file that does not cover the period, or holds a value outside its range, stops the run
    // before any work. The log still shows OptMetInp where the first phase reads it.
    void openWeatherAhead();
    // Before the first phase of a run whose phases read the weather at daily steps: hourly
    // weather is refused, naming both keywords (a daily step would take one hour of each day).
    void refuseHourlyWeather();
    double TIMNXTRDMET() const { return timNxtRdMet_; }
    void SETTIMNXTRDMET(double time) { timNxtRdMet_ = time; }
    void UPDATEMETEOCUM();
    void RESETMETEOCUM();
    // The weather file, "<station>.met", once it is opened.
    const std::string& FILENAME() const { return fileName_; }

    // Current weather, in the units held (W.m-2, K, -, m.s-1, Pa, m3.m-2.s-1).
    double FLERADSHODOW() const { return FleRadShoDow.value; }
    double TEMAIRREF() const { return TemAirRef.value; }
    double FRAHUMAIRREF() const { return FraHumAirRef.value; }
    double FRACLDCOV() const { return FraCldCov.value; }
    double FRACLDCOVMIDLOW() const { return FraCldCovMidLow.value; }
    double VELWNDOBS() const { return VelWndObs.value; }
    double VELWNDREF() const { return VelWndRef.value; }
    double PREVAPAIR() const { return PreVapAir.value; }  // the air pressure of column 6
    double FLVLIQPRC() const { return FlvLiqPrc.value; }
    double FLVLIQEVP() const { return FlvLiqEvp.value; }
    double FLERADSHODOWCUM() const { return FleRadShoDowCum.value; }
    double FLVLIQPRCCUM() const { return FlvLiqPrcCum.value; }
    double FLVLIQEVPCUM() const { return FlvLiqEvpCum.value; }

    // Update routines: each takes the value as read from the file and converts it.
    void UPDATEFLERADSHODOW(double value);
    void UPDATETEMAIRREF(double value);
    void UPDATEFRAHUMAIRREF(double value);
    void UPDATEFRACLDCOV(double value);
    void UPDATEFRACLDCOVMIDLOW(double value);
    void UPDATEVELWNDOBS(double value);
    void UPDATEVELWNDREF(double value);
    void UPDATEPREVAPAIR(double value);
    void UPDATEFLVLIQPRC(double value);
    void UPDATEFLVLIQEVP(double value);
    double CALCULATEFLERADSHODOW();

    // Input keywords, read on first use.
    OptMetInp OPTMETINP();
    double HOURUTC(double hour);
    double HOURANGLE(double hour);
    double LOCLAT();
    double LOCLONG();
    double METLVLREF();
    double METLVLOBS();
    double FACWATTUR1();
    double FACWATTUR2();
    double FACCLDB1();
    double FACCLDB2();
    static double PI() { return 3.141592653589793; }

    // Sun position at the shell time.
    double SOLARELEVATION();  // sine of the elevation
    double SOLARZENITHANGLE();
    double REFRACTIONANGLE();

    // Output (meteo_print.cpp).
    void PRINTMETEOSTATE();
    void PRINTFLVLIQPRC();
    void PRINTFLVLIQEVP();
    void PRINTFLERADSHODOW();
    void PRINTTEMAIRREF();
    void PRINTFRAHUMAIRREF();
    void PRINTVELWNDOBS();
    void PRINTVELWNDREF();
    void PRINTFRACLDCOV();
    void PRINTFRACLDCOVMIDLOW();
    void PRINTPREVAPAIR();

  private:
    std::optional<OptMetInp> optMetInpAhead();
    // With opt given the option is not read (nor echoed) here.
    void openWeatherFile(std::optional<OptMetInp> opt = std::nullopt);
    void initialiseWeather();
    void advanceWeather();
    void restartWeather();
    void restoreFirstMonth();
    void readNextRecord();
    // A value of the record just read outside its physical range is fatal.
    // A value of the record outside its physical range ends the run, naming the weather
    // file's line.
    void checkWeatherRecord(const MetRecord& record, OptMetInp opt, int line,
                            std::string_view text);
    // A record whose date is not the one expected (a day, an hour or a month missing,
    // repeated or out of order) ends the run, naming the line and both dates.
    void checkWeatherDate(const MetDate& expected, OptMetInp opt, int line, std::string_view text);
    [[noreturn]] void periodError(OptMetInp opt);
    static void create(METEOPROPERTY& p);
    double readKeyword(std::optional<double>& held, std::string_view name, std::string_view unit);

    Modules& m_;

    METEOPROPERTY FleRadShoDow, TemAirRef, FraHumAirRef, FraCldCov, FraCldCovMidLow, VelWndObs,
        VelWndRef, PreVapAir, FlvLiqPrc, FlvLiqEvp;
    METEOPROPERTY FleRadShoDowCum, FlvLiqPrcCum, FlvLiqEvpCum;
    bool cumFirst_ = true;
    double timNxtRdMet_ = 0.0;

    std::optional<OptMetInp> optMetInp_;
    std::optional<double> timZone_, locLat_, locLong_, metLvlRef_, metLvlObs_, facWatTur1_,
        facWatTur2_, facCldB1_, facCldB2_;

    // The solar elevation at the shell time whose bits are the key.
    std::optional<std::uint64_t> solarElevationKey_;
    double solarElevation_ = 0.0;

    std::string station_;
    std::string fileName_;
    bool opened_ = false;  // the weather file was copied to the scratch file
    // Monthly weather: the air temperature of the first month, which a phase starts with.
    std::optional<double> firstMonthTemAir_;
    int weatherUnit_ = 0;  // <station>.met, open to the end of the run
    int scratchUnit_ = 0;  // "MeteoDat.tmp": the records of the simulated period
    MetRecord current_;

    io::FluxPrint prnFlvLiqPrc_, prnFlvLiqEvp_, prnFleRadShoDow_;
    io::StatePrint prnTemAirRef_, prnFraHumAirRef_, prnVelWndObs_, prnVelWndRef_, prnFraCldCov_,
        prnFraCldCovMidLow_, prnPreVapAir_;
};

}  // namespace limnex

#include "weather/meteo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/shell_io.h"
#include "shell/sishell_files.h"
#include "weather/solar_radiation.h"

namespace limnex {

namespace {

const char* periodHint(OptMetInp opt) {
    switch (opt) {
        case OptMetInp::Hourly:
            return "Check simulation period and/or format file (with hourly meteo)";
        case OptMetInp::Daily:
            return "Check simulation period and/or format file (with daily meteo)";
        default:
            return "Check simulation period and/or format file (with monthly meteo)";
    }
}

bool ok(ReadStatus status) {
    return status == ReadStatus::Ok;
}

// The station (hourly and daily records) and the date fields, at the start of a record.
bool readDateFields(ListReader& reader, OptMetInp optMetInp, MetRecord& rec) {
    if (optMetInp == OptMetInp::Monthly)
        return ok(reader.Read(rec.year)) && ok(reader.Read(rec.month));
    return ok(reader.Read(rec.station)) && ok(reader.Read(rec.year)) &&
           ok(reader.Read(rec.month)) && ok(reader.Read(rec.day)) &&
           (optMetInp != OptMetInp::Hourly || ok(reader.Read(rec.hour)));
}

// A date with the fields the resolution does not use set to 0.
MetDate atResolution(MetDate date, OptMetInp optMetInp) {
    if (optMetInp != OptMetInp::Hourly) date.hour = 0;
    if (optMetInp == OptMetInp::Monthly) date.day = 0;
    return date;
}

MetDate dateOf(const MetRecord& rec, OptMetInp optMetInp) {
    return atResolution({rec.year, rec.month, rec.day, rec.hour}, optMetInp);
}

MetDate dayOf(const DATERECORD& date, int32_t hour) {
    return {static_cast<int32_t>(date.year), static_cast<int32_t>(date.month),
            static_cast<int32_t>(date.day), hour};
}

}  // namespace

bool readMetRecord(std::string_view line, OptMetInp optMetInp, MetRecord& rec) {
    ListReader reader(line);
    if (!readDateFields(reader, optMetInp, rec)) return false;
    if (optMetInp == OptMetInp::Monthly) return ok(reader.Read(rec.values[1]));
    for (double& v : rec.values)
        if (!ok(reader.Read(v))) return false;
    return true;
}

namespace {

// The physical range of each weather value as the file gives it; radiation, precipitation and
// evaporation are sums over the record's hour or day. The missing marker counts only where
// the quantity has a replacement for it.
struct WeatherRange {
    io::ValueRange hourly;
    double dailyMaximum;
    bool missingAllowed;
};

constexpr int32_t kTemperatureColumn = 1;
const WeatherRange kWeatherRanges[8] = {
    {{"Radiation", "kJ.m-2", 0.0, 5000.0}, 120000.0, true},
    {{"Air temperature", "C", -100.0, 100.0}, 100.0, false},
    {{"Relative air humidity", "-", 0.0, 1.0}, 1.0, false},
    {{"Cloud cover", "-", 0.0, 1.0}, 1.0, true},
    {{"Wind speed", "m.s-1", 0.0, 100.0}, 100.0, false},
    {{"Air pressure", "kPa", 10.0, 200.0}, 200.0, true},
    {{"Precipitation", "mm", 0.0, 500.0}, 2000.0, true},
    {{"Evaporation", "mm", -100.0, 100.0}, 100.0, true},
};

}  // namespace

std::optional<std::string> metRecordFault(std::string_view line, OptMetInp optMetInp) {
    if (const std::string_view word = DecimalCommaWord(line); !word.empty())
        return "A value is written with a decimal comma: " + std::string(word);
    std::vector<std::pair<std::string_view, ListTarget>> fields;
    MetRecord rec;
    if (optMetInp != OptMetInp::Monthly) fields.emplace_back("Station", &rec.station);
    fields.emplace_back("Year", &rec.year);
    fields.emplace_back("Month", &rec.month);
    if (optMetInp != OptMetInp::Monthly) fields.emplace_back("Day", &rec.day);
    if (optMetInp == OptMetInp::Hourly) fields.emplace_back("Hour", &rec.hour);
    if (optMetInp == OptMetInp::Monthly) {
        fields.emplace_back(kWeatherRanges[kTemperatureColumn].hourly.name,
                            &rec.values[static_cast<std::size_t>(kTemperatureColumn)]);
    } else {
        for (std::size_t k = 0; k < rec.values.size(); ++k)
            fields.emplace_back(kWeatherRanges[k].hourly.name, &rec.values[k]);
    }
    ListReader reader(line);
    for (const auto& [name, target] : fields) {
        const ReadStatus status = reader.Read(target);
        // A null (",," or what follows a "/") would keep the previous record's value.
        if (status == ReadStatus::EndOfRecord || reader.LastWasNull())
            return std::string(name) + " is missing";
        if (status != ReadStatus::Ok)
            return std::string(name) + " is not a number: " + std::string(reader.LastText());
    }
    // The missing marker where the quantity has no replacement for it (the values a monthly
    // record does not hold stay 0).
    for (std::size_t k = 0; k < rec.values.size(); ++k) {
        if (!kWeatherRanges[k].missingAllowed && io::EQUAL(rec.values[k], MeteoMissing))
            return std::string(kWeatherRanges[k].hourly.name) + " is missing (" +
                   FormatRealFit("f5.1", MeteoMissing) + ") and nothing replaces it";
    }
    return std::nullopt;
}

std::optional<MetDate> readMetDate(std::string_view line, OptMetInp optMetInp) {
    ListReader reader(line);
    MetRecord rec;
    if (!readDateFields(reader, optMetInp, rec)) return std::nullopt;
    return dateOf(rec, optMetInp);
}

METEO::METEO(Modules& modules) : m_(modules) {}

void METEO::create(METEOPROPERTY& p) {
    p.value = 0.0;
    p.created = true;
    p.printOn = false;
    p.printSwitchRead = false;
}

// ---- Keywords ----

double METEO::readKeyword(std::optional<double>& held, std::string_view name,
                          std::string_view unit) {
    if (!held) held = io::rdFloat(m_, name, unit, std::nullopt, std::nullopt);
    return *held;
}

OptMetInp METEO::OPTMETINP() {
    if (!optMetInp_)
        optMetInp_ = static_cast<OptMetInp>(io::rdOption(m_, "OptMetInp", "Hourly Daily Monthly"));
    return *optMetInp_;
}

double METEO::HOURUTC(double hour) {
    double h = hour - readKeyword(timZone_, "TimZone", "(-)");
    if (h < 0) h += 24.0;
    return h;
}

double METEO::HOURANGLE(double hour) {
    return PI() * HOURUTC(hour) / 12.0 - LOCLONG() - PI();
}

double METEO::LOCLAT() {
    return readKeyword(locLat_, "LocLat", "(Degrees)") * PI() / 180.0;
}
double METEO::LOCLONG() {
    return readKeyword(locLong_, "LocLong", "(Degrees)") * PI() / 180.0;
}
double METEO::METLVLREF() {
    return readKeyword(metLvlRef_, "MetLvlRef", "(m)");
}
double METEO::METLVLOBS() {
    return readKeyword(metLvlObs_, "MetLvlObs", "(m)");
}
double METEO::FACWATTUR1() {
    return readKeyword(facWatTur1_, "FacWatTur1", "(W.m-2)");
}
double METEO::FACWATTUR2() {
    return readKeyword(facWatTur2_, "FacWatTur2", "(W.m-2)");
}
double METEO::FACCLDB1() {
    return readKeyword(facCldB1_, "FacCldB1", "(-)");
}
double METEO::FACCLDB2() {
    return readKeyword(facCldB2_, "FacCldB2", "(-)");
}

// ---- Status driver ----

void METEO::GETMETEOSTATUS(Status status) {
    switch (status) {
        case Status::Initialise:
            initialiseWeather();
            break;
        case Status::Advance:
            advanceWeather();
            break;
        case Status::Print:
            PRINTMETEOSTATE();
            break;
        case Status::Reinitialise:
            restartWeather();
            break;
        default:
            break;
    }
}

// The first phase that needs the weather copies the simulated period; every phase starts
// at its first record.
void METEO::openWeatherAhead() {
    if (opened_) return;
    if (!m_.shell->GETRECORD("MeteoStation", 2, {}, files::UnitInput, false)) return;
    if (const auto opt = optMetInpAhead()) openWeatherFile(*opt);
}

// OptMetInp as the input gives it, read without the echo of its reader; nothing when the
// record is missing or holds no valid option (its reader reports that when it reads it).
std::optional<OptMetInp> METEO::optMetInpAhead() {
    auto& shell = *m_.shell;
    if (!shell.GETRECORD("OptMetInp", 2, {}, files::UnitInput, false)) return std::nullopt;
    const std::string chosen = shell.WORD(1);
    constexpr std::string_view options[] = {"Hourly", "Daily", "Monthly"};
    for (int k = 0; k < 3; ++k) {
        if (chosen == options[k]) return static_cast<OptMetInp>(k + 1);
    }
    return std::nullopt;
}

void METEO::refuseHourlyWeather() {
    if (optMetInpAhead() != OptMetInp::Hourly) return;
    io::fatal(m_, "Meteo", "OptMetInp Hourly cannot be used with OptInp Daily",
              "A daily step reads one weather record a day: the other hours would be lost",
              "Use OptInp Hourly, or daily weather (OptMetInp Daily)");
}

void METEO::initialiseWeather() {
    if (opened_) {
        OPTMETINP();  // echoed where the run would have read it
        restoreFirstMonth();
    } else {
        openWeatherFile();
    }
    timNxtRdMet_ = io::timStart(m_);
    io::rewind(m_, scratchUnit_);
}

// A later phase starts in the weather the first one started in: under monthly weather the
// water takes the air temperature at the start before the first record is read again, which
// an earlier phase left at the last month (a Marela pond's first hour of water temperature
// was the mean of the first and the last month).
void METEO::restoreFirstMonth() {
    if (firstMonthTemAir_) UPDATETEMAIRREF(*firstMonthTemAir_);
}

// The record of the current step, and the time the next one is due.
void METEO::advanceWeather() {
    readNextRecord();
    const double now = io::timShell(m_);
    switch (OPTMETINP()) {
        case OptMetInp::Hourly:
            timNxtRdMet_ = now + HourInDays;
            break;
        case OptMetInp::Daily:
            timNxtRdMet_ = now + 1.0;
            break;
        default: {
            const DATERECORD d = io::getDate(m_, now);
            timNxtRdMet_ = now + io::monthLength(m_, static_cast<int32_t>(d.year),
                                                 static_cast<int32_t>(d.month));
            break;
        }
    }
}

// A later phase starts again at the first record, with its sums and print intervals anew.
void METEO::restartWeather() {
    if (!opened_ || !optMetInp_) {
        initialiseWeather();
        return;
    }
    timNxtRdMet_ = io::timStart(m_);
    io::rewind(m_, scratchUnit_);
    restoreFirstMonth();
    RESETMETEOCUM();
    for (io::FluxPrint* r : {&prnFlvLiqPrc_, &prnFlvLiqEvp_, &prnFleRadShoDow_})
        *r = io::FluxPrint{};
    for (io::StatePrint* r : {&prnTemAirRef_, &prnFraHumAirRef_, &prnVelWndObs_, &prnVelWndRef_,
                              &prnFraCldCov_, &prnFraCldCovMidLow_, &prnPreVapAir_})
        *r = io::StatePrint{};
}

[[noreturn]] void METEO::periodError(OptMetInp opt) {
    io::fatalInFile(m_, fileName_, "Meteo", "Error while reading file " + fileName_,
                    periodHint(opt));
}

// First call of the run: find the simulated period in the weather file and copy it to the
// scratch file, from which every phase then reads its records.
void METEO::openWeatherFile(std::optional<OptMetInp> quietOpt) {
    station_ = text::cut(TrimRight(io::rdString(m_, "MeteoStation")), 32);
    // The station names a file in the working folder, nothing else.
    if (station_.find_first_of("/\\") != std::string::npos ||
        station_.find("..") != std::string::npos) {
        io::fatal(m_, "Meteo", "Illegal name of MeteoStation: " + station_,
                  "The name may not hold a folder separator or ..");
    }
    fileName_ = station_ + ".met";
    weatherUnit_ = io::openOldFile(m_, "Meteo", fileName_);

    // Comment lines may only precede the first record.
    for (;;) {
        const auto line = io::nextLine(m_, weatherUnit_);
        if (!line) io::fatalInFile(m_, fileName_, "Meteo", "Error while reading file " + fileName_);
        if (line->empty() || line->front() != '*') break;
    }
    io::backspace(m_, weatherUnit_);

    const OptMetInp opt = quietOpt ? *quietOpt : OPTMETINP();
    // The first and the last simulated day (the day before the end time's date), as the
    // records of the resolution write them: hourly their hours 1 and 24, monthly their months.
    const DATERECORD start = io::getDate(m_, io::timStart(m_));
    const MetDate firstDay = atResolution(dayOf(start, 1), opt);
    const MetDate lastDay =
        atResolution(previousDay(dayOf(io::getDate(m_, io::timEnd(m_)), 24)), opt);
    auto isDay = [opt](const MetRecord& r, const MetDate& d) { return dateOf(r, opt) == d; };

    // The record of the first day (hourly: its hour 1).
    std::size_t recordsRead = 0;
    for (;;) {
        const auto line = io::nextLine(m_, weatherUnit_);
        if (!line) periodError(opt);
        ++recordsRead;
        MetRecord r;
        if (!readMetRecord(*line, opt, r)) periodError(opt);
        if (isDay(r, firstDay)) {
            if (opt == OptMetInp::Monthly) {
                firstMonthTemAir_ = r.values[1];
                restoreFirstMonth();
            }
            break;
        }
    }
    // Hourly data start with the record before hour 1 of the first day: the first read at
    // the start time takes it. A file that has none lacks data of the period.
    const std::size_t back = opt == OptMetInp::Hourly ? 2 : 1;
    if (recordsRead < back) periodError(opt);
    for (std::size_t k = 0; k < back; ++k) io::backspace(m_, weatherUnit_);

    // The scratch file is written only once the whole period was found. Every record of the
    // period is checked now, before the first phase: its date, for records follow each other
    // without a gap (hourly data from hour 24 of the day before the first day), its fields,
    // every one present and a number, and its values.
    std::vector<std::string> records;
    MetDate expected = opt == OptMetInp::Hourly ? previousDay(dayOf(start, 24)) : firstDay;
    for (;; expected = nextMetDate(expected, opt)) {
        const auto line = io::nextLine(m_, weatherUnit_);
        if (!line)
            io::fatalInFile(m_, fileName_, "Meteo",
                            "Error end of simulation period not in file " + fileName_);
        records.push_back(TrimRight(*line));
        const int lineNumber = io::lineNumber(m_, weatherUnit_);
        checkWeatherDate(expected, opt, lineNumber, records.back());
        if (const auto fault = metRecordFault(records.back(), opt))
            io::fatalInFile(m_, fileName_, "Meteo",
                            "Error while reading file " + fileName_ + ": " + *fault,
                            io::lineOfFile(fileName_, lineNumber, records.back()));
        MetRecord r;
        readMetRecord(records.back(), opt, r);
        checkWeatherRecord(r, opt, lineNumber, records.back());
        if (isDay(r, lastDay)) break;
    }
    scratchUnit_ = io::openScratchFile(m_, std::string(files::MeteoTmpFile));
    for (const std::string& record : records) io::writeLine(m_, scratchUnit_, record);
    io::rewind(m_, scratchUnit_);
    opened_ = true;
}

void METEO::checkWeatherRecord(const MetRecord& record, OptMetInp opt, int line,
                               std::string_view text) {
    for (int32_t k = 0; k < 8; ++k) {
        if (opt == OptMetInp::Monthly && k != kTemperatureColumn) continue;
        const WeatherRange& r = kWeatherRanges[k];
        const double v = record.values[static_cast<std::size_t>(k)];
        if (r.missingAllowed && io::EQUAL(v, MeteoMissing)) continue;
        io::ValueRange range = r.hourly;
        if (opt == OptMetInp::Daily) range.maximum = r.dailyMaximum;
        io::checkValue(m_, "Meteo", range, v, fileName_, line, text);
    }
}

void METEO::checkWeatherDate(const MetDate& expected, OptMetInp opt, int line,
                             std::string_view text) {
    const std::optional<MetDate> found = readMetDate(text, opt);
    if (found && *found == expected) return;
    const char* step = opt == OptMetInp::Hourly  ? "hour"
                       : opt == OptMetInp::Daily ? "day"
                                                 : "month";
    io::fatalInFile(m_, fileName_, "Meteo",
                    dateExpectedLine(fileName_, metDateText(expected, opt),
                                     found ? metDateText(*found, opt) : std::string("none")),
                    io::lineOfFile(fileName_, line, text), oneRecordPerStepLine(step));
}

void METEO::readNextRecord() {
    // Every record was read in full and checked when the period was copied.
    if (const auto line = io::nextLine(m_, scratchUnit_))
        readMetRecord(*line, OPTMETINP(), current_);
    const auto& v = current_.values;
    UPDATETEMAIRREF(v[1]);
    if (OPTMETINP() == OptMetInp::Monthly) return;
    // The cloud cover first: a radiation computed for this record takes its own.
    UPDATEFRACLDCOV(v[3]);
    UPDATEFLERADSHODOW(v[0]);
    UPDATEFRAHUMAIRREF(v[2]);
    UPDATEVELWNDOBS(v[4]);
    UPDATEVELWNDREF(v[4]);
    UPDATEPREVAPAIR(v[5]);
    UPDATEFLVLIQPRC(v[6]);
    UPDATEFLVLIQEVP(v[7]);
    UPDATEFRACLDCOVMIDLOW(MeteoMissing);
}

// ---- Updates with their unit conversions ----

namespace {
bool missing(double value) {
    return io::EQUAL(value, MeteoMissing);
}
}  // namespace

void METEO::UPDATEFLERADSHODOW(double value) {
    if (!FleRadShoDow.created) create(FleRadShoDow);
    if (missing(value)) {
        FleRadShoDow.value = CALCULATEFLERADSHODOW();
    } else {
        // kJ.m-2 per day or per hour to W.m-2
        FleRadShoDow.value =
            value * 1000.0 / (OPTMETINP() == OptMetInp::Daily ? SecondsPerDay : SecondsPerHour);
    }
}

void METEO::UPDATETEMAIRREF(double value) {
    if (!TemAirRef.created) create(TemAirRef);
    TemAirRef.value = value + 273.15;
}

void METEO::UPDATEFRAHUMAIRREF(double value) {
    if (!FraHumAirRef.created) create(FraHumAirRef);
    FraHumAirRef.value = value;
}

void METEO::UPDATEFRACLDCOV(double value) {
    if (!FraCldCov.created) create(FraCldCov);
    FraCldCov.value = missing(value) ? 0.5 : value;
}

void METEO::UPDATEFRACLDCOVMIDLOW(double value) {
    if (!FraCldCovMidLow.created) create(FraCldCovMidLow);
    FraCldCovMidLow.value = missing(value) ? 1.0 : value;
}

void METEO::UPDATEVELWNDOBS(double value) {
    if (!VelWndObs.created) create(VelWndObs);
    VelWndObs.value = value;
}

void METEO::UPDATEVELWNDREF(double value) {
    if (!VelWndRef.created) create(VelWndRef);
    // Logarithmic wind profile with a roughness length of 0.03 m.
    VelWndRef.value = value * std::log(METLVLREF() / 0.03) / std::log(METLVLOBS() / 0.03);
}

void METEO::UPDATEPREVAPAIR(double value) {
    if (!PreVapAir.created) create(PreVapAir);
    PreVapAir.value = missing(value) ? 101325.0 : value * 1000.0;  // kPa to Pa
}

void METEO::UPDATEFLVLIQPRC(double value) {
    if (!FlvLiqPrc.created) create(FlvLiqPrc);
    FlvLiqPrc.value =
        missing(value)
            ? 0.0
            : value * 0.001 / (OPTMETINP() == OptMetInp::Daily ? SecondsPerDay : SecondsPerHour);
}

void METEO::UPDATEFLVLIQEVP(double value) {
    if (!FlvLiqEvp.created) create(FlvLiqEvp);
    FlvLiqEvp.value =
        missing(value)
            ? 0.0
            : value * 0.001 / (OPTMETINP() == OptMetInp::Daily ? SecondsPerDay : SecondsPerHour);
}

double METEO::CALCULATEFLERADSHODOW() {
    // The record stands for its own period, which a single moment does not represent: a
    // daily record for its day, an hourly record of hour h for the hour that ends at h (local
    // time of the weather data). Over it the radiation is the mean of (FacWatTur1 x sine of
    // the sun's elevation + FacWatTur2), never below zero, times the record's cloud factor.
    const bool daily = OPTMETINP() == OptMetInp::Daily;
    const double firstHour = daily ? 0.0 : current_.hour - 1.0;
    const double hours = daily ? 24.0 : 1.0;
    const std::size_t month = static_cast<std::size_t>(std::clamp(current_.month, 1, 12) - 1);
    const double dayInYear =
        (SISHELLLMX::LEAPYEAR(current_.year) ? SISHELLLMX::FIRSTDAYOFMONTH366
                                             : SISHELLLMX::FIRSTDAYOFMONTH365)[month] +
        current_.day - 1.0;
    const double declination = 0.409 * std::cos(2.0 * PI() * (dayInYear - 172.0) / 365.25);
    const double lat = LOCLAT();
    const double facWatTur1 = FACWATTUR1();
    // The hour angle grows by pi / 12 an hour; HOURANGLE's wrap of the hour to 0..24 leaves its
    // cosine as it is.
    const double firstAngle =
        PI() * (firstHour - readKeyword(timZone_, "TimZone", "(-)")) / 12.0 - LOCLONG() - PI();
    const double sunlit =
        solar::meanClippedCosine(facWatTur1 * std::sin(declination) * std::sin(lat) + FACWATTUR2(),
                                 facWatTur1 * std::cos(declination) * std::cos(lat), firstAngle,
                                 firstAngle + PI() * hours / 12.0);
    const double cloudFactor = 1.0 + FACCLDB1() * std::pow(FraCldCov.value, FACCLDB2());
    return sunlit * std::max(0.0, cloudFactor);
}

void METEO::UPDATEMETEOCUM() {
    if (cumFirst_) {
        cumFirst_ = false;
        create(FleRadShoDowCum);
        create(FlvLiqPrcCum);
        create(FlvLiqEvpCum);
    }
    const double dt = io::delTimShell(m_);
    FleRadShoDowCum.value += dt * FleRadShoDow.value;
    FlvLiqPrcCum.value += dt * FlvLiqPrc.value;
    FlvLiqEvpCum.value += dt * FlvLiqEvp.value;
}

void METEO::RESETMETEOCUM() {
    FleRadShoDowCum.value = 0.0;
    FlvLiqPrcCum.value = 0.0;
    FlvLiqEvpCum.value = 0.0;
}

// ---- Solar geometry ----

// A function of the shell time (and of input read once): the heat balance asks for it up to
// four times a shell step, so the value of the last time is kept.
double METEO::SOLARELEVATION() {
    const double time = io::timShell(m_);
    const std::uint64_t key = std::bit_cast<std::uint64_t>(time);
    if (solarElevationKey_ && *solarElevationKey_ == key) return solarElevation_;
    const DATERECORD d = io::getDate(m_, time);
    const double declination = 0.409 * std::cos(2.0 * PI() * (d.dayInYear - 172.0) / 365.25);
    const double lat = LOCLAT();
    solarElevation_ = std::sin(declination) * std::sin(lat) +
                      std::cos(HOURANGLE(d.hour)) * std::cos(declination) * std::cos(lat);
    solarElevationKey_ = key;
    return solarElevation_;
}

double METEO::SOLARZENITHANGLE() {
    return std::min(PI() / 2.0 - std::asin(SOLARELEVATION()), PI() / 2.0);
}

double METEO::REFRACTIONANGLE() {
    return std::asin(std::sin(SOLARZENITHANGLE()) / 1.33);
}

}  // namespace limnex

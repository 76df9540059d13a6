// The temperature file <run id>.tem: written by the temperature phase, one record per hour,
// and read back record by record by the substance phase.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "properties/compound_io.h"
#include "properties/temperature.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/fortran_units.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "weather/meteo.h"

namespace limnex {

namespace {

const std::string Dashes = "*" + std::string(80, '-');
const char* const ColumnLine =
    "*    Time              Date       TemWat  AvgDepWat  FleRadShoDow    FleRadShoDowSed   "
    "FleRadShoUpw  FleRadLonDow  FleRadLonUpw  SensHeaFlxAirWat  VapHeaFlxAirWat  SensHeaFlxWatSed "
    " HeaFlxPrc";
const char* const UnitLine =
    "*    (d)               (date)      (K)        (m)       (W.m-2)       (W.m-2)   (W.m-2)       "
    "   (W.m-2)    (W.m-2)          (W.m-2)            (W.m-2)         (W.m-)           (W.m-2)";
const char* const ColumnLineMonthly = "*    Time              Date       TemWat";
const std::string UnitLineMonthly = "*" + std::string(36, ' ') + "(K)";

// The temperature phase always steps one hour: a day of a daily substance phase is covered
// by this many records.
constexpr int32_t RecordsPerDay = 24;

const char* const kTemRecordExpected =
    "A record holds the time, the date and the water temperature (K), then its fluxes";

// The water temperatures a stored file may hold (K): those of the air that the weather file
// accepts (-100 to 100 C). With monthly weather the water takes the air's temperature, and the
// heat balance keeps it near the air's; a value outside is no water layer's.
constexpr ValueRange kTemWatRange{"Water temperature", "K", 173.15, 373.15};

enum class TemWord { Ok, NotANumber, OutOfRange };

using stored::wholeNumber;

// The water temperature of a record (K): a number within its range.
TemWord temperatureWord(std::string_view word, double& value) {
    if (!wholeNumber(word, value)) return TemWord::NotANumber;
    return inRange(kTemWatRange, value) ? TemWord::Ok : TemWord::OutOfRange;
}

// What keeps a record of the file from being replayed: its time and its water temperature
// (the substance phase reads that alone; words after it are not looked at).
std::optional<std::string> temRecordFault(std::string_view record) {
    const std::vector<std::string_view> found = stored::words(record);
    for (std::size_t k = 0; k < found.size(); ++k)
        if (found[k].size() > static_cast<std::size_t>(SISHELLLMX::MaxWordLength))
            return "word " + std::to_string(k + 1) + " is longer than " +
                   std::to_string(SISHELLLMX::MaxWordLength) + " characters";
    if (found.size() < 3)
        return "it holds " + std::to_string(found.size()) +
               (found.size() == 1 ? " word" : " words") +
               "; expected are at least the time, the date and the water temperature";
    double value = 0.0;
    if (!wholeNumber(found[0], value)) return "the time is not a number: " + std::string(found[0]);
    switch (temperatureWord(found[2], value)) {
        case TemWord::NotANumber:
            return "the water temperature is not a number: " + std::string(found[2]);
        case TemWord::OutOfRange:
            return outOfRangeText("the water temperature", kTemWatRange, value);
        case TemWord::Ok:
            break;
    }
    return std::nullopt;
}

}  // namespace

void TEMPERATURE::WRITETEMFILE(Status status) {
    const OptMetInp opt = m_.meteo->OPTMETINP();
    const std::string scratchName(files::WaterTemTmpFile);
    switch (status) {
        case Status::Initialise:
            // The whole file is built under the scratch name and moved into place when the
            // phase ends, so <run id>.tem is never left half written.
            // Not a scratch file of the shell: after an error end it stays, showing how far
            // the phase came.
            if (scratchUnit_ != 0) io::close(m_, scratchUnit_);
            scratchUnit_ = m_.shell->FREEFIL();
            m_.shell->OPENAFTERDELETE(scratchUnit_, scratchName);
            if (opt == OptMetInp::Hourly || opt == OptMetInp::Daily) {
                for (const std::string& line :
                     {Dashes, std::string(ColumnLine), std::string(UnitLine), Dashes})
                    io::writeLine(m_, scratchUnit_, line);
            } else if (opt == OptMetInp::Monthly) {
                for (const std::string& line :
                     {Dashes, std::string(ColumnLineMonthly), UnitLineMonthly, Dashes})
                    io::writeLine(m_, scratchUnit_, line);
            }
            break;
        case Status::Advance: {
            const double now = io::timShell(m_);
            const double time = now - io::timStart(m_);
            // The record is built in place, field by field, as its format writes it:
            // f9.3, a17, then 1x,f12.4 for each value.
            std::string& line = recordLine_;
            line.clear();
            AppendReal(line, "f9.3", time);
            line += ' ';
            SISHELLLMX::DAYTOSTR(recordDate_, now);
            AppendText(line, "a17", recordDate_);
            auto value = [&line](double v) {
                line += ' ';
                AppendReal(line, "f12.4", v);
            };
            // The water temperature's field, the first value.
            const std::size_t temWatField = line.size() + 1;
            if (opt == OptMetInp::Hourly || opt == OptMetInp::Daily) {
                for (double v : {TemWat.value, AVGDEPWAT(), m_.meteo->FLERADSHODOW(),
                                 FleRadShoDowSed.value, FleRadShoUpw.value, FleRadLonDow.value,
                                 FleRadLonUpw.value, SensHeaFlxAirWat.value, VapHeaFlxAirWat.value,
                                 SensHeaFlxWatSed.value, HeaFlxPrc.value})
                    value(v);
                io::writeLine(m_, scratchUnit_, line);
            } else if (opt == OptMetInp::Monthly) {
                value(TemWat.value);
                io::writeLine(m_, scratchUnit_, line);
            } else {
                break;
            }
            checkStoredTemperature(std::string_view(line).substr(temWatField, 12));
            break;
        }
        case Status::Finish: {
            // A failed close is a fatal error: an incomplete file never becomes <run id>.tem.
            if (scratchUnit_ != 0) io::close(m_, std::exchange(scratchUnit_, 0));
            temFileName_ = files::runFile(io::runId(m_), files::ExtTemperature);
            std::error_code ec;
            std::filesystem::rename(scratchName, temFileName_, ec);
            if (ec) {
                io::fatal(m_, "WriteTemFile", "Cannot write file " + temFileName_, ec.message());
            }
            break;
        }
        default:
            break;
    }
}

// The file is read back as it is written: a water temperature that the reader would refuse
// is a state no water layer reaches, never a stored result.
void TEMPERATURE::checkStoredTemperature(std::string_view field) {
    double stored = 0.0;
    if (temperatureWord(field, stored) == TemWord::Ok) return;
    io::fatal(m_, "WriteTemFile",
              outOfRangeText("Water temperature TemWat", kTemWatRange, TemWat.value),
              "in the water body at " + TrimRight(recordDate_), temperatureOutOfRangeCause());
}

// Start of the substance phase: open the stored file on unit 27 and stand after its four
// header lines.
void TEMPERATURE::reopenTemFile() {
    temFileName_ = files::runFile(io::runId(m_), files::ExtTemperature);
    if (!io::openOldFile(m_, files::UnitTemperature, temFileName_))
        io::fatalInFile(m_, temFileName_, "ReadTemFile", "No records found in file " + temFileName_,
                        UnreadableFileReason(temFileName_));
    for (int line = 0; line < 4; ++line) {
        if (!io::nextLine(m_, files::UnitTemperature))
            io::fatalInFile(m_, temFileName_, "ReadTemFile",
                            "No records found in file " + temFileName_);
    }
    checkTemPeriodCovered();
    timNxtRdWatTem_ = io::timStart(m_);
}

std::optional<stored::Mismatch> TEMPERATURE::storedTemMismatch() {
    const long long needed = std::llround((io::timEnd(m_) - io::timStart(m_)) / HourInDays);
    return stored::periodMismatch(
        m_, files::UnitTemperature, {temFileName_, "temperature", "OptTem", "hourly records", ""},
        io::timStart(m_) + HourInDays, HourInDays, needed, 1, temRecordFault);
}

// The substance phase takes one record per hour of the run: a stored file that ends earlier,
// or whose records belong to other hours, is refused before the phase starts. The unit is
// left after the header again.
void TEMPERATURE::checkTemPeriodCovered() {
    if (const auto mismatch = storedTemMismatch())
        io::fatalInFile(m_, temFileName_, "ReadTemFile", mismatch->line1, mismatch->line2,
                        mismatch->advice);
    io::rewind(m_, files::UnitTemperature);
    for (int line = 0; line < 4; ++line) io::nextLine(m_, files::UnitTemperature);
}

void TEMPERATURE::settleAutomaticTemperature() {
    auto& shell = *m_.shell;
    if (!shell.automaticPending(StoredResult::Temperature)) return;
    temFileName_ = files::runFile(io::runId(m_), files::ExtTemperature);
    const stored::Verdict verdict = stored::automaticReview(
        m_, files::UnitTemperature, temFileName_, 4, [&] { return storedTemMismatch(); });
    shell.settleAutomatic(StoredResult::Temperature, verdict.why, verdict.fault);
}

// The water temperature (word 3) of the next record. The file was reviewed when it was
// opened, so a fault here is one of a file changed since.
double TEMPERATURE::readTemRecord() {
    const auto line = io::nextLine(m_, files::UnitTemperature);
    if (!line) {
        io::fatalInFile(
            m_, temFileName_, "ReadTemFile", "Too few records in file " + temFileName_,
            "No water temperature for " + TrimRight(io::dayToStr(m_, io::timShell(m_))));
    }
    const auto damaged = [&](std::string_view what, std::string_view date) {
        io::fatalInFile(
            m_, temFileName_, "ReadTemFile",
            " " + std::string(what) + " on date " + std::string(date),
            io::lineOfFile(temFileName_, io::lineNumber(m_, files::UnitTemperature), *line),
            kTemRecordExpected);
    };
    // The date is the second word, the temperature the third. A line with a word longer than
    // the shell takes goes the shell's way, which stops the run on it.
    const std::vector<std::string_view> words = stored::words(*line);
    for (const std::string_view word : words)
        if (word.size() > static_cast<std::size_t>(SISHELLLMX::MaxWordLength)) io::split(m_, *line);
    const std::size_t count = words.size();
    if (count < 2) {
        // Without its date: the one of its place after the four header lines.
        const int record = io::lineNumber(m_, files::UnitTemperature) - 4;
        damaged("error reading water temperature",
                TrimRight(io::dayToStr(m_, io::timStart(m_) + record * HourInDays)));
    }
    double value = 0.0;
    if (count < 3 || temperatureWord(words[2], value) != TemWord::Ok) {
        damaged("error reading TemWatRef", words[1]);
    }
    return value;
}

void TEMPERATURE::READTEMFILE() {
    const double now = io::timShell(m_);
    if (io::optHydInp(m_) == OptInp::Hourly) {
        TemWat.value = readTemRecord();
        timNxtRdWatTem_ = now + HourInDays;
        return;
    }
    // A daily step takes the mean temperature of its own day's hourly records.
    double sum = 0.0;
    for (int32_t k = 0; k < RecordsPerDay; ++k) sum += readTemRecord();
    TemWat.value = sum / RecordsPerDay;
    timNxtRdWatTem_ = now + 1.0;
}

}  // namespace limnex

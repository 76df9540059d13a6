// Conventions shared by the readers of the loading files.
#include "hydrology/loading_files.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "compounds/compound.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "weather/meteo_dates.h"

namespace limnex::loading {

namespace {
// Two record times are the same within this (d): the dates carry minutes, the shell clock
// adds its steps.
constexpr double kTimeTolerance = 1e-4;

bool sameTime(double a, double b) {
    return std::abs(a - b) <= kTimeTolerance;
}

// A step time as the loading files write it, dd-Mon-yyyy-HHh00 (the steps end on whole hours).
std::string stepTimeText(Modules& m, double time) {
    const long long hours = std::llround(time * 24.0);
    const DATERECORD day = io::getDate(m, static_cast<double>(hours / 24));
    return metDateText({static_cast<int32_t>(day.year), static_cast<int32_t>(day.month),
                        static_cast<int32_t>(day.day), static_cast<int32_t>(hours % 24)},
                       OptMetInp::Hourly);
}

// The record of the step expected at this time is not the one found on the line.
[[noreturn]] void dateError(Modules& m, const std::string& file, double expected,
                            std::string_view found, int line, std::string_view lineText,
                            const std::string& rule) {
    io::fatalInFile(m, file, "LoadingFiles",
                    dateExpectedLine(file, stepTimeText(m, expected), TrimBoth(found)),
                    io::lineOfFile(file, line, lineText), rule);
}

std::string stepRule(Modules& m) {
    return oneRecordPerStepLine(m.shell->DELTIMSHELL() > 1.0 - kTimeTolerance ? "day" : "hour");
}

// The date text of a record, after its time column where it has one. False without it.
bool recordDate(std::string_view line, bool timeField, std::string& date) {
    RecordFields fields(line);
    return (!timeField || fields.skip()) && fields.text(date, LineLength);
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Passes over the records dated at or before TimStart, checks the dates of the records of the
// period and leaves the unit at the record of the first step. Returns the number of records
// found for the period, up to needed.
long long checkPeriod(Modules& m, const LoadingFileState::PeriodCheck& check, long long needed) {
    auto& shell = *m.shell;
    auto& units = shell.units();
    const int unit = check.file.unit;
    const std::string& name = check.file.name;
    std::optional<FortranUnits::ReadPosition> first = units.Tell(unit);
    int linesBeforeFirst = units.LineNumber(unit);
    bool passing = true;
    std::string line, date, lastPassed;
    int lastPassedLine = 0;
    long long records = 0;
    while (records < needed) {
        const auto here = units.Tell(unit);
        const int linesBefore = units.LineNumber(unit);
        if (!readLine(m, unit, line)) break;
        if (blank(line)) continue;
        // A record without a date is left to its reader, which names what is missing.
        if (recordDate(line, check.timeField, date)) {
            const double time = recordTime(m, date, name, unit, line);
            if (passing && time <= shell.TIMSTART() + kTimeTolerance) {
                lastPassed = line;
                lastPassedLine = lineNumber(m, unit);
                continue;
            }
            const double expected =
                shell.TIMSTART() + static_cast<double>(records + 1) * shell.DELTIMSHELL();
            if (!sameTime(time, expected))
                dateError(m, name, expected, date, lineNumber(m, unit), line, stepRule(m));
        }
        if (passing) {
            passing = false;
            first = here;
            linesBeforeFirst = linesBefore;
        }
        ++records;
    }
    if (passing && !lastPassed.empty()) {
        recordDate(lastPassed, check.timeField, date);
        dateError(m, name, shell.TIMSTART() + shell.DELTIMSHELL(), date, lastPassedLine, lastPassed,
                  "The file ends before the simulated period begins");
    }
    // Back to the record of the first step: where the unit stood then, or else that many
    // lines from the top.
    if (!first || !units.Seek(unit, *first)) {
        units.Rewind(unit);
        for (int k = 0; k < linesBeforeFirst; ++k) readLine(m, unit, line);
    }
    return records;
}
}  // namespace

bool isComment(std::string_view line) {
    return !line.empty() && (line[0] == '*' || line[0] == '$' || line[0] == '#');
}

bool readLine(Modules& m, int unit, std::string& line) {
    auto next = io::nextLine(m, unit);
    if (!next) return false;
    line = std::move(*next);
    return true;
}

void skipToFirstRecord(Modules& m, int unit) {
    std::string line;
    while (readLine(m, unit, line) && isComment(line)) {
    }
    m.shell->units().Backspace(unit);
}

bool headerSearch(Modules& m, int unit, std::string_view marker) {
    auto& units = m.shell->units();
    units.Rewind(unit);
    std::string line;
    bool found = false;
    if (readLine(m, unit, line)) {
        while (isComment(line)) {
            if (!readLine(m, unit, line)) break;
            if (line.compare(0, marker.size(), marker) == 0) {
                found = true;
                break;
            }
        }
    }
    units.Backspace(unit);
    return found;
}

int openExisting(Modules& m, const std::string& routine, const std::string& name) {
    return io::openOldFile(m, routine, TrimRight(name));
}

void checkFileName(Modules& m, const std::string& routine, const std::string& name,
                   const std::string& record) {
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        m.shell->FATALERROR(-1, routine, "Illegal file name in " + record + ": " + TrimRight(name),
                            "The name may not hold a folder separator or ..");
}

RecordFields::RecordFields(std::string_view line) : line_(line) {
    fields_.reserve(16);  // the records of the loading files have a few fields
    // The word of a number with a decimal comma, whose fields are no numbers.
    const std::string_view comma = DecimalCommaWord(line);
    const std::size_t commaBegin = comma.empty() ? line.size() : comma.data() - line.data();
    const std::size_t commaEnd = commaBegin + comma.size();
    std::size_t pos = 0;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    while (pos < line.size()) {
        while (pos < line.size() && separator(line[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < line.size() && !separator(line[pos])) ++pos;
        if (pos > begin)
            fields_.push_back({begin, pos - begin, begin >= commaBegin && begin < commaEnd});
    }
}

bool RecordFields::text(std::string& value, std::size_t width) {
    if (next_ >= fields_.size()) return false;
    value = nextField().substr(0, width);
    return true;
}

bool RecordFields::skip() {
    if (next_ >= fields_.size()) return false;
    ++next_;
    return true;
}

namespace {
// A field holds a number only in decimal or exponent form: no repeat count, no slash, no quote.
bool plainNumber(std::string_view field) {
    for (char c : field)
        if (c == '*' || c == '/' || c == '\'' || c == '"') return false;
    return true;
}
}  // namespace

bool RecordFields::number(double& value) {
    if (next_ >= fields_.size() || fields_[next_].decimalComma) return false;
    const std::string_view field = nextField();
    double read = 0.0;
    if (!plainNumber(field) || ListReader(field).Read(read) != ReadStatus::Ok ||
        !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool RecordFields::integer(int& value) {
    if (next_ >= fields_.size() || fields_[next_].decimalComma) return false;
    const std::string_view field = nextField();
    int read = 0;
    if (!plainNumber(field) || ListReader(field).Read(read) != ReadStatus::Ok) return false;
    value = read;
    return true;
}

double recordTime(Modules& m, std::string_view dateText, const std::string& file, int unit,
                  std::string_view lineText) {
    const std::string name = TrimRight(file);
    const DATERECORD date =
        m.shell->STRTODATE(dateText, name,
                           "File " + name + ", line " + std::to_string(lineNumber(m, unit)) + ": " +
                               TrimBoth(lineText));
    return SISHELLLMX::GETDAYNUMBER(date) + date.hour / 24.0 + date.minute / 1440.0 - 1.0;
}

int matchCompound(Modules& m, std::string_view soluteName, bool firstMatch) {
    auto& compounds = *m.compounds;
    const std::string name = TrimRight(soluteName);
    int match = 0;
    for (int j = 1; j <= compounds.GETNUMCMP(); ++j) {
        if (TrimRight(compounds.CMPNAME(j)) == name) {
            match = j;
            if (firstMatch) break;
        }
    }
    return match;
}

void checkValue(Modules& m, const std::string& routine, const io::ValueRange& range, double value,
                const std::string& file, int unit, std::string_view lineText) {
    // The name and the line number only for the message of a value out of range.
    if (io::inRange(range, value)) return;
    io::checkValue(m, routine, range, value, TrimRight(file), lineNumber(m, unit), lineText);
}

void expectPeriodCovered(LoadingFileState& state, const std::string& file, int unit,
                         bool timeField) {
    state.periodChecks.push_back({LoadingUnit{unit, TrimRight(file)}, timeField});
}

void checkPeriodsCovered(Modules& m, LoadingFileState& state) {
    auto& shell = *m.shell;
    const auto files = std::exchange(state.periodChecks, {});
    if (!(shell.DELTIMSHELL() > 0.0)) return;
    const auto needed = static_cast<long long>(
        std::llround((shell.TIMEND() - shell.TIMSTART()) / shell.DELTIMSHELL()));
    for (const auto& file : files) {
        const long long records = checkPeriod(m, file, needed);
        if (records < needed)
            shell.FATALERRORINFILE(
                file.file.name, "LoadingFiles",
                "Error end of simulation period not in file " + file.file.name,
                "The run reads one record per step: it needs " + std::to_string(needed) +
                    " records from its start, the file holds " + std::to_string(records));
    }
}

void checkRecordDate(Modules& m, const std::string& file, int unit, std::string_view lineText,
                     std::string_view dateText, double time) {
    // Without a shell step the clock does not run: there is no step to compare with (as for
    // the period check).
    if (!(m.shell->DELTIMSHELL() > 0.0)) return;
    const double expected = m.shell->TIMSHELL() + m.shell->DELTIMSHELL();
    if (sameTime(time, expected)) return;
    dateError(m, TrimRight(file), expected, dateText, lineNumber(m, unit), lineText, stepRule(m));
}

int lineNumber(Modules& m, int unit) {
    return m.shell->units().LineNumber(unit);
}

void recordError(Modules& m, const std::string& routine, std::string_view extension,
                 const std::string& timeText, const std::string& file, int unit, bool endOfFile) {
    auto& shell = *m.shell;
    std::string where;
    if (endOfFile) {
        // The step that has no record: the shell step now being taken.
        where = "File " + TrimRight(file) + " ends before the record of " +
                SISHELLLMX::DAYTOSTR(shell.TIMSHELL() + shell.DELTIMSHELL());
    } else {
        where = "File " + TrimRight(file) + ", line " + std::to_string(lineNumber(m, unit));
        // The record read once more for its text: the run ends here.
        std::string text;
        if (shell.units().Backspace(unit) && shell.units().ReadLine(unit, text) == ReadStatus::Ok &&
            !TrimBoth(text).empty())
            where += ": " + TrimBoth(text);
    }
    shell.FATALERRORINFILE(file, routine,
                           "Fatal while reading " + std::string(extension) + " record ",
                           "The error occurred at Tim = " + timeText, where);
}

}  // namespace limnex::loading

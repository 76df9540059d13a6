// Conventions shared by the readers of the loading files.
#include "hydrology/loading_files.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compounds/compound.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex::loading {

namespace {
// Tolerance of the record-clock check: a record may be stamped at either end of its step.
constexpr double kClockTolerance = 1e-4;  // d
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

void expectPeriodCovered(LoadingFileState& state, const std::string& file, int unit) {
    state.periodChecks.push_back(LoadingUnit{unit, TrimRight(file)});
}

void checkPeriodsCovered(Modules& m, LoadingFileState& state) {
    auto& shell = *m.shell;
    const std::vector<LoadingUnit> files = std::exchange(state.periodChecks, {});
    if (!(shell.DELTIMSHELL() > 0.0)) return;
    const auto needed = static_cast<long long>(
        std::llround((shell.TIMEND() - shell.TIMSTART()) / shell.DELTIMSHELL()));
    for (const LoadingUnit& file : files) {
        // Counted ahead from where the reader stands, which it returns to: stepping back line
        // by line would re-read the file from its start for each step beyond the few line
        // starts the unit remembers.
        const auto start = shell.units().Tell(file.unit);
        long long records = 0;
        int reads = 0;
        std::string line;
        while (records < needed) {
            ++reads;
            if (!readLine(m, file.unit, line)) break;
            if (line.find_first_not_of(" \t") != std::string::npos) ++records;
        }
        if (!start || !shell.units().Seek(file.unit, *start))
            for (int k = 0; k < reads; ++k) shell.units().Backspace(file.unit);
        if (records < needed)
            shell.FATALERRORINFILE(
                file.name, "LoadingFiles",
                "Error end of simulation period not in file " + file.name,
                "The run reads one record per step: it needs " + std::to_string(needed) +
                    " records from its start, the file holds " + std::to_string(records));
    }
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

void checkRecordClock(Modules& m, LoadingFileState& state, const std::string& file, double time) {
    auto& shell = *m.shell;
    const double from = shell.TIMSHELL();
    const double to = from + shell.DELTIMSHELL();
    if (time >= from - kClockTolerance && time <= to + kClockTolerance) return;
    if (std::find(state.clockWarned.begin(), state.clockWarned.end(), file) !=
        state.clockWarned.end())
        return;
    state.clockWarned.push_back(file);
    shell.ERRORRECORD.set(
        -2, "LoadingFiles",
        "Date of record " + TrimRight(SISHELLLMX::DAYTOSTR(time)) + " in file " + TrimRight(file) +
            " does not match the model's clock",
        "The record is used for the step that begins at " + TrimRight(SISHELLLMX::DAYTOSTR(from)),
        "Later records of this file are not checked again");
    shell.PRINTWARNING(Warning::Block);
}

}  // namespace limnex::loading

// The shell and clock services as the model's modules use them.
#include "shell/shell_io.h"

#include <cmath>

#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/lmxtim.h"

namespace limnex::io {

namespace {
SISHELLLMX& shell(Modules& m) {
    // The pointer is used unchecked, so the run must have set the shell in the table before it
    // calls a function that goes through here.
    return *m.shell;
}
// Copies the words out of the shell, whose WORD array is shared and refilled by the next split.
// WORD counts from 1, the returned list from 0.
std::vector<std::string> words(const SISHELLLMX& sh) {
    std::vector<std::string> list;
    for (int i = 1; i <= sh.NUMWORD; ++i) list.push_back(sh.WORD(i));
    return list;
}
}  // namespace

// ---- Errors ----

void fatal(Modules& m, std::string_view routine, std::string_view line1, std::string_view line2,
           std::string_view line3, int code) {
    shell(m).FATALERROR(code, std::string(routine), std::string(line1), std::string(line2),
                        std::string(line3));
}

void fatalInFile(Modules& m, std::string_view file, std::string_view routine,
                 std::string_view line1, std::string_view line2, std::string_view line3) {
    shell(m).FATALERRORINFILE(std::string(file), std::string(routine), std::string(line1),
                              std::string(line2), std::string(line3));
}

void checkForMinimum(Modules& m, std::string_view name, double value, double minimum) {
    shell(m).CHECKFORMINIMUM(name, value, minimum);
}

void checkForMaximum(Modules& m, std::string_view name, double value, double maximum) {
    shell(m).CHECKFORMAXIMUM(name, value, maximum);
}

void checkValue(Modules& m, std::string_view routine, const ValueRange& range, double value,
                std::string_view file, int line, std::string_view lineText) {
    // Values in range leave before any message text is built, so the check stays cheap when it
    // runs for every record of a long data file.
    if (inRange(range, value)) return;
    fatalInFile(
        m, file, routine,
        outOfRangeText(std::string(range.name) + " in file " + std::string(file), range, value),
        lineOfFile(file, line, lineText));
}

std::string lineOfFile(std::string_view file, int line, std::string_view lineText) {
    std::string where = "Line " + std::to_string(line) + " of file " + std::string(file);
    if (!lineText.empty()) where += ": " + TrimBoth(lineText);
    // The cut applies to the whole text, not to the line's own text alone. The line number and
    // file name stand in front, so with a long data line it is the tail of that line that is lost.
    return where.substr(0, SISHELLLMX::MaxLineLength);
}

void checkLmxValue(Modules& m, std::string_view routine, const LmxRange& entry, double value,
                   std::string_view lineText, std::string_view subject) {
    shell(m).CHECKLMXVALUE(routine, entry, value, lineText, subject);
}

// ---- Input file ----

std::vector<std::string> getRecord(Modules& m, std::string_view name, int column,
                                   std::optional<std::string_view> dimension) {
    auto& sh = shell(m);
    // The result needs no test: the record is required by default, so a missing one has already
    // ended the run. An empty dimension is the shell's own default and asks for no match on the
    // next word.
    sh.GETRECORD(name, column, dimension.value_or(std::string_view{}));
    return words(sh);
}

int countRecord(Modules& m, std::string_view name) {
    int count = 0;
    // Counting moves the input file past the end of the table, so a caller that wants the counted
    // rows must go back before it reads them.
    shell(m).COUNTRECORD(name, count);
    return count;
}

std::optional<std::string> nextLine(Modules& m) {
    // Going through the general version makes each line of the input file a point where a stop
    // signal is noticed too.
    return nextLine(m, files::UnitInput);
}

void backspace(Modules& m) {
    shell(m).units().Backspace(files::UnitInput);
}

void rewindInput(Modules& m) {
    shell(m).units().Rewind(files::UnitInput);
}

std::vector<std::string> split(Modules& m, std::string_view line) {
    auto& sh = shell(m);
    // This overwrites the shell's WORD and NUMWORD, so words of an earlier record survive only in
    // a list already returned.
    sh.SPLITSTRING(line);
    return words(sh);
}

double rdFloat(Modules& m, std::string_view name, std::optional<std::string_view> unit,
               std::optional<double> minimum, std::optional<double> maximum) {
    double value = 0.0;
    shell(m).RDFLOAT(value, name, unit.value_or(std::string_view{}), minimum, maximum);
    return value;
}

int rdOption(Modules& m, std::string_view name, std::string_view options, bool required) {
    int index = OptionMissing;
    // Afterwards the shell's WORD holds the option list, not the words of the record. A caller
    // that needs other words of that record has to fetch them separately.
    shell(m).RDOPTION(name, options, index, files::UnitInput, required);
    return index;
}

std::string rdString(Modules& m, std::string_view name) {
    std::string value;
    shell(m).RDSTRING(name, value);
    return value;
}

namespace {
// Up to n whole-word numbers of a line; the status of the read that ended it.
ReadStatus readWords(ListReader& reader, std::size_t n, std::vector<double>& values) {
    // Stops as soon as n values are held and does not look at the rest of the line. For "1.5 2 x",
    // n = 2 gives Ok with both numbers, while n = 3 gives BadValue with the same two numbers kept.
    while (values.size() < n) {
        double v = 0.0;
        const ReadStatus status = reader.Read(v);
        if (status != ReadStatus::Ok) return status;
        values.push_back(v);
    }
    return ReadStatus::Ok;
}
}  // namespace

std::vector<double> readNumbers(std::string_view line, std::size_t n) {
    std::vector<double> values;
    ListReader reader(line, true);
    // The status is dropped on purpose of the interface: a short line and a bad word both show
    // only as fewer than n values, so the caller must check the size.
    readWords(reader, n, values);
    return values;
}

std::vector<double> readRowNumbers(Modules& m, std::string_view routine, std::string_view table,
                                   std::string_view line, std::size_t n) {
    std::vector<double> values;
    ListReader reader(line, true);
    // Only a bad word is fatal. A row that runs out of words comes back short, so the caller must
    // check the size before it indexes the values.
    if (readWords(reader, n, values) == ReadStatus::BadValue)
        shell(m).NOTANUMBER(IoStat(ReadStatus::BadValue), routine,
                            "Fatal while READING Table " + std::string(table), line,
                            reader.LastText());
    return values;
}

// Builds a one-column table for this single lookup and drops it afterwards, so the cost of each
// call grows with the number of rows. y needs at least as many values as x. With x = 0, 10 and y =
// 1, 3, the value at 4 is 1.8.
double tableInterpolation(Modules& m, const std::vector<double>& x, const std::vector<double>& y,
                          double at, SortOrder order) {
    auto& sh = shell(m);
    INTERPOLATIONTABLE table;
    const int rows = static_cast<int>(x.size());
    sh.CREATETABLE(table, 1, rows);
    for (int r = 1; r <= rows; ++r) {
        // Table rows count from 1 and the vectors from 0, hence the shift by one.
        table.X(r) = x[r - 1];
        table.Y(1, r) = y[r - 1];
    }
    const double value = sh.TABLEINTERPOLATION(table, at, order, 1);
    sh.DESTROYTABLE(table);
    return value;
}

// ---- The run's other files ----

int openOldFile(Modules& m, std::string_view routine, const std::string& name) {
    auto& sh = shell(m);
    const int unit = sh.FREEFIL();
    // The fatal error does not return, so the caller gets a unit only when the file is open on it.
    // The overload that takes a unit leaves a failed open to its caller.
    if (!sh.units().OpenExisting(unit, name))
        sh.FATALERRORINFILE(name, std::string(routine),
                            "Cannot find file " + name + " with status old");
    return unit;
}

bool openOldFile(Modules& m, int unit, const std::string& name) {
    return shell(m).units().OpenExisting(unit, name);
}

int openScratchFile(Modules& m, const std::string& name) {
    auto& sh = shell(m);
    const int unit = sh.FREEFIL();
    // The name is registered before the file is made, so the clean-up at the end of the run knows
    // it even if the opening itself ends the run.
    sh.addScratchFile(name);
    sh.OPENAFTERDELETE(unit, name);
    return unit;
}

bool isOpen(Modules& m, int unit) {
    return shell(m).units().IsOpen(unit);
}

void close(Modules& m, int unit) {
    shell(m).units().Close(unit);
}

std::optional<std::string> nextLine(Modules& m, int unit) {
    // Every record of the loading, weather and hydrology files passes here: a safe point.
    shell(m).STOPIFSIGNALLED();
    std::string line;
    if (shell(m).units().ReadLine(unit, line) != ReadStatus::Ok) return std::nullopt;
    return line;
}

ReadStatus readList(Modules& m, int unit, std::span<const ListTarget> targets, bool wholeWords) {
    // A bad value is not turned into a fatal error by this function, unlike in readRowNumbers; the
    // caller must test the status before it relies on the targets.
    return shell(m).units().ReadList(unit, targets, wholeWords);
}

void writeLine(Modules& m, int unit, std::string_view line) {
    shell(m).units().WriteLine(unit, line);
}

int lineNumber(Modules& m, int unit) {
    return shell(m).units().LineNumber(unit);
}

void rewind(Modules& m, int unit) {
    shell(m).units().Rewind(unit);
}

void backspace(Modules& m, int unit) {
    shell(m).units().Backspace(unit);
}

// ---- Output ----

void writeLog(Modules& m, std::string_view line) {
    shell(m).units().WriteLine(files::UnitLog, line);
}

void writeOut(Modules& m, std::string_view line) {
    shell(m).units().WriteLine(files::UnitOutput, line);
}

std::string dashes() {
    return std::string(80, '-');
}

std::vector<std::string> valueLines(Modules& m, std::string head,
                                    const std::vector<double>& values) {
    std::vector<std::string> lines;
    const std::string real = realFormat(m);
    std::string line = std::move(head);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The line is broken before value 401, not after value 400, so exactly 400 values leave no
        // empty line behind. 900 values give lines of 400, 400 and 100, with the head on the first
        // only.
        if (k > 0 && k % 400 == 0) {
            lines.push_back(line);
            line.clear();
        }
        line += FormatLine("(1x," + real + ")", {values[k]}, RealOverflow::Widen);
    }
    // This also covers an empty list, which gives one line holding just the head.
    lines.push_back(line);
    return lines;
}

std::string fmt(const std::string& descriptor, double value) {
    return FormatReal(descriptor, value);
}

std::string fmtInt(int width, long value) {
    // The width becomes a Fortran descriptor: 6 gives "i6".
    return FormatInteger("i" + std::to_string(width), value);
}

std::string fmtFit(const std::string& descriptor, double value) {
    return FormatRealFit(descriptor, value);
}

std::string fmtIntFit(int width, long value) {
    return FormatIntegerFit("i" + std::to_string(width), value);
}

std::string realFormat(Modules& m) {
    // Trailing blanks are removed because the descriptor is set inside a larger format, as in
    // "(1x,e12.4)" in valueLines.
    return TrimRight(shell(m).REALFORMAT());
}
std::string timeFormat(Modules& m) {
    return TrimRight(shell(m).TIMEFORMAT());
}
double timeColumn(Modules& m, double time) {
    return shell(m).PRINTTIMECOLUMN(time);
}
bool printCumulatives(Modules& m) {
    return shell(m).PRINTCUMULATIVES();
}

void printFloat(Modules& m, double time, double value, std::string_view name, PrintSwitch& option,
                std::string_view unit, std::string_view unitCum) {
    shell(m).PRINTFLOAT(time, value, name, option, unit, unitCum);
}

void printFlux(Modules& m, FluxPrint& ref, double current, double cumulative, std::string_view name,
               std::string_view unit, std::string_view unitCum, double scale, bool& printSwitchRead,
               bool& printOn) {
    const bool cumulate = printCumulatives(m);
    const double now = timShell(m);
    double value;
    if (ref.first) {
        ref.first = false;
        ref.time = timStart(m);
        // The first print has no earlier moment to take a difference from, so it shows the flux of
        // this moment, or 0 when amounts are accumulated.
        value = cumulate ? 0.0 : current;
    } else if (cumulate) {
        value = cumulative;
    } else {
        // The mean flux is the amount gained divided by the time passed. A cumulative amount of 4
        // on day 1 and 12 on day 3 gives (12 - 4) / (3 - 1) = 4 per day. The clock must have moved
        // since the previous print, as the interval is the divisor.
        value = (cumulative - ref.cumulative) / (now - ref.time);
    }
    printFloat(m, now, value * scale, name, ref.option, unit, unitCum);
    // This has to follow printFloat, which puts the answer of the "print_" record in ref.option.
    // The caller's flags are set once and left alone at later prints.
    if (!printSwitchRead) {
        printSwitchRead = true;
        printOn = ref.option == PrintSwitch::Yes;
    }
    // The reference moves on at every call, whether or not the quantity is switched on, and keeps
    // the unscaled amount. Storing the scaled number would spoil the next difference.
    ref.cumulative = cumulative;
    ref.time = now;
}

void printState(Modules& m, StatePrint& ref, double current, std::string_view name,
                std::string_view unit, bool& printSwitchRead, bool& printOn) {
    double value = current;
    if (ref.first) {
        ref.first = false;
    } else {
        // With 4 at the previous print and 6 now, 5 is printed.
        value = 0.5 * (current + ref.previous);
    }
    // The same unit is given twice because a state is averaged and not summed, so cumulative
    // printing does not change its number.
    printFloat(m, timShell(m), value, name, ref.option, unit, unit);
    if (!printSwitchRead) {
        printSwitchRead = true;
        printOn = ref.option == PrintSwitch::Yes;
    }
    // The state itself is kept, not the printed mean; otherwise each mean would carry over older
    // values.
    ref.previous = current;
}

// ---- Clocks and calendar ----

double timStart(Modules& m) {
    return shell(m).TIMSTART();
}
double timEnd(Modules& m) {
    return shell(m).TIMEND();
}
double timShell(Modules& m) {
    return shell(m).TIMSHELL();
}
double delTimShell(Modules& m) {
    return shell(m).DELTIMSHELL();
}
double delTimPrn(Modules& m) {
    return shell(m).DELTIMPRN();
}

DATERECORD getDate(Modules&, double time) {
    // The calendar routines are static and depend on no run; the table is accepted only so that
    // calls look like the others.
    return SISHELLLMX::GETDATE(time);
}

int monthLength(Modules&, int year, int month) {
    return monthLength(year, month);
}

int monthLength(int year, int month) {
    const auto& lengths =
        SISHELLLMX::LEAPYEAR(year) ? SISHELLLMX::MONTHLENGTH366 : SISHELLLMX::MONTHLENGTH365;
    // Month runs from 1 to 12. February is index 1 and gives 28, or 29 in a leap year; at() throws
    // std::out_of_range for 0 or 13 instead of reading outside the array.
    return lengths.at(static_cast<std::size_t>(month - 1));
}

std::string dayToStr(Modules&, double time) {
    return SISHELLLMX::DAYTOSTR(time);
}
double dayToYear(Modules&, double time) {
    return SISHELLLMX::DAYTOYEAR(time);
}

void synchronizeTimLmx(Modules& m) {
    // This and the next four functions ask the timer module, not the shell's clock, so the timer
    // must be in the table as well.
    m.timer->SYNCHRONIZETIMLMX();
}
double getTimLmx(Modules& m) {
    return m.timer->GETTIMLMX();
}
double delTimWat(Modules& m) {
    return m.timer->GETDELTIMWAT();
}
double delTimSed(Modules& m) {
    return m.timer->GETDELTIMSED();
}
bool flgFirstWatStp(Modules& m) {
    return m.timer->FLGFIRSTWATSTP;
}

// ---- Run options and files ----

OptHyd optHyd(Modules& m) {
    // Ask again in each phase instead of keeping the answer: settling an Automatic choice can
    // change it from OffLine to OnLine.
    return shell(m).OPTHYD();
}
OptTem optTem(Modules& m) {
    return shell(m).OPTTEM();
}
OptInp optHydInp(Modules& m) {
    return shell(m).OPTHYDINP();
}
CallingProgram callingProgram(Modules& m) {
    return shell(m).CALLINGPROGRAM;
}
std::string runId(Modules& m) {
    return TrimRight(shell(m).GETRUN());
}
std::string hydrologyFile(Modules& m) {
    return shell(m).RUNFILE(files::ExtHydrology);
}

void closeHydrologyUnit(Modules& m) {
    shell(m).units().Close(files::UnitHydrology);
}

}  // namespace limnex::io

// The shell, clock and event services as the properties modules use them.

#include "properties/compound_io.h"

#include <cmath>

#include "loadings/event.h"
#include "shell/fortran_read.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"

namespace limnex::propio {

// ---- Errors and input ----

void fatal(Modules& m, std::string_view routine, std::string_view line1, std::string_view line2,
           std::string_view line3, int32_t code) {
    m.shell->FATALERROR(code, std::string(routine), std::string(line1), std::string(line2),
                        std::string(line3));
}

void getRecord(Modules& m, std::string_view name, int32_t column,
               std::optional<std::string_view> dimension) {
    m.shell->GETRECORD(name, column, dimension.value_or(std::string_view{}));
}

int32_t countRecord(Modules& m, std::string_view name) {
    int count = 0;
    m.shell->COUNTRECORD(name, count);
    return count;
}

std::optional<std::string> nextInputLine(Modules& m) {
    std::string line;
    if (m.shell->units().ReadLine(files::UnitInput, line) != ReadStatus::Ok) return std::nullopt;
    if (line.size() > SISHELLLMX::MaxLineLength) line.resize(SISHELLLMX::MaxLineLength);
    return line;
}

void backspaceInput(Modules& m) {
    m.shell->units().Backspace(files::UnitInput);
}

std::vector<std::string> splitString(Modules& m, std::string_view line) {
    SISHELLLMX& shell = *m.shell;
    shell.SPLITSTRING(line);
    std::vector<std::string> words;
    for (int i = 1; i <= shell.NUMWORD; ++i) words.push_back(TrimRight(shell.WORD(i)));
    return words;
}

double rdFloat(Modules& m, std::string_view name, std::optional<std::string_view> unit,
               std::optional<double> minimum, std::optional<double> maximum) {
    double value = 0.0;
    m.shell->RDFLOAT(value, name, unit.value_or(std::string_view{}), minimum, maximum);
    return value;
}

int32_t rdOption(Modules& m, std::string_view name, std::string_view options, bool required) {
    int index = -99;
    m.shell->RDOPTION(name, options, index, files::UnitInput, required);
    return index;
}

std::string rdString(Modules& m, std::string_view name) {
    std::string value;
    m.shell->RDSTRING(name, value);
    return value;
}

std::vector<double> readNumbers(std::string_view line, std::size_t n) {
    ListReader reader(line);
    std::vector<double> values;
    while (values.size() < n) {
        double v = 0.0;
        if (reader.Read(v) != ReadStatus::Ok) break;
        values.push_back(v);
    }
    return values;
}

// ---- Output ----

void writeLog(Modules& m, std::string_view line) {
    m.shell->units().WriteLine(files::UnitLog, line);
}

void writeOut(Modules& m, std::string_view line) {
    m.shell->units().WriteLine(files::UnitOutput, line);
}

std::string dashes80() {
    return std::string(80, '-');
}

void printFloat(Modules& m, double time, double value, std::string_view name, int32_t& option,
                std::string_view unit, std::string_view unitCum) {
    int sw = option;
    m.shell->PRINTFLOAT(time, value, name, sw, unit, unitCum);
    option = sw;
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
        value = cumulate ? 0.0 : current;
    } else if (cumulate) {
        value = cumulative;
    } else {
        value = (cumulative - ref.cumulative) / (now - ref.time);
    }
    printFloat(m, now, value * scale, name, ref.option, unit, unitCum);
    if (!printSwitchRead) {
        printSwitchRead = true;
        printOn = ref.option == 2;
    }
    ref.cumulative = cumulative;
    ref.time = now;
}

void printState(Modules& m, StatePrint& ref, double current, std::string_view name,
                std::string_view unit, bool& printSwitchRead, bool& printOn) {
    double value = current;
    if (ref.first) {
        ref.first = false;
    } else {
        value = 0.5 * (current + ref.previous);
    }
    printFloat(m, timShell(m), value, name, ref.option, unit, unit);
    if (!printSwitchRead) {
        printSwitchRead = true;
        printOn = ref.option == 2;
    }
    ref.previous = current;
}

std::string realFormat(Modules& m) {
    return TrimRight(m.shell->REALFORMAT());
}
std::string timeFormat(Modules& m) {
    return TrimRight(m.shell->TIMEFORMAT());
}
int32_t dateFormat(Modules& m) {
    return m.shell->DATEFORMAT();
}
bool printCumulatives(Modules& m) {
    return m.shell->PRINTCUMULATIVES();
}

// ---- Clocks, calendar, options ----

double timStart(Modules& m) {
    return m.shell->TIMSTART();
}
double timEnd(Modules& m) {
    return m.shell->TIMEND();
}
double timShell(Modules& m) {
    return m.shell->TIMSHELL();
}
double delTimShell(Modules& m) {
    return m.shell->DELTIMSHELL();
}
double delTimPrn(Modules& m) {
    return m.shell->DELTIMPRN();
}

DATERECORD getDate(Modules&, double time) {
    return SISHELLLMX::GETDATE(time);
}

int32_t monthLength(Modules&, int32_t year, int32_t month) {
    const auto& lengths =
        SISHELLLMX::LEAPYEAR(year) ? SISHELLLMX::MONTHLENGTH366 : SISHELLLMX::MONTHLENGTH365;
    return lengths.at(static_cast<std::size_t>(month - 1));
}

std::string dayToStr(Modules&, double time) {
    return SISHELLLMX::DAYTOSTR(time);
}
double dayToYear(Modules&, double time) {
    return SISHELLLMX::DAYTOYEAR(time);
}

int32_t optTem(Modules& m) {
    return m.shell->OPTTEM();
}
int32_t optHydInp(Modules& m) {
    return m.shell->OPTHYDINP();
}
int32_t callingProgram(Modules& m) {
    return m.shell->CALLINGPROGRAM;
}
std::string runId(Modules& m) {
    return TrimRight(m.shell->GETRUN());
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

// ---- Events ----

int32_t numEvt(Modules& m) {
    return m.eventHandler->NUMEVT();
}
bool evtLoa(Modules& m) {
    return m.eventHandler->EVTLOA();
}
double strWatSysLoaSta(Modules& m) {
    return m.eventHandler->STRWATSYSLOASTA();
}
double strWatSysLoaEnd(Modules& m) {
    return m.eventHandler->STRWATSYSLOAEND();
}
double amaLoaDrfWatLayCum(Modules& m) {
    return m.eventHandler->AMALOADRFWATLAYCUM();
}

}  // namespace limnex::propio

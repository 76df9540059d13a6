#pragma once
// The services of the input shell, the clocks and the neighbouring modules that the weather,
// temperature and substance-property modules use, gathered in one place: each module then
// reads like its formulas, and the calls into other subsystems stand only in compound_io*.cpp.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/modules.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex::propio {

// ---- Errors and input (shell) ----

// Fills the error record and reports it; never returns (the shell ends the run).
[[noreturn]] void fatal(Modules& m, std::string_view routine, std::string_view line1,
                        std::string_view line2 = "", std::string_view line3 = "",
                        int32_t code = -1);

// Input file (unit 20).
void getRecord(Modules& m, std::string_view name, int32_t column,
               std::optional<std::string_view> dimension = std::nullopt);
int32_t countRecord(Modules& m, std::string_view name);
std::optional<std::string> nextInputLine(Modules& m);  // nullopt at end of file
void backspaceInput(Modules& m);
std::vector<std::string> splitString(Modules& m, std::string_view line);
double rdFloat(Modules& m, std::string_view name, std::optional<std::string_view> unit,
               std::optional<double> minimum, std::optional<double> maximum);
int32_t rdOption(Modules& m, std::string_view name, std::string_view options, bool required = true);
std::string rdString(Modules& m, std::string_view name);

// Free-format read of the leading numbers of a line (blanks and commas separate, E or D
// exponent); the result holds the values read before the first failure, at most n.
std::vector<double> readNumbers(std::string_view line, std::size_t n);

// ---- Output (shell) ----
void writeLog(Modules& m, std::string_view line);
void writeOut(Modules& m, std::string_view line);
std::string dashes80();
// Scalar result line with its "print_" switch (PRINTFLOAT).
void printFloat(Modules& m, double time, double value, std::string_view name, int32_t& option,
                std::string_view unit, std::string_view unitCum);
// References of a printed flux between print moments. The first print shows the current
// value (0 with cumulative printing), later ones the cumulative amount or the mean since the
// previous print; scale converts the printed number. The first print also sets the
// quantity's switch flags.
struct FluxPrint {
    bool first = true;
    double cumulative = 0.0;
    double time = 0.0;
    int32_t option = 0;
};
void printFlux(Modules& m, FluxPrint& ref, double current, double cumulative, std::string_view name,
               std::string_view unit, std::string_view unitCum, double scale, bool& printSwitchRead,
               bool& printOn);
// A state is printed as the mean of its values at this and the previous print moment.
struct StatePrint {
    bool first = true;
    double previous = 0.0;
    int32_t option = 0;
};
void printState(Modules& m, StatePrint& ref, double current, std::string_view name,
                std::string_view unit, bool& printSwitchRead, bool& printOn);
std::string realFormat(Modules& m);  // without trailing blanks, such as "e12.4"
std::string timeFormat(Modules& m);  // "f9.3"
int32_t dateFormat(Modules& m);
bool printCumulatives(Modules& m);

// ---- Clocks, calendar, run options (shell, timer) ----
double timStart(Modules& m);
double timEnd(Modules& m);
double timShell(Modules& m);
double delTimShell(Modules& m);
double delTimPrn(Modules& m);

DATERECORD getDate(Modules& m, double time);
int32_t monthLength(Modules& m, int32_t year, int32_t month);
std::string dayToStr(Modules& m, double time);  // 17 characters
double dayToYear(Modules& m, double time);

int32_t optTem(Modules& m);     // 1 OnLine, 2 OffLine, 4 Only
int32_t optHydInp(Modules& m);  // OptInp: 1 Hourly, 2 Daily
int32_t callingProgram(Modules& m);
std::string runId(Modules& m);  // trimmed
double delTimWat(Modules& m);   // s
double delTimSed(Modules& m);   // s
bool flgFirstWatStp(Modules& m);

// ---- Water body and sediment profile (WATERLAYER, SEDIMENT) ----
int32_t numSeg(Modules& m);
int32_t numLay(Modules& m);
double xBou(Modules& m, int32_t i);
std::vector<int32_t> outputSegments(Modules& m);
std::vector<int32_t> outputLayers(Modules& m);
double conSus(Modules& m);
double cntOmSusSol(Modules& m);
double amaMphWatLay(Modules& m);
double thiLay(Modules& m, int32_t lay);
double delZ(Modules& m, int32_t lay);
double cntOm(Modules& m, int32_t lay);
double thetaSat(Modules& m, int32_t lay);
double rho(Modules& m, int32_t lay);
double cofDifRel(Modules& m, int32_t lay);
// A per-layer sediment table (CntSysSedIni) read into values for layers 0..NumLay.
std::vector<double> rdSedimentProperty(Modules& m, std::string_view table, std::string_view unit,
                                       std::optional<double> minimum,
                                       std::optional<double> maximum);
// A column of the sediment property tables (DispersionLength) for layers 0..NumLay.
std::vector<double> rdSedimentProperties(Modules& m, std::string_view table, std::string_view name,
                                         std::string_view unit, int32_t column, double minimum,
                                         double maximum);
// Scalar water-system input read through the water layer's store.
double rdWaterSystemProperty(Modules& m, std::string_view name, std::string_view unit,
                             std::optional<double> minimum, std::optional<double> maximum);

// ---- Hydrology (HYDROLOGY) ----
int32_t optFloWat(Modules& m);  // 1 Constant, 2 Variable
double depWatConstant(Modules& m);
double depWatNew(Modules& m, int32_t seg);
double lenWetPerSur(Modules& m);
double croSecArea(Modules& m, int32_t seg);
double flvSed(Modules& m, int32_t b);
double widFldDra(Modules& m);
double lenPerSedBou(Modules& m, int32_t b);
double facNumSedBou(Modules& m, int32_t b);
double facThetaWatLay(Modules& m);
double temSed(Modules& m, int32_t lay);
void setTemSed(Modules& m, int32_t lay, double value);  // creates the property on first use
void setLoadRf(Modules& m, int32_t seg, double value);
int32_t optWaterSystemType(Modules& m);
int32_t optUpsInp(Modules& m);

// ---- Events (EVENTHANDLER) ----
int32_t numEvt(Modules& m);
bool evtLoa(Modules& m);
double strWatSysLoaSta(Modules& m);
double strWatSysLoaEnd(Modules& m);
double amaLoaDrfWatLayCum(Modules& m);

// Tolerant comparisons of the model (absolute tolerance 1e-9).
inline bool EQUAL(double a, double b) {
    return (a > b ? a - b : b - a) < 1e-9;
}
inline bool NOTEQUAL(double a, double b) {
    return (a > b ? a - b : b - a) > 1e-9;
}

}  // namespace limnex::propio

// Fixed-length texts in the manner of the model's character variables.
namespace limnex::text {

inline std::string cut(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, std::min(n, s.size())));
}
// Padded with blanks or cut to exactly n characters.
inline std::string fixed(std::string_view s, std::size_t n) {
    std::string r = cut(s, n);
    r.resize(n, ' ');
    return r;
}
// A line as read from a file, without a carriage return left by a CR LF line end.
inline std::string chopLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace limnex::text

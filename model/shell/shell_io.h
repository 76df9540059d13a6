#pragma once
// The services of the input shell and the clocks as the model's modules use them, gathered
// in one place: each module then reads like its formulas, and its calls into the shell stand
// only here. Comparisons use the shell's tolerance.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/codes.h"
#include "shell/fortran_read.h"
#include "shell/modules.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "shell/value_range.h"

namespace limnex::io {

// ---- Errors ----
// Fills the shell's error record and reports it; never returns (the shell ends the run).
[[noreturn]] void fatal(Modules& m, std::string_view routine, std::string_view line1,
                        std::string_view line2 = "", std::string_view line3 = "", int code = -1);
// The same for an error found in another file than the input file: the report's header
// names that file.
[[noreturn]] void fatalInFile(Modules& m, std::string_view file, std::string_view routine,
                              std::string_view line1, std::string_view line2 = "",
                              std::string_view line3 = "");
void checkForMinimum(Modules& m, std::string_view name, double value, double minimum);
void checkForMaximum(Modules& m, std::string_view name, double value, double maximum);

// The physical range of a value read from a data file (weather, loading, discharge and
// hydrology files).
using limnex::inRange;
using limnex::ValueRange;
// A value outside its range, or not a finite number, ends the run: a fatal error naming the
// value, its range, the file and the line (its number, and its text when given).
void checkValue(Modules& m, std::string_view routine, const ValueRange& range, double value,
                std::string_view file, int line, std::string_view lineText = {});
// "Line <n> of file <name>", followed by ": " and the line's text when given, cut to the
// length of a message line.
std::string lineOfFile(std::string_view file, int line, std::string_view lineText = {});

// A number of the input file outside its range is fatal (SISHELLLMX::CHECKLMXVALUE).
void checkLmxValue(Modules& m, std::string_view routine, const LmxRange& entry, double value,
                   std::string_view lineText, std::string_view subject = {});

// ---- Input file (unit 20) ----
// Leaves the file just after the record and returns its words.
std::vector<std::string> getRecord(Modules& m, std::string_view name, int column,
                                   std::optional<std::string_view> dimension = std::nullopt);
int countRecord(Modules& m, std::string_view name);
// The next line of the input file, cut to the longest record; nullopt at end of file.
std::optional<std::string> nextLine(Modules& m);
void backspace(Modules& m);
void rewindInput(Modules& m);
std::vector<std::string> split(Modules& m, std::string_view line);
double rdFloat(Modules& m, std::string_view name, std::optional<std::string_view> unit,
               std::optional<double> minimum, std::optional<double> maximum);
// Position of the record's word in options; OptionMissing when the record is missing and not
// required.
int rdOption(Modules& m, std::string_view name, std::string_view options, bool required = true);
std::string rdString(Modules& m, std::string_view name);
// Free-format read of up to n numbers from a line of the input file, each a whole word (a
// comma may end it; E or D exponent); the result holds the values read before the first
// failure, in order.
std::vector<double> readNumbers(std::string_view line, std::size_t n);
// The same for a row of a table of the input file, where a word that is not a number ends the
// run ("Fatal while READING Table <table>", the line and the word); a row with fewer words
// gives fewer values.
std::vector<double> readRowNumbers(Modules& m, std::string_view routine, std::string_view table,
                                   std::string_view line, std::size_t n);
// Linear interpolation in a table with ascending or descending arguments; the end rows hold
// beyond the ends.
double tableInterpolation(Modules& m, const std::vector<double>& x, const std::vector<double>& y,
                          double at, SortOrder order);

// ---- The run's other files, on units of the shell's unit table ----
// Every file the model reads goes through here, so one set of line rules holds for all:
// LF and CR LF line ends read the same, a last line without a line end still counts, and a
// line is read whole, whatever its length.
// Opens the existing file on a free unit and returns the unit; a file that cannot be read
// is fatal ("Cannot find file <name> with status old").
int openOldFile(Modules& m, std::string_view routine, const std::string& name);
// Opens the existing file on the unit (closing what was open there); false when it cannot
// be read.
bool openOldFile(Modules& m, int unit, const std::string& name);
// Makes the scratch file empty and opens it for writing on a free unit; every end of the run
// deletes it when it is still there.
int openScratchFile(Modules& m, const std::string& name);
bool isOpen(Modules& m, int unit);
void close(Modules& m, int unit);
// The next line of the unit; nullopt at the end of the file.
std::optional<std::string> nextLine(Modules& m, int unit);
// One list-directed read of the variables, continuing over line ends until all are filled;
// the rest of the last line read is skipped. With wholeWords each value is a whole word.
ReadStatus readList(Modules& m, int unit, std::span<const ListTarget> targets,
                    bool wholeWords = false);
void writeLine(Modules& m, int unit, std::string_view line);
void rewind(Modules& m, int unit);
void backspace(Modules& m, int unit);
// Number of the line that the last read of the unit returned (1 for the first line).
int lineNumber(Modules& m, int unit);

// ---- Output files and number texts ----
void writeLog(Modules& m, std::string_view line);
void writeOut(Modules& m, std::string_view line);
std::string dashes();  // 80 dashes
// A head followed by the values in the repeat group "400(1x,<real format>,:)": at most 400
// values a line, further values on lines of their own.
std::vector<std::string> valueLines(Modules& m, std::string head,
                                    const std::vector<double>& values);
// Fortran edit descriptors: "f9.4", "g12.5", "e12.5" and the run's real format.
std::string fmt(const std::string& descriptor, double value);
std::string fmtInt(int width, long value);
// The same for a number in a message: never asterisks (FormatRealFit, FormatIntegerFit).
std::string fmtFit(const std::string& descriptor, double value);
std::string fmtIntFit(int width, long value);
std::string realFormat(Modules& m);  // such as "e12.4"
std::string timeFormat(Modules& m);  // "f9.3"
// Time column of a result row stamped at time, for the date format in force.
double timeColumn(Modules& m, double time);
bool printCumulatives(Modules& m);
// Scalar result line with its "print_" switch (PRINTFLOAT).
void printFloat(Modules& m, double time, double value, std::string_view name, PrintSwitch& option,
                std::string_view unit, std::string_view unitCum);
// References of a printed flux between print moments. The first print shows the current
// value (0 with cumulative printing), later ones the cumulative amount or the mean since the
// previous print; scale converts the printed number. The first print also sets the
// quantity's switch flags.
struct FluxPrint {
    bool first = true;
    double cumulative = 0.0;
    double time = 0.0;
    PrintSwitch option = PrintSwitch::NotRead;
};
void printFlux(Modules& m, FluxPrint& ref, double current, double cumulative, std::string_view name,
               std::string_view unit, std::string_view unitCum, double scale, bool& printSwitchRead,
               bool& printOn);
// A state is printed as the mean of its values at this and the previous print moment.
struct StatePrint {
    bool first = true;
    double previous = 0.0;
    PrintSwitch option = PrintSwitch::NotRead;
};
void printState(Modules& m, StatePrint& ref, double current, std::string_view name,
                std::string_view unit, bool& printSwitchRead, bool& printOn);

// ---- Clocks and calendar ----
double timStart(Modules& m);
double timEnd(Modules& m);
double timShell(Modules& m);
double delTimShell(Modules& m);
double delTimPrn(Modules& m);
DATERECORD getDate(Modules& m, double time);
int monthLength(Modules& m, int year, int month);
int monthLength(int year, int month);
std::string dayToStr(Modules& m, double time);  // 17 characters
double dayToYear(Modules& m, double time);
void synchronizeTimLmx(Modules& m);
double getTimLmx(Modules& m);
double delTimWat(Modules& m);  // s
double delTimSed(Modules& m);  // s
bool flgFirstWatStp(Modules& m);

// ---- Run options and files ----
OptHyd optHyd(Modules& m);
OptTem optTem(Modules& m);
OptInp optHydInp(Modules& m);
CallingProgram callingProgram(Modules& m);
std::string runId(Modules& m);
std::string hydrologyFile(Modules& m);  // <run id>.hyd
// Closes the unit that start-up may have opened on <run id>.hyd (unit 26).
void closeHydrologyUnit(Modules& m);

// ---- Tolerant comparisons (the shell's) ----
inline bool EQUAL(double a, double b) {
    return SISHELLLMX::EQUAL(a, b);
}
inline bool NOTEQUAL(double a, double b) {
    return SISHELLLMX::NOTEQUAL(a, b);
}
inline bool LESSEQUAL(double a, double b) {
    return SISHELLLMX::LESSEQUAL(a, b);
}
inline bool GREATERTHAN(double a, double b) {
    return SISHELLLMX::GREATERTHAN(a, b);
}

}  // namespace limnex::io

#pragma once
// The few services of the input shell, the clocks and the number formats that the water
// body, sediment and hydrology modules use, gathered in one place so that each module
// reads like its formulas and the shell calls stand only here.

#include <optional>
#include <string>
#include <vector>

#include "shell/modules.h"

namespace limnex::wbio {

// Errors: fills the shell's error record and reports it; never returns.
[[noreturn]] void fatal(Modules& m, const std::string& routine, const std::string& line1,
                        const std::string& line2 = "", const std::string& line3 = "",
                        int code = -1);

// Input file (unit 20). getRecord leaves the file just after the record and returns its words.
std::vector<std::string> getRecord(Modules& m, const std::string& name, int column,
                                   const std::optional<std::string>& dimension = std::nullopt);
// Reads the next line of the input file; nullopt at end of file.
std::optional<std::string> nextLine(Modules& m);
void backspace(Modules& m);
void rewindInput(Modules& m);
int countRecord(Modules& m, const std::string& name);
std::vector<std::string> split(Modules& m, const std::string& line);
double rdFloat(Modules& m, const std::string& name, const std::optional<std::string>& unit,
               std::optional<double> minimum, std::optional<double> maximum);
int rdOption(Modules& m, const std::string& name, const std::string& options, bool required = true);
std::string rdString(Modules& m, const std::string& name);
void checkForMinimum(Modules& m, const std::string& name, double value, double minimum);
void checkForMaximum(Modules& m, const std::string& name, double value, double maximum);
// Free-format read of up to n numbers from a line (blanks and commas separate); the result
// holds the values that could be read, in order.
std::vector<double> readNumbers(const std::string& line, std::size_t n);
// Linear interpolation in a table with ascending (mode 1) or descending (mode 2) arguments;
// the end rows hold beyond the ends.
double tableInterpolation(Modules& m, const std::vector<double>& x, const std::vector<double>& y,
                          double at, int mode);

// Output files.
void writeLog(Modules& m, const std::string& line);
void writeOut(Modules& m, const std::string& line);
std::string dashes();
// A head followed by the values in the repeat group "400(1x,<real format>,:)": at most 400
// values a line, further values on lines of their own.
std::vector<std::string> valueLines(Modules& m, std::string head,
                                    const std::vector<double>& values);

// Fortran edit descriptors: "f9.4", "i4", "g12.5", "e12.5" and the run's real format.
std::string fmt(const std::string& descriptor, double value);
std::string fmtInt(int width, long value);
std::string realFormat(Modules& m);
std::string timeFormat(Modules& m);

// Clocks, calendar and run options.
double timStart(Modules& m);
double timShell(Modules& m);
double delTimShell(Modules& m);
double delTimPrn(Modules& m);
int dateFormat(Modules& m);
std::string dayToStr(Modules& m, double time);
double dayToYear(Modules& m, double time);
bool printCumulatives(Modules& m);
int optHyd(Modules& m);
int optHydInp(Modules& m);
int callingProgram(Modules& m);
std::string runId(Modules& m);
std::string hydrologyFile(Modules& m);  // <run id>.hyd
// Closes the unit that start-up may have opened on <run id>.hyd (unit 26).
void closeHydrologyUnit(Modules& m);
void synchronizeTimLmx(Modules& m);
double getTimLmx(Modules& m);
double getDelTimWat(Modules& m);

// Tolerant comparisons of the model (absolute tolerance 1e-9).
bool EQUAL(double a, double b);
bool LESSEQUAL(double a, double b);
bool GREATERTHAN(double a, double b);

}  // namespace limnex::wbio

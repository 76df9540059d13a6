// The shell, clock and weather services used by WATERLAYER, SEDIMENT and HYDROLOGY.
#include "waterbody/watlay_io.h"

#include "shell/fortran_read.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"

namespace limnex::wbio {

namespace {
// Passes the water modules' requests on to the shell and the timer held in Modules, and turns
// output arguments and shell state into plain return values. Most functions go through shell(),
// which dereferences m.shell, while the water clock functions use m.timer, so both must be set
// before use. Input calls share one file position and one word list in the shell, so their order
// matters.
SISHELLLMX& shell(Modules& m) {
    return *m.shell;
}
}  // namespace

// Declared [[noreturn]] in the header, so FATALERROR must not come back: callers go on to index
// and divide on the strength of their checks.
void fatal(Modules& m, const std::string& routine, const std::string& line1,
           const std::string& line2, const std::string& line3, int code) {
    shell(m).FATALERROR(code, routine, line1, line2, line3);
}

std::vector<std::string> getRecord(Modules& m, const std::string& name, int column,
                                   const std::optional<std::string>& dimension) {
    auto& sh = shell(m);
    // A missing dimension is passed as an empty view, so the shell sees no difference between none
    // and an empty one.
    sh.GETRECORD(name, column, dimension ? std::string_view(*dimension) : std::string_view());
    std::vector<std::string> words;
    // The shell numbers its words from 1. They are copied out because split fills the same list.
    for (int i = 1; i <= sh.NUMWORD; ++i) words.push_back(sh.WORD(i));
    return words;
}

std::optional<std::string> nextLine(Modules& m) {
    std::string line;
    // Any status other than Ok gives nullopt, not just the end of the file.
    if (shell(m).units().ReadLine(files::UnitInput, line) != ReadStatus::Ok) return std::nullopt;
    // Drops the carriage return that a file with Windows line endings leaves at the end of a line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Text past the limit is cut without a message, so callers never see it.
    if (line.size() > SISHELLLMX::MaxLineLength) line.resize(SISHELLLMX::MaxLineLength);
    return line;
}

void backspace(Modules& m) {
    shell(m).units().Backspace(files::UnitInput);
}
void rewindInput(Modules& m) {
    shell(m).units().Rewind(files::UnitInput);
}

// GETOUTDIS finds its record again after counting, before it reads the rows; a caller should not
// rely on the file position left here.
int countRecord(Modules& m, const std::string& name) {
    int count = 0;
    shell(m).COUNTRECORD(name, count);
    return count;
}

std::vector<std::string> split(Modules& m, const std::string& line) {
    auto& sh = shell(m);
    sh.SPLITSTRING(line);
    std::vector<std::string> words;
    for (int i = 1; i <= sh.NUMWORD; ++i) words.push_back(sh.WORD(i));
    return words;
}

double rdFloat(Modules& m, const std::string& name, const std::optional<std::string>& unit,
               std::optional<double> minimum, std::optional<double> maximum) {
    double value = 0.0;
    shell(m).RDFLOAT(value, name, unit ? std::string_view(*unit) : std::string_view(), minimum,
                     maximum);
    return value;
}

// Callers cast the index to an enumeration, so the order of the words in options must match its
// enumerators. The index starts at 0.
int rdOption(Modules& m, const std::string& name, const std::string& options, bool required) {
    int index = 0;
    shell(m).RDOPTION(name, options, index, files::UnitInput, required);
    return index;
}

std::string rdString(Modules& m, const std::string& name) {
    std::string value;
    shell(m).RDSTRING(name, value);
    return value;
}

void checkForMinimum(Modules& m, const std::string& name, double value, double minimum) {
    shell(m).CHECKFORMINIMUM(name, value, minimum);
}

void checkForMaximum(Modules& m, const std::string& name, double value, double maximum) {
    shell(m).CHECKFORMAXIMUM(name, value, maximum);
}

std::vector<double> readNumbers(const std::string& line, std::size_t n) {
    std::vector<double> values;
    ListReader reader(line);
    while (values.size() < n) {
        double v = 0.0;
        // Stops at the first value that cannot be read and tries nothing after it. If four numbers
        // are asked for and the third read fails, two come back, so callers must check the size
        // before indexing.
        if (reader.Read(v) != ReadStatus::Ok) break;
        values.push_back(v);
    }
    return values;
}

// Builds a table with one column of y for this call alone and destroys it after the value is
// taken. y must hold at least as many elements as x, since the loop indexes both by the row count
// of x.
double tableInterpolation(Modules& m, const std::vector<double>& x, const std::vector<double>& y,
                          double at, int mode) {
    auto& sh = shell(m);
    INTERPOLATIONTABLE table;
    const int rows = static_cast<int>(x.size());
    sh.CREATETABLE(table, 1, rows);
    for (int r = 1; r <= rows; ++r) {
        // Table rows count from 1, the vectors from 0.
        table.X(r) = x[r - 1];
        table.Y(1, r) = y[r - 1];
    }
    const double value = sh.TABLEINTERPOLATION(table, at, mode, 1);
    sh.DESTROYTABLE(table);
    return value;
}

void writeLog(Modules& m, const std::string& line) {
    shell(m).units().WriteLine(files::UnitLog, line);
}

void writeOut(Modules& m, const std::string& line) {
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
        // The line is closed before value 401, 801 and so on, and only the first line carries the
        // head. 1000 values give lines of 400, 400 and 200; exactly 400 give one line, with no
        // empty line after it.
        if (k > 0 && k % 400 == 0) {
            lines.push_back(line);
            line.clear();
        }
        line += " " + fmt(real, values[k]);
    }
    // Runs for an empty list too, which yields the head alone.
    lines.push_back(line);
    return lines;
}

std::string fmt(const std::string& descriptor, double value) {
    return FormatReal(descriptor, value);
}

std::string fmtInt(int width, long value) {
    // Builds the descriptor from the width: 4 becomes "i4".
    return FormatInteger("i" + std::to_string(width), value);
}

std::string realFormat(Modules& m) {
    return shell(m).REALFORMAT();
}
std::string timeFormat(Modules& m) {
    return shell(m).TIMEFORMAT();
}

double timStart(Modules& m) {
    return shell(m).TIMSTART();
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
int dateFormat(Modules& m) {
    return shell(m).DATEFORMAT();
}
// The conversion is static in the shell class, so Modules goes unused and the call works without a
// shell instance.
std::string dayToStr(Modules&, double time) {
    return SISHELLLMX::DAYTOSTR(time);
}
double dayToYear(Modules&, double time) {
    return SISHELLLMX::DAYTOYEAR(time);
}
bool printCumulatives(Modules& m) {
    return shell(m).PRINTCUMULATIVES();
}
int optHyd(Modules& m) {
    return shell(m).OPTHYD();
}
int optHydInp(Modules& m) {
    return shell(m).OPTHYDINP();
}
int callingProgram(Modules& m) {
    return shell(m).CALLINGPROGRAM;
}
std::string runId(Modules& m) {
    return shell(m).GETRUN();
}
std::string hydrologyFile(Modules& m) {
    return shell(m).RUNFILE(files::ExtHydrology);
}
void closeHydrologyUnit(Modules& m) {
    shell(m).units().Close(files::UnitHydrology);
}

// From here on the calls go to m.timer instead of the shell.
void synchronizeTimLmx(Modules& m) {
    m.timer->SYNCHRONIZETIMLMX();
}
double getTimLmx(Modules& m) {
    return m.timer->GETTIMLMX();
}
double getDelTimWat(Modules& m) {
    return m.timer->GETDELTIMWAT();
}

}  // namespace limnex::wbio

namespace limnex::wbio {
bool EQUAL(double a, double b) {
    return SISHELLLMX::EQUAL(a, b);
}
bool LESSEQUAL(double a, double b) {
    return SISHELLLMX::LESSEQUAL(a, b);
}
bool GREATERTHAN(double a, double b) {
    return SISHELLLMX::GREATERTHAN(a, b);
}
}  // namespace limnex::wbio

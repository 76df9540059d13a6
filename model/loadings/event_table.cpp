// EVENTHANDLER: the event table, built once per run from tables Loadings and
// HorizontalProfiles and, by loading source, from the application lines of the soil model's
// loading file; echoed to the log and to the event report "evtfil.tmp".
#include <cmath>

#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "loadings/event.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace loading;

namespace {
constexpr int kMaxApplications = 100000;
constexpr std::string_view kReportHeader =
    "* Appl.No  Date/Hour              Mass (g ai.ha-1)    Areic mean deposition (mg.m-2)";
constexpr std::string_view kDriftFormat =
    "Spray  drift loading chosen - format must be: Date Loading Dosage Startdis Enddis";
constexpr std::string_view kDrainFormat =
    "Spray  drift loading chosen - format must be: Date Loading Dosage Start distance End "
    "distance";
constexpr double kEventTolerance = 1e-4;  // d: an event falls on a time within this

std::string lastRow(int i, const char* width) {
    return "Last row read is " + FormatIntegerFit(width, i);
}
}  // namespace

void EVENTHANDLER::GETEVTTABLE() {
    auto& shell = *modules_.shell;
    auto& units = shell.units();
    auto& hydrology = *modules_.hydrology;
    const OptLoa optLoa = hydrology.OPTLOA();

    if (evtFilUnit_ == 0) {
        evtFilUnit_ = shell.FREEFIL();
        shell.DELETEFILEBYNAME(files::EventTmpFile);
        units.OpenNew(evtFilUnit_, std::string(files::EventTmpFile));
        units.WriteLine(evtFilUnit_, kReportHeader);
        auto& files = hydrology.loadingFiles;
        int code = 0;
        if (optLoa == OptLoa::Macro) {
            code = purpose::MacroHydrology;
            hydrology.OPENMACROFILE(code);
            applicationUnit_ = files.macroHydrology.unit;
            applicationFile_ = files.macroHydrology.name;
        } else if (optLoa == OptLoa::Przm) {
            code = purpose::PrzmHydrology;
            hydrology.OPENPRZMFILE(code);
            applicationUnit_ = files.przmHydrology.unit;
            applicationFile_ = files.przmHydrology.name;
        } else if (optLoa == OptLoa::Korva ||
                   (optLoa == OptLoa::Soram && hydrology.OPTSYS() == OptSys::SoilBound)) {
            code = purpose::KorvaEvents;
            hydrology.OPENKORVAFILE(code);
            if (!files.FILKRV.empty()) {
                applicationUnit_ = files.FILKRV.front();
                applicationFile_ = files.FILKRVNAM.front();
            }
        }
        if (applicationUnit_ != 0) units.Rewind(applicationUnit_);
    }

    units.Rewind(files::UnitInput);
    units.WriteLine(files::UnitLog, std::string(80, '-'));
    units.WriteLine(files::UnitLog, "Event table :");

    const int numLoadings = countApplications(optLoa);
    int numProfiles = 0;
    shell.GETRECORD("HorizontalProfiles", 2);
    shell.COUNTRECORD("HorizontalProfiles", numProfiles);
    shell.CREATETABLE(table_, 6, numLoadings + numProfiles);
    timApplied_.assign(static_cast<std::size_t>(numLoadings + numProfiles) + 1, 0.0);
    shell.GETRECORD("Loadings", 2);

    int rowsRead = 0;
    for (int i = 1; i <= numLoadings; ++i) readLoadingRow(i, optLoa, rowsRead);
    readProfileRows(numLoadings, numProfiles);
    units.Flush(evtFilUnit_);
}

// The number of loading events: the rows of table Loadings for drift only, the count on the
// application count line of the loading file for the soil models, none for the greenhouse.
int EVENTHANDLER::countApplications(OptLoa optLoa) {
    auto& shell = *modules_.shell;
    auto& units = shell.units();
    if (optLoa == OptLoa::DriftOnly) {
        int count = 0;
        shell.GETRECORD("Loadings", 2);
        shell.COUNTRECORD("Loadings", count);
        return count;
    }
    if (optLoa != OptLoa::Korva && optLoa != OptLoa::Macro && optLoa != OptLoa::Przm) return 0;

    const int unit = applicationUnit_;
    const bool korva = optLoa == OptLoa::Korva;
    std::string line;
    bool stop = false;
    if (readLine(modules_, unit, line)) {
        while (isComment(line)) {
            if (!readLine(modules_, unit, line)) break;
            if (korva ? line.compare(0, 9, "*  NumApp") == 0 : line.front() == '#') {
                stop = true;
                break;
            }
            if (!isComment(line)) break;
        }
    }
    units.Backspace(unit);
    (void)stop;
    line.clear();
    readLine(modules_, unit, line);
    RecordFields fields(line);
    std::string word;
    int count = 0;
    const bool ok = (!korva || fields.text(word, 1)) && fields.text(word, 17) &&
                    fields.integer(count) && count >= 0 && count <= kMaxApplications;
    if (!ok)
        shell.FATALERRORINFILE(
            applicationFile_, "GetEvtTable",
            "Cannot find number of applications in " + applicationFile_ + " file",
            "File " + applicationFile_ + ", line " + std::to_string(lineNumber(modules_, unit)));
    if (korva) readLine(modules_, unit, line);  // the line after the count line
    return count;
}

void EVENTHANDLER::readLoadingRow(int i, OptLoa optLoa, int& rowsRead) {
    auto& shell = *modules_.shell;
    auto& units = shell.units();
    auto& t = table_;

    // Row i of table Loadings; the status of the last read counts.
    shell.GETRECORD("Loadings", 2);
    std::string line;
    ReadStatus status = ReadStatus::Ok;
    for (int k = 1; k <= i; ++k) status = units.ReadLine(files::UnitInput, line);
    rowsRead = i;
    for (int j = 1; j <= 6; ++j) t.Y(j, i) = 0.0;
    if (status != ReadStatus::Ok)
        shell.FATALERROR(IoStat(ReadStatus::EndOfFile), "GetEvtTable",
                         "Fatal while reading table Loadings", lastRow(i, "i2"));
    shell.SPLITSTRING(line);
    if (shell.NUMWORD > 1) {
        // The kind of entry the run's loading files bring.
        EventOption option = EventOption::None;
        switch (optLoa) {
            case OptLoa::DriftOnly:
                option = EventOption::Drift;
                break;
            case OptLoa::Korva:
                option = EventOption::SoilLeaching;
                break;
            case OptLoa::Macro:
                option = EventOption::Drainage;
                break;
            case OptLoa::Przm:
                option = EventOption::Runoff;
                break;
            case OptLoa::Soram:
                break;
        }
        t.Y(4, i) = static_cast<int>(option);
    }
    t.X(i) = shell.RDDATE(shell.WORD(1), "Loadings");

    const EventOption option = OPTEVT(i);
    std::string dateText;
    double applied = 0.0;
    switch (option) {
        case EventOption::Drift:
            readStretch(i, option);
            checkPeriod(i, option);
            dateText = SISHELLLMX::DAYTOSTR(t.X(i));
            units.Write(evtFilUnit_, "(1x,i4,3x,a17,10x,a10,10x,f10.4)",
                        {i, dateText, " not known", t.Y(1, i)});
            break;
        case EventOption::SoilLeaching:
        case EventOption::Drainage:
        case EventOption::Runoff:
            applied = readApplication(i, option);
            readStretch(i, option);
            checkPeriod(i, option);
            checkSequence(i, option == EventOption::SoilLeaching ? "k2l"
                             : option == EventOption::Drainage   ? "m2l"
                                                                 : "r2l");
            dateText = SISHELLLMX::DAYTOSTR(t.X(i));
            units.Write(
                evtFilUnit_, "(1x,i4,3x,a17,10x,F10.4,10x,f10.4)",
                {i, dateText, option == EventOption::SoilLeaching ? 1000.0 * applied : applied,
                 t.Y(1, i)});
            break;
        default:
            shell.FATALERROR(-1, "GetEvtTable",
                             "Illegal event found in row " + FormatIntegerFit("i2", i));
    }
    units.WriteLine(files::UnitLog,
                    TrimRight("* Loading on the waterbody at " + dateText.substr(0, 11) +
                              "; loading = " + FormatReal("f10.4", t.Y(1, i)) + " mg.m-2"));
    settleApplicationTime(i);
    units.Write(files::UnitLog, "(a11,6(1x,g15.4))",
                {SISHELLLMX::DAYTOSTR(t.X(i)).substr(0, 11), t.Y(1, i), t.Y(2, i), t.Y(3, i),
                 t.Y(4, i), t.Y(5, i), t.Y(6, i)});
}

// The application line of the loading file that belongs to loading row i: its date is the
// event time, and the soil leaching model's lines also give mass and crop cover.
double EVENTHANDLER::readApplication(int i, EventOption option) {
    auto& shell = *modules_.shell;
    auto& t = table_;
    const int unit = applicationUnit_;
    if (option != EventOption::SoilLeaching && !filePositioned_) {
        // The first "#" line after the line that follows the application count line.
        std::string line;
        if (readLine(modules_, unit, line)) {
            while (isComment(line)) {
                if (!readLine(modules_, unit, line) || line.front() == '#') break;
            }
        }
        shell.units().Backspace(unit);
        filePositioned_ = true;
    }
    std::string line, word, date;
    int number = 0;
    double mass = 0.0, cover = 0.0;
    const bool read = readLine(modules_, unit, line);
    RecordFields fields(line);
    bool ok = read && fields.text(word, 17) && fields.integer(number) && fields.text(date, 17) &&
              fields.number(mass);
    if (option == EventOption::SoilLeaching) ok = ok && fields.number(cover);
    if (!ok)
        applicationError(i, read ? "line " + std::to_string(lineNumber(modules_, unit))
                                 : "the file has no further application line");
    if (option == EventOption::Drainage && date.size() > 1 && date[1] == '-') date = "0" + date;
    if (option == EventOption::Runoff && date.size() == 16) date = "0" + date;
    if (option != EventOption::Runoff) {
        // The applications of these files fall at 09:00.
        date.resize(17, ' ');
        date.replace(11, 6, "-09h00");
    }
    const char* label = option == EventOption::SoilLeaching ? "KORVA"
                        : option == EventOption::Drainage   ? "Drain"
                                                            : "Run-off";
    t.X(i) = shell.RDDATE(date, label, applicationFile_,
                          "File " + applicationFile_ + ", line " +
                              std::to_string(lineNumber(modules_, unit)) + ": " + TrimBoth(line));
    // The table holds the mass and crop cover of the soil leaching model's applications only:
    // the deposition after an application (VELMOR) is taken from those.
    if (option == EventOption::SoilLeaching) {
        t.Y(5, i) = mass;
        t.Y(6, i) = cover;
    }
    return mass;
}

void EVENTHANDLER::applicationError(int i, const std::string& what) {
    modules_.shell->FATALERRORINFILE(applicationFile_, "GetEvtTable",
                                     "Fatal while reading application " +
                                         FormatIntegerFit("i3", i) + " in file " + applicationFile_,
                                     "File " + applicationFile_ + ", " + what);
}

// Deposition, start and end of the stretch: words 3 to 5 of the row of table Loadings.
void EVENTHANDLER::readStretch(int i, EventOption option) {
    auto& shell = *modules_.shell;
    if (shell.NUMWORD != 5)
        shell.FATALERROR(-1, "GetEvtTable",
                         std::string(option == EventOption::Drainage ? kDrainFormat : kDriftFormat),
                         lastRow(i, "i3"));
    for (int j = 1; j <= 3; ++j) {
        // The word is one number: "0,5" holds two fields and is no number.
        RecordFields field(shell.WORD(j + 2));
        double value = 0.0;
        if (!field.number(value) || field.skip())
            shell.FATALERROR(
                -1, "GetEvtTable", "Fatal while reading table Loadings", lastRow(i, "i3"),
                "Dosage, start and end distance must be numbers, not " + shell.WORD(j + 2));
        table_.Y(j, i) = value;
    }
}

// A loading is taken from a day before the start time to a day before the end of the
// simulated period (TimEnd at 0:00, as the end time runs to the end of that day); one before
// the start is never applied, which its warning tells (settleApplicationTime). The stop names the
// row or application, its date and the range of loadings that are applied.
void EVENTHANDLER::checkPeriod(int i, EventOption option) {
    auto& shell = *modules_.shell;
    const double x = table_.X(i);
    const double first = shell.TIMSTART();
    const double last = shell.TIMEND() - 1.0;
    if (x + 1.0 >= shell.TIMSTART() && x + 1.0 <= shell.TIMEND()) return;
    const std::string what = option == EventOption::Drift
                                 ? "The loading of " + eventSource(i) + " is dated " + eventDate(x)
                                 : eventSource(i) + " is dated " + eventDate(x);
    shell.FATALERROR(-1, "GetEvtTable", "Date of loading is not in simulation period", what,
                     "A loading is applied from " + eventDate(first) + " to " + eventDate(last) +
                         ", a day before the simulated period ends at " +
                         eventDate(shell.TIMEND()));
}

std::string eventDate(double time) {
    std::string text = TrimRight(SISHELLLMX::DAYTOSTR(time));
    return text.size() == 11 ? text + "-00h00" : text;
}

std::string EVENTHANDLER::eventSource(int i) const {
    const std::string row = "row " + std::to_string(i) + " of table Loadings";
    if (OPTEVT(i) == EventOption::Drift) return row;
    return "Application " + std::to_string(i) + " in file " + applicationFile_ + " (" + row + ")";
}

void EVENTHANDLER::checkSequence(int i, const char* fileType) {
    if (i > 1 && table_.X(i) <= table_.X(i - 1))
        modules_.shell->FATALERROR(-1, "GetEvtTable", "Loading dates must be sequential",
                                   lastRow(i, "i3") + " (in header of *." + fileType + " file)");
}

// A loading event is found only at the start time or at the end of a shell step. An
// application of a loading file that falls within a step is applied at the end of that step:
// a daily step holds the 09:00 of the drainage and soil leaching models' applications, which
// would otherwise never reach the water body. A drift of table Loadings that lies within a
// step, or any loading before the start, would never fire: that is told now rather than lost
// without a word.
void EVENTHANDLER::settleApplicationTime(int i) {
    auto& shell = *modules_.shell;
    const double x = table_.X(i);
    const double steps = (x - shell.TIMSTART()) / shell.DELTIMSHELL();
    const bool beforeStart = x < shell.TIMSTART() - kEventTolerance;
    const bool offStep =
        std::fabs(x - (shell.TIMSTART() + std::round(steps) * shell.DELTIMSHELL())) >=
        kEventTolerance;
    timApplied_[static_cast<std::size_t>(i)] = x;
    if (!beforeStart && !offStep) return;
    if (!beforeStart && OPTEVT(i) != EventOption::Drift) {
        const double stepEnd = shell.TIMSTART() + std::ceil(steps) * shell.DELTIMSHELL();
        timApplied_[static_cast<std::size_t>(i)] = stepEnd;
        shell.units().WriteLine(files::UnitLog, "* Applied at " + eventDate(stepEnd) +
                                                    ", the end of the time step that holds it");
        return;
    }
    shell.ERRORRECORD.set(-2, "GetEvtTable",
                          "Loading event " + FormatIntegerFit("i3", i) + " at " +
                              TrimRight(SISHELLLMX::DAYTOSTR(x)) + " is never applied",
                          beforeStart ? "It lies before the start of the simulation"
                                      : "It does not fall at the end of a time step of the model",
                          "Its load does not reach the water body");
    shell.PRINTWARNING(Warning::Block);
}

void EVENTHANDLER::readProfileRows(int numLoadings, int numProfiles) {
    auto& shell = *modules_.shell;
    auto& units = shell.units();
    auto& t = table_;
    shell.GETRECORD("HorizontalProfiles", 2);
    for (int i = numLoadings + 1; i <= numLoadings + numProfiles; ++i) {
        const int k = i - numLoadings;
        for (int j = 1; j <= 6; ++j) t.Y(j, i) = 0.0;
        std::string line;
        if (units.ReadLine(files::UnitInput, line) != ReadStatus::Ok)
            shell.FATALERROR(IoStat(ReadStatus::EndOfFile), "GetEvtTable",
                             "Fatal while reading table HorizontalProfiles", lastRow(k, "i3"));
        shell.SPLITSTRING(line);
        if (shell.NUMWORD != 1)
            shell.FATALERROR(-1, "GetEvtTable", "",
                             "Number of words in HorizontalProfiles table must be one",
                             lastRow(k, "i3"));
        t.Y(4, i) = static_cast<int>(EventOption::Profile);
        t.X(i) = shell.RDDATE(shell.WORD(1), "HorizontalProfiles");
        timApplied_[static_cast<std::size_t>(i)] = t.X(i);
        units.Write(files::UnitLog, "(a11,6(1x,g15.4))",
                    {SISHELLLMX::DAYTOSTR(t.X(i)).substr(0, 11), t.Y(1, i), t.Y(2, i), t.Y(3, i),
                     t.Y(4, i), t.Y(5, i), t.Y(6, i)});
    }
}

}  // namespace limnex

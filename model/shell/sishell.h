#pragma once
// SISHELLLMX, the input shell of LIMNEX_M: run id and file set, error and warning reports,
// the keyword reader of the input file, tables and tolerant comparisons, result lines and
// number texts, the shell clock with its print times, and the calendar.
//
// Model time is a double number of days on which 1 January 1900 0:00 is 0.0.
// Texts are std::string without the blank padding of fixed-length texts; a routine that
// returns a date text keeps its fixed width where the width is part of the layout.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/codes.h"
#include "shell/folder_lock.h"
#include "shell/fortran_format.h"
#include "shell/fortran_units.h"
#include "shell/lmx_ranges.h"
#include "shell/modules.h"
#include "shell/sishell_error.h"
#include "shell/sishell_files.h"
#include "shell/stop_signals.h"
#include "shell/time_units.h"

namespace limnex {

// One moment of the calendar. GETDATE fills year, month, day, hour (with its fraction),
// dayInYear and time; STRTODATE fills year to minute; GETDAYNUMBER reads year, month, day.
struct DATERECORD {
    double year = 0.0;
    double month = 0.0;
    double day = 0.0;
    double hour = 0.0;
    double minute = 0.0;
    double dayInYear = 0.0;
    double time = 0.0;
};

// An argument column and numcol value columns for linear interpolation. Indices are 1-based
// as in the model's formulas: X(i), Y(j, i) is value column j of row i.
struct INTERPOLATIONTABLE {
    std::vector<double> x;
    std::vector<double> y;  // row-major: row i holds its numcol values together
    int numrow = 0;
    int numcol = 0;
    bool created = false;

    double& X(int i) { return x[static_cast<std::size_t>(i - 1)]; }
    double X(int i) const { return x[static_cast<std::size_t>(i - 1)]; }
    double& Y(int j, int i) { return y[index(j, i)]; }
    double Y(int j, int i) const { return y[index(j, i)]; }

  private:
    std::size_t index(int j, int i) const {
        return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(numcol) +
               static_cast<std::size_t>(j - 1);
    }
};

// An array of words of at most 32 characters, 1-based: WORD(1) is the first word.
struct CHARARRAY {
    std::vector<std::string> items;
    int n = 0;
    bool created = false;

    std::string& operator()(int i) { return items[static_cast<std::size_t>(i - 1)]; }
    const std::string& operator()(int i) const { return items[static_cast<std::size_t>(i - 1)]; }
};

// Local wall-clock time. The run-time report and the run date come from here; tests replace it
// with a fixed clock.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual LocalTime now() const = 0;
};

// The clock of the machine (local time zone).
class SystemWallClock : public WallClock {
  public:
    LocalTime now() const override;
};

class SISHELLLMX {
  public:
    static constexpr int MaxWordLength = 32;
    static constexpr int MaxLineLength = 250;
    static constexpr int MaxRunIdLength = 32;
    static constexpr double Tolerance = 1e-9;  // of EQUAL and its companions
    // Upper limit of the data rows of any table of the input: counted rows become array
    // sizes and loop bounds.
    static constexpr int MaxTableRows = 100000;

    explicit SISHELLLMX(Modules& modules);
    ~SISHELLLMX();
    SISHELLLMX(const SISHELLLMX&) = delete;
    SISHELLLMX& operator=(const SISHELLLMX&) = delete;

    // The file units of the run (20 to 27 fixed, 31 to 100 free).
    FortranUnits& units() { return units_; }

    // ---- Shared items, read and written directly by other modules ----
    ErrorRecord ERRORRECORD;
    CallingProgram CALLINGPROGRAM = CallingProgram::Unset;  // set at start-up
    IoMode IOMODE = IoMode::Console;
    CHARARRAY WORD;  // words of the line last split
    int NUMWORD = 0;
    int TMPUNIT = 0;       // unit of "limnex.tmp"
    int NUMHOURSHELL = 0;  // hourly shell steps since the last whole day (0..23)
    bool WARNINGSISSUED = false;

    // ---- Run id and file set ----
    // Takes the exclusive lock of the working folder for the rest of the run. It comes
    // before any file is touched: a folder in use by another run stops this one at once
    // (LimnexStop, EarlyStop) with a message on standard output and no file written.
    void LOCKWORKINGFOLDER();
    // Removes the success marker of an earlier run (limnex.ok in any letter case) once the
    // folder is locked. A marker that cannot be removed (a read-only folder, a sticky folder
    // and another user's file) stops the run at once (LimnexStop, EarlyStop) with a message on
    // standard output: no run computes beside an old marker.
    void REMOVEEARLIERMARKER();
    // The command-line argument from which GETRUN derives the run id. The main program sets it
    // before the first GETRUN (COMPILERSPECIFIC.GETPROJECT gives it).
    void SETPROJECT(std::string argument);
    // The run id (trimmed; a longer one than MaxRunIdLength is refused, never cut, and so is a
    // file name with a blank before its extension or after its folder). The first
    // call removes a stale limnex.ok. A refused argument stops the run (LimnexStop, EarlyStop)
    // after writing its message lines to standard output.
    std::string GETRUN();
    // Opens <run id>.lmx of the working folder on unit 20. An argument whose folder is not
    // the working folder would run another file of that name, and is refused; a file that
    // cannot be opened stops the run, naming it. Both stop the run (LimnexStop, EarlyStop)
    // before any file of it is written.
    void OPENINPUTFILE();
    // Name of one of the run's files: trimmed run id + extension (files::Ext...).
    std::string RUNFILE(std::string_view extension);
    void OPENAFTERDELETE(int unit, const std::string& filename);
    // The same for a stored result that a later run may reuse (<run id>.hyd, <run id>.tem):
    // it stays empty until its phase has put the complete file in its place. An error end
    // removes it while it is still empty, so that the Automatic choice of the next run
    // computes it again instead of reusing an unfinished file. A FIFO, device or socket in
    // its place holds no result and is never opened (that could wait for ever): it is
    // removed, and the file takes its place.
    void OPENREUSABLEOUTPUT(int unit, const std::string& filename);
    // The folder part of fullname up to and including its last "/" or "\"; empty when none.
    void GETPATH(const std::string& fullname, std::string& path) const;
    void DELETEFILEBYNAME(std::string_view name);
    // A scratch file that this run makes besides the fixed ones (files::...TmpFile): like
    // them it is deleted at every end of the run when it is still there.
    void addScratchFile(std::string name);
    void DELETEFILEBYUNIT(int unit);
    int FREEFIL();
    // End of the run. 0: normal end (.ERR deleted, marker written); 99: normal end that keeps
    // .ERR; any other code: error end (files closed, .ERR kept, no marker). Returns; the main
    // program then ends with exit status 0.
    void CLOSEALLFILES(int code);
    void REMOVEOUTFILES();
    // What the main program does with a caught LimnexStop: the error end for a reported error,
    // only the stop message for a refused command line. Returns the exit status (0).
    int ENDAFTERSTOP(const LimnexStop& stop);

    // ---- Errors and warnings ----
    // Writes the error record to the console and the error file. Returns only for code 1;
    // otherwise throws LimnexStop (the main program runs the error end). When the error file
    // cannot be written the lines still reach the console, whatever the console mode.
    void PRINTERROR();
    // A file of the run that could not be created, written or closed: a fatal error naming
    // the file and the reason, shown on the console in every console mode.
    [[noreturn]] void FILEFAILURE(const FileFailure& failure);
    // A safe point of the run: when a stop signal was noted, the run ends here through the
    // fatal-error path ("Run stopped by signal <n>"). Nothing happens once the run is ending.
    void STOPIFSIGNALLED() {
        if (stopsignals::Pending()) stopBySignal();
    }
    // A failure of the program itself that reached the main program (no memory, an
    // unexpected exception): a fatal error like any other, shown on the console in every
    // console mode, its last line "The results of this run are incomplete".
    [[noreturn]] void PROGRAMFAILURE(std::string line1, std::string line2 = {});
    // Fills the whole error record and reports it as fatal.
    [[noreturn]] void FATALERROR(int code, std::string routine, std::string line1,
                                 std::string line2 = {}, std::string line3 = {});
    // The same for an error found in another file than the input file, which the report's
    // header then names.
    [[noreturn]] void FATALERRORINFILE(std::string file, std::string routine, std::string line1,
                                       std::string line2 = {}, std::string line3 = {});
    // 2: warning block; 7: warning block once per run; 5: end of the run (banner or delete).
    void PRINTWARNING(Warning mode);
    // Whether a warning of mode Once would still reach the warning file: only the first of the
    // run does, so a caller may skip making the texts of the later ones.
    bool WARNONCEPENDING() const { return warnOncePending_; }
    void CHECKFORMAXIMUM(std::string_view name, double value, double maximum);
    void CHECKFORMINIMUM(std::string_view name, double value, double minimum);
    double NOTZERO(double x, double tolerance = 1e-32);
    // A state that became NaN or infinite ends the run: a fatal error naming the quantity,
    // where it is (such as "in segment 3") and the model time of the state.
    void CHECKFINITESTATE(std::string_view routine, std::string_view quantity, double value,
                          std::string_view where, double time);
    // A number of the input file outside its range (shell/lmx_ranges.h) ends the run: a fatal
    // error naming the keyword, or the column and its table (or the subject given), the
    // value, the range and the line of the input file last read.
    void CHECKLMXVALUE(std::string_view routine, const LmxRange& entry, double value,
                       std::string_view lineText, std::string_view subject = {});
    // A field of the input file that is not a whole number (a decimal comma, letters, a second
    // point) ends the run: line 1 as the reader has it (naming the keyword or the table), then
    // the line of the input file last read with its text, and the field.
    [[noreturn]] void NOTANUMBER(int code, std::string_view routine, std::string_view line1,
                                 std::string_view lineText, std::string_view field);

    // ---- Input file reader (unit 20 unless another is named) ----
    // Finds the first record whose word number column equals name and leaves the unit after it
    // with its words in WORD/NUMWORD. Returns whether it was found; a missing required record
    // is fatal. With a dimension the next word must equal it.
    bool GETRECORD(std::string_view name, int column, std::string_view dimension = {},
                   int unit = files::UnitInput, bool required = true);
    // The number (or, with isdate, the date) of record name; checked against minimum and
    // maximum and echoed to the log. A missing, non-numeric, NaN or infinite value is fatal.
    void RDFLOAT(double& value, std::string_view name, std::string_view unitText = {},
                 std::optional<double> minimum = {}, std::optional<double> maximum = {},
                 bool isdate = false);
    // index = 1-based position of word 1 of record name in the blank-separated options;
    // OptionMissing when the record is missing and not required. Afterwards WORD holds the
    // options.
    void RDOPTION(std::string_view name, std::string_view options, int& index,
                  int unit = files::UnitInput, bool required = true);
    void RDSTRING(std::string_view name, std::string& value);
    // Lines from the current position up to the first holding "end_table"; unit left after it.
    // More than MaxTableRows lines is fatal.
    void COUNTRECORD(std::string_view name, int& count, int unit = files::UnitInput);
    void SPLITSTRING(std::string_view line);
    // Words first + 1 .. NUMWORD as one line in "limnex.tmp", left open for reading on TMPUNIT.
    void WRITETMPFILE(int first = 1);
    void OPENTMPFILE();

    // ---- Tables and numeric routines ----
    void CREATETABLE(INTERPOLATIONTABLE& table, int numcol, int numrow);
    void DESTROYTABLE(INTERPOLATIONTABLE& table);
    // outside (when given) tells that an end row was used.
    double TABLEINTERPOLATION(const INTERPOLATIONTABLE& table, double x, SortOrder order,
                              int column = 1, bool* outside = nullptr);
    void RDTABLE(INTERPOLATIONTABLE& table, std::string_view name, std::string_view unitText = {},
                 int numcol = 1, std::optional<double> minimumX = {},
                 std::optional<double> maximumX = {}, std::optional<double> minimumValue = {},
                 std::optional<double> maximumValue = {}, bool isdate = false,
                 int unit = files::UnitInput);
    static void CREATECHARARRAY(CHARARRAY& array, int n);
    static void DESTROYCHARARRAY(CHARARRAY& array);
    static bool EQUAL(double a, double b);
    static bool NOTEQUAL(double a, double b);
    static bool GREATEREQUAL(double a, double b);
    static bool GREATERTHAN(double a, double b);
    static bool LESSEQUAL(double a, double b);
    static bool LESSTHAN(double a, double b);
    static void EXCHANGEVALUE(double& a, double& b);
    static void EXCHANGEDATE(std::string& a, std::string& b);
    static double WEIGHTEDMEAN(double a, double wa, double b, double wb);
    static double POSQUADROOT(double a, double b, double c);
    static void INITCH(std::string& text);

    // ---- Output lines and number formats ----
    DateFormat DATEFORMAT();
    std::string REALFORMAT();  // edit descriptor of result values, such as "e12.4"
    std::string TIMEFORMAT();  // always "f9.3"
    // Unit line and result line of a scalar variable; switch_ takes the answer of its
    // "print_" record.
    void PRINTFLOAT(double time, double value, std::string_view name, PrintSwitch& switch_,
                    std::string_view unit, std::string_view cumulativeUnit);
    // The print switch of a variable ("print_" + name, "No Yes", not required).
    PrintSwitch PRINTSWITCH(std::string_view name);
    // Time stamp of a result line at print time: middle of the interval that ends at time.
    double PRINTTIMESTAMP(double time);
    // Time column of a result line for the date format in force.
    double PRINTTIMECOLUMN(double timeStamp);
    // Values below 1e-50 in magnitude are written as 0.
    static double PRINTVALUE(double value);
    static void FLOATTOSTRING(std::string& text, double x);
    static void FLOATTOSTRING4(std::string& text, double x);

    // ---- Shell clock and print times ----
    void RDTIMERS();
    void SETDELTIMSHELL(double step);
    // The shell step (d) that the step of the hydrological input (OptInp) sets.
    double DELTIMSHELLINP() { return shellStepOf(OPTHYDINP()); }
    void UPDATESHELLTIM();
    void SETTIMNXTPRN();
    void RESETSHELLTIM();
    void RESETSHELLTIMPRN();
    double TIMSTART() const { return timStart_; }
    double TIMEND() const { return timEnd_; }
    double TIMSHELL() const { return timShell_; }
    double DELTIMSHELL() const { return delTimShell_; }
    double TIMNXTPRN() const { return timNxtPrn_; }
    double DELTIMPRN() const { return delTimPrn_; }
    // Local time of day in seconds (hour x 3600 + minute x 60 + second).
    void CPU_TIME(int& seconds) const;
    // Seconds from start to end, two CPU_TIME readings; a run over midnight stays positive.
    static int ELAPSEDSECONDS(int start, int end);
    const WallClock& wallClock() const { return *wallClock_; }
    void SETWALLCLOCK(std::unique_ptr<WallClock> clock);

    // ---- Calendar ----
    static constexpr std::array<double, 12> FIRSTDAYOFMONTH365 = {1,   32,  60,  91,  121, 152,
                                                                  182, 213, 244, 274, 305, 335};
    static constexpr std::array<double, 12> FIRSTDAYOFMONTH366 = {1,   32,  61,  92,  122, 153,
                                                                  183, 214, 245, 275, 306, 336};
    static constexpr std::array<double, 12> LASTDAYOFMONTH365 = {31,  59,  90,  120, 151, 181,
                                                                 212, 243, 273, 304, 334, 365};
    static constexpr std::array<double, 12> LASTDAYOFMONTH366 = {31,  60,  91,  121, 152, 182,
                                                                 213, 244, 274, 305, 335, 366};
    static constexpr std::array<int, 12> MONTHLENGTH365 = {31, 28, 31, 30, 31, 30,
                                                           31, 31, 30, 31, 30, 31};
    static constexpr std::array<int, 12> MONTHLENGTH366 = {31, 29, 31, 30, 31, 30,
                                                           31, 31, 30, 31, 30, 31};
    static constexpr std::string_view MONTHNAME = "JanFebMarAprMayJunJulAugSepOctNovDec";

    static bool LEAPYEAR(double year);
    static double GETDAYNUMBER(const DATERECORD& date);
    static double GETYEAR(double time);
    static double GETDAYINYEAR(double time);
    static int GETMONTH(double time);
    static double DAYTOYEAR(double time);
    static DATERECORD GETDATE(double time);
    // The 17-character date text of a time: "01-Jan-2000      " or "01-Jan-2000-10h30".
    static void DAYTOSTR(std::string& text, double time);
    static std::string DAYTOSTR(double time);
    // The date texts name a time to the whole minute: a time a rounding before or past an hour
    // (a sum of water steps) reads as that hour, midnight as the day alone.
    static double TEXTMINUTE(double time);
    // The date record of the day DAYTOSTR names for a time: a time just below midnight is the
    // next day, so that a row's day ordinal and its date text agree.
    static DATERECORD GETTEXTDATE(double time);
    // The day ordinal of a time in a run that starts at timStart: 1 on the first simulated day,
    // counting the day that the time's date text names.
    static double DAYORDINAL(double time, double timStart);
    static void GETOUTPUTDECADE(double time, int& index, int& length);
    static void GETOUTPUTMONTH(double time, int& index, int& length);
    static void GETOUTPUTYEAR(double time, int& length);
    static bool MONTHCOMPLETE(double time);
    double MONTHNUMBER(std::string_view month, std::string_view recordName);
    // Model time of a date text of the input (fatal when it is not a date).
    // A date read from another file than the input file names that file, and `where` (the
    // line number and text) takes the last message line.
    double RDDATE(std::string_view text, std::string_view recordName, std::string_view file = {},
                  std::string_view where = {});
    // Date record of a date text of a data file (fatal when it is not a date). A date of a
    // record read from a file other than the input file names that file, and `where` (its
    // line number and text) is added to the message.
    DATERECORD STRTODATE(std::string_view text, std::string_view file = {},
                         std::string_view where = {});

    // ---- Run options (each read on its first call and held) ----
    // Automatic with a stored file present answers OffLine until the run has compared the
    // file's records with its clock (settleAutomatic, before the first phase).
    OptHyd OPTHYD();
    OptInp OPTHYDINP();
    OptTem OPTTEM();
    // Whether an Automatic choice found the stored file and waits for it to be compared.
    bool automaticPending(StoredResult result) const;
    // Settles that choice. Without mismatch lines the file is reused, and the log says so;
    // otherwise the log gets the lines and that the phase runs again (because the file holds
    // another period, is damaged, or was written for another water body), the answer becomes
    // OnLine, and the file is emptied as start-up empties a file that the run computes.
    void settleAutomatic(StoredResult result, const std::vector<std::string>& mismatch,
                         StoredFault fault = StoredFault::OtherPeriod);
    bool OPTDELOUTPUT();
    bool EXPOSUREREPORT();
    bool PERCENTILEREPORT();
    OptTimStp OPTTIMSTP();
    bool PRINTCUMULATIVES();

  private:
    // Writes a line to a unit when it is open; a failed write is a fatal error (FILEFAILURE).
    void writeLine(int unit, std::string_view line);
    // Failures of the unit table: raised as FILEFAILURE, or, while collecting, kept (the
    // first) for the caller to settle.
    void onFileFailure(const FileFailure& failure);
    // Runs work with failures collected; returns the first one.
    template <class Work>
    std::optional<FileFailure> collectingFailures(Work work) {
        struct Restore {
            SISHELLLMX& shell;
            bool outer;
            std::optional<FileFailure> before;
            ~Restore() {
                shell.collectFailures_ = outer;
                shell.collected_ = std::move(before);
            }
        } restore{*this, collectFailures_, std::exchange(collected_, std::nullopt)};
        collectFailures_ = true;
        work();
        return collected_;
    }
    void stopBySignal();
    // Closes every open unit from the highest down; failures collected, the first returned.
    std::optional<FileFailure> closeUnits(bool keepErrorFile);
    // Deletes the scratch files of the run that are present.
    void deleteScratchFiles(bool normalEnd);
    // Deletes the reusable outputs that no phase of this run has completed (still empty).
    void deleteUnfinishedOutputs();
    // Whether name is a regular file of no bytes.
    static bool isEmptyFile(const std::string& name);
    // Closes the units of the scratch files and deletes the files, as the error end does;
    // failures are not reported (the run is ending with an error).
    void removeScratchFiles();
    bool isScratchFile(std::string_view name, bool normalEnd) const;
    void writeLog(std::string_view line) { writeLine(files::UnitLog, line); }
    // Console of the run; inert in tests and with IoMode::StdOut.
    void consoleBeep();
    void consoleClear();
    void consoleCursorToLine20();
    void consoleMessage(std::string_view text, int line);
    void standardOutput(std::string_view line);
    // Reads the next line of a unit, whole.
    ReadStatus readRecordLine(int unit, std::string& line);
    // Length of the calendar period of the print option that begins at time.
    double printPeriodAt(double time) const;

    Modules& modules_;
    FortranUnits units_;
    WorkingFolderLock folderLock_;
    std::unique_ptr<WallClock> wallClock_;

    // Run id
    std::string project_;
    std::string argument_;  // the argument as given, for the folder it names
    bool projectSet_ = false;
    bool runIdDone_ = false;
    std::string runId_;                         // set once GETRUN has returned a valid run id
    std::vector<std::string> scratchFiles_;     // added by addScratchFile
    std::vector<std::string> reusableOutputs_;  // opened by OPENREUSABLEOUTPUT

    // Errors and warnings
    bool warnOncePending_ = true;
    bool collectFailures_ = false;          // file failures are kept, not raised
    std::optional<FileFailure> collected_;  // the first failure kept
    bool showErrorAlways_ = false;          // the error goes to the console in every mode
    bool errorInNoFile_ = false;    // the error is not the input's: a stop, the system, the program
    bool runEnding_ = false;        // CLOSEALLFILES has begun: no more stops by signal
    bool stoppedBySignal_ = false;  // the run ends because a stop signal came
    double notZeroTolerance_ = 1e-32;

    // Reader
    std::string recordLine_;  // the line of the record last found

    // Output formats
    std::optional<DateFormat> dateFormat_;
    std::optional<std::string> realFormat_;
    std::optional<FortranFormat> scalarLineFormat_;

    // Shell clock
    double timStart_ = 0.0;
    double timEnd_ = 0.0;
    double timShell_ = 0.0;
    double delTimShell_ = 0.0;
    double timNxtPrn_ = 0.0;
    double delTimPrn_ = 0.0;
    int optDelTimPrn_ = 0;
    double shellDayBase_ = 0.0;
    int shellMinutes_ = 0;
    bool shellCountStarted_ = false;
    double printDayBase_ = 0.0;
    int printHourCount_ = 0;
    bool printCountStarted_ = false;

    // Run options
    std::optional<OptHyd> optHyd_;
    std::optional<OptInp> optHydInp_;
    std::optional<OptTem> optTem_;
    bool hydPending_ = false;  // Automatic found <run id>.hyd: settled before the first phase
    bool temPending_ = false;  // the same for <run id>.tem
    std::optional<bool> optDelOutput_;
    std::optional<bool> exposureReport_;
    std::optional<bool> percentileReport_;
    std::optional<OptTimStp> optTimStp_;
    std::optional<bool> printCumulatives_;
    bool optDelOutputAsked_ = false;
};

}  // namespace limnex

// EXPOSURE: the input table "Targets", read once at the start of the substance phase.
// Each row is: name, TWA period (d), start and end of the time window within the year.
#include <string>

#include "exposure/exposure.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {
// Reads the target rows from the run's input, checks them and keeps them for the TWA calculation
// and the exposure files. GETTGTTABLE counts the rows first, sizes the name list and the table to
// that count, and then has readTargetRow fill one row at a time. Each accepted row is echoed to
// the target report and to the log, so both show the values as stored, not as typed.
constexpr const char* kRoutine = "GetTgtTable";
constexpr std::size_t kMaxWord = 17;  // longest name or period word of a row
constexpr std::size_t kNameLength = 12;

std::string lastRow(int i) {
    return "Last row read is " + FormatIntegerFit("i2", i);
}

// dd-Mon of a model time.
std::string dayMonth(double time) {
    // The text starts as dd-Mon-yyyy, so six characters give 01-Apr. The year is left out because
    // a window is placed in the target year later.
    return SISHELLLMX::DAYTOSTR(time).substr(0, 6);
}
}  // namespace

void EXPOSURE::GETTGTTABLE() {
    SISHELLLMX& shell = *modules_.shell;
    auto& units = shell.units();
    // The report is opened on the first call only; a later call goes on writing to the same unit.
    if (filTgt_ == 0) {
        filTgt_ = shell.FREEFIL();
        shell.DELETEFILEBYNAME(files::TargetTmpFile);
        shell.OPENAFTERDELETE(filTgt_, std::string(files::TargetTmpFile));
    }
    units.Rewind(files::UnitInput);
    units.WriteLine(files::UnitLog, std::string(80, '-'));
    units.WriteLine(files::UnitLog, "Target table :");

    shell.GETRECORD("Targets", 2);
    shell.COUNTRECORD("Targets", numTgt_);
    tgtNam_.assign(static_cast<std::size_t>(numTgt_), std::string(kNameLength, ' '));
    // X holds the row number; Y holds the period, the window start and the window end, in that
    // order.
    shell.CREATETABLE(tgtTab_, 3, numTgt_);

    shell.GETRECORD("Targets", 2);
    units.WriteLine(filTgt_, "* Targets:");
    for (int i = 1; i <= numTgt_; ++i) readTargetRow(i);
    // Without targets the report keeps its first line only, with no column heads for results.
    if (numTgt_ > 0) {
        units.WriteLine(filTgt_, " ");
        units.WriteLine(filTgt_, "* Target  TWA period    Maximum TWA             TWA");
        units.WriteLine(filTgt_, "*                       Start                  (ug/L)");
        units.WriteLine(filTgt_, "* " + std::string(53, '-'));
    }
    units.Flush(filTgt_);
    shell.GETRECORD("Targets", 2);
}

void EXPOSURE::readTargetRow(int i) {
    SISHELLLMX& shell = *modules_.shell;
    auto& units = shell.units();
    // Every row starts again from the head of the table and reads i lines, keeping the last: row 3
    // reads three. It therefore does not depend on where the row before left the input unit.
    shell.GETRECORD("Targets", 2);
    std::string line;
    ReadStatus status = ReadStatus::Ok;
    for (int k = 1; k <= i; ++k) {
        line.clear();
        status = units.ReadLine(files::UnitInput, line);
    }
    for (int j = 1; j <= 3; ++j) tgtTab_.Y(j, i) = 0.0;
    if (status != ReadStatus::Ok) {
        shell.FATALERROR(IoStat(ReadStatus::EndOfFile), kRoutine,
                         "Fatal while reading table Targets", lastRow(i));
    }
    shell.SPLITSTRING(line);
    if (shell.NUMWORD != 4) {
        shell.FATALERROR(-1, kRoutine,
                         "For target table format must be: Target Period Start date End date");
    }
    const std::string nameWord = shell.WORD(1);
    const std::string periodWord = shell.WORD(2);
    const std::string startWord = shell.WORD(3);
    const std::string endWord = shell.WORD(4);

    std::string name;
    double period = 0.0;
    const bool nameRead =
        nameWord.size() <= kMaxWord && ListReader(nameWord).Read(name) == ReadStatus::Ok;
    const bool periodRead = periodWord.size() <= kMaxWord &&
                            ListReader(periodWord, true).Read(period) == ReadStatus::Ok;
    if (!nameRead || !periodRead) {
        shell.FATALERROR(IoStat(ReadStatus::BadValue), kRoutine,
                         "Fatal while reading table Targets", lastRow(i),
                         "Name and period must be words of at most 17 characters, the period "
                         "a number: " +
                             nameWord + " " + periodWord);
    }
    // The hourly TWA needs a period of at least one shell step.
    const double step = shell.DELTIMSHELL();
    // Written as a negation so that a period that is not a number is refused as well. With daily
    // steps a period of 0.5 is refused; with a step of 0 only the sign is tested.
    if (!(period > 0.0) || (step > 0.0 && SISHELLLMX::LESSTHAN(period, step))) {
        shell.FATALERROR(-1, kRoutine, "Fatal while reading table Targets", lastRow(i),
                         "The TWA period of target " + TrimRight(name) +
                             " must be positive and at least one shell step: " + periodWord);
    }
    // Longer periods would make the history large and overflow the report's period fields.
    shell.CHECKLMXVALUE(kRoutine, lmxColumn("Targets", "TWA period"), period, line,
                        "The TWA period of target " + TrimRight(name) + " in table Targets");
    // Shorter names are filled with blanks and longer ones cut: a name of 17 characters passes the
    // check above but loses its last five. The fixed width keeps the names above their 12-column
    // values in the exposure file.
    name.resize(kNameLength, ' ');
    tgtNam_[static_cast<std::size_t>(i - 1)] = name.substr(0, kNameLength);
    tgtTab_.X(i) = i;
    tgtTab_.Y(1, i) = period;
    // A date that cannot be read names the table and the row it stands in.
    const std::string inputFile = files::runFile(shell.GETRUN(), files::ExtInput);
    const std::string where = "Table Targets, row " + std::to_string(i) + ": " + TrimBoth(line);
    // The dates are stored with the year they were read with, but copyTargetYear replaces it by
    // the target year, so only the day and month shape the window. An end before the start is
    // accepted here: inTimeWindow takes it as running over the year end.
    tgtTab_.Y(2, i) = shell.RDDATE(startWord, "StaPer", inputFile, where);
    tgtTab_.Y(3, i) = shell.RDDATE(endWord, "EndPer", inputFile, where);
    const std::string start = dayMonth(tgtTab_.Y(2, i));
    const std::string end = dayMonth(tgtTab_.Y(3, i));
    const std::string& stored = tgtNam_[static_cast<std::size_t>(i - 1)];
    units.Write(filTgt_,
                "(\"* \",a12,\" TWA period: \",f5.1,\" d\",\" Time window Start date: \",a7,"
                "\"  End date: \",a7)",
                {stored, period, start, end});
    units.Write(files::UnitLog,
                "(\"* Target:\",a12,\", Period:\",f6.1,\" d\",\"Time window Start date: \",a8,"
                "\"  End date: \",a8)",
                {stored, period, start, end});
}

}  // namespace limnex

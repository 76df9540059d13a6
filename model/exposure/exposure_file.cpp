// EXPOSURE: the end of the run for VELMOR and SORAM. Each compound's hourly table is read
// once; the rows of its target year become the exposure file <run id>_<n>.xpo, and the
// maximum TWA of every target within its time window of that year goes to "twa.tmp".
#include <cmath>
#include <string>
#include <vector>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {
constexpr std::size_t kValuesPerLine = 11;
constexpr std::size_t kValueWidth = 13;
constexpr std::size_t kFirstValueColumn = 28;  // 0-based: after time, date and their blanks
constexpr double kZeroTwa = 1e-30;

// One record of an hourly table.
struct HourlyRow {
    double time = 0.0;
    std::string date;            // 17 characters, as written
    std::vector<double> values;  // concentration, then the TWA of every target
};

bool readValues(std::string_view text, std::size_t from, std::size_t count,
                std::vector<double>& values) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = from + k * kValueWidth;
        if (at >= text.size()) return false;
        double value = 0.0;
        const std::string field = TrimBoth(text.substr(at, kValueWidth));
        if (field.empty() || ReadFirstReal(field, value) != ReadStatus::Ok) return false;
        values.push_back(value);
    }
    return true;
}

// Reads the next record (a line and, with more than ten targets, its continuation lines).
// False at the end of the table or on a record that cannot be read.
bool readHourlyRow(FortranUnits& units, int unit, std::size_t numValues, HourlyRow& row) {
    std::string line;
    if (units.ReadLine(unit, line) != ReadStatus::Ok || line.size() < kFirstValueColumn) {
        return false;
    }
    row.values.clear();
    if (ReadFirstReal(TrimBoth(std::string_view(line).substr(0, 9)), row.time) != ReadStatus::Ok) {
        return false;
    }
    row.date = line.substr(10, 17);
    std::size_t first = std::min(numValues, kValuesPerLine);
    if (!readValues(line, kFirstValueColumn, first, row.values)) return false;
    while (row.values.size() < numValues) {
        if (units.ReadLine(unit, line) != ReadStatus::Ok) return false;
        const std::size_t more = std::min(numValues - row.values.size(), kValuesPerLine);
        if (!readValues(line, 0, more, row.values)) return false;
    }
    return true;
}

// The text of FLOATTOSTRING4 without its blanks, right-aligned in 12 columns.
std::string valueRight12(double x) {
    std::string text;
    SISHELLLMX::FLOATTOSTRING4(text, x);
    text = TrimBoth(text);
    if (text.size() > 12) text.resize(12);
    return std::string(12 - text.size(), ' ') + text;
}

// Distances of the target stretch are sums of segment lengths: equal within a micrometre.
bool nearDistance(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// A distance in m to the millimetre, without trailing zeros: 25, 33.333.
std::string distanceText(double d) {
    std::string text = TrimBoth(FormatRealFit("f16.3", d));
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Start or end of a target's window placed in the target year.
DATERECORD inYear(SISHELLLMX& shell, double time, int year) {
    DATERECORD date = shell.STRTODATE(SISHELLLMX::DAYTOSTR(time));
    date.year = year;
    return date;
}

// The row written for a target none of whose TWAs of the target year falls in its window.
constexpr const char* kNoTwaInWindow = "no TWA of the run in its time window";
}  // namespace

bool EXPOSURE::inTimeWindow(double day, double start, double end) {
    // Both days are inside; a window whose end lies before its start in the calendar runs
    // over the year end: from its start to 31 December and from 1 January to its end.
    if (start <= end) return day >= start && day <= end;
    return day >= start || day <= end;
}

std::string EXPOSURE::exposureFileName(const std::string& runId, int cmp) {
    return TrimRight(runId) + "_" + std::to_string(cmp) + ".xpo";
}

std::string EXPOSURE::twaHead(double period) {
    const long long whole = std::llround(period);
    if (whole < 10) return FormatLine("(7x,a4,i1,a1)", {"TWA-", whole, "d"});
    if (whole < 100) return FormatLine("(6x,a4,i2,a1)", {"TWA-", whole, "d"});
    return FormatLine("(5x,a4,i3,a1)", {"TWA-", whole, "d"});
}

EXPOSURE::StretchKey EXPOSURE::stretchKey(CallingProgram cp, const AveragedStretch& stretch) {
    // The program's own texts name the part each calling program's scenarios average: 0 to
    // 100 m, for VELMOR 200 to 300 m. Another part is named by its distances.
    const double from = cp == CallingProgram::Velmor ? 200.0 : 0.0;
    const bool ownPart = nearDistance(stretch.from, from) && nearDistance(stretch.to, from + 100.0);
    StretchKey key;
    if (ownPart) {
        key.part.push_back(
            "* All concentrations concern the average of the 100 m evaluation part of the water "
            "course ");
    } else {
        key.part.push_back(
            "* All concentrations concern the average of the part of the water course "
            "between " +
            distanceText(stretch.from) + " and " + distanceText(stretch.to) +
            " m from the upstream edge.");
    }
    if (cp == CallingProgram::Velmor) {
        if (ownPart) key.part.push_back("* (between 200 to 300 m from the upstream edge).");
        key.part.push_back("* Concentrations are expressed in ug/L.");
    } else if (cp == CallingProgram::Soram) {
        key.part.push_back(
            "* The target year is defined as the year in which the max. concentration in water is "
            "closest ");
        key.part.push_back(
            "* to the target percentile peak concentration. Concentrations are expressed in "
            "ug/L.");
    }
    std::string segments = "all segments";
    if (stretch.first == stretch.last && stretch.numSeg > 1)
        segments = "segment " + std::to_string(stretch.first);
    else if (stretch.first != 1 || stretch.last != stretch.numSeg)
        segments =
            "segments " + std::to_string(stretch.first) + " to " + std::to_string(stretch.last);
    key.conWatTgt =
        "* ConWatTgt    Concentration in water layer averaged over " + segments + " at the end";
    return key;
}

void EXPOSURE::writeExposureHeader(int unit, int cmp, int year) {
    auto& units = modules_.shell->units();
    const CallingProgram cp = modules_.shell->CALLINGPROGRAM;
    const std::string dashes = "* " + std::string(80, '-');
    units.Write(unit,
                "(\"* Table: Exposure concentrations of substance \",a,\" in the water layer in "
                "the target year \",i4)",
                {TrimRight(modules_.compounds->CMPNAME(cmp)), year});
    units.WriteLine(unit, dashes);
    units.WriteLine(unit, "* Key to the table");
    const StretchKey key = stretchKey(cp, averagedStretch());
    units.WriteLine(unit, "* ");
    for (const std::string& line : key.part) units.WriteLine(unit, line);
    units.WriteLine(unit, "* ");
    units.WriteLine(unit, "* Time         Time after start of simulation (days)");
    units.WriteLine(unit, key.conWatTgt);
    units.WriteLine(unit, "*              of each hour");
    units.WriteLine(unit,
                    "* TWA-[T]d     Time Weighted Average concentration for a time window of T "
                    "days");
    units.WriteLine(unit, "* ");
    units.WriteLine(unit, dashes);
    std::string names = "*" + std::string(41, ' ');
    std::string heads = "*Time     Date              ConWatTgt";
    for (int t = 1; t <= numTgt_; ++t) {
        names += " " + TGTNAM(t);
        heads += twaHead(TGTPERIOD(t));
    }
    units.WriteLine(unit, names);
    units.WriteLine(unit, heads);
}

void EXPOSURE::OUTPUTEXPOSURETWA() {
    Modules& m = modules_;
    SISHELLLMX& shell = *m.shell;
    auto& units = shell.units();
    const int numCmp = m.compounds->GETNUMCMP();
    // The hourly tables exist from the first substance step on.
    setUpTargetTwaOnce();
    const std::string runId = shell.GETRUN();
    std::vector<int> filPec(static_cast<std::size_t>(numCmp), 0);
    for (int i = 1; i <= numCmp; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        filPec[k] = shell.FREEFIL();
        const std::string name = exposureFileName(runId, i);
        shell.DELETEFILEBYNAME(name);
        units.OpenNew(filPec[k], name);
        writeExposureHeader(filPec[k], i, m.balance->YEAPER(i));
    }
    const int twaUnit = shell.FREEFIL();
    shell.DELETEFILEBYNAME(files::TwaTmpFile);
    units.OpenNew(twaUnit, std::string(files::TwaTmpFile));
    for (int i = 1; i <= numCmp; ++i) {
        copyTargetYear(i, filPec[static_cast<std::size_t>(i - 1)], twaUnit);
        units.Flush(filPec[static_cast<std::size_t>(i - 1)]);
    }
    units.Close(twaUnit);
}

void EXPOSURE::copyTargetYear(int cmp, int unit, int twaUnit) {
    Modules& m = modules_;
    SISHELLLMX& shell = *m.shell;
    auto& units = shell.units();
    const auto k = static_cast<std::size_t>(cmp - 1);
    const int year = m.balance->YEAPER(cmp);
    const auto numTgt = static_cast<std::size_t>(numTgt_);
    std::vector<double> start(numTgt), end(numTgt);
    for (int t = 1; t <= numTgt_; ++t) {
        start[static_cast<std::size_t>(t - 1)] =
            SISHELLLMX::GETDAYNUMBER(inYear(shell, TGTSTART(t), year));
        end[static_cast<std::size_t>(t - 1)] =
            SISHELLLMX::GETDAYNUMBER(inYear(shell, TGTEND(t), year));
    }
    std::vector<double> twaMax(numTgt, 0.0), dayNrTwa(numTgt, 0.0);
    std::vector<bool> seen(numTgt, false);  // a row of the window was read

    const int hourly = filExpTmp_[k];
    units.Rewind(hourly);
    HourlyRow row;
    std::vector<FormatItem> items;
    while (readHourlyRow(units, hourly, numTgt + 1, row)) {
        const DATERECORD date = shell.STRTODATE(row.date);
        if (static_cast<int>(date.year) != year) continue;
        items.clear();
        items.emplace_back(row.time);
        items.emplace_back(row.date);
        items.emplace_back(row.values[0] * 1000.0);
        const double day = SISHELLLMX::GETDAYNUMBER(date);
        for (std::size_t t = 0; t < numTgt; ++t) {
            double& twa = row.values[t + 1];
            if (twa < kZeroTwa) twa = 0.0;
            items.emplace_back(twa * 1000.0);
            if (!inTimeWindow(day, start[t], end[t])) continue;
            seen[t] = true;
            if (SISHELLLMX::GREATERTHAN(twa, twaMax[t])) {
                twaMax[t] = twa;
                // The row's time is read back with three decimals of a day; rows lie on
                // whole hours.
                dayNrTwa[t] = std::round(row.time * 24.0) / 24.0;
            }
        }
        static const FortranFormat rowFormat("(f9.3,1x,a17,1x,11(1x,g12.4))");
        units.Write(unit, rowFormat, std::span<const FormatItem>(items));
    }
    units.CloseAndDelete(hourly);

    units.WriteLine(twaUnit, "* Results for substance: " + TrimRight(m.compounds->CMPNAME(cmp)));
    for (int t = 1; t <= numTgt_; ++t) {
        const auto j = static_cast<std::size_t>(t - 1);
        const double period = TGTPERIOD(t);
        if (!seen[j]) {
            units.Write(twaUnit, "(a11,2x,f7.2,4x,a)",
                        {TGTNAM(t).substr(0, 11), period, std::string(kNoTwaInWindow)});
            continue;
        }
        units.Write(twaUnit, "(a11,2x,f7.2,4x,a17,1x,a12)",
                    {TGTNAM(t).substr(0, 11), period,
                     SISHELLLMX::DAYTOSTR(shell.TIMSTART() + dayNrTwa[j] - period),
                     valueRight12(twaMax[j] * 1000.0)});
    }
    units.WriteLine(twaUnit, "* ");
}

}  // namespace limnex

// EXPOSURE: the end of the run for VELMOR and SORAM. Each compound's hourly table is read
// once; the rows of its target year become the exposure file <run id>_<n>.xpo, and the
// maximum TWA of every target within its time window of that year goes to "twa.tmp".
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "exposure/hourly_record.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {
constexpr double kZeroTwa = 1e-30;

// What the file shows of a value: its four digits (g12.4), read back.
double shown(double value) {
    double read = 0.0;
    return ReadFirstReal(TrimBoth(FormatReal("g12.4", value)), read) == ReadStatus::Ok ? read
                                                                                       : value;
}

// A value of the exposure file in its 12 columns. Past an exponent of 99 the form drops its
// E (0.3053-100), which readers of numbers take for no number: the E goes back in.
std::string xpoField(double value) {
    std::string text = FormatReal("g12.4", value);
    if (text.find('E') != std::string::npos) return text;
    const std::size_t sign = text.find_last_of("+-");
    if (sign == std::string::npos || sign == 0 || !std::isdigit(text[sign - 1])) return text;
    text.insert(sign, 1, 'E');
    if (text.front() == ' ') {
        text.erase(0, 1);
    } else {
        // No blank in front: the leading zero of the mantissa makes room.
        text.erase(text.find("0."), 1);
    }
    return text;
}

// A TWA above the maximum so far: larger by more than the rounding of its sums, relative to
// its size, so that among equal TWAs the first row stays, and a maximum of 1e-9 g.m-3 is
// found as surely as one of 1 g.m-3.
bool above(double twa, double max) {
    return twa > max + 1e-9 * std::fabs(max);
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

// The rows written for a target none of whose TWAs of the target year falls in its window,
// and for one whose window holds no TWA above zero.
constexpr const char* kNoTwaInWindow = "no TWA of the run in its time window";
constexpr const char* kNoTwaAboveZero = "no TWA above zero in its time window";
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

std::string EXPOSURE::minuteText(double time) {
    double day = std::floor(time);
    long long minutes = std::llround((time - day) * 1440.0);
    if (minutes == 1440) {
        day += 1.0;
        minutes = 0;
    }
    if (minutes % 30 == 0) return SISHELLLMX::DAYTOSTR(day + static_cast<double>(minutes) / 1440.0);
    return SISHELLLMX::DAYTOSTR(day).substr(0, 11) +
           FormatLine("(\"-\",i2.2,\"h\",i2.2)", {minutes / 60, minutes % 60});
}

std::string EXPOSURE::twaHead(double period) {
    const long long whole = std::llround(period);
    if (std::fabs(period - static_cast<double>(whole)) <= 1e-9 * std::max(1.0, period)) {
        if (whole < 10) return FormatLine("(7x,a4,i1,a1)", {"TWA-", whole, "d"});
        if (whole < 100) return FormatLine("(6x,a4,i2,a1)", {"TWA-", whole, "d"});
        return FormatLine("(5x,a4,i3,a1)", {"TWA-", whole, "d"});
    }
    // A period of part of a day: its decimals, up to four while the number takes at most
    // seven columns, without trailing zeros but one.
    const int decimals = period < 100.0 ? 4 : 3;
    std::string number = TrimBoth(FormatRealFit("f16." + std::to_string(decimals), period));
    while (number.back() == '0' && number[number.size() - 2] != '.') number.pop_back();
    const std::string head = "TWA-" + number + "d";
    return std::string(head.size() < 13 ? 13 - head.size() : 1, ' ') + head;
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
    // Per target: the largest TWA of its window, what the file shows of it, and the time of
    // its row.
    std::vector<double> twaMax(numTgt, 0.0), twaShown(numTgt, 0.0), timeMax(numTgt, 0.0);
    std::vector<bool> seen(numTgt, false);  // a row of the window was read

    const int hourly = filExpTmp_[k];
    units.Rewind(hourly);
    HourlyRecord row;
    std::string line;
    std::vector<FormatItem> items;
    while (units.ReadLine(hourly, line) == ReadStatus::Ok &&
           readHourlyRecord(line, numTgt + 1, row)) {
        const DATERECORD date = shell.STRTODATE(row.date);
        if (static_cast<int>(date.year) != year) continue;
        items.clear();
        items.emplace_back(row.shownTime);
        items.emplace_back(row.date);
        items.emplace_back(xpoField(shown(row.values[0]) * 1000.0));
        const double day = SISHELLLMX::GETDAYNUMBER(date);
        for (std::size_t t = 0; t < numTgt; ++t) {
            double twa = row.values[t + 1];
            if (twa < kZeroTwa) twa = 0.0;
            double twaFile = shown(twa);
            if (twaFile < kZeroTwa) twaFile = 0.0;
            items.emplace_back(xpoField(twaFile * 1000.0));
            if (!inTimeWindow(day, start[t], end[t])) continue;
            seen[t] = true;
            if (above(twa, twaMax[t])) {
                twaMax[t] = twa;
                twaShown[t] = twaFile;
                timeMax[t] = row.time;
            }
        }
        static const FortranFormat rowFormat("(f9.3,1x,a17,1x,11(1x,a12))");
        units.Write(unit, rowFormat, std::span<const FormatItem>(items));
    }
    units.CloseAndDelete(hourly);

    units.WriteLine(twaUnit, "* Results for substance: " + TrimRight(m.compounds->CMPNAME(cmp)));
    for (int t = 1; t <= numTgt_; ++t) {
        const auto j = static_cast<std::size_t>(t - 1);
        const double period = TGTPERIOD(t);
        if (!seen[j] || twaMax[j] == 0.0) {
            units.Write(twaUnit, "(a11,2x,f7.2,4x,a)",
                        {TGTNAM(t).substr(0, 11), period,
                         std::string(seen[j] ? kNoTwaAboveZero : kNoTwaInWindow)});
            continue;
        }
        // The maximum as the file shows it in its row; its period starts a period before.
        units.Write(
            twaUnit, "(a11,2x,f7.2,4x,a17,1x,a12)",
            {TGTNAM(t).substr(0, 11), period, minuteText(shell.TIMSTART() + timeMax[j] - period),
             valueRight12(twaShown[j] * 1000.0)});
    }
    units.WriteLine(twaUnit, "* ");
}

}  // namespace limnex

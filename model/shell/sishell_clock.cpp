// The shell clock, the print schedule and the wall clock.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "shell/sishell.h"

namespace limnex {

namespace {

// Keeps simulated time in days and decides when the next print is due. RDTIMERS reads the start,
// the end and the print option and sets the first print time; from there UPDATESHELLTIM advances
// the clock by the step given to SETDELTIMSHELL, and SETTIMNXTPRN moves the print time on by one
// period. Hourly prints and hourly or ten-minute clock steps are counted as well as added, so that
// both times come back to exact whole days. To start over, RESETSHELLTIM must run before
// RESETSHELLTIMPRN, which works from the clock's current value.
constexpr double tenMinuteStep = 1.0 / 144.0;

// The order follows the word list that RDTIMERS hands to RDOPTION, counted from 1; a change in one
// needs the same change in the other.
enum PrintOption { Hour = 1, Day, Decade, Month, Year, Automatic, Other };

}  // namespace

LocalTime SystemWallClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The C library counts years from 1900 and months from 0; both are shifted to calendar numbers
    // here.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SISHELLLMX::SETWALLCLOCK(std::unique_ptr<WallClock> clock) {
    wallClock_ = std::move(clock);
}

// Gives the seconds since midnight on the wall clock, not processor time: 01:02:03 yields 3723.
void SISHELLLMX::CPU_TIME(int& seconds) const {
    const LocalTime t = wallClock_->now();
    seconds = t.hour * 3600 + t.minute * 60 + t.second;
}

int SISHELLLMX::ELAPSEDSECONDS(int start, int end) {
    // Both readings are seconds of the day; a run that passes midnight has wrapped once.
    const int elapsed = end - start;
    // A start of 86390 and an end of 20 differ by -86370, which becomes 30 seconds. Whole days
    // cannot be seen from two such readings.
    return elapsed < 0 ? elapsed + 86400 : elapsed;
}

void SISHELLLMX::RDTIMERS() {
    // A date with an hour part reads as that hour; the simulation still starts and ends
    // on whole days.
    double start = 0.0;
    RDFLOAT(start, "TimStart", {}, {}, {}, true);
    start = std::floor(start);
    timShell_ = timStart_ = start;
    if (start < 0.0) FATALERROR(-1, "RdTimers", "TimStart before 01-Jan-1900");

    double end = 0.0;
    RDFLOAT(end, "TimEnd", {}, {}, {}, true);
    end = std::floor(end);
    // The day TimEnd is itself simulated, so equal start and end dates give a run of one day.
    timEnd_ = end + 1.0;
    if (end < start) FATALERROR(-1, "RdTimers", "TimEnd < TimStart");

    RDOPTION("OptDelTimPrn", "Hour Day Decade Month Year Automatic Other", optDelTimPrn_);
    double interval = 0.0;
    int index = 0;
    int length = 0;
    const std::string recommend = "We recommend to start at January 1 of any year";
    switch (optDelTimPrn_) {
        case Hour:
            interval = HourInDays;
            break;
        case Day:
            interval = 1.0;
            break;
        case Decade:
            GETOUTPUTDECADE(start + 1.0, index, length);
            // Length 0 means that no period begins at the start date; going on would give a print
            // interval of zero.
            if (length == 0) {
                FATALERROR(-1, "RdTimers", "OptDelTimPrn was set to Decade",
                           "TimStart must be set equal to the beginning of a decade", recommend);
            }
            interval = length;
            break;
        case Month:
            GETOUTPUTMONTH(start, index, length);
            if (length == 0) {
                FATALERROR(-1, "RdTimers", "OptDelTimPrn was set to Month",
                           "TimStart must be set equal to the beginning of a month", recommend);
            }
            interval = length;
            break;
        case Year:
            GETOUTPUTYEAR(start, length);
            if (length == 0) {
                FATALERROR(-1, "RdTimers", "OptDelTimPrn was set to Year",
                           "TimStart must be set equal to the beginning of a year", recommend);
            }
            interval = length;
            break;
        case Automatic:
            // A span of 3650 days is printed every 3 days; one of 500 days gives 0 after
            // truncation and is raised to daily.
            interval = std::max(1.0, std::trunc((end - start) / 1000.0));
            break;
        default: {
            double every = 0.0;
            RDFLOAT(every, "DelTimPrn", "(d)", 1.0);
            if (NOTEQUAL(std::fmod(every, 1.0), 0.0)) {
                char value[40];
                std::snprintf(value, sizeof value, "%.10g", every);
                FATALERROR(-1, "RdTimers", "Print time step should be integer",
                           "DelTimPrn is " + std::string(value) +
                               " (d): set it to a whole number of days");
            }
            interval = every;
            break;
        }
    }
    delTimPrn_ = interval;
    timNxtPrn_ = timShell_ + delTimPrn_;
}

void SISHELLLMX::SETDELTIMSHELL(double step) {
    delTimShell_ = step;
}

void SISHELLLMX::UPDATESHELLTIM() {
    timShell_ += delTimShell_;
    // Repeated addition of 1/24 or 1/144 drifts: once per day the clock is set to the exact
    // whole day.
    const bool hourly = delTimShell_ == HourInDays;
    const bool tenMinutes = delTimShell_ == tenMinuteStep;
    // The comparisons above are exact, so a step counts as hourly or ten-minute only if it equals
    // the constant bit for bit; any other step keeps the plain sum.
    if (!hourly && !tenMinutes) return;
    if (!shellCountStarted_) {
        shellCountStarted_ = true;
        shellDayBase_ = timStart_;
        NUMHOURSHELL = 0;
        shellMinutes_ = 0;
    }
    bool dayComplete = false;
    if (hourly) {
        ++NUMHOURSHELL;
        if (NUMHOURSHELL == 24) {
            NUMHOURSHELL = 0;
            dayComplete = true;
        }
    } else {
        shellMinutes_ += 10;
        if (shellMinutes_ == 1440) {
            shellMinutes_ = 0;
            dayComplete = true;
        }
    }
    if (dayComplete) {
        // The day base replaces the sum: from a start at 100, 24 hourly or 144 ten-minute steps
        // end on exactly 101, which is then the base of the next day.
        timShell_ = shellDayBase_ + 1.0;
        shellDayBase_ = timShell_;
    }
}

// Decades, months and years differ in length, so theirs is looked up for the period at the given
// time; the other options keep the interval already in force.
double SISHELLLMX::printPeriodAt(double time) const {
    int index = 0;
    int length = 0;
    switch (optDelTimPrn_) {
        case Decade:
            GETOUTPUTDECADE(time + 1.0, index, length);
            return length;
        case Month:
            GETOUTPUTMONTH(time, index, length);
            return length;
        case Year:
            GETOUTPUTYEAR(time, length);
            return length;
        default:
            return delTimPrn_;
    }
}

void SISHELLLMX::SETTIMNXTPRN() {
    // The length must be taken before the addition, while timNxtPrn_ still marks the start of the
    // period to be added.
    delTimPrn_ = printPeriodAt(timNxtPrn_);
    timNxtPrn_ += delTimPrn_;
    if (delTimPrn_ != HourInDays) return;
    if (!printCountStarted_) {
        printCountStarted_ = true;
        printDayBase_ = timStart_;
        // The first print time, one hour after the start, was set without passing through here;
        // counting it as 1 lets the increment below make this one hour 2.
        printHourCount_ = 1;
    }
    ++printHourCount_;
    if (printHourCount_ == 24) {
        printHourCount_ = 0;
        timNxtPrn_ = printDayBase_ + 1.0;
        printDayBase_ = timNxtPrn_;
    }
}

void SISHELLLMX::RESETSHELLTIM() {
    timShell_ = timStart_;
    // The next counted step then takes timStart_ as its day base again and also clears the
    // minutes.
    shellCountStarted_ = false;
    NUMHOURSHELL = 0;
}

void SISHELLLMX::RESETSHELLTIMPRN() {
    delTimPrn_ = printPeriodAt(timShell_);
    timNxtPrn_ = timShell_ + delTimPrn_;
    // Hourly counting resumes from timStart_, which fits only if the clock has already been set
    // back to it.
    printCountStarted_ = false;
}

}  // namespace limnex

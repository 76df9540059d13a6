// Result lines of the output file and number texts.

#include <algorithm>
#include <cmath>

#include "shell/sishell.h"

namespace limnex {

// The cast ties the enum values to the word order counted from 1; reordering the words means
// reordering the enum.
DateFormat SISHELLLMX::DATEFORMAT() {
    if (!dateFormat_) {
        int index = 0;
        RDOPTION("DateFormat", "DaysFromSta DaysFrom1900 Years", index);
        dateFormat_ = static_cast<DateFormat>(index);
    }
    return *dateFormat_;
}

std::string SISHELLLMX::REALFORMAT() {
    if (!realFormat_) {
        std::string word;
        RDSTRING("RealFormat", word);
        // The format is checked when it is read: a bad one would otherwise stop the run at
        // the first result line, far from its cause.
        try {
            // The formatted text is dropped: the call is made only for the exception that a bad
            // format raises.
            FormatReal(word, 1.0);
        } catch (const FormatError&) {
            FATALERROR(-1, "RealFormat", "Illegal format in record RealFormat: " + word,
                       "Format must be one real item such as e12.4, g13.5 or f10.3");
        }
        realFormat_ = word;
    }
    return *realFormat_;
}

// Nine characters with three decimals hold a day number such as 36524.500 exactly.
std::string SISHELLLMX::TIMEFORMAT() {
    return "f9.3";
}

// Looks for a record named print_ plus the variable name. The record is optional: when it is
// missing, RDOPTION hands back OptionMissing instead of stopping the run. Nothing is held, so each
// call searches the input from its top.
PrintSwitch SISHELLLMX::PRINTSWITCH(std::string_view name) {
    int index = 0;
    RDOPTION("print_" + std::string(name), "No Yes", index, files::UnitInput, false);
    return static_cast<PrintSwitch>(index);
}

// Gives the middle of the print interval that ends at time, never before the run's start. With a
// start of 0 and an interval of 1, time 10 gives 9.5, while time 0 would give -0.5 and is raised
// to 0.
double SISHELLLMX::PRINTTIMESTAMP(double time) {
    return std::max(timStart_, time - 0.5 * delTimPrn_);
}

// Converts a stamp from PRINTTIMESTAMP to the chosen date format. A stamp of 9.5 in a run starting
// at 4 becomes 5.5 for DaysFromStart, and stays 9.5 for DaysFrom1900.
double SISHELLLMX::PRINTTIMECOLUMN(double timeStamp) {
    switch (DATEFORMAT()) {
        case DateFormat::DaysFromStart:
            return std::max(0.0, timeStamp - timStart_);
        case DateFormat::Years:
            return DAYTOYEAR(timeStamp);
        case DateFormat::DaysFrom1900:
            break;
    }
    return timeStamp;
}

// Tiny values of either sign become a plain zero, so -1e-60 prints as 0. NaN fails the comparison
// and passes through unchanged.
double SISHELLLMX::PRINTVALUE(double value) {
    return std::abs(value) < 1e-50 ? 0.0 : value;
}

// The switch found goes back to the caller through switch_. The unit line is written before the
// time check, so a call at the run's start can give a unit line without a result line.
void SISHELLLMX::PRINTFLOAT(double time, double value, std::string_view name, PrintSwitch& switch_,
                            std::string_view unit, std::string_view cumulativeUnit) {
    switch_ = PRINTSWITCH(name);
    if (switch_ == PrintSwitch::Yes) {
        const std::string_view shown = PRINTCUMULATIVES() ? cumulativeUnit : unit;
        writeLine(files::UnitOutput,
                  "* Unit for " + std::string(name) + " is " + std::string(shown));
    }
    const double shownValue = PRINTVALUE(value);
    const double stamp = PRINTTIMESTAMP(time);
    // PRINTTIMESTAMP clamps to the start, so equality means that no interval has passed yet. With
    // a start of 0 and an interval of 1, time 0 is skipped and time 1 is written with stamp 0.5.
    if (!(stamp > timStart_) || switch_ != PrintSwitch::Yes) return;
    // Built once, since both parts stay fixed for the run; a RealFormat of e12.4 gives
    // (f9.3,1x,a18,1x,a,1x,e12.4).
    if (!scalarLineFormat_) {
        scalarLineFormat_.emplace("(" + TIMEFORMAT() + ",1x,a18,1x,a,1x," + REALFORMAT() + ")");
    }
    // A value too large for RealFormat widens its field: the result is never lost.
    units_.Write(files::UnitOutput, *scalarLineFormat_,
                 {PRINTTIMECOLUMN(stamp), DAYTOSTR(stamp), std::string(name), shownValue},
                 RealOverflow::Widen);
}

namespace {

// x as fixed-point text of 11 characters with the decimals of its band.
std::string fixed11(int decimals, double x) {
    return FormatReal("f11." + std::to_string(decimals), x);
}

}  // namespace

// Below 0.01 each band keeps about one significant digit: 0.0004567 falls under 1e-3, gets four
// decimals and shows 0.0005. A negative value that EQUAL does not take for zero ends in the "<
// 1e-6" text.
void SISHELLLMX::FLOATTOSTRING(std::string& text, double x) {
    if (EQUAL(x, 0.0)) {
        text = "0";
    } else if (x < 1e-6) {
        text = "< 1e-6";
    } else if (x < 1e-5) {
        text = fixed11(6, x);
    } else if (x < 1e-4) {
        text = fixed11(5, x);
    } else if (x < 1e-3) {
        text = fixed11(4, x);
    } else if (x < 1e-2) {
        text = fixed11(3, x);
    } else {
        text = fixed11(2, x);
    }
}

// Keeps four significant digits from 0.001 up to 1000: 0.1234 gets four decimals, 12.34 gets two.
void SISHELLLMX::FLOATTOSTRING4(std::string& text, double x) {
    // Written as a negation so that NaN lands here too, along with zero and negative values.
    if (!(x >= 1e-6)) {
        text = "< 1e-6";
    } else if (x < 0.01) {
        text = fixed11(6, x);
    } else if (x < 0.1) {
        text = fixed11(5, x);
    } else if (x < 1.0) {
        text = fixed11(4, x);
    } else if (x < 10.0) {
        text = fixed11(3, x);
    } else if (x < 100.0) {
        text = fixed11(2, x);
    } else {
        text = fixed11(1, x);
    }
}

}  // namespace limnex

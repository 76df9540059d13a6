// The progress display of the three run phases on the console.
#include <cmath>

#include "main/limnex.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "shell/fortran_format.h"

namespace limnex {

using namespace mainprog;

namespace {

// A text field of the given width: cut, or blank-padded on the right (Fortran "aN").
std::string field(const std::string& text, std::size_t width) {
    std::string result = text.substr(0, width);
    result.resize(width, ' ');
    return result;
}

// FLOATTOSTRING hands its text back through its first argument; this wrapper returns it, so that a
// number can be used inside a concatenation.
std::string floatText(double x) {
    std::string text;
    SISHELLLMX::FLOATTOSTRING(text, x);
    return text;
}

}  // namespace

// Code 1 shows the run line, and 21, 22 and 23 show the progress of a phase, all three on row 24.
// Only code 23 also writes outside whole days: its row 26 is renewed at every call.
void LIMNEX::PRINTDATETOSCREEN(int code) {
    auto& shell = *modules_.shell;
    auto& console = *modules_.console;
    // The console mode is tested here alone, so the callers build their texts in every mode.
    const auto show = [&](const std::string& text, int row) {
        if (ioMode() == IoMode::Console) console.PRINTMESSAGE(text, row);
    };

    // Most of the display is renewed only at whole days.
    const double timShell = shell.TIMSHELL();
    // The remainder is the part of the day gone by: 12.25 leaves 0.25 and skips the block, 12.0
    // enters it.
    if (shell.EQUAL(std::fmod(timShell, 1.0), 0.0)) {
        const std::string date = field(SISHELLLMX::DAYTOSTR(timShell), 11);
        // Kept in a member because row 26 is also written between whole days and then shows this
        // older value.
        keptDelTimWat_ = modules_.timer->GETDELTIMWAT();
        if (code == 1) {
            const std::string runId = TrimRight(shell.GETRUN());
            auto& compounds = *modules_.compounds;
            const int numCmp = compounds.GETNUMCMP();
            std::string text;
            if (numCmp > 0) {
                text = " The run ID is: " + runId + "; substance(s): ";
                for (int c = 1; c <= numCmp; ++c) {
                    // TrimRight drops the blank after the previous comma, so that exactly one
                    // blank precedes each name.
                    text = TrimRight(text) + " " + TrimRight(compounds.CMPNAME(c));
                    if (c < numCmp) text += ", ";
                }
            } else {
                text = " The run ID is: " + runId;
            }
            show(text, 18);
            show("", 19);
        } else if (code == 21) {
            show(" Hydrology simulated: " + date, 24);
        } else if (code == 22) {
            show(" Temperature simulated: " + date, 24);
        } else if (code == 23) {
            auto& balance = *modules_.balance;
            show(" Mass balance simulated: " + date + " ; " + "    Mass in water layer : " +
                     TrimBoth(floatText(balance.AMAWATLAY(1) * 1000.0)) + "  mg",
                 24);
            // With a start at 100 and an end at 300, time 150 gives 25 %.
            const double done =
                100.0 * (timShell - shell.TIMSTART()) / (shell.TIMEND() - shell.TIMSTART());
            show(" Done                  :    " + FormatReal("f6.2", done) + " % " +
                     ";     Mass in sediment    : " +
                     TrimBoth(floatText(balance.AMASED(1) * 1000.0)) + "  mg",
                 25);
        }
    }
    if (code == 23) {
        // The kept step: the first 7 characters of its left-adjusted text of 250 (a short
        // number keeps its trailing blanks), right-aligned in 10.
        std::string step = TrimBoth(floatText(keptDelTimWat_));
        // The length is now exactly 7, so the padding below is 3 blanks and its unsigned
        // subtraction cannot wrap.
        step.resize(7, ' ');
        const int numSeg = modules_.waterLayer->GETNUMSEG();
        // Metres per second to metres per day, at the last segment: 0.01 becomes 864.
        const double velocity = modules_.hydrology->VELWATFLW(numSeg) * 86400.0;
        show(" Calc. time step (wl)  :" + std::string(10 - step.size(), ' ') + step + " s" + " ; " +
                 "    Flow velocity       : " + TrimBoth(floatText(velocity)) + " m/d",
             26);
    }
}

}  // namespace limnex

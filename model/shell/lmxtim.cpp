/*
 * Keeps the substance clock, in days, and the water and sediment steps, in seconds, within each
 * shell step. GETNUMTIMSTPWAT has the handed-in chooser fill the steps and counts, so
 * SETSTEPCHOOSER must come first; until then the step getters return their zero start values.
 * SYNCHRONIZETIMLMX ties the clock back to the shell time.
 */
#include "shell/lmxtim.h"

#include <stdexcept>

#include "shell/sishell.h"

namespace limnex {

int TIMER::GETNUMTIMSTPWAT() {
    if (!chooseSteps_) throw std::logic_error("TIMER: no step chooser was handed in");
    chooseSteps_(numTimStpWat_, numTimStpSed_, delTimWat_, delTimSed_, numStpWatInTimStpSed_);
    return numTimStpWat_;
}

double TIMER::delTimWatOfRun() const {
    auto& shell = *modules_.shell;
    // A hydrology-only run never chooses water steps: its balance terms use the shell step.
    if (shell.OPTHYD() == OptHyd::Only) return shell.DELTIMSHELLINP() * SecondsPerDay;
    // From now on the inline GETDELTIMWAT skips the shell; a hydrology-only run never gets here
    // and asks each time.
    notHydrologyOnly_ = true;
    return delTimWat_;
}

void TIMER::SYNCHRONIZETIMLMX() {
    timLmx_ = modules_.shell->TIMSHELL();
}

bool TIMER::SHELLSTEPENDSRUN() const {
    const SISHELLLMX& shell = *modules_.shell;
    const double after = shell.TIMSHELL() + shell.DELTIMSHELL();
    // EQUAL decides only while the sum is still below TIMEND, where rounding can leave the last
    // step.
    return !(after < shell.TIMEND()) || SISHELLLMX::EQUAL(after, shell.TIMEND());
}

void TIMER::PRINTDELTIMLMX() {
    if (printFirstCall_) {
        printFirstCall_ = false;
        return;
    }
    modules_.shell->PRINTFLOAT(timLmx_, delTimWat_, "DelTimWat", printSwitch_, "(d)", "(d)");
}

}  // namespace limnex

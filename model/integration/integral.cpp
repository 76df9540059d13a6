#include "integration/integral.h"

#include <algorithm>
#include <cmath>

#include "shell/lmxtim.h"
#include "shell/sishell.h"

namespace limnex {

void INTEGRAL::SETDELTIMWAT(int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed,
                            int& numStpWatInStpSed) {
    // Placeholder step choice (see the header): 600 s water and sediment steps.
    constexpr double kStep = 600.0;
    const double shellStep = modules_.shell->DELTIMSHELL() * 86400.0;
    numStpWat = std::max(1, static_cast<int>(std::lround(shellStep / kStep)));
    delTimWat = kStep;
    delTimSed = kStep;
    numStpSed = numStpWat;
    numStpWatInStpSed = 1;
}

void INTEGRAL::UPDATESEDIMENTTIMESTEP() {
    if (firstSedStepCall_) {
        firstSedStepCall_ = false;
        numWatStepsCounted_ = 0;
    }
    ++numWatStepsCounted_;
    FLGSEDSTP = numWatStepsCounted_ >= modules_.timer->GETNUMSTPWATINTIMSTPSED();
    if (FLGSEDSTP) numWatStepsCounted_ = 0;
}

}  // namespace limnex

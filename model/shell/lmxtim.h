#pragma once
// TIMER: the clock of the substance computation and the water and sediment steps.
// The shell clock moves in shell steps of an hour or a day; within one shell step the
// substance state moves in water steps and the sediment in whole multiples of them.
// The steps are chosen by the integration, which hands its chooser in when the run is wired
// (the clock does not depend on the transport scheme); TIMER keeps them.

#include <functional>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

class TIMER {
  public:
    explicit TIMER(Modules& modules) : modules_(modules) {}

    // Chooses the water and sediment steps (s) of the coming shell step and their counts.
    using StepChooser = std::function<void(int& numStpWat, int& numStpSed, double& delTimWat,
                                           double& delTimSed, int& numStpWatInStpSed)>;
    void SETSTEPCHOOSER(StepChooser chooser) { chooseSteps_ = std::move(chooser); }

    // Chooses the steps of the coming shell step and returns the number of water steps.
    int GETNUMTIMSTPWAT();
    int GETNUMTIMSTPSED() const { return numTimStpSed_; }
    int GETNUMSTPWATINTIMSTPSED() const { return numStpWatInTimStpSed_; }
    // The water step (s); in a hydrology-only run the length of the shell step.
    // Inline: the integration and the balance ask for it several times per water step.
    double GETDELTIMWAT() const {
        if (notHydrologyOnly_) return delTimWat_;
        return delTimWatOfRun();
    }
    double GETDELTIMSED() const { return delTimSed_; }
    // A sediment step cut short by the end of the run: it holds numWatSteps water steps.
    void SHORTENSEDIMENTSTEP(int numWatSteps) { delTimSed_ = numWatSteps * delTimWat_; }
    // The sediment step truncated to whole seconds.
    int DELTIMSEDIMENT() const { return static_cast<int>(delTimSed_); }
    double GETTIMLMX() const { return timLmx_; }
    // Advances the substance clock by one water step.
    void UPDATETIMLMX() { timLmx_ += delTimWat_ / 86400.0; }
    // Sets the substance clock to the shell time.
    void SYNCHRONIZETIMLMX();
    // True when the current shell step reaches the end of the run (the test that ends the
    // substance phase, applied to the shell time after this step).
    bool SHELLSTEPENDSRUN() const;
    // Result line of the water step "DelTimWat" (not called by the model).
    void PRINTDELTIMLMX();

    // True during the first water step of a shell step; set and cleared by the
    // substance driver.
    bool FLGFIRSTWATSTP = false;

  private:
    Modules& modules_;
    StepChooser chooseSteps_;
    double timLmx_ = -1.0;
    double delTimWat_ = 0.0;
    double delTimSed_ = 0.0;
    int numTimStpWat_ = 0;
    int numTimStpSed_ = 0;
    int numStpWatInTimStpSed_ = 0;
    bool printFirstCall_ = true;
    // Set once the run is known to compute substances (the hydrology option is read once
    // and kept), after which the water step is returned without asking the shell.
    mutable bool notHydrologyOnly_ = false;
    double delTimWatOfRun() const;
    PrintSwitch printSwitch_ = PrintSwitch::NotRead;
};

}  // namespace limnex

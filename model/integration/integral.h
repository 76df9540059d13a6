#pragma once
// Numerical integration: the choice of the water and sediment time steps and the explicit
// update of the transport equations of the water layer and the sediment.
//
// Both schemes are finite-volume schemes whose coefficients live in the store of HYDROLOGY
// (W arrays per segment, S arrays per layer). Per compound (and per column for the
// sediment) the process terms are filled, summed into the totals and solved, repeated as a
// fixed-point iteration until the Freundlich sorption is consistent with the solution.
// The inner loops work on the stores' arrays directly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "integration/watlay_cell_loops.h"
#include "shell/lmxtim.h"
#include "shell/modules.h"

namespace limnex {

struct WATERLAYERCOMPOUNDPROPERTY;
struct SEDIMENTWATLAYCOMPOUNDPROPERTY;
struct WATERLAYERPROPERTY;

// The calculated steps of one hour from the water and sediment limits (s): a whole number of
// sediment steps fills the hour and a whole number of water steps each sediment step.
// Limits below 0.01 s (or not a number) count as 0.01 s.
void combineStepLimits(double watLimit, double sedLimit, int& numStpWat, int& numStpSed,
                       double& delTimWat, double& delTimSed);

// Whether the sediment step sed holds a whole number of water steps wat (s) as the input
// steps must: within 1e-9 of sed, so 0.3 s on 0.1 s counts.
bool sedimentStepHoldsWaterSteps(double wat, double sed);

class INTEGRAL {
  public:
    explicit INTEGRAL(Modules& modules) : modules_(modules) {}

    // ---- Time steps ----
    // Chooses the water and sediment steps (s) of the coming shell step and their counts.
    void SETDELTIMWAT(int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed,
                      int& numStpWatInStpSed);
    // SETDELTIMWAT as the step chooser the run hands to TIMER.
    TIMER::StepChooser STEPCHOOSER() {
        return [this](int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed,
                      int& numStpWatInStpSed) {
            SETDELTIMWAT(numStpWat, numStpSed, delTimWat, delTimSed, numStpWatInStpSed);
        };
    }
    // Lowers dt to the largest water step that keeps the right-hand diagonal of every
    // segment non-negative at the hydraulic level given (discharges 0..NumSeg, depths).
    void CALCULATEDELTIMWAT(int cmp, double& dt, WATERLAYERPROPERTY& discharge,
                            WATERLAYERPROPERTY& depth);
    // The largest sediment step (s, at most 3600) that keeps the right-hand diagonal of the
    // top layer non-negative; dtsed is TIMER's own sediment step, read back while it runs.
    void CALCULATEDELTIMSED(int cmp, double& dtsed);
    // Counts water steps across shell steps and raises FLGSEDSTP on every
    // NUMSTPWATINTIMSTPSED-th one (the count starts at 0 on the first call). With runEnds (the
    // water step ends the run) a sediment step begun closes with it: the sediment is then
    // integrated over the water steps it holds, so that both sides book the whole run.
    void UPDATESEDIMENTTIMESTEP(bool runEnds = false);
    // True when a sediment step is due after the current water step.
    bool FLGSEDSTP = false;
    // True when the next UPDATESEDIMENTTIMESTEP will raise FLGSEDSTP with the steps chosen
    // now.
    bool SEDIMENTSTEPNEXT(bool runEnds = false) const;

    // ---- Water layer ----
    // One water step of every compound (the event step while FLGEVTDRF is set).
    void INTEGRATECONLIQWATLAY(WATERLAYERCOMPOUNDPROPERTY& conc);
    void PROCESSELEMENTS(int cmp);
    void MATRIXELEMENTS();
    void SOLVEDIFEQUATION(int cmp);
    // The second line of the report of a concentration below zero in segment seg of the
    // water layer: what in the totals of the step (the stores of the last pass) explains it,
    // and what input to change where a change of it alone gets the run past this step.
    std::string negativeWaterCause(int seg);

    // ---- Sediment ----
    // One sediment step of every compound and column; the first call converts the
    // initial total contents into pore-water concentrations.
    void INTEGRATECONLIQSED(SEDIMENTWATLAYCOMPOUNDPROPERTY& conc);
    void SEDPROCESSELEMENTS(int seg, int cmp);
    void SEDMATRIXELEMENTS(int seg, int cmp);
    void SOLVEDIFEQUATIONSED(int seg, int cmp);
    void SEDADVECTIONDISPERSIONFLUXES(int cmp, int seg);

    // Bounds of the iterations that would otherwise run until they converge.
    static constexpr int MaxIterations = 50;
    static constexpr int MaxStepIterations = 1000;
    static constexpr int MaxConversionIterations = 10000;

  private:
    // Water-layer pieces of PROCESSELEMENTS.
    void capacityFactors(int cmp, bool event);
    void eventTerms(int cmp);
    // The terms of a regular step that move with the estimate (all of them in the first
    // pass of the step) in one sweep over the segments; with solve also the totals, their
    // checks and the solution, as MATRIXELEMENTS and SOLVEDIFEQUATION.
    void regularPass(int cmp, bool solve);
    // PROCESSELEMENTS on the addresses of the step; with solve a regular pass also does the
    // work of MATRIXELEMENTS and SOLVEDIFEQUATION, and true is returned.
    bool processWater(int cmp, bool solve);
    // A later pass of a regular step in place of regularPass, where that gives the same
    // values; true when it did the pass.
    bool laterPassOnCapacity(int cmp);
    void loadTerms(int cmp);
    // Addresses of the stores the passes of one step work on (element i is segment or
    // boundary i), fetched at the start of each step.
    using WaterCells = watloops::Cells;
    WaterCells wc_{};
    bool watCellsFetched_ = false;
    std::uint64_t watCellsChanges_ = 0;  // WATERLAYER::STORECHANGES at the last fetch
    void fetchWaterCells();
    bool positivityChecks(double lbd, double ldd, double lod, double rbd, double rdd, double rod,
                          int cell, bool sediment);
    void positivityWarning(int number, const char* name, int cell, double value, bool sediment);
    // True when a positivity warning of the scheme would change nothing.
    bool positivityMarked(bool sediment) const;
    bool seepageOnDiagonal();
    double solubility(int cmp);
    void solubilityWarning(int cmp, int seg, double solubility);
    void negativeWaterConcentration(int cmp, int seg);
    // Moves the accepted solution of compound cmp (or of one sediment column) onto the
    // isotherm at the mass the scheme computed for it.
    void holdWaterMassOnIsotherm(int cmp);
    void holdSedimentMassOnIsotherm(int seg, int cmp);
    // Where the iteration of compound cmp did not converge: its solution on the isotherm by a
    // bracketed solve, after the undershoots of a step with transport (a regular step, not
    // the event step) are handed back; true when that was found.
    bool solveWaterOnIsotherm(int cmp, bool transport);
    bool solveSedimentOnIsotherm(int seg, int cmp);
    // Hands back the undershoots below zero of the solution of compound cmp in a regular step
    // (see watlay_undershoot.h).
    void liftWaterUndershoots(int cmp);
    // Sets a concentration of segment seg below zero by rounding only to zero; true when it did.
    bool zeroWaterRounding(int cmp, int seg);
    // Sediment pieces.
    void sedFirstCall();
    void sedSeepageStep(int seg, int cmp);
    void sedTransportTerms();
    void sedStepTerms(int cmp);
    void sedSources(int seg, int cmp);
    // sedSources of count columns from the one under segment seg on, laid one after another
    // in rvFor and rvErs (element k is layer k + 1 of the first column).
    void sedSources(int seg, int count, int cmp, double* rvFor, double* rvErs);
    void sedBoundaryRows(int seg, int cmp, bool downward);
    static const double* seepageColumn(const WATERLAYERCOMPOUNDPROPERTY& p, int cmp);
    // sedBoundaryRows of count columns from the one under segment seg on, laid one after
    // another in ldd, rdd, rv and the sources rvErs and rvFor (element k is layer k + 1 of
    // the first column).
    void sedBoundaryRows(int seg, int count, int cmp, bool downward, double* ldd, double* rdd,
                         double* rv, const double* rvErs, const double* rvFor);
    // The first pass over a column without seepage, in place of the three routines; whether
    // it converged.
    bool sedFirstPass(int seg, int cmp, bool newton, double exponent);
    // What the first pass of a step forms for every column of compound cmp (with stepTerms
    // the terms of the step): the transport terms and totals, if they do not stand; whether
    // the seepage is downward.
    bool sedFirstPassStep(int cmp, bool stepTerms);
    // Every pass of every column of compound cmp in a step without seepage whose later
    // passes take the one-sweep form of sedCapacityPass (see the definition).
    void sedCompoundPasses(int cmp, bool newton, double exponent);
    [[noreturn]] void sedNotConverged(int seg);
    // The passes over one column until they converge (see the definitions).
    bool sedIterateColumn(SEDIMENTWATLAYCOMPOUNDPROPERTY& current, int seg, int cmp, bool linear,
                          double exponent, bool firstPassAlone, bool& negative);
    bool sedIterateWithSwitchOfStart(SEDIMENTWATLAYCOMPOUNDPROPERTY& current, int seg, int cmp,
                                     bool linear, double exponent, bool& negative);
    void rememberSwitchOfStart();
    // A later pass over a column without seepage, in place of the three routines: the
    // capacity terms, the left diagonal and the solution of the right-hand side (sedRhs_,
    // layers 1..n) of the first pass.
    void sedNewCapacity(int seg, int cmp);
    bool sedCapacityPass(int seg, int cmp, bool newton, double exponent);
    // The first pass's right-hand side (sedRhs_) and its solution; whether it converged.
    void sedRightHandSide(int seg, int cmp);
    bool sedSolve(int seg, int cmp, bool newton, double exponent);
    void sedPositivityChecks();
    // The checks on the totals of the stores with these left and right diagonals (element l
    // is layer l).
    void sedPositivityChecks(const double* ldd, const double* rdd);
    void sedTransportTotals(bool downward);
    double convertInitialContent(int lay, int seg, int cmp);
    void negativeSedimentConcentration(int cmp, int seg, int lay);
    // The third line of that report: what in the totals of the column explains it.
    std::string negativeSedimentCause(int lay);
    int negativeDispersionBoundary(int lay);
    // Sets a concentration of layer lay of a column below zero by rounding only to zero; true
    // when it did.
    bool zeroSedimentRounding(int seg, int cmp, int lay);
    // Time-step pieces.
    void inputSteps(int& numStpWat, double& delTimWat, double& delTimSed);
    void calculatedSteps(int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed);

    Modules& modules_;

    // Water layer.
    bool firstProcessCall_ = true;
    bool firstWatLayCall_ = true;
    bool solubilityWarning_ = true;
    // Per compound the water temperature of the last solubility and that solubility: the
    // other inputs stay for the run, the temperature moves hourly at most.
    std::vector<double> solubilityTem_, solubility_;
    double tolEvent_ = 1.0e-5;
    double tolRegular_ = static_cast<double>(0.1f) * 1.0e-5;
    double seepage0_ = 0.0;    // FLVSED(0) of the normal step
    double cofDifSed1_ = 0.0;  // COFDIFLIQSED(1, cmp) of the normal step
    // Capacity factors per segment (1..NumSeg) and boundary dispersion per boundary.
    std::vector<double> facCapSusSol_, facCapSusSolOld_, facCapMph_, facCapMphOld_;
    std::vector<double> cofFre_, cofFreOld_;
    std::vector<double> cofDisCalcBouOld_;
    std::vector<double> watAppliedScratch_;  // the applied dispersion of a later estimate
    std::vector<double> watSedScratch_;      // the top layer's concentration under each segment
    std::vector<double> watZeros_;           // a zero per segment, never written
    // The right-hand side (rod c + rdd c + rbd c + rv at the old level) of each segment in the
    // last pass that solved, and its compound (0: none since the last other writer of the
    // totals).
    std::vector<double> rightHandSide_;
    int rightHandSideCmp_ = 0;
    // What the pass that solved compound rightHandSideCmp_ last worked with, as a later pass
    // of laterPassOnCapacity takes it: the step, the weight, the addresses of the levels and
    // the transformation rate stay for the passes of a step.
    watloops::Pass laterPass_{};
    double laterRate_ = 0.0;
    int laterCells_ = 0;

    // Sediment.
    bool firstSedProcessCall_ = true;
    bool firstSedCall_ = true;
    // Within the iterations of one column (or compound) the old level does not change, so
    // its sorption is evaluated in the first iteration only.
    bool sedOldKnown_ = false;
    bool sedOtherSuspect_ = false;  // a sediment check other than ldd < 0 holds
    // The transport components of the sediment scheme (advection, dispersion, diffusion,
    // exchange) and the totals formed of them alone: Written by SEDPROCESSELEMENTS, Kept
    // once SEDMATRIXELEMENTS summed them within the column loop of a compound without
    // seepage, when the next column of the compound reuses them.
    enum class SedTransport { Stale, Written, Kept };
    SedTransport sedTransport_ = SedTransport::Stale;
    bool sedColumnLoop_ = false;        // INTEGRATECONLIQSED is walking the columns
    bool sedTransportSuspect_ = false;  // lbd > 0, lod > 0, rbd < 0 or rod < 0 somewhere
    // Transport sums of the left and right diagonals of layers 1..n.
    std::vector<double> sedLddBase_, sedRddBase_;
    // What the transport terms and their totals were last formed from by sedFirstPass; they
    // stand for the next step of the same compound without seepage when it holds again.
    struct SedTransportInputs {
        bool valid = false, downward = false;
        int cmp = 0;
        double dt = 0.0, thetaS = 0.0, perimeterBou0 = 0.0, perimeter1 = 0.0, perimeterN = 0.0,
               width = 0.0, seepage = 0.0;  // seepage: FLVSED(0)
        std::vector<double> cofDifBou;      // cofDifLiqSedBou_
    };
    SedTransportInputs sedTransportInputs_;
    // What sedStepTerms last formed its terms from: the compound, the step and the diffusion
    // coefficients of layers 1..n.
    struct SedStepInputs {
        bool valid = false;
        int cmp = 0;
        double dt = 0.0;
        std::vector<double> cofDif;
    };
    SedStepInputs sedStepInputs_;
    bool sedTransportStands(int cmp, bool downward);
    bool sedSeepage_ = false;  // the last SEDPROCESSELEMENTS had seepage
    // The advection-dispersion switch and the physical dispersion at the boundaries after the
    // first pass of the column at hand (boundaries 0..n), and whether they hold unchanged for
    // its passes.
    std::vector<double> sedSwitchOfStart_, sedDispersionOfStart_;
    bool sedSwitchFrozen_ = false;
    std::vector<double> sedSorbed_;  // RHO K of the estimate, layers 1..n
    // The Freundlich coefficients of the old level of every column of the compound at hand,
    // for the first passes of a step without seepage (column seg at (seg - 1) NumLay).
    std::vector<double> sedKfOld_;
    double sedRate_ = 0.0;  // COFRATTRASED of the compound at hand
    // f: the left diagonal holds f x capacity (capacity and transformation terms).
    double sedDiagonalPerCapacity_ = 1.0;
    std::vector<double> sedRhs_;
    // The state of sedCompoundPasses: per column (from (seg - 1) NumLay on) the right-hand
    // side of its first pass, the estimates of its passes in turn, the coefficients, sorbed
    // parts, capacity terms and left diagonal of its last pass and its first pass's terms.
    struct SedColumnState {
        int passes = 0;
        bool converged = false, suspect = false;
    };
    struct SedCheck {
        int seg = 0;
        std::vector<double> ldd, rdd;  // element l is layer l
    };
    struct SedSweep {
        std::vector<double> rhs, estimate[2], kf, sorbed, cap, tra, ldd;
        // The terms of the first pass that later passes do not change.
        std::vector<double> rcap, rtra, rdd, rv, rvErs, rvFor, capOld;
        std::vector<SedColumnState> columns;
        std::unique_ptr<bool[]> converged, negative;
        int flags = 0;                 // size of converged and negative
        std::vector<SedCheck> checks;  // the checks due, in the order the passes ran
    };
    SedSweep sedSweep_;
    bool watOldKnown_ = false;
    std::vector<double> thetaSatLay_, rhoLay_;  // porosity and bulk density of layers 1..n
    double tolSed_ = 0.01 * 1.0e-5;
    std::vector<double> thetaSatBou_, valAAA_, valBBB_, valCCC_, valDDD_, facAAA_, facBBB_, facCCC_,
        facDDD_, facFldSed_, valA_, valB_, valC_, flvSedTPlusOne_, flvSedTPlusHlf_,
        cofDifLiqSedBou_, facCapSed_, facCapSedOld_, facCapSedBou_, facCapSedBouOld_,
        cofDisSedNumBou_, cofDisSedNumBouOld_, cofDisSedCalcBou_, cofDisSedCalcBouOld_,
        cofDisSedCalcBouTimPlusHlf_, ratSpgSed1_, ratSpgSed2_, conLiqSedBou_;

    // Scratch space of the isotherm step: linear and sorbing capacity, then its own.
    std::vector<double> isoCells_, isoWork_;

    // Time steps.
    bool firstDelTimWatCall_ = true;
    bool firstDelTimSedCall_ = true;
    double seepageStep0_ = 0.0;  // FLVSED(0) at the first step search
    std::vector<double> stepFacCapSusSol_, stepFacCapMph_, stepCofDisNumBou_, stepCofDisCalcBou_;
    double stepThetaSatBou0_ = 0.0, stepThetaSatBou1_ = 0.0;
    bool firstSedStepCall_ = true;
    int numWatStepsCounted_ = 0;
    int watStepsCounted() const;
};

}  // namespace limnex

#pragma once
// BALANCE: the mass and water balances of the substance phase and everything written from
// them: the cumulative mass terms per compound and their check, the concentration time
// integrals behind the interval means, the summary report <run id>.sum and the balance
// family of result lines in <run id>.out, and the exposure statistics kept by this module
// (balance_exposure.cpp, sediment_target.cpp).
//
// Masses are in g, volumes in m3, times in days since 1900 unless a name says otherwise.
// Compounds are numbered 1..NumCmp, segments 1..NumSeg, sediment layers 1..NumLay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "balance/balance_exposure.h"
#include "balance/balance_percentile.h"
#include "balance/store_loops.h"
#include "compounds/compound.h"
#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

// A table that the summary report collects during the run and copies into <run id>.sum at
// the end. Held in memory, so neither the number of compounds nor of years is limited by
// file units; its file name only serves to clear a file of that name left by an older run.
struct ScratchTable {
    std::string name;
    std::vector<std::string> lines;
    bool open = false;
};

class BALANCE {
  public:
    explicit BALANCE(Modules& modules) : modules_(modules) {}

    // ---- Cumulative mass terms -------------------------------------------------------
    // Terms of the water layer; gains positive, losses negative.
    enum class WatTerm : std::size_t {
        Tra,     // transformation
        For,     // formation from parents
        Vol,     // exchange with the air
        Ini,     // initial mass (compound 1)
        Drf,     // spray drift
        AtmDep,  // atmospheric deposition
        Dra,     // drainage
        Rno,     // runoff
        SedIn,   // into the sediment
        SedOut,  // out of the sediment
        Dwn,     // across the downstream end
        Ups,     // across the upstream end
        Count
    };
    // Terms of the sediment.
    enum class SedTerm : std::size_t {
        Tra,
        For,
        WatLayIn,   // to the water layer (loss)
        WatLayOut,  // from the water layer (gain)
        Dwn,        // across the bottom of the column
        Ers,        // eroded soil
        Ini,        // initial mass (compound 1)
        Count
    };
    static constexpr std::size_t NumWatTerms = static_cast<std::size_t>(WatTerm::Count);
    static constexpr std::size_t NumSedTerms = static_cast<std::size_t>(SedTerm::Count);

    // 1 initialise, 2 after a water step, 8 check the balances, 10 water-volume error.
    void UPDATECUMULATIVE(Status status);

    // Amounts present at the latest update.
    double AMAWATLAY(int cmp) const { return read(amaWatLay_, cmp); }
    double AMALIQWATLAY(int cmp) const { return read(amaLiqWatLay_, cmp); }
    double AMASORSUSSOL(int cmp) const { return read(amaSorSusSol_, cmp); }
    double AMASORMPH(int cmp) const { return read(amaSorMph_, cmp); }
    double AMASED(int cmp) const { return read(amaSed_, cmp); }
    double AMALIQSED(int cmp) const { return read(amaLiqSed_, cmp); }
    double AMASORSED(int cmp) const { return read(amaSorSed_, cmp); }
    // The amounts as the year-end rows read them: always equal to the current ones.
    double AMAWATLAYANN(int cmp) const { return AMAWATLAY(cmp); }
    double AMASEDANN(int cmp) const { return AMASED(cmp); }
    // Cumulative terms since the start of the substance phase, and their annual copies.
    double WATLAYCUM(WatTerm t, int cmp) const { return read(watCum_[idx(t)], cmp); }
    // The annual copies are never reset: each equals its term, but the initial masses are
    // not booked in them.
    double WATLAYANNCUM(WatTerm t, int cmp) const {
        return t == WatTerm::Ini ? 0.0 : WATLAYCUM(t, cmp);
    }
    double SEDCUM(SedTerm t, int cmp) const { return read(sedCum_[idx(t)], cmp); }
    double SEDANNCUM(SedTerm t, int cmp) const { return t == SedTerm::Ini ? 0.0 : SEDCUM(t, cmp); }
    double AMAINIWATLAYCUM(int cmp) const { return WATLAYCUM(WatTerm::Ini, cmp); }
    double AMAINISEDCUM(int cmp) const { return SEDCUM(SedTerm::Ini, cmp); }
    // Balance errors of the latest check.
    double AMAERRWATLAY(int cmp) const { return read(amaErrWatLay_, cmp); }
    double AMAERRSED(int cmp) const { return read(amaErrSed_, cmp); }
    // Water-layer volume at the latest water-volume check (m3).
    double VOLWATLAY() const { return volWatLay_; }

    // The substance phase always runs to its end time.
    bool SUBSTANCEREMOVED() const { return false; }
    // Shown on the progress line; no total is kept.
    double AMAWATLAYTOT() const { return 0.0; }

    // Single steps of UPDATECUMULATIVE that other modules name.
    void UPDATEAMADRFCUM();
    void UPDATEAMAWATLAYSEDCUM();
    void UPDATEAMADWNSEDCUM();

    // ---- Concentration time integrals and yearly maxima -----------------------------
    void UPDATEWATLAYCONCUM();
    void UPDATESEDCONCUM();
    void UPDATEMAXCON();

    // Integrals (unit x d) since the last print of their variable (the interval means are
    // taken from them and they restart at zero), with their integration times since the start
    // in timeStamp.
    WATERLAYERCOMPOUNDPROPERTY CONSYSWATLAYCUM, CONLIQWATLAYCUM, CNTSORMPHCUM, CNTSORSUSSOLCUM;
    COMPOUNDPROPERTY CONLIQWATNLAVGCUM;
    SEDIMENTWATLAYCOMPOUNDPROPERTY CONSYSSEDCUM, CONLIQSEDCUM, CNTSORSEDCUM;
    WATERLAYERCOMPOUNDPROPERTY CNTSEDTGTCUM, CONLIQSEDTGTCUM, CNTSORSEDTGTCUM;
    // Maxima since the last year end (g.m-3) and their times.
    COMPOUNDPROPERTY MAXCONLIQWATLAY, CONSYSWATLAYATMAX, TIMMAXCONLIQWATLAY;
    COMPOUNDPROPERTY MAXCONLIQWATNLAVG, TIMMAXCONLIQWATNLAVG;
    int NUMYEARWARMUP = 0;
    double STATIMPRDTGT = 0.0;
    double ENDTIMPRDTGT = 0.0;
    // Annual maximum in the exposure segment, kept by the exposure statistics (Zentro).
    COMPOUNDPROPERTY PECSWANNMAX, TIMPECSWANNMAX;

    // ---- Summary report ----------------------------------------------------------------
    // 1 start of a shell step, 2 after a water step, 3 month end, 4 year end, 5 and 6 end.
    void PRINTBALANCE(ReportStep step);
    // The target (percentile) year of each compound; the last simulated year when no
    // percentile block ran.
    int YEAPER(int cmp) const;
    // The concentration at the target percentile (ug/L).
    double CONLIQWATLAYPRC(int cmp) const { return read(conLiqWatLayPrc_, cmp); }

    // Closes what the summary writer still has open at a normal end: the header block
    // of <run id>.sum, and the warning file (banner or deletion). Runs once; the main
    // program calls it at every normal end, so runs that never reach the substance
    // phase end with a settled summary too.
    void CLOSESUMMARY();

    // ---- Exposure statistics kept by this module (balance_exposure.cpp) ---------------
    void UPDATEMAXEXPOSURECONC(ExposureStep step);
    void UPDATEMAXEXPOSURECNTSED(ExposureStep step);
    void UPDATEZTOTWAEXPOSURECONC(ExposureStep step);
    void UPDATETWAEXPOSURECNTSED(ExposureStep step);
    // Global maxima of the exposure segment: dissolved concentration (g.m-3) and content of
    // the sediment target layer (g.g-1); 0 before a maximum was stored.
    double CONLIQWATLAYGLBMAX(int cmp) const;
    double CNTSEDGLBMAX(int cmp) const;
    // Sediment target layer: recomputed from the current sediment state by the updates,
    // read per segment and compound (0 before the first update).
    void UPDATECNTSEDTGT();
    void UPDATECONLIQSEDTGT();
    void UPDATECNTSORSEDTGT();
    double CNTSEDTGT(int seg, int cmp);
    double CONLIQSEDTGT(int seg, int cmp);
    double CNTSORSEDTGT(int seg, int cmp);

    // ---- Result lines ------------------------------------------------------------------
    // The result variables of this module, in the order in which the status print of the
    // substance phase reaches them.
    enum class Variable : std::size_t {
        ConSysWatLay,
        ConLiqWatLay,
        ConLiqWatNLAvg,
        ConLiqWatLayCur,
        CntSorMph,
        CntSorSusSol,
        ConSysSed,
        ConLiqSed,
        CntSorSed,
        CntSedTgt,
        ConLiqSedTgt,
        CntSorSedTgt,
        AmaWatLay,
        AmaLiqWatLay,
        AmaSorSusSol,
        AmaSorMph,
        AmaSed,
        AmaLiqSed,
        AmaSorSed,
        AmaTraWatLay,
        AmaVolWatLay,
        AmaForWatLay,
        AmaSedInWatLay,
        AmaSedOutWatLay,
        AmaDwnWatLay,
        AmaUpsWatLay,
        AmaDrfWatLay,
        AmaAtmDepWatLay,
        AmaDraWatLay,
        AmaRnoWatLay,
        AmaErrWatLay,
        AmaTraSed,
        AmaForSed,
        AmaWatLayInSed,
        AmaWatLayOutSed,
        AmaDwnSed,
        AmaErsSed,
        AmaErrSed,
        Count
    };
    // Print-switch state of a result variable: read at the first print call, then on
    // when its print_<variable> switch is Yes.
    struct PrintState {
        bool switchRead = false;
        bool switchOn = false;
    };
    const PrintState& PRINTSWITCH(Variable v) const {
        return printSwitches_[static_cast<std::size_t>(v)];
    }

    void PRINTCONSYSWATLAY() { printResult(Variable::ConSysWatLay); }
    void PRINTCONLIQWATLAY() { printResult(Variable::ConLiqWatLay); }
    void PRINTCONLIQWATNLAVG() { printResult(Variable::ConLiqWatNLAvg); }
    void PRINTCONLIQWATLAYCUR() { printResult(Variable::ConLiqWatLayCur); }
    void PRINTCNTSORMPH() { printResult(Variable::CntSorMph); }
    void PRINTCNTSORSUSSOL() { printResult(Variable::CntSorSusSol); }
    void PRINTCONSYSSED() { printResult(Variable::ConSysSed); }
    void PRINTCONLIQSED() { printResult(Variable::ConLiqSed); }
    void PRINTCNTSORSED() { printResult(Variable::CntSorSed); }
    void PRINTCNTSEDTGT() { printResult(Variable::CntSedTgt); }
    void PRINTCONLIQSEDTGT() { printResult(Variable::ConLiqSedTgt); }
    void PRINTCNTSORSEDTGT() { printResult(Variable::CntSorSedTgt); }
    void PRINTAMAWATLAY() { printResult(Variable::AmaWatLay); }
    void PRINTAMALIQWATLAY() { printResult(Variable::AmaLiqWatLay); }
    void PRINTAMASORSUSSOL() { printResult(Variable::AmaSorSusSol); }
    void PRINTAMASORMPH() { printResult(Variable::AmaSorMph); }
    void PRINTAMASED() { printResult(Variable::AmaSed); }
    void PRINTAMALIQSED() { printResult(Variable::AmaLiqSed); }
    void PRINTAMASORSED() { printResult(Variable::AmaSorSed); }
    void PRINTAMATRAWATLAY() { printResult(Variable::AmaTraWatLay); }
    void PRINTAMAVOLWATLAY() { printResult(Variable::AmaVolWatLay); }
    void PRINTAMAFORWATLAY() { printResult(Variable::AmaForWatLay); }
    void PRINTAMASEDINWATLAY() { printResult(Variable::AmaSedInWatLay); }
    void PRINTAMASEDOUTWATLAY() { printResult(Variable::AmaSedOutWatLay); }
    void PRINTAMADWNWATLAY() { printResult(Variable::AmaDwnWatLay); }
    void PRINTAMAUPSWATLAY() { printResult(Variable::AmaUpsWatLay); }
    void PRINTAMADRFWATLAY() { printResult(Variable::AmaDrfWatLay); }
    void PRINTAMAATMDEPWATLAY() { printResult(Variable::AmaAtmDepWatLay); }
    void PRINTAMADRAWATLAY() { printResult(Variable::AmaDraWatLay); }
    void PRINTAMARNOWATLAY() { printResult(Variable::AmaRnoWatLay); }
    void PRINTAMAERRWATLAY() { printResult(Variable::AmaErrWatLay); }
    void PRINTAMATRASED() { printResult(Variable::AmaTraSed); }
    void PRINTAMAFORSED() { printResult(Variable::AmaForSed); }
    void PRINTAMAWATLAYINSED() { printResult(Variable::AmaWatLayInSed); }
    void PRINTAMAWATLAYOUTSED() { printResult(Variable::AmaWatLayOutSed); }
    void PRINTAMADWNSED() { printResult(Variable::AmaDwnSed); }
    void PRINTAMAERSSED() { printResult(Variable::AmaErsSed); }
    void PRINTAMAERRSED() { printResult(Variable::AmaErrSed); }
    // Never called by the status print: "ConLiqWatAvg" is not written.
    void PRINTCONLIQWATAVG() {}

  private:
    template <class E>
    static constexpr std::size_t idx(E e) {
        return static_cast<std::size_t>(e);
    }
    static double read(const COMPOUNDPROPERTY& p, int cmp) {
        return p.created && cmp >= 1 && cmp <= p.nc ? p.CMP[static_cast<std::size_t>(cmp - 1)]
                                                    : 0.0;
    }

    // balance_terms.cpp
    void createStores();
    void rememberInitialWaterLayer();
    void updateAmountsWater();
    // The time integrals of the water layer after a step (UPDATEWATLAYCONCUM) and, with
    // amounts, the mass present in the water layer of every compound in the same pass.
    void integrateWaterLayer(bool amounts);
    void updateAmountsSediment();
    void updateAmountsWaterParts();
    void updateAmountsSedimentParts();
    void advanceWaterTerms();
    // The water-system options the per-step bookkeeping branches on. Each option keeps the
    // answer of its first reading, so they are asked once, in the order the terms ask them.
    struct StepOptions {
        bool read = false;
        OptFloWat flow = OptFloWat::Constant;
        SystemKind kind = SystemKind::Constant;
        OptLoa loading = OptLoa::DriftOnly;
    };
    const StepOptions& stepOptions();
    // True when the drift loads of this step would change no stored term.
    bool noDriftToBook(const double* load, int numSeg) const;
    // Per compound: the mass transformed and formed in the sediment in one sediment step.
    struct SedimentStepSums {
        std::vector<double> transformed, formed;
    };
    void sumSedimentColumns(SedimentStepSums* step);
    void advanceSedimentTerms(const SedimentStepSums& step);
    const double* sedimentFluxColumns(int cmp);
    void addTerm(WatTerm t, int cmp, double increment);
    void addTerm(SedTerm t, int cmp, double increment);
    // Every write to the amounts, terms and errors goes through these two, which remember
    // whether a value left the range of numbers: the check after each step looks at the
    // stores only then.
    void storeValue(COMPOUNDPROPERTY& p, int cmp, double value) {
        p.CMP[static_cast<std::size_t>(cmp - 1)] = value;
        nonFiniteWritten_ |= storeloops::nonFinite(value);
    }
    void addToValue(COMPOUNDPROPERTY& p, int cmp, double increment) {
        double& sum = p.CMP[static_cast<std::size_t>(cmp - 1)];
        sum += increment;
        nonFiniteWritten_ |= storeloops::nonFinite(sum);
    }
    // A term of one compound while a loop adds to it one increment at a time: the same
    // additions in the same order as on the store, held in a register and stored once at the
    // end.
    class RunningTerm {
      public:
        RunningTerm(BALANCE& balance, WatTerm t, int cmp)
            : RunningTerm(balance, balance.watCum_[idx(t)], cmp) {}
        RunningTerm(BALANCE& balance, SedTerm t, int cmp)
            : RunningTerm(balance, balance.sedCum_[idx(t)], cmp) {}
        void add(double increment) { cum_ += increment; }
        void store();

      private:
        RunningTerm(BALANCE& balance, COMPOUNDPROPERTY& cum, int cmp);
        BALANCE& balance_;
        COMPOUNDPROPERTY& cumStore_;
        int cmp_;
        double cum_;
    };
    void checkBalances();
    void checkFiniteMasses();
    void updateVolumeError();
    bool printed(Variable v) const { return PRINTSWITCH(v).switchRead && PRINTSWITCH(v).switchOn; }

    // balance_report.cpp and its companions
    void initialiseReport();
    void readReportTexts();
    void checkParentName();
    void writeHeaderAndSubstances();
    void createScratchTables();
    void calendarBookkeeping();
    double shellStepEnd() const;
    int rowYear() const;  // the year of the month or year a row closes
    void sumWaterVolumes();
    void updateLateralMaxima();
    void writeMonthRows();
    void writeYearRows();
    void writeLateralRows(int year);
    void collectYearPeaks();
    void foldStepIntoAnnualMaximum();
    void takeIntoAnnualMaximum(double now);
    void writeEndTables();
    void writePercentileBlock();
    void writeExposureBlocks();
    void writeProjectSummary();
    void closeHeaderBlock();
    void sumLine(const std::string& line);
    void sumFormat(std::string_view format, std::initializer_list<class FormatItem> items);
    void copyTable(ScratchTable& table, bool fullWidth);
    ScratchTable newTable(const std::string& name);
    double lengthWaterBody() const;
    double volumeAtDepthsOld() const;
    double volumeNew() const;

    // balance_print.cpp
    void printResult(Variable v);

    // balance_exposure.cpp
    void initialisePeakTables(bool water);
    void writePeakTable(bool water);
    void trackTwa(bool water, ExposureStep step);
    void writeTwaTable(bool water);

    Modules& modules_;

    // Amounts present and cumulative terms.
    COMPOUNDPROPERTY amaWatLay_, amaLiqWatLay_, amaSorSusSol_, amaSorMph_;
    COMPOUNDPROPERTY amaSed_, amaLiqSed_, amaSorSed_;
    // The annual copies of the terms receive the same increments and are never reset, so
    // they are read from these (WATLAYANNCUM, SEDANNCUM).
    std::array<COMPOUNDPROPERTY, NumWatTerms> watCum_;
    std::array<COMPOUNDPROPERTY, NumSedTerms> sedCum_;
    COMPOUNDPROPERTY amaErrWatLay_, amaErrSed_;
    // Not 0 when a value written to the stores above since their last full check was an
    // infinity or not a number.
    std::uint64_t nonFiniteWritten_ = 0;
    bool storesCreated_ = false;
    bool iniWatLayPending_ = true;  // the initial water-layer mass is booked at the first step
    StepOptions stepOptions_;
    // Total concentration of the parent per segment (index seg - 1) in the initial state.
    std::vector<double> conSysWatLayIni_;
    double volWatLay_ = 0.0;
    // The mass transformed and formed in a sediment step, per compound, and the wetted
    // perimeter (m), thickness (m) and their product per layer (index lay).
    SedimentStepSums sedimentStep_;
    // The exchange with the sediment that the water layer had booked, into it and out of it,
    // when the last sediment step ended (g).
    COMPOUNDPROPERTY sedInAtSedStep_, sedOutAtSedStep_;
    void rememberWaterExchangeAtSedimentStep();
    std::vector<double> layPerimeter_, layThickness_, layArea_;
    // The terms of the sediment sums per cell of one compound (column by column).
    std::vector<double> cellMass_, cellTransformed_, cellFormed_;

    // Integrals and maxima.
    bool firstWatLayConCum_ = true;
    bool firstSedConCum_ = true;
    bool firstMaxCon_ = true;

    // Summary report.
    bool reportInitialised_ = false;
    bool headerClosed_ = false;
    bool summaryClosed_ = false;
    bool warningBannerWritten_ = false;
    std::string location_, substanceName_, meteoStation_, optFloWatText_, applicationScheme_,
        timStartText_, timEndText_;
    // Calendar of the current shell step.
    int rowMonth_ = 1;
    bool flgEndMonth_ = false;
    bool flgEndYear_ = false;
    int yearIndex_ = 0;
    bool firstMonth_ = true;
    bool firstYear_ = true;
    // Water volumes (m3): month and year sums and the stored volumes.
    double volPrcMon_ = 0.0, volDraMon_ = 0.0, volRunMon_ = 0.0, volUpsMon_ = 0.0, volDwnMon_ = 0.0;
    double volPrcAnn_ = 0.0, volDraAnn_ = 0.0, volRunAnn_ = 0.0, volUpsAnn_ = 0.0, volDwnAnn_ = 0.0;
    double volStoMon_ = 0.0, volStoMonPrv_ = 0.0, volStoAnn_ = 0.0, volStoAnnPrv_ = 0.0;
    // Month-end and year-end snapshots: mass present, then one per term.
    COMPOUNDPROPERTY monWatMass_, monSedMass_, annWatMass_, annSedMass_;
    std::array<COMPOUNDPROPERTY, NumWatTerms> monWat_, annWat_;
    std::array<COMPOUNDPROPERTY, NumSedTerms> monSed_, annSed_;
    // Lateral-entry maxima of the year.
    double maxVvrLiqLat_ = 0.0, maxVvrLiqLatTim_ = 0.0;
    COMPOUNDPROPERTY maxFlmLat_, maxConLiqLat_, maxFlmErs_;
    std::vector<double> flmLatAnnMaxTim_, conLiqLatAnnMaxTim_, maxFlmErsAnnTim_;
    // Scratch tables.
    std::vector<ScratchTable> balSum_, balSedSum_, annBalSum_, annBalSedSum_, perSum_, pecSwAnn_;
    // Peak and moving-window tables of the exposure segment (ZENTRO), per compound.
    std::vector<ScratchTable> pecSw_, pecSed_;
    BalanceExposure exposure_;
    ScratchTable hydSum_, annHydSum_;
    // Yearly peaks per compound (ug/L) with their dates, and the percentile results.
    std::vector<std::vector<YearPeak>> target_;
    std::vector<double> percentile_;
    int numPrd_ = 0;
    bool percentileReport_ = false;
    double targetPercentile_ = 0.0;
    COMPOUNDPROPERTY conLiqWatLayPrc_;
    std::vector<int> yeaPer_;
    bool yeaPerSet_ = false;

    // Result lines: the printed copy of each variable in its own layout, the values and
    // integration time of its previous print, and its switch.
    struct Printed {
        COMPOUNDPROPERTY perCompound;
        WATERLAYERCOMPOUNDPROPERTY perSegment;
        SEDIMENTWATLAYCOMPOUNDPROPERTY perLayer;
        std::vector<double> previous;
        // An interval mean's source holds its integral since the last print; this is the
        // time that integral spans (d).
        double days = 0.0;
        bool first = true;
        PrintSwitch option = PrintSwitch::NotRead;
    };
    std::array<Printed, static_cast<std::size_t>(Variable::Count)> printed_{};
    std::array<PrintState, static_cast<std::size_t>(Variable::Count)> printSwitches_{};
};

}  // namespace limnex

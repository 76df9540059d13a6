#pragma once
// Mass balance and reports: cumulative mass and water balances, their check, the
// summary report <run id>.sum and the per-variable result lines; and, in
// model/exposure, the exposure statistics kept by this module.
//
// NOT BUILT YET, apart from two duties of the summary writer that every normal end
// relies on: closing the header block that start-up opens in <run id>.sum, and
// settling the warning file at the end (CLOSESUMMARY). Everything else below is the
// declared interface of the balance and exposure subsystems and does nothing yet; the
// balance work fills these members in place.

#include <array>
#include <cstddef>

#include "shell/modules.h"

namespace limnex {

class BALANCE {
  public:
    explicit BALANCE(Modules& modules) : modules_(modules) {}

    // The result variables of this module, in the order in which the status print
    // of the substance phase reaches them.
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
    struct PrintSwitch {
        bool switchRead = false;
        bool switchOn = false;
    };
    const PrintSwitch& PRINTSWITCH(Variable v) const {
        return printSwitches_[static_cast<std::size_t>(v)];
    }

    // Balances and the summary report. Status codes as the substance driver passes them.
    void UPDATECUMULATIVE(int& status);
    void PRINTBALANCE(int& status);
    void UPDATEWATLAYCONCUM();
    void UPDATEAMADRFCUM();
    void UPDATEAMAWATLAYSEDCUM();
    void UPDATEAMADWNSEDCUM();
    bool SUBSTANCEREMOVED() const { return false; }
    void UPDATEMAXCON();
    double AMAWATLAY(int cmp) const;
    double AMASED(int cmp) const;

    // Closes what the summary writer still has open at a normal end: the header block
    // of <run id>.sum, and the warning file (banner or deletion). Runs once; the main
    // program calls it at every normal end, so runs that never reach the substance
    // phase end with a settled summary too.
    void CLOSESUMMARY();

    // Exposure statistics kept by this module (model/exposure).
    void UPDATEMAXEXPOSURECONC(int& status);
    void UPDATEMAXEXPOSURECNTSED(int& status);
    void UPDATEZTOTWAEXPOSURECONC(int& status);
    void UPDATETWAEXPOSURECNTSED(int& status);

    // Result lines (not built yet: they read no switch and write nothing).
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

  private:
    void printResult(Variable v);
    void closeHeaderBlock();

    Modules& modules_;
    std::array<PrintSwitch, static_cast<std::size_t>(Variable::Count)> printSwitches_{};
    bool headerClosed_ = false;
    bool summaryClosed_ = false;
};

}  // namespace limnex

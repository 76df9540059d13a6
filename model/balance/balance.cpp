#include "balance/balance.h"

#include "shell/sishell.h"
#include "shell/sishell_files.h"

namespace limnex {

void BALANCE::UPDATECUMULATIVE(int& status) {
    // Not built yet: no cumulative mass or volume term is kept.
    (void)status;
}

void BALANCE::PRINTBALANCE(int& status) {
    // Not built yet: the report blocks of the summary. What is here are the two duties
    // the run relies on: the header block that start-up opened is closed before the
    // first block of the report, and the end of the report settles the summary.
    if (status == 1) closeHeaderBlock();
    if (status == 6) CLOSESUMMARY();
}

void BALANCE::closeHeaderBlock() {
    if (headerClosed_) return;
    headerClosed_ = true;
    modules_.shell->units().WriteLine(files::UnitSummary, "* End of LIMNEX REPORT: Header");
}

void BALANCE::CLOSESUMMARY() {
    if (summaryClosed_) return;
    summaryClosed_ = true;
    closeHeaderBlock();
    modules_.shell->PRINTWARNING(5);
}

void BALANCE::UPDATEWATLAYCONCUM() {}
void BALANCE::UPDATEAMADRFCUM() {}
void BALANCE::UPDATEAMAWATLAYSEDCUM() {}
void BALANCE::UPDATEAMADWNSEDCUM() {}
void BALANCE::UPDATEMAXCON() {}

// No mass is followed yet: the display shows zero.
double BALANCE::AMAWATLAY(int /*cmp*/) const {
    return 0.0;
}
double BALANCE::AMASED(int /*cmp*/) const {
    return 0.0;
}

void BALANCE::printResult(Variable /*v*/) {
    // Not built yet: reads no switch, so the status print keeps reaching it.
}

}  // namespace limnex

// BALANCE: the summary report <run id>.sum. PRINTBALANCE is called by the substance driver
// at fixed moments of every shell step and at the end of the run; the tables it collects
// during the run stand in scratch tables until the end, when they are copied into the
// report in the order the desktop program and the reader of the report expect.
#include <cmath>
#include <filesystem>

#include "balance/balance.h"
#include "balance/balance_report_text.h"
#include "hydrology/hydr.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "waterbody/watlay.h"

namespace limnex {

using namespace balreport;

void BALANCE::PRINTBALANCE(ReportStep step) {
    if (!reportInitialised_) initialiseReport();
    switch (step) {
        case ReportStep::ShellStep:
            calendarBookkeeping();
            break;
        case ReportStep::WaterStep:
            sumWaterVolumes();
            updateLateralMaxima();
            break;
        case ReportStep::MonthRows:
            if (flgEndMonth_) writeMonthRows();
            break;
        case ReportStep::YearRows:
            // The run's last step is told by the shell clock: thousands of short water steps
            // added up on the substance clock fall short of the end by more than its tolerance.
            if (flgEndYear_ || SISHELLLMX::GREATEREQUAL(shellStepEnd(), modules_.shell->TIMEND())) {
                writeYearRows();
            }
            break;
        case ReportStep::EndTables:
            writeEndTables();
            break;
        case ReportStep::Close:
            writeExposureBlocks();
            writeProjectSummary();
            CLOSESUMMARY();
            break;
        default:
            break;
    }
}

void BALANCE::sumLine(const std::string& line) {
    modules_.shell->units().WriteLine(files::UnitSummary, line);
}

void BALANCE::sumFormat(std::string_view format, std::initializer_list<FormatItem> items) {
    for (const auto& line : formatRecords(format, items)) sumLine(line);
}

ScratchTable BALANCE::newTable(const std::string& name) {
    // A file of this name left by an older run would be mistaken for this run's table.
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    ScratchTable table;
    table.name = name;
    table.open = true;
    return table;
}

void BALANCE::copyTable(ScratchTable& table, bool fullWidth) {
    if (!table.open) {
        SISHELLLMX& shell = *modules_.shell;
        shell.ERRORRECORD.set(-2, "PrintBalance", "Table " + table.name + " could not be copied",
                              "into the summary report; the report lacks its lines");
        shell.PRINTWARNING(Warning::Block);
        return;
    }
    for (const auto& line : table.lines) {
        sumLine(fullWidth ? padded(line, ReportLineLength) : TrimRight(line));
    }
    table.lines.clear();
    table.open = false;
}

void BALANCE::closeHeaderBlock() {
    if (headerClosed_) return;
    headerClosed_ = true;
    sumLine("* End of LIMNEX REPORT: Header");
}

void BALANCE::CLOSESUMMARY() {
    if (summaryClosed_) return;
    summaryClosed_ = true;
    closeHeaderBlock();
    if (!warningBannerWritten_) modules_.shell->PRINTWARNING(Warning::RunEnd);
}

double BALANCE::lengthWaterBody() const {
    return modules_.waterLayer->Len;
}

double BALANCE::volumeAtDepthsOld() const {
    auto& wl = *modules_.waterLayer;
    auto& h = *modules_.hydrology;
    double volume = 0.0;
    for (int s = 1; s <= wl.GETNUMSEG(); ++s) {
        const double d = h.DEPWATOLD(s);
        volume += (d * wl.WIDWATSYS() + d * d * wl.SLOSIDWATSYS()) * wl.LENSEG(s);
    }
    return volume;
}

double BALANCE::volumeNew() const {
    auto& wl = *modules_.waterLayer;
    auto& h = *modules_.hydrology;
    double volume = 0.0;
    for (int s = 1; s <= wl.GETNUMSEG(); ++s) volume += h.CROSECAREANEW(s) * wl.LENSEG(s);
    return volume;
}

double BALANCE::shellStepEnd() const {
    const SISHELLLMX& shell = *modules_.shell;
    return shell.TIMSHELL() + shell.DELTIMSHELL();
}

int BALANCE::rowYear() const {
    // The day that ends with the shell step: rows are written at the end of a day only.
    return static_cast<int>(SISHELLLMX::GETYEAR(wholeDays(shellStepEnd())));
}

void BALANCE::calendarBookkeeping() {
    SISHELLLMX& shell = *modules_.shell;
    // The rows of a month (a year) follow the shell step that ends its last day: the last
    // hourly step, or the day itself under daily input; only the month rows of that step read
    // the calendar.
    const double stepEnd = shellStepEnd();
    if (!SISHELLLMX::EQUAL(stepEnd, std::floor(shell.TIMSHELL()) + 1.0)) return;
    const double t = modules_.timer->GETTIMLMX();
    const double year = SISHELLLMX::GETYEAR(wholeDays(t) + 1.0);
    const DATERECORD date = SISHELLLMX::GETDATE(t);
    rowMonth_ = static_cast<int>(date.month);
    const int month = SISHELLLMX::GETMONTH(wholeDays(t + 1.0));
    const auto& last =
        SISHELLLMX::LEAPYEAR(year) ? SISHELLLMX::LASTDAYOFMONTH366 : SISHELLLMX::LASTDAYOFMONTH365;
    if (SISHELLLMX::EQUAL(date.dayInYear, last[static_cast<std::size_t>(month - 1)])) {
        flgEndMonth_ = true;
    }
    if (SISHELLLMX::EQUAL(date.dayInYear, last[11])) {
        flgEndYear_ = true;
        yearIndex_ =
            static_cast<int>(SISHELLLMX::GETYEAR(t) - SISHELLLMX::GETYEAR(shell.TIMSTART() + 1.0));
    }
}

int BALANCE::YEAPER(int cmp) const {
    if (cmp < 1 || cmp > static_cast<int>(yeaPer_.size())) return 0;
    return yeaPer_[static_cast<std::size_t>(cmp - 1)];
}

}  // namespace limnex

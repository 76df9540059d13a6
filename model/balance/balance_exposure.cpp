// BALANCE: the exposure statistics of the last segment for the calling program ZENTRO. The
// peak recorders follow the dissolved concentration in the water layer and the content of
// the sediment target layer under it; the moving-window trackers keep their highest TWA.
// At the end of the run each writes its table into the compound's PECsw or PECSed table,
// which the summary report copies into its block "Exposure in Waterbody".
#include <cmath>
#include <string>

#include "balance/balance.h"
#include "balance/balance_report_text.h"
#include "hydrology/hydr.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "waterbody/watlay.h"

namespace limnex {

using namespace balreport;

namespace {
const std::string kMicro = "\xB5";  // the micro sign in Latin-1

void add(ScratchTable& table, std::string_view format, std::initializer_list<FormatItem> items) {
    for (auto& line : formatRecords(format, items)) table.lines.push_back(std::move(line));
}
void add(ScratchTable& table, std::string line) {
    table.lines.push_back(std::move(line));
}

// The end of a shell step, a whole hour or day, as the substance clock gives it: that clock
// adds up its water steps, whose rounding puts it off the hour by far more than EQUAL's 1e-9 d
// (7e-9 d after an hour of 1-s steps, about 1e-5 d of 1-ms steps), and by far less than a minute.
double snapped(double t) {
    const double hours = std::round(t * 24.0);
    return std::abs(t - hours / 24.0) < 1.0 / 1440.0 ? hours / 24.0 : t;
}

struct WindowRow {
    const char* label;  // value-row label, padded to the row's label width
    int dashBlanks;     // blanks between the label and the first "-" of the dash row
    const char* dashLabel;
};

// Rows after the global maximum, water and sediment.
constexpr WindowRow kPecSwRows[] = {
    {"PECsw_1_day   ", 21, "PECsw_1_day"},   {"PECsw_2 days  ", 27, "PECsw"},
    {"PECsw_4_days  ", 20, "PECsw_4_days"},  {"PECsw_7_days  ", 21, "PECsw_7_days"},
    {"PECsw_14_days ", 21, "PECsw_14_days"}, {"PECsw_21_days ", 21, "PECsw_21_days"},
    {"PECsw_28_days ", 21, "PECsw_28_days"}, {"PECsw_42_days ", 21, "PECsw_42_days"},
    {"PECsw_50_days ", 21, "PECsw_50_days"}, {"PECsw_100_days", 21, "PECsw_100_days"}};
constexpr WindowRow kPecSedRows[] = {
    {"PECsed_1_day   ", 13, "PECsed_1_day"},   {"PECsed_2_days  ", 13, "PECsed_2_days"},
    {"PECsed_4_days  ", 13, "PECsed_4_days"},  {"PECsed_7_days  ", 13, "PECsed_7_days"},
    {"PECsed_14_days ", 13, "PECsed_14_days"}, {"PECsed_21_days ", 13, "PECsed_21_days"},
    {"PECsed_28_days ", 13, "PECsed_28_days"}, {"PECsed_42_days ", 13, "PECsed_42_days"},
    {"PECsed_50_days ", 13, "PECsed_50_days"}, {"PECsed_100_days", 13, "PECsed_100_days"}};

std::string pecSedDashRow(std::size_t w) {
    const WindowRow& row = kPecSedRows[w];
    const int second = w == 0 ? 20 : 18;
    const int third = w <= 1 ? 19 : 21;
    return std::string(row.dashLabel) + std::string(static_cast<std::size_t>(row.dashBlanks), ' ') +
           "-" + std::string(static_cast<std::size_t>(second), ' ') + "-" +
           std::string(static_cast<std::size_t>(third), ' ') + "- ";
}
std::string pecSwDashRow(std::size_t w) {
    const WindowRow& row = kPecSwRows[w];
    return std::string(row.dashLabel) + std::string(static_cast<std::size_t>(row.dashBlanks), ' ') +
           "-" + std::string(18, ' ') + "- ";
}

// Moving-window rows: the label and its blanks fill 23 (water) or 24 (sediment) columns.
constexpr const char* kTwaSwLabels[] = {
    "TWAECsw_1_day ",  "TWAECsw_2_days",  "TWAECsw_4_days",  "TWAECsw_7_days",  "TWAECsw_14_days",
    "TWAECsw_21_days", "TWAECsw_28_days", "TWAECsw_42_days", "TWAECsw_50_days", "TWAECsw_100_days"};
constexpr const char* kTwaSedLabels[] = {"TWAECsed_1_day ",  "TWAECsed_2_days",  "TWAECsed_4_days",
                                         "TWAECsed_7_days",  "TWAECsed_14_days", "TWAECsed_21_days",
                                         "TWAECsed_28_days", "TWAECsed_42_days", "TWAECsed_50_days",
                                         "TWAECsed_100_days"};
constexpr const char* kTwaSwFixed[] = {
    "TWAECsw_1_day               -                -                     - ",
    "TWAECsw_2_days               -                -                     - ",
    "TWAECsw_4_days               -                -                     - ",
    "TWAECsw_7_days               -                -                     - ",
    "TWAECsw_14_days              -                -                     - ",
    "TWAECsw_21_days              -                -                     - ",
    "TWAECsw_28_days              -                -                     - ",
    "TWAECsw_42_days              -                -                     - ",
    "TWAECsw_50_days              -                -                     - ",
    "TWAECsw_100_days             -                -                     - "};
constexpr const char* kTwaSedFixed[] = {
    "TWAECsed_1_days              -                  -                    - ",
    "TWAECsed_2_days              -                  -                    - ",
    "TWAECsed_4_days              -                  -                    - ",
    "TWAECsed_7_days              -                  -                    - ",
    "TWAECsed_14_days             -                  -                    - ",
    "TWAECsed_21_days             -                  -                    - ",
    "TWAECsed_28_days             -                  -                    - ",
    "TWAECsed_42_days             -                  -                    - ",
    "TWAECsed_50_days             -                  -                    - ",
    "TWAECsed_100_days            -                  -                    - "};

std::string rightAligned12(double x) {
    std::string text = valueText(x);
    if (text.size() > 12) text.resize(12);
    return std::string(12 - text.size(), ' ') + text;
}
}  // namespace

double BALANCE::CONLIQWATLAYGLBMAX(int cmp) const {
    return exposure_.waterPeak.globalMax(cmp);
}

double BALANCE::CNTSEDGLBMAX(int cmp) const {
    return exposure_.sedimentPeak.globalMax(cmp);
}

void BALANCE::initialisePeakTables(bool water) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& wl = *m.waterLayer;
    const int numCmp = c.GETNUMCMP();
    exposure_.segExp = wl.GETNUMSEG();
    const int seg = exposure_.segExp;
    auto& tables = water ? pecSw_ : pecSed_;
    tables.clear();
    for (int i = 1; i <= numCmp; ++i)
        tables.push_back(newTable(schemeA(water ? "PECsw" : "PECSed", i)));
    const std::string dashes = separator(80);
    const std::string from = FormatReal("f8.2", wl.XBOU(seg - 1));
    const std::string to = FormatReal("f8.2", wl.XBOU(seg));
    for (int i = 1; i <= numCmp; ++i) {
        ScratchTable& t = tables[static_cast<std::size_t>(i - 1)];
        const std::string name = TrimRight(c.CMPNAME(i));
        if (water) {
            if (i == 1) {
                add(t, "");
                add(t, "");
                add(t, "* Tables: Maximum exposure concentrations in water layer");
                add(t, "* In segment from " + from + " to " + TrimRight(to) + " m in water body");
                add(t,
                    "* Actual concentrations PECsw as well as PECsed refer to momentary "
                    "concentrations");
                add(t, "* occurring 1, 2 etc days after the global maximum concentration.");
                add(t,
                    "* The Time Weighted Average Exposure Concentrations (TWAEC) have been "
                    "calculated");
                add(t,
                    "* for a moving time frame and have been allocated to the last day of the "
                    "period considered");
            }
            add(t, "");
            add(t, "");
            add(t, "* Table: PEC in water layer of substance: " + name);
            add(t, dashes);
            add(t, "*                       Concentration        Date                 Daynr");
            add(t, "*" + std::string(25, ' ') + kMicro + "g.L-1");
            add(t, dashes);
        } else {
            if (i == 1) {
                add(t, "* Tables: Maximum exposure content in sediment");
                add(t, std::string(80, '-'));
                add(t, "* In the top " + FormatReal("f8.2", 100.0 * m.hydrology->THILAYTGT()) +
                           " cm sediment located under ");
                add(t, "* the water body segment from " + from + " to " + to + "m, ");
                add(t,
                    "* the content is expressed as " + kMicro + "g substance per kg dry sediment.");
            }
            add(t, "");
            add(t, "");
            add(t, "* Table: PEC in sediment of substance: " + name);
            add(t, dashes);
            add(t, "*                         Content             Date                Daynr");
            add(t, "*" + std::string(25, ' ') + kMicro + "g.kg-1");
            add(t, dashes);
        }
    }
}

// The annual maximum of every compound takes in the dissolved concentration in the exposure
// segment now, when it is strictly larger.
void BALANCE::takeIntoAnnualMaximum(double now) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    for (int i = 1; i <= c.GETNUMCMP(); ++i) {
        const double conc = m.systemConcentration->CONLIQWATLAY(exposure_.segExp, i);
        if (conc > c.GETCOMPOUNDPROPERTY(PECSWANNMAX, i)) {
            c.SETCOMPOUNDPROPERTY(PECSWANNMAX, i, conc);
            c.SETCOMPOUNDPROPERTY(TIMPECSWANNMAX, i, now);
        }
    }
}

// The year's rows are written within the shell step that ends the year, before the shell loop
// samples that step for the annual maximum: the state at the year's end is taken in here, or the
// year's last step (a daily run's only day) would be counted in the next year alone.
void BALANCE::foldStepIntoAnnualMaximum() {
    if (!PECSWANNMAX.created || !TIMPECSWANNMAX.created) return;
    takeIntoAnnualMaximum(snapped(modules_.timer->GETTIMLMX()));
}

// The recorders take in the state at the start of the substance phase (after the loadings
// dated then) and at the end of every shell step.
void BALANCE::UPDATEMAXEXPOSURECONC(ExposureStep step) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& peak = exposure_.waterPeak;
    const double now = snapped(m.timer->GETTIMLMX());
    if (!peak.initialised()) {
        initialisePeakTables(true);
        peak.initialise(c.GETNUMCMP(), now);
        // The annual maximum runs from here to the first year end, which the summary report
        // reads and resets.
        if (!PECSWANNMAX.created) c.CREATECOMPOUNDPROPERTY(PECSWANNMAX);
        if (!TIMPECSWANNMAX.created) c.CREATECOMPOUNDPROPERTY(TIMPECSWANNMAX);
        for (int i = 1; i <= c.GETNUMCMP(); ++i) c.SETCOMPOUNDPROPERTY(TIMPECSWANNMAX, i, now);
    }
    if (step == ExposureStep::ShellStep) {
        takeIntoAnnualMaximum(now);
        for (int i = 1; i <= c.GETNUMCMP(); ++i) {
            peak.update(i, now, m.systemConcentration->CONLIQWATLAY(exposure_.segExp, i));
        }
    } else if (step == ExposureStep::Finish) {
        writePeakTable(true);
    }
}

void BALANCE::UPDATEMAXEXPOSURECNTSED(ExposureStep step) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& peak = exposure_.sedimentPeak;
    const double now = snapped(m.timer->GETTIMLMX());
    if (!peak.initialised()) {
        initialisePeakTables(false);
        peak.initialise(c.GETNUMCMP(), now);
    }
    if (step == ExposureStep::ShellStep) {
        for (int i = 1; i <= c.GETNUMCMP(); ++i) {
            peak.update(i, now, CNTSEDTGT(exposure_.segExp, i));
        }
    } else if (step == ExposureStep::Finish) {
        writePeakTable(false);
    }
}

void BALANCE::writePeakTable(bool water) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& part = *m.partitioning;
    auto& wl = *m.waterLayer;
    SISHELLLMX& shell = *m.shell;
    const PeakRecorder& peak = water ? exposure_.waterPeak : exposure_.sedimentPeak;
    const double factor = water ? 1000.0 : 1e9;
    for (int i = 1; i <= c.GETNUMCMP(); ++i) {
        ScratchTable& t = (water ? pecSw_ : pecSed_)[static_cast<std::size_t>(i - 1)];
        const double when = peak.timeOfMax(i);
        const std::string date = SISHELLLMX::DAYTOSTR(when);
        const int dayNr = static_cast<int>(SISHELLLMX::DAYORDINAL(when, shell.TIMSTART()));
        const double cmax = peak.globalMax(i);
        if (water) {
            add(t, "(\"Global max\",13x,a12,4x,a17,7x,i6)",
                {rightAligned12(factor * cmax), date, dayNr});
            const double ratio =
                std::max(cmax, PARTITIONING::CONLIQFREMIN()) / part.CONLIQREFSUSSOL(i);
            const double total = cmax * (1.0 + wl.CONSUS() * wl.CNTOMSUSSOL() * part.KOMSUSSOL(i) *
                                                   std::pow(ratio, part.EXPFRESUSSOL(i) - 1.0));
            add(t, "(\"(incl. suspend.solids\",2x,a12,4x,a17,7x,i6,\")\")",
                {rightAligned12(factor * total), date, dayNr});
        } else {
            add(t, "(\"Global max\",14x,a12,4x,a17,7x,i6)",
                {rightAligned12(factor * cmax), date, dayNr});
        }
        // A row of N days holds a value when the moment N days after the maximum lies in the
        // simulated period, which ends at TIMEND (the end of the day of TimEnd).
        for (std::size_t w = 0; w < NumExposureWindows; ++w) {
            const int n = ExposureWindowDays[w];
            if (SISHELLLMX::LESSEQUAL(when + n, shell.TIMEND())) {
                const std::string label = water ? kPecSwRows[w].label : kPecSedRows[w].label;
                add(t, "(a,9x,a12,4x,a17,7x,i6)",
                    {label, rightAligned12(factor * peak.afterMax(i, w)),
                     SISHELLLMX::DAYTOSTR(when + n), dayNr + n});
            } else {
                add(t, water ? pecSwDashRow(w) : pecSedDashRow(w));
            }
        }
        add(t, separator(80));
        const std::string legend =
            water ? "* Legend: - in table means PECsw is later than end of simulated period: "
                  : "* Legend: - in table means PECsed is later than end of simulated period: ";
        add(t, legend + "  " + TrimRight(timEndText_));
        if (water) {
            add(t, "");
            add(t, "");
        }
    }
}

void BALANCE::UPDATEZTOTWAEXPOSURECONC(ExposureStep step) {
    trackTwa(true, step);
}

void BALANCE::UPDATETWAEXPOSURECNTSED(ExposureStep step) {
    trackTwa(false, step);
}

// A water step samples the quantity of every compound in the exposure segment, a shell
// step closes the hour, the finish writes the table.
void BALANCE::trackTwa(bool water, ExposureStep step) {
    Modules& m = modules_;
    // Only ZENTRO writes the sediment table at the end; the other programs need no samples.
    if (!water && m.shell->CALLINGPROGRAM != CallingProgram::Zentro) return;
    auto& tracker = water ? exposure_.waterTwa : exposure_.sedimentTwa;
    const int numCmp = m.compounds->GETNUMCMP();
    if (!tracker.initialised()) {
        tracker.initialise(numCmp);
        exposure_.segExp = m.waterLayer->GETNUMSEG();
    }
    if (step == ExposureStep::WaterStep) {
        std::vector<double>& values = exposure_.sample;
        values.resize(static_cast<std::size_t>(numCmp));
        for (int i = 1; i <= numCmp; ++i) {
            values[static_cast<std::size_t>(i - 1)] =
                water ? m.systemConcentration->CONLIQWATLAY(exposure_.segExp, i)
                      : CNTSEDTGT(exposure_.segExp, i);
        }
        tracker.sample(values);
    } else if (step == ExposureStep::ShellStep) {
        // A step of a day (daily input) holds 24 hours of the windows.
        const auto hours = static_cast<int>(std::lround(24.0 * m.shell->DELTIMSHELL()));
        tracker.closeHour(snapped(m.timer->GETTIMLMX()), m.shell->TIMSTART(), hours);
    } else if (step == ExposureStep::Finish) {
        writeTwaTable(water);
    }
}

void BALANCE::writeTwaTable(bool water) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& tables = water ? pecSw_ : pecSed_;
    const MovingWindowTwa& tracker = water ? exposure_.waterTwa : exposure_.sedimentTwa;
    const double factor = water ? 1000.0 : 1e9;
    const int numCmp = std::min(c.GETNUMCMP(), static_cast<int>(tables.size()));
    for (int i = 1; i <= numCmp; ++i) {
        ScratchTable& t = tables[static_cast<std::size_t>(i - 1)];
        const std::string name = TrimRight(c.CMPNAME(i));
        if (water) {
            add(t, "* Table: Maximum Time Weighted Averaged Exposure Concentrations substance: " +
                       name);
            add(t, separator(80));
            add(t, "*                       Concentration        Date                 Daynr");
            add(t, "*" + std::string(25, ' ') + kMicro + "g.L-1  ");
        } else {
            add(t, "");
            add(t, "");
            add(t, "* Table: Maximum Time Weighted Averaged Exposure Content substance: " + name);
            add(t, separator(80));
            add(t, "*                         Content             Date                Daynr");
            add(t, "*" + std::string(26, ' ') + kMicro + "g.kg-1");
        }
        add(t, separator(80));
        for (std::size_t w = 0; w < NumExposureWindows; ++w) {
            if (tracker.dayNr(i, w) == 0) {
                add(t, water ? kTwaSwFixed[w] : kTwaSedFixed[w]);
                continue;
            }
            const std::string label = water ? kTwaSwLabels[w] : kTwaSedLabels[w];
            const std::size_t width = water ? 23 : 24;
            add(t, "(a,a12,4x,a17,7x,i6)",
                {label + std::string(width - label.size(), ' '),
                 rightAligned12(factor * tracker.twaMax(i, w)),
                 SISHELLLMX::DAYTOSTR(tracker.dateTwa(i, w)), tracker.dayNr(i, w)});
        }
        add(t, separator(80));
        add(t, "");
        add(t, "");
    }
}

}  // namespace limnex

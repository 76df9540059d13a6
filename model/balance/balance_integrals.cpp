// BALANCE: time integrals of the concentrations (those of the result lines' interval means
// restart at each print of their variable; the target TWA is a difference of its running
// integral) and the yearly concentration maxima.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "balance/balance.h"
#include "balance/balance_neighbours.h"
#include "balance/balance_report_text.h"
#include "balance/store_loops.h"
#include "hydrology/hydr.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {

using enum CallingProgram;

constexpr double HalfHour = 0.5 / 24.0;

double& at(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int lay, int seg, int cmp) {
    return p.LAYSEGCMP[static_cast<std::size_t>(lay - 1) +
                       static_cast<std::size_t>(p.nl) *
                           (static_cast<std::size_t>(seg - 1) +
                            static_cast<std::size_t>(p.ns) * static_cast<std::size_t>(cmp - 1))];
}

// An integral beyond the range of numbers (a concentration near the largest number times the
// step) stops the run, naming the segment (and layer), before a mean of it is printed.
void checkFinite(Modules& m, const std::vector<double>& values, const char* routine,
                 const std::string& name, auto where) {
    const auto bad =
        std::find_if_not(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    if (bad == values.end()) return;
    const auto [cmp, place] = where(static_cast<std::size_t>(bad - values.begin()));
    m.shell->CHECKFINITESTATE(
        routine, "Time integral of " + name + " of " + TrimRight(m.compounds->CMPNAME(cmp)), *bad,
        place, m.timer->GETTIMLMX());
}

void checkFinite(Modules& m, const WATERLAYERCOMPOUNDPROPERTY& p, const char* routine,
                 const std::string& name) {
    const auto ns = static_cast<std::size_t>(p.ns);
    checkFinite(m, p.SEGCMP, routine, name, [&](std::size_t k) {
        return std::pair{static_cast<int>(k / ns) + 1, "in segment " + std::to_string(k % ns + 1)};
    });
}

void checkFinite(Modules& m, const SEDIMENTWATLAYCOMPOUNDPROPERTY& p, const char* routine,
                 const std::string& name) {
    const auto nl = static_cast<std::size_t>(p.nl), ns = static_cast<std::size_t>(p.ns);
    checkFinite(m, p.LAYSEGCMP, routine, name, [&](std::size_t k) {
        return std::pair{static_cast<int>(k / (nl * ns)) + 1,
                         "in layer " + std::to_string(k % nl + 1) + " of segment " +
                             std::to_string(k / nl % ns + 1)};
    });
}

}  // namespace

void BALANCE::UPDATEWATLAYCONCUM() {
    integrateWaterLayer(false);
}

void BALANCE::integrateWaterLayer(bool amounts) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& cofDisCalcCum = m.hydrology->COFDISCALCCUM;
    if (firstWatLayConCum_) {
        if (amounts) updateAmountsWater();
        firstWatLayConCum_ = false;
        const double start = m.shell->TIMSTART();
        for (auto* p : {&CONSYSWATLAYCUM, &CONLIQWATLAYCUM, &CNTSORMPHCUM, &CNTSORSUSSOLCUM,
                        &cofDisCalcCum}) {
            c.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
            p->timeStamp = start;
        }
        c.CREATECOMPOUNDPROPERTY(CONLIQWATNLAVGCUM);
        CONLIQWATNLAVGCUM.timeStamp = start;
        return;
    }
    auto& part = *m.partitioning;
    auto& conc = *m.systemConcentration;
    const double dtw = m.timer->GETDELTIMWAT();
    const int numSeg = m.waterLayer->GETNUMSEG();
    std::uint64_t bad = 0;
    const auto n = static_cast<std::size_t>(std::max(numSeg, 0));
    // The cross-sections and lengths for the masses present (index seg).
    const double* area = nullptr;
    const double* length = nullptr;
    if (amounts && numSeg >= 1) {
        auto& h = *m.hydrology;
        h.CROSECAREA(numSeg);
        m.waterLayer->LENSEG(numSeg);
        area = h.wl.CROSECAREA.SEG.data();
        length = m.waterLayer->LENSEG_.data();
    }
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        // Reading the last cell of each store creates it when still empty and checks its
        // extent for the loops over all segments.
        if (numSeg >= 1) {
            using balnb::holds;
            if (!holds(part.CONSYSWATLAYSTORE(), numSeg, cmp)) part.CONSYSWATLAY(numSeg, cmp);
            if (!holds(conc.ConLiqWatLay, numSeg, cmp)) conc.CONLIQWATLAY(numSeg, cmp);
            if (!holds(part.CNTSORMPHSTORE(), numSeg, cmp)) part.CNTSORMPH(numSeg, cmp);
            if (!holds(part.CNTSORSUSSOLSTORE(), numSeg, cmp)) part.CNTSORSUSSOL(numSeg, cmp);
            if (!holds(m.waterLayerFluxes->CofDisCalcBouTimPlusHlf, numSeg, cmp))
                balnb::cofDisCalc(m, numSeg, cmp);
        }
        const double* sys = cells::column(part.CONSYSWATLAYSTORE(), cmp);
        if (amounts) {
            // The mass present, segment by segment.
            double mass = 0.0;
            for (std::size_t k = 0; k < n; ++k) mass += sys[k] * area[k + 1] * length[k + 1];
            storeValue(amaWatLay_, cmp, mass);
        }
        const storeloops::WaterIntegrals integrals{
            {cells::column(CONSYSWATLAYCUM, cmp), cells::column(CONLIQWATLAYCUM, cmp),
             cells::column(CNTSORMPHCUM, cmp), cells::column(CNTSORSUSSOLCUM, cmp)},
            {sys, cells::column(conc.ConLiqWatLay, cmp), cells::column(part.CNTSORMPHSTORE(), cmp),
             cells::column(part.CNTSORSUSSOLSTORE(), cmp)},
            cells::column(cofDisCalcCum, cmp),
            cells::column(m.waterLayerFluxes->CofDisCalcBouTimPlusHlf, cmp)};
        bad |= storeloops::addWaterIntegrals(integrals, n, dtw) ? 0 : 1;
        double& average = CONLIQWATNLAVGCUM.CMP[static_cast<std::size_t>(cmp - 1)];
        average += dtw * conc.CONLIQWATNLAVG(cmp) / SecondsPerDay;
        bad |= storeloops::nonFinite(average);
    }
    // Every integral advances by the same time.
    const double days = dtw / SecondsPerDay;
    for (auto* p : {&CONSYSWATLAYCUM, &CONLIQWATLAYCUM, &CNTSORMPHCUM, &CNTSORSUSSOLCUM}) {
        p->timeStamp += days;
    }
    for (Variable v : {Variable::ConSysWatLay, Variable::ConLiqWatLay, Variable::CntSorMph,
                       Variable::CntSorSusSol})
        printed_[idx(v)].days += days;
    CONLIQWATNLAVGCUM.timeStamp += days;
    // Only the sums of this step can have left the range of numbers.
    if (bad == 0) return;
    const char* routine = "UpdateWatLayConCum";
    for (const auto& [store, name] :
         {std::pair{&CONSYSWATLAYCUM, "ConSysWatLay"}, std::pair{&CONLIQWATLAYCUM, "ConLiqWatLay"},
          std::pair{&CNTSORMPHCUM, "CntSorMph"}, std::pair{&CNTSORSUSSOLCUM, "CntSorSusSol"},
          std::pair{&cofDisCalcCum, "CofDisCalc"}})
        checkFinite(m, *store, routine, name);
    checkFinite(m, CONLIQWATNLAVGCUM.CMP, routine, "ConLiqWatNLAvg", [](std::size_t k) {
        return std::pair{static_cast<int>(k) + 1, std::string("in the water layer")};
    });
}

void BALANCE::UPDATESEDCONCUM() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    if (firstSedConCum_) {
        firstSedConCum_ = false;
        const double start = m.shell->TIMSTART();
        for (auto* p : {&CONSYSSEDCUM, &CONLIQSEDCUM, &CNTSORSEDCUM}) {
            c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(*p);
            p->timeStamp = start;
        }
        for (auto* p : {&CNTSEDTGTCUM, &CONLIQSEDTGTCUM, &CNTSORSEDTGTCUM}) {
            c.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
            p->timeStamp = start;
        }
        return;
    }
    auto& part = *m.partitioning;
    auto& conc = *m.systemConcentration;
    const double dts = m.timer->GETDELTIMSED();
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    const int numCmp = c.GETNUMCMP();
    using storeloops::addTimeIntegral;
    bool finite = true;
    // The target layer as last refreshed, that is at the end of the previous sediment step.
    // Reading the last cell of each table creates it when still empty and checks its range.
    if (numSeg >= 1 && numCmp >= 1) {
        auto& tgt = exposure_.target;
        using balnb::holds;
        if (!holds(tgt.cntSedTgt, numSeg, numCmp)) CNTSEDTGT(numSeg, numCmp);
        if (!holds(tgt.conLiqSedTgt, numSeg, numCmp)) CONLIQSEDTGT(numSeg, numCmp);
        if (!holds(tgt.cntSorSedTgt, numSeg, numCmp)) CNTSORSEDTGT(numSeg, numCmp);
        const auto n = static_cast<std::size_t>(numSeg);
        for (const auto& [cum, values] : {std::pair{&CNTSEDTGTCUM, &tgt.cntSedTgt},
                                          std::pair{&CONLIQSEDTGTCUM, &tgt.conLiqSedTgt},
                                          std::pair{&CNTSORSEDTGTCUM, &tgt.cntSorSedTgt}}) {
            // Stores of one shape hold the compounds one after the other: one loop for all.
            if (cum->ns == numSeg && values->ns == numSeg) {
                finite &= addTimeIntegral(cum->SEGCMP.data(), values->SEGCMP.data(),
                                          n * static_cast<std::size_t>(numCmp), dts);
                continue;
            }
            for (int cmp = 1; cmp <= numCmp; ++cmp) {
                finite &=
                    addTimeIntegral(cells::column(*cum, cmp), cells::column(*values, cmp), n, dts);
            }
        }
    }
    const auto n = static_cast<std::size_t>(numLay);
    using Store = SEDIMENTWATLAYCOMPOUNDPROPERTY;
    const std::pair<Store*, Store*> stores[] = {{&CONSYSSEDCUM, &part.CONSYSSEDSTORE()},
                                                {&CONLIQSEDCUM, &conc.ConLiqSed},
                                                {&CNTSORSEDCUM, &part.CNTSORSEDSTORE()}};
    // Stores of one shape hold the columns one after the other: one loop over all cells.
    auto sameShape = [&](const Store& p) {
        return balnb::holds(p, numSeg, numCmp) && p.nl == numLay && p.ns == numSeg;
    };
    const bool whole = numLay >= 1 && numSeg >= 1 && numCmp >= 1 &&
                       std::all_of(std::begin(stores), std::end(stores), [&](const auto& s) {
                           return sameShape(*s.first) && sameShape(*s.second);
                       });
    if (whole) {
        const std::size_t cells = n * static_cast<std::size_t>(numSeg * numCmp);
        for (const auto& [cum, values] : stores)
            finite &= addTimeIntegral(cum->LAYSEGCMP.data(), values->LAYSEGCMP.data(), cells, dts);
    }
    for (int cmp = 1; !whole && numLay >= 1 && cmp <= numCmp; ++cmp) {
        for (int seg = 1; seg <= numSeg; ++seg) {
            for (const auto& [cum, values] : stores) {
                const double* v = c.SEDIMENTWATLAYCOMPOUNDCOLUMN(*values, seg, cmp);
                finite &= addTimeIntegral(&at(*cum, 1, seg, cmp), v, n, dts);
            }
        }
    }
    const double days = dts / SecondsPerDay;
    for (auto* p : {&CONSYSSEDCUM, &CONLIQSEDCUM, &CNTSORSEDCUM}) p->timeStamp += days;
    for (auto* p : {&CNTSEDTGTCUM, &CONLIQSEDTGTCUM, &CNTSORSEDTGTCUM}) p->timeStamp += days;
    for (Variable v : {Variable::ConSysSed, Variable::ConLiqSed, Variable::CntSorSed,
                       Variable::CntSedTgt, Variable::ConLiqSedTgt, Variable::CntSorSedTgt})
        printed_[idx(v)].days += days;
    // Only the sums of this step can have left the range of numbers.
    if (finite) return;
    const char* routine = "UpdateSedConCum";
    for (const auto& [store, name] :
         {std::pair{&CONSYSSEDCUM, "ConSysSed"}, std::pair{&CONLIQSEDCUM, "ConLiqSed"},
          std::pair{&CNTSORSEDCUM, "CntSorSed"}})
        checkFinite(m, *store, routine, name);
    for (const auto& [store, name] :
         {std::pair{&CNTSEDTGTCUM, "CntSedTgt"}, std::pair{&CONLIQSEDTGTCUM, "ConLiqSedTgt"},
          std::pair{&CNTSORSEDTGTCUM, "CntSorSedTgt"}})
        checkFinite(m, *store, routine, name);
}

void BALANCE::UPDATEMAXCON() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    if (firstMaxCon_) {
        firstMaxCon_ = false;
        NUMYEARWARMUP = cp == Velmor ? 5 : 0;
        for (auto* p :
             {&MAXCONLIQWATLAY, &CONSYSWATLAYATMAX, &TIMMAXCONLIQWATLAY, &TIMMAXCONLIQWATNLAVG}) {
            c.CREATECOMPOUNDPROPERTY(*p);
        }
        // A maximum that is never exceeded keeps the start of the run as its time, not the
        // first day of the calendar.
        for (auto* p : {&TIMMAXCONLIQWATLAY, &TIMMAXCONLIQWATNLAVG}) {
            std::fill(p->CMP.begin(), p->CMP.end(), shell.TIMSTART());
        }
        if (cp == Velmor || cp == Soram) {
            c.CREATECOMPOUNDPROPERTY(MAXCONLIQWATNLAVG);
            shell.RDFLOAT(STATIMPRDTGT, "StaTimPrdTgt", {}, {}, {}, true);
            shell.RDFLOAT(ENDTIMPRDTGT, "EndTimPrdTgt", {}, {}, {}, true);
            // The reader gives the time at the start of the day in 1900; the window is kept
            // as day numbers, that is as days in a year of 365 days.
            STATIMPRDTGT += 1.0;
            ENDTIMPRDTGT += 1.0;
        }
    }
    const double t = m.timer->GETTIMLMX();
    // The start of the substance phase (after the loadings dated then) belongs to the first
    // year: half an hour before it lies in the year before when the run starts on 1 January.
    const int yearIndex =
        SISHELLLMX::EQUAL(t, shell.TIMSTART())
            ? 0
            : static_cast<int>(std::trunc(SISHELLLMX::GETYEAR(t - HalfHour) -
                                          SISHELLLMX::GETYEAR(shell.TIMSTART() + 1)));
    if (yearIndex < NUMYEARWARMUP) return;
    auto& conc = *m.systemConcentration;
    if (cp == Marela) {
        const double con = conc.CONLIQWATLAY(1, 1);
        if (SISHELLLMX::GREATERTHAN(con, MAXCONLIQWATLAY.CMP[0])) {
            MAXCONLIQWATLAY.CMP[0] = con;
            CONSYSWATLAYATMAX.CMP[0] = m.partitioning->CONSYSWATLAY(1, 1);
            TIMMAXCONLIQWATLAY.CMP[0] = t;
        }
    } else if (cp == Velmor || cp == Soram) {
        const double dayNumber = balreport::wholeDays(t) + 1.0;
        const double year = SISHELLLMX::GETYEAR(dayNumber);
        const double day = SISHELLLMX::GETDAYINYEAR(dayNumber);
        // The period counts days of a 365-day year; in a leap year it moves one day on.
        const double shift = SISHELLLMX::LEAPYEAR(year) ? 1.0 : 0.0;
        if (STATIMPRDTGT + shift < day && day <= ENDTIMPRDTGT + shift) {
            for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
                const double con = conc.CONLIQWATNLAVG(cmp);
                auto k = static_cast<std::size_t>(cmp - 1);
                if (SISHELLLMX::GREATERTHAN(con, MAXCONLIQWATNLAVG.CMP[k])) {
                    MAXCONLIQWATNLAVG.CMP[k] = con;
                    TIMMAXCONLIQWATNLAVG.CMP[k] = t;
                }
            }
        }
    }
}

}  // namespace limnex

// EXPOSURE: the concentration averaged over the target stretch and its time-weighted
// average per target, written every substance step to one hourly table per compound.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "exposure/hourly_record.h"
#include "hydrology/hydr.h"
#include "properties/sysconc.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
// The shell steps that a period of p days spans, with steps of `step` days: a whole number
// when p is a multiple of the step (within rounding), else its fraction too.
double stepsBack(double period, double step) {
    const double steps = period / step;
    const double whole = std::round(steps);
    return std::fabs(steps - whole) <= 1e-9 * std::max(1.0, whole) ? whole : steps;
}
}  // namespace

int EXPOSURE::historySlots(double period, double step) {
    return static_cast<int>(std::ceil(stepsBack(period, step))) + 1;
}

double EXPOSURE::trailingMean(const IntegralAt& integral, double period, double step) {
    // The integral a period ago lies between the values of the steps that enclose that moment;
    // within a step it grows linearly.
    const double back = stepsBack(period, step);
    const double whole = std::floor(back);
    const double fraction = back - whole;
    const int k = static_cast<int>(whole) + 1;
    double then = integral(k);
    if (fraction > 0.0) then += fraction * (integral(k + 1) - then);
    return (integral(1) - then) / period;
}

std::string EXPOSURE::expconName(int cmp) {
    return "expcon" + std::to_string(cmp) + ".tmp";
}

EXPOSURE::AveragedStretch EXPOSURE::averagedStretch() {
    auto& wl = *modules_.waterLayer;
    AveragedStretch stretch;
    stretch.numSeg = wl.GETNUMSEG();
    // Checked at every NumSeg: one segment holds any stretch within the water body.
    stretch.first = wl.GETNUMSTATGT();
    stretch.last = wl.GETNUMENDTGT();
    stretch.from = wl.XBOU(stretch.first - 1);
    stretch.to = wl.XBOU(stretch.last);
    return stretch;
}

void EXPOSURE::UPDATETGTEXPCON() {
    Modules& m = modules_;
    const CallingProgram cp = m.shell->CALLINGPROGRAM;
    if (!isAnyOf(cp, CallingProgram::Velmor, CallingProgram::Soram)) return;
    auto& c = *m.compounds;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    auto& conc = *m.systemConcentration;
    const int numSeg = wl.GETNUMSEG();
    const AveragedStretch stretch = averagedStretch();
    const int first = stretch.first, last = stretch.last;
    if (!conc.ConLiqWatAvg.created) c.CREATECOMPOUNDPROPERTY(conc.ConLiqWatAvg);
    if (!conc.ConLiqWatNLAvg.created) c.CREATECOMPOUNDPROPERTY(conc.ConLiqWatNLAvg);
    // Reading the last cells creates the stores when still empty and checks their extent for
    // the loops over all segments.
    const double* area = nullptr;
    const double* length = nullptr;
    if (numSeg >= 1 && c.GETNUMCMP() >= 1) {
        h.CROSECAREA(numSeg);
        wl.LENSEG(numSeg);
        area = h.wl.CROSECAREA.SEG.data();
        length = wl.LENSEG_.data();
    }
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        double aAll = 0.0, vAll = 0.0, aTgt = 0.0, vTgt = 0.0;
        const double* con = nullptr;
        if (numSeg >= 1) {
            conc.CONLIQWATLAY(numSeg, cmp);
            con = cells::column(conc.ConLiqWatLay, cmp) - 1;
        }
        for (int s = 1; s <= numSeg; ++s) {
            const double w = area[s] * length[s];
            const double a = con[s] * w;
            aAll += a;
            vAll += w;
            if (s >= first && s <= last) {
                aTgt += a;
                vTgt += w;
            }
        }
        c.SETCOMPOUNDPROPERTY(conc.ConLiqWatAvg, cmp, aAll / vAll);
        c.SETCOMPOUNDPROPERTY(conc.ConLiqWatNLAvg, cmp, aTgt / vTgt);
    }
    sampleInnerMarks();
}

int EXPOSURE::slotsPerStep(double step) {
    const double hours = step * 24.0;
    const double whole = std::round(hours);
    return whole >= 2.0 && std::fabs(hours - whole) <= 1e-9 * whole ? static_cast<int>(whole) : 1;
}

void EXPOSURE::sampleInnerMarks() {
    Modules& m = modules_;
    SISHELLLMX& shell = *m.shell;
    const int numCmp = m.compounds->GETNUMCMP();
    if (marksFirst_) {
        marksFirst_ = false;
        // One slot per shell step: an hour's step under hourly input. A day's step under
        // daily input holds 24 slots, so that a period of part of a day ends on the hour
        // and not on a straight line drawn across the day.
        const double step = shell.DELTIMSHELL() > 0.0 ? shell.DELTIMSHELL() : 1.0 / 24.0;
        slotsPerStep_ = slotsPerStep(step);
        slotStep_ = step / slotsPerStep_;
        markedTime_ = shell.TIMSTART();
        marked_.assign(static_cast<std::size_t>(numCmp), 0.0);
        inner_.assign(
            static_cast<std::size_t>(numCmp) * static_cast<std::size_t>(slotsPerStep_ - 1), 0.0);
    }
    const COMPOUNDPROPERTY& cum = m.balance->CONLIQWATNLAVGCUM;
    if (slotsPerStep_ == 1 || !cum.created || !(cum.timeStamp > markedTime_)) return;
    const double now = cum.timeStamp;
    const auto inner = static_cast<std::size_t>(slotsPerStep_ - 1);
    const double stepStart =
        shell.TIMSTART() + static_cast<double>(shellSteps_) * slotsPerStep_ * slotStep_;
    // Within a water step the integral grows linearly: its concentration holds over the step.
    while (marksFilled_ < slotsPerStep_ - 1) {
        const double mark = stepStart + (marksFilled_ + 1) * slotStep_;
        if (mark > now + 1e-9) break;
        const double f = std::clamp((mark - markedTime_) / (now - markedTime_), 0.0, 1.0);
        for (std::size_t k = 0; k < static_cast<std::size_t>(numCmp); ++k) {
            inner_[k * inner + static_cast<std::size_t>(marksFilled_)] =
                marked_[k] + f * (cum.CMP[k] - marked_[k]);
        }
        ++marksFilled_;
    }
    markedTime_ = now;
    std::copy_n(cum.CMP.begin(), marked_.size(), marked_.begin());
}

void EXPOSURE::setUpTargetTwaOnce() {
    if (!twaFirst_) return;
    twaFirst_ = false;
    sampleInnerMarks();
    SISHELLLMX& shell = *modules_.shell;
    auto& units = shell.units();
    const int numCmp = modules_.compounds->GETNUMCMP();
    numHrMax_ = 1;
    for (int t = 1; t <= numTgt_; ++t)
        numHrMax_ = std::max(numHrMax_, historySlots(TGTPERIOD(t), slotStep_));
    conLiqWatLayCumExp_.assign(
        static_cast<std::size_t>(numCmp) * static_cast<std::size_t>(numHrMax_), 0.0);
    conLiqWatLayTgtTwa_.assign(static_cast<std::size_t>(numTgt_), 0.0);
    ringHead_ = 0;
    filExpTmp_.assign(static_cast<std::size_t>(numCmp), 0);
    expConFile_.assign(static_cast<std::size_t>(numCmp), std::string());
    for (int n = 1; n <= numCmp; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        filExpTmp_[k] = shell.FREEFIL();
        expConFile_[k] = expconName(n);
        shell.DELETEFILEBYNAME(expConFile_[k]);
        shell.addScratchFile(expConFile_[k]);
        units.OpenNew(filExpTmp_[k], expConFile_[k]);
    }
}

void EXPOSURE::UPDATENLTWAEXPOSURECONC(ExposureStep step) {
    setUpTargetTwaOnce();
    if (step != ExposureStep::ShellStep) return;
    Modules& m = modules_;
    SISHELLLMX& shell = *m.shell;
    auto& units = shell.units();
    const double now = m.timer->GETTIMLMX();
    const std::string date = SISHELLLMX::DAYTOSTR(now);
    const double time = now - shell.TIMSTART();
    const int numCmp = m.compounds->GETNUMCMP();
    const auto slots = static_cast<std::size_t>(numHrMax_);
    const auto inner = static_cast<std::size_t>(slotsPerStep_ - 1);
    // The last water step of the shell step; the end of the step is the integral itself.
    sampleInnerMarks();
    const auto atEnd = [&](std::size_t k) {
        const COMPOUNDPROPERTY& cum = m.balance->CONLIQWATNLAVGCUM;
        return cum.created ? cum.CMP[k] : 0.0;
    };
    // The ring moves one slot back per slot of the step: the new values take the places of
    // the oldest.
    for (std::size_t j = 0; j <= inner; ++j) {
        ringHead_ = (ringHead_ + slots - 1) % slots;
        for (std::size_t k = 0; k < static_cast<std::size_t>(numCmp); ++k) {
            const bool filled = j < static_cast<std::size_t>(marksFilled_);
            conLiqWatLayCumExp_[k * slots + ringHead_] = filled ? inner_[k * inner + j] : atEnd(k);
        }
    }
    marksFilled_ = 0;
    ++shellSteps_;
    std::string line;
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const double* history =
            conLiqWatLayCumExp_.data() + static_cast<std::size_t>(cmp - 1) * slots;
        // The mean over the period, whatever the step; before a whole period has passed
        // since the start, the time before it counts as 0.
        const IntegralAt integral = [&](int k) {
            return history[(ringHead_ + static_cast<std::size_t>(k - 1)) % slots];
        };
        for (int t = 1; t <= numTgt_; ++t)
            conLiqWatLayTgtTwa_[static_cast<std::size_t>(t - 1)] =
                trailingMean(integral, TGTPERIOD(t), slotStep_);
        line = hourlyRecordLine(time, date, m.systemConcentration->CONLIQWATNLAVG(cmp),
                                conLiqWatLayTgtTwa_);
        units.WriteLine(filExpTmp_[static_cast<std::size_t>(cmp - 1)], line);
    }
}

}  // namespace limnex

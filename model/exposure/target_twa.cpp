// EXPOSURE: the concentration averaged over the target stretch and its time-weighted
// average per target, written every substance step to one hourly table per compound.
#include <cmath>
#include <string>
#include <vector>

#include "balance/balance.h"
#include "compounds/compound.h"
#include "exposure/exposure.h"
#include "hydrology/hydr.h"
#include "properties/sysconc.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
constexpr const char* kRecordFormat = "(f9.3,1x,a17,1x,11(1x,g12.4))";

// Slots of the history that a period of p days reaches back: 24 p + 1, truncated.
int historySlots(double period) {
    return static_cast<int>(24.0 * period + 1.0);
}
}  // namespace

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
}

void EXPOSURE::setUpTargetTwaOnce() {
    if (!twaFirst_) return;
    twaFirst_ = false;
    SISHELLLMX& shell = *modules_.shell;
    auto& units = shell.units();
    const int numCmp = modules_.compounds->GETNUMCMP();
    numHrMax_ = 1;
    for (int t = 1; t <= numTgt_; ++t) numHrMax_ = std::max(numHrMax_, historySlots(TGTPERIOD(t)));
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
    // The ring moves one slot back: the new value takes the place of the oldest.
    ringHead_ = (ringHead_ + slots - 1) % slots;
    std::vector<FormatItem> items;
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double* history = conLiqWatLayCumExp_.data() + static_cast<std::size_t>(cmp - 1) * slots;
        auto slot = [&](int k) -> double& {
            return history[(ringHead_ + static_cast<std::size_t>(k - 1)) % slots];
        };
        slot(1) = m.balance->CONLIQWATNLAVGCUM.created
                      ? m.balance->CONLIQWATNLAVGCUM.CMP[static_cast<std::size_t>(cmp - 1)]
                      : 0.0;
        for (int t = 1; t <= numTgt_; ++t) {
            const double period = TGTPERIOD(t);
            conLiqWatLayTgtTwa_[static_cast<std::size_t>(t - 1)] =
                (slot(1) - slot(historySlots(period))) / period;
        }
        items.clear();
        items.emplace_back(time);
        items.emplace_back(date);
        items.emplace_back(m.systemConcentration->CONLIQWATNLAVG(cmp));
        for (double twa : conLiqWatLayTgtTwa_) items.emplace_back(twa);
        static const FortranFormat recordFormat(kRecordFormat);
        units.Write(filExpTmp_[static_cast<std::size_t>(cmp - 1)], recordFormat,
                    std::span<const FormatItem>(items));
    }
}

}  // namespace limnex

// BALANCE: amounts present, cumulative mass terms and their check, and the water-volume
// error of the water layer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "balance/balance.h"
#include "balance/balance_check.h"
#include "balance/balance_neighbours.h"
#include "balance/store_loops.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "loadings/event.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {

using enum CallingProgram;
using enum SystemKind;

// Share of the upstream drift load that reaches the water course as transformation product.
constexpr double UpstreamDriftFactor = 0.8333333333333334;

double& element(COMPOUNDPROPERTY& p, int cmp) {
    return p.CMP[static_cast<std::size_t>(cmp - 1)];
}

}  // namespace

void BALANCE::UPDATECUMULATIVE(Status status) {
    switch (status) {
        case Status::Initialise:
            createStores();
            rememberInitialWaterLayer();
            updateAmountsWater();
            UPDATEWATLAYCONCUM();
            updateAmountsSediment();
            // The initial mass of the parent in the sediment is booked at once; that of the
            // water layer at the first water step. Their annual copies read 0.
            if (modules_.compounds->GETNUMCMP() >= 1) {
                addToValue(sedCum_[idx(SedTerm::Ini)], 1, AMASED(1));
            }
            UPDATESEDCONCUM();
            updateAmountsWaterParts();
            updateAmountsSedimentParts();
            balnb::refreshSedimentTarget(modules_, true, true, true);
            checkFiniteMasses();
            break;
        case Status::Advance: {
            integrateWaterLayer(true);
            advanceWaterTerms();
            UPDATEAMADRFCUM();
            if (printed(Variable::AmaLiqWatLay) || printed(Variable::AmaSorSusSol) ||
                printed(Variable::AmaSorMph)) {
                updateAmountsWaterParts();
            }
            if (modules_.integral->FLGSEDSTP) {
                rememberWaterExchangeAtSedimentStep();
                sumSedimentColumns(&sedimentStep_);
                UPDATESEDCONCUM();
                advanceSedimentTerms(sedimentStep_);
                if (printed(Variable::AmaLiqSed) || printed(Variable::AmaSorSed)) {
                    updateAmountsSedimentParts();
                }
                const bool zentro = modules_.shell->CALLINGPROGRAM == Zentro;
                balnb::refreshSedimentTarget(modules_, zentro || printed(Variable::CntSedTgt),
                                             printed(Variable::ConLiqSedTgt),
                                             printed(Variable::CntSorSedTgt));
            }
            checkFiniteMasses();
            break;
        }
        case Status::BalanceCheck:
            checkBalances();
            checkFiniteMasses();
            break;
        case Status::VolumeBalance:
            updateVolumeError();
            break;
        default:
            break;
    }
}

void BALANCE::createStores() {
    if (storesCreated_) return;
    storesCreated_ = true;
    auto& c = *modules_.compounds;
    for (auto* p :
         {&amaWatLay_, &amaLiqWatLay_, &amaSorSusSol_, &amaSorMph_, &amaSed_, &amaLiqSed_,
          &amaSorSed_, &amaErrWatLay_, &amaErrSed_, &sedInAtSedStep_, &sedOutAtSedStep_}) {
        c.CREATECOMPOUNDPROPERTY(*p);
    }
    for (auto& p : watCum_) c.CREATECOMPOUNDPROPERTY(p);
    for (auto& p : sedCum_) c.CREATECOMPOUNDPROPERTY(p);
    modules_.waterLayer->CREATEWATERSYSTEMPROPERTY(modules_.hydrology->ws.VOLERRWATLAY);
}

void BALANCE::rememberInitialWaterLayer() {
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    conSysWatLayIni_.assign(static_cast<std::size_t>(numSeg), 0.0);
    if (modules_.compounds->GETNUMCMP() < 1) return;
    for (int seg = 1; seg <= numSeg; ++seg) {
        conSysWatLayIni_[static_cast<std::size_t>(seg - 1)] =
            modules_.partitioning->CONSYSWATLAY(seg, 1);
    }
}

BALANCE::RunningTerm::RunningTerm(BALANCE& balance, COMPOUNDPROPERTY& cum, int cmp)
    : balance_(balance), cumStore_(cum), cmp_(cmp), cum_(element(cum, cmp)) {}

void BALANCE::RunningTerm::store() {
    balance_.storeValue(cumStore_, cmp_, cum_);
}

void BALANCE::addTerm(WatTerm t, int cmp, double increment) {
    addToValue(watCum_[idx(t)], cmp, increment);
}

void BALANCE::addTerm(SedTerm t, int cmp, double increment) {
    addToValue(sedCum_[idx(t)], cmp, increment);
}

void BALANCE::updateAmountsWater() {
    const auto& wl = *modules_.waterLayer;
    auto& h = *modules_.hydrology;
    auto& part = *modules_.partitioning;
    const int numCmp = modules_.compounds->GETNUMCMP();
    const int numSeg = wl.GETNUMSEG();
    if (numSeg < 1 || numCmp < 1) {
        for (int cmp = 1; cmp <= numCmp; ++cmp) storeValue(amaWatLay_, cmp, 0.0);
        return;
    }
    // Reading the last cells creates the stores when still empty and checks their extent.
    h.CROSECAREA(numSeg);
    wl.LENSEG(numSeg);
    const double* area = h.wl.CROSECAREA.SEG.data();
    const double* length = wl.LENSEG_.data();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        part.CONSYSWATLAY(numSeg, cmp);
        const double* sys = cells::column(part.CONSYSWATLAYSTORE(), cmp) - 1;
        double mass = 0.0;
        for (int seg = 1; seg <= numSeg; ++seg) mass += sys[seg] * area[seg] * length[seg];
        storeValue(amaWatLay_, cmp, mass);
    }
}

void BALANCE::updateAmountsWaterParts() {
    auto& wl = *modules_.waterLayer;
    auto& h = *modules_.hydrology;
    auto& part = *modules_.partitioning;
    auto& conc = *modules_.systemConcentration;
    const double conSus = wl.CONSUS();
    const double amaMph = wl.AMAMPHWATLAY();
    const double lenWetPer = h.LENWETPERSUR();
    const int numCmp = modules_.compounds->GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double liq = 0.0, susSol = 0.0, mph = 0.0;
        for (int seg = 1; seg <= wl.GETNUMSEG(); ++seg) {
            const double volume = h.CROSECAREA(seg) * wl.LENSEG(seg);
            liq += conc.CONLIQWATLAY(seg, cmp) * volume;
            susSol += part.CNTSORSUSSOL(seg, cmp) * conSus * volume;
            mph += part.CNTSORMPH(seg, cmp) * amaMph * lenWetPer * wl.LENSEG(seg);
        }
        storeValue(amaLiqWatLay_, cmp, liq);
        storeValue(amaSorSusSol_, cmp, susSol);
        storeValue(amaSorMph_, cmp, mph);
    }
}

void BALANCE::updateAmountsSediment() {
    sumSedimentColumns(nullptr);
}

// One pass over every sediment cell gives the mass present and, for a sediment step, the
// mass transformed and formed in it (step->transformed, step->formed per compound).
void BALANCE::sumSedimentColumns(SedimentStepSums* step) {
    Modules& m = modules_;
    const auto& wl = *m.waterLayer;
    const auto& sed = *m.sediment;
    auto& h = *m.hydrology;
    auto& c = *m.compounds;
    const int numCmp = c.GETNUMCMP();
    const int numSeg = wl.GETNUMSEG();
    const int numLay = sed.GETNUMLAY();
    // Wetted perimeter and thickness per layer, and their product, for the inner loop.
    const auto layers = static_cast<std::size_t>(std::max(numLay, 0)) + 1;
    layPerimeter_.resize(layers);
    layThickness_.resize(layers);
    layArea_.resize(layers);
    double* perimeter = layPerimeter_.data();
    double* thickness = layThickness_.data();
    double* area = layArea_.data();
    for (int lay = 1; lay <= numLay; ++lay) {
        perimeter[lay] = h.LENPERSED(lay);
        thickness[lay] = sed.THILAY(lay);
        area[lay] = perimeter[lay] * thickness[lay];
    }
    const bool anyCell = numLay >= 1 && numSeg >= 1 && numCmp >= 1;
    // Reading the last column of each store creates it when still empty and checks the range
    // of them all.
    auto& sysStore = m.partitioning->CONSYSSEDSTORE();
    auto& traStore = m.transformation->VMRTRASEDSTORE();
    auto& forStore = m.transformation->VMRFORSEDSTORE();
    if (anyCell) {
        c.SEDIMENTWATLAYCOMPOUNDCOLUMN(sysStore, numSeg, numCmp);
        if (step) {
            c.SEDIMENTWATLAYCOMPOUNDCOLUMN(traStore, numSeg, numCmp);
            c.SEDIMENTWATLAYCOMPOUNDCOLUMN(forStore, numSeg, numCmp);
        }
    }
    if (step) {
        step->transformed.assign(static_cast<std::size_t>(std::max(numCmp, 0)), 0.0);
        step->formed.assign(static_cast<std::size_t>(std::max(numCmp, 0)), 0.0);
    }
    const double dts = m.timer->GETDELTIMSED();
    // The terms of every cell of a compound first, in one packed sweep; then their sums,
    // added cell by cell in the order of the columns.
    const std::size_t numCells =
        anyCell ? static_cast<std::size_t>(numSeg) * static_cast<std::size_t>(numLay) : 0;
    const double* length = nullptr;
    if (anyCell) {
        wl.LENSEG(numSeg);  // checks the extent of the lengths
        length = wl.LENSEG_.data() + 1;
        cellMass_.resize(numCells);
        if (step) {
            cellTransformed_.resize(numCells);
            cellFormed_.resize(numCells);
        }
    }
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double mass = 0.0, traSum = 0.0, forSum = 0.0;
        if (anyCell) {
            storeloops::SedimentCells sweep{};
            sweep.sys = cells::column(sysStore, 1, cmp);
            sweep.stride = static_cast<std::size_t>(sysStore.nl);
            if (step) {
                sweep.vmrTra = cells::column(traStore, 1, cmp);
                sweep.vmrFor = cells::column(forStore, 1, cmp);
                sweep.stepStride = static_cast<std::size_t>(traStore.nl);
            }
            sweep.perimeter = perimeter + 1;
            sweep.thickness = thickness + 1;
            sweep.area = area + 1;
            sweep.length = length;
            storeloops::sedimentCellTerms(sweep, numSeg, numLay, dts, cellMass_.data(),
                                          cellTransformed_.data(), cellFormed_.data());
            const double* massTerm = cellMass_.data();
            if (step) {
                const double* traTerm = cellTransformed_.data();
                const double* forTerm = cellFormed_.data();
                for (std::size_t k = 0; k < numCells; ++k) {
                    mass += massTerm[k];
                    traSum += traTerm[k];
                    forSum += forTerm[k];
                }
            } else {
                for (std::size_t k = 0; k < numCells; ++k) mass += massTerm[k];
            }
        }
        storeValue(amaSed_, cmp, mass);
        if (step) {
            step->transformed[static_cast<std::size_t>(cmp - 1)] = traSum;
            step->formed[static_cast<std::size_t>(cmp - 1)] = forSum;
        }
    }
}

void BALANCE::updateAmountsSedimentParts() {
    const auto& wl = *modules_.waterLayer;
    auto& sed = *modules_.sediment;
    auto& h = *modules_.hydrology;
    auto& part = *modules_.partitioning;
    auto& conc = *modules_.systemConcentration;
    const int numCmp = modules_.compounds->GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double liq = 0.0, sor = 0.0;
        for (int seg = 1; seg <= wl.GETNUMSEG(); ++seg) {
            for (int lay = 1; lay <= sed.GETNUMLAY(); ++lay) {
                const double volume = h.LENPERSED(lay) * sed.THILAY(lay) * wl.LENSEG(seg);
                liq += conc.CONLIQSED(lay, seg, cmp) * sed.THETASAT(lay) * volume;
                sor += part.CNTSORSED(lay, seg, cmp) * sed.RHO(lay) * volume;
            }
        }
        storeValue(amaLiqSed_, cmp, liq);
        storeValue(amaSorSed_, cmp, sor);
    }
}

const BALANCE::StepOptions& BALANCE::stepOptions() {
    if (!stepOptions_.read) {
        auto& h = *modules_.hydrology;
        stepOptions_.flow = h.OPTFLOWAT();
        stepOptions_.kind = h.OPTWATERSYSTEMTYPE();
        stepOptions_.loading = h.OPTLOA();
        stepOptions_.read = true;
    }
    return stepOptions_;
}

void BALANCE::advanceWaterTerms() {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    auto& tra = *m.transformation;
    auto& fluxes = *m.waterLayerFluxes;
    const double dtw = m.timer->GETDELTIMWAT();
    const int numSeg = wl.GETNUMSEG();
    const int numCmp = m.compounds->GETNUMCMP();
    const StepOptions& options = stepOptions();
    const bool variableFlow = options.flow == OptFloWat::Variable;
    const SystemKind kind = options.kind;
    const OptLoa optLoa = options.loading;

    // The geometry of the step is the same for every compound. A quantity is read only where
    // a term needs it: reading a store that was never written creates it. Reading the last
    // cell of a store creates it and checks its extent for the loops over all cells.
    const auto n = static_cast<std::size_t>(numCmp >= 1 ? std::max(numSeg, 0) : 0);
    const double* length = nullptr;
    const double* area = nullptr;
    const double* width = nullptr;
    if (n > 0) {
        wl.LENSEG(numSeg);
        h.CROSECAREATIMPLUSHLF(numSeg);
        h.WIDWATSYSSURTIMPLUSHLF(numSeg);
        length = wl.LENSEG_.data() + 1;
        area = h.wl.CROSECAREATIMPLUSHLF.SEG.data() + 1;
        width = h.wl.WIDWATSYSSURTIMPLUSHLF.SEG.data() + 1;
    }

    // One pass per compound over the segments books the terms that are sums over them. The
    // exchange with the sediment as the water layer books it: a negative flux enters the
    // sediment, a positive one leaves it; zero adds to neither.
    const bool lateral = variableFlow && kind != SystemKind::Constant;
    const double perimeter = h.LENPERSEDBOU(0);
    const bool reached = lateral && n > 0;
    const double areaPond = reached && kind == Pond ? h.AREASURPND() : 0.0;
    const double widthDra = reached && kind != Pond ? h.WIDFLDDRA() : 0.0;
    const double widthRnf = reached && kind != Pond ? h.WIDFLDRNF() : 0.0;
    const bool lateralFactorsFinite = std::isfinite(areaPond) && std::isfinite(widthDra) &&
                                      std::isfinite(widthRnf) && std::isfinite(dtw);
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        double traSum = 0.0, forSum = 0.0, volSum = 0.0, dra = 0.0, rno = 0.0;
        // The exchange is added cell by cell to the stored terms, here held in registers.
        RunningTerm sedIn(*this, WatTerm::SedIn, cmp), sedOut(*this, WatTerm::SedOut, cmp);
        if (numSeg >= 1) {
            if (!balnb::holds(tra.VMRTRAWATSTORE(), numSeg, cmp)) tra.VMRTRAWAT(numSeg, cmp);
            if (!balnb::holds(tra.VMRFORWATSTORE(), numSeg, cmp)) tra.VMRFORWAT(numSeg, cmp);
            if (!balnb::holds(fluxes.FLMEXCWATATMSTORE(), numSeg, cmp))
                fluxes.FLMEXCWATATM(numSeg, cmp);
            if (!balnb::holds(fluxes.FLMSEDWATLAYSTORE(), numSeg, cmp))
                fluxes.FLMSEDWATLAY(numSeg, cmp);
        }
        const double* vmrTra = cells::column(tra.VMRTRAWATSTORE(), cmp);
        const double* vmrFor = cells::column(tra.VMRFORWATSTORE(), cmp);
        const double* flmExc = cells::column(fluxes.FLMEXCWATATMSTORE(), cmp);
        const double* flmSed = cells::column(fluxes.FLMSEDWATLAYSTORE(), cmp);
        // Each sum adds its cells in segment order; the sums do not depend on each other.
        for (std::size_t k = 0; k < n; ++k) {
            const double volume = area[k] * length[k];
            traSum += dtw * vmrTra[k] * volume;
            forSum += dtw * vmrFor[k] * volume;
            volSum += dtw * flmExc[k] * width[k] * length[k];
            const double f = flmSed[k];
            const double mass = f * perimeter * length[k] * dtw;
            if (f < 0.0) sedIn.add(mass);
            if (f > 0.0) sedOut.add(mass);
        }
        if (lateral && numSeg >= 1) {
            auto& drainStore = fluxes.FLMDRATIMPLUSHLFSTORE();
            auto& runoffStore = fluxes.FLMRNFTIMPLUSHLFSTORE();
            if (!balnb::holds(drainStore, numSeg, cmp)) fluxes.FLMDRATIMPLUSHLF(numSeg, cmp);
            if (!balnb::holds(runoffStore, numSeg, cmp)) fluxes.FLMRNFTIMPLUSHLF(numSeg, cmp);
        }
        const double* drain = balnb::lateralColumn(fluxes.FLMDRATIMPLUSHLFSTORE(), cmp);
        const double* runoff = balnb::lateralColumn(fluxes.FLMRNFTIMPLUSHLFSTORE(), cmp);
        // A store never made reads 0 in every cell: with finite factors every increment is
        // then 0 and the sums stay 0 without the loops.
        if (lateral && (drain || runoff || !lateralFactorsFinite)) {
            auto flux = [](const double* column, std::size_t k) {
                return column ? column[k] : 0.0;
            };
            if (kind == Pond) {
                for (std::size_t k = 0; k < n; ++k) {
                    dra += flux(drain, k) * areaPond * dtw;
                    rno += flux(runoff, k) * areaPond * dtw;
                }
            } else {
                for (std::size_t k = 0; k < n; ++k) {
                    dra += flux(drain, k) * widthDra * length[k] * dtw;
                    rno += flux(runoff, k) * widthRnf * length[k] * dtw;
                }
            }
        }
        sedIn.store();
        sedOut.store();
        addTerm(WatTerm::Tra, cmp, -traSum);
        addTerm(WatTerm::For, cmp, forSum);
        addTerm(WatTerm::Vol, cmp, volSum);
        if (lateral) {
            addTerm(WatTerm::Dra, cmp, dra);
            addTerm(WatTerm::Rno, cmp, rno);
        }
    }

    // Initial mass of the parent, once, with the cross-sections of the old level of the
    // first step: the volume the scheme's first step starts from. Those after the step
    // differ wherever the depth moves within the first hour. The initial state holds the
    // input concentration dissolved, plus what sorbs to it, so the mass is taken from that
    // state's total concentration, not from the input value.
    if (iniWatLayPending_) {
        iniWatLayPending_ = false;
        double mass = 0.0;
        for (int seg = 1; seg <= numSeg && seg <= static_cast<int>(conSysWatLayIni_.size());
             ++seg) {
            mass += conSysWatLayIni_[static_cast<std::size_t>(seg - 1)] * wl.LENSEG(seg) *
                    h.CROSECAREAOLD(seg);
        }
        if (numCmp >= 1) addToValue(watCum_[idx(WatTerm::Ini)], 1, mass);
    }

    if (m.eventHandler->EVTATMDEP() && numCmp >= 1) {
        double dep = 0.0;
        for (int seg = 1; seg <= numSeg; ++seg) {
            dep +=
                balnb::flmAtmDep(m, seg, 1) * h.WIDWATSYSSURTIMPLUSHLF(seg) * dtw * wl.LENSEG(seg);
        }
        addTerm(WatTerm::AtmDep, 1, dep);
    }

    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        addTerm(WatTerm::Dwn, cmp,
                -dtw * balnb::flmWatLay(m, numSeg, cmp) * h.CROSECAREATIMPLUSHLF(numSeg));
    }
    // Water that flows towards the upstream end takes the substance out there: booked as a
    // negative upstream entry.
    if (h.QBOUTIMPLUSHLF(0) < 0.0) {
        for (int cmp = 1; cmp <= numCmp; ++cmp)
            addTerm(WatTerm::Ups, cmp, dtw * fluxes.FLMUPSOUT(cmp));
    }

    // The upstream entry exactly as the scheme adds it to the first segment: the treated
    // catchment's drainage or run-off only with upstream input, its own share plus the share
    // formed upstream from the parent; the greenhouse's point source. Ponds and systems of
    // constant kind receive neither.
    if (variableFlow && kind == WaterCourse) {
        for (int cmp = 1; cmp <= numCmp; ++cmp) {
            double x = 0.0;
            if ((optLoa == OptLoa::Macro || optLoa == OptLoa::Przm) &&
                h.OPTUPSINP() == OptUpsInp::Yes) {
                auto flux = [&](int c) {
                    return optLoa == OptLoa::Macro ? balnb::flmDraTimPlusHlf(m, 1, c)
                                                   : balnb::flmRnfTimPlusHlf(m, 1, c);
                };
                const double area = h.AREAUPSWATCRS() * h.RATAREAUPSAPP();
                x = area * flux(cmp) * dtw;
                const double fraction = tra.FRAPRTDAUWAT(1, cmp);
                if (fraction > 0.0) x += area * fraction * tra.FRAMETFORUPS(cmp) * flux(1) * dtw;
            } else if (optLoa == OptLoa::Soram) {
                x = balnb::flmPntTimPlusHlf(m, 1, cmp) * dtw;
            }
            addTerm(WatTerm::Ups, cmp, x);
        }
    }
}

// Between drift events every load is +0: each increment of the drift term of compound 1 is
// then a zero that leaves the term as it is, unless the term is -0 (which adding +0 turns
// into +0). A length that is not a finite number gives the mass present the same fault,
// which the check names first.
bool BALANCE::noDriftToBook(const double* load, int numSeg) const {
    for (int seg = 1; seg <= numSeg; ++seg) {
        if (std::bit_cast<std::uint64_t>(load[seg]) != 0) return false;
    }
    auto negativeZero = [](double v) { return v == 0.0 && std::signbit(v); };
    return !negativeZero(read(watCum_[idx(WatTerm::Drf)], 1));
}

void BALANCE::UPDATEAMADRFCUM() {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    auto& tra = *m.transformation;
    const int numSeg = wl.GETNUMSEG();
    const int numCmp = m.compounds->GETNUMCMP();
    if (numCmp < 1) return;
    // Reading the last cells creates the load store when still empty and checks the extent
    // of both for the loops over all segments.
    if (numSeg >= 1) {
        h.LOADRF(numSeg);
        wl.LENSEG(numSeg);
    }
    double* load = numSeg >= 1 ? h.wl.LOADRF.SEG.data() : nullptr;
    const double* length = wl.LENSEG_.data();
    const bool products = m.shell->CALLINGPROGRAM == Zentro &&
                          h.OPTWATERSYSTEMTYPE() == WaterCourse && h.OPTUPSINP() == OptUpsInp::Yes;
    if (!products && noDriftToBook(load, numSeg)) return;
    RunningTerm drift(*this, WatTerm::Drf, 1);
    for (int seg = 1; seg <= numSeg; ++seg) drift.add(load[seg] * length[seg]);
    drift.store();
    if (products) {
        for (int cmp = 2; cmp <= numCmp; ++cmp) {
            RunningTerm product(*this, WatTerm::Drf, cmp);
            for (int seg = 1; seg <= numSeg; ++seg) {
                product.add(h.RATAREAUPSAPP() * tra.FRAPRTDAUWAT(1, cmp) * tra.FRAMETFORUPS(cmp) *
                            UpstreamDriftFactor * load[seg] * length[seg]);
            }
            product.store();
        }
    }
    // Each event's load is booked once: the balance consumes it.
    for (int seg = 1; seg <= numSeg; ++seg) load[seg] = 0.0;
}

void BALANCE::advanceSedimentTerms(const SedimentStepSums& step) {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    const double dts = m.timer->GETDELTIMSED();
    const int numSeg = wl.GETNUMSEG();
    const int numCmp = m.compounds->GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        addTerm(SedTerm::Tra, cmp, -step.transformed[static_cast<std::size_t>(cmp - 1)]);
        addTerm(SedTerm::For, cmp, step.formed[static_cast<std::size_t>(cmp - 1)]);
    }
    UPDATEAMAWATLAYSEDCUM();
    UPDATEAMADWNSEDCUM();
    if (stepOptions().flow == OptFloWat::Variable) {
        const SystemKind kind = stepOptions().kind;
        for (int cmp = 1; cmp <= numCmp; ++cmp) {
            double ers = 0.0;
            for (int seg = 1; seg <= numSeg; ++seg) {
                if (kind == Pond) {
                    ers += balnb::flmErsTimPlusHlf(m, seg, cmp) * h.AREAERSSURPND() * dts;
                } else if (kind == WaterCourse) {
                    ers +=
                        balnb::flmErsTimPlusHlf(m, seg, cmp) * h.WIDFLDERS() * wl.LENSEG(seg) * dts;
                }
            }
            addTerm(SedTerm::Ers, cmp, ers);
        }
    }
}

// The liquid fluxes of the sediment of compound cmp, from layer 1 of segment 1 on: a column of
// NumLay layers per segment. Reading the top and bottom cells of the last column creates the
// store when still empty and checks its extent for them all.
const double* BALANCE::sedimentFluxColumns(int cmp) {
    Modules& m = modules_;
    auto& fluxes = *m.sedimentLiquidFluxes;
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    if (numSeg < 1) return nullptr;
    if (numLay < 1 || !balnb::holds(fluxes.FLMLIQSEDSTORE(), numSeg, cmp) ||
        fluxes.FLMLIQSEDSTORE().nl < numLay) {
        fluxes.FLMLIQSED(1, numSeg, cmp);
        fluxes.FLMLIQSED(numLay, numSeg, cmp);
    }
    const auto& p = fluxes.FLMLIQSEDSTORE();
    return p.LAYSEGCMP.data() + static_cast<std::size_t>(cmp - 1) * p.ns * p.nl;
}

void BALANCE::UPDATEAMAWATLAYSEDCUM() {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    const double dts = m.timer->GETDELTIMSED();
    const double perimeter = h.LENPERSEDBOU(0);
    const int numCmp = m.compounds->GETNUMCMP();
    const int numSeg = wl.GETNUMSEG();
    if (numSeg >= 1) wl.LENSEG(numSeg);
    const double* length = wl.LENSEG_.data();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const double* top = sedimentFluxColumns(cmp);
        const auto nl = static_cast<std::size_t>(m.sedimentLiquidFluxes->FLMLIQSEDSTORE().nl);
        RunningTerm in(*this, SedTerm::WatLayIn, cmp), out(*this, SedTerm::WatLayOut, cmp);
        for (int seg = 1; seg <= numSeg; ++seg) {
            const double g = top[static_cast<std::size_t>(seg - 1) * nl];
            const double mass = g * perimeter * length[seg] * dts;
            if (g > 0.0) in.add(-mass);
            if (g < 0.0) out.add(-mass);
        }
        in.store();
        out.store();
    }
}

void BALANCE::UPDATEAMADWNSEDCUM() {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    const double dts = m.timer->GETDELTIMSED();
    const int numLay = m.sediment->GETNUMLAY();
    const double perimeter = h.LENPERSEDBOU(numLay);
    const int numCmp = m.compounds->GETNUMCMP();
    const int numSeg = wl.GETNUMSEG();
    if (numSeg >= 1) wl.LENSEG(numSeg);
    const double* length = wl.LENSEG_.data();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        const double* top = sedimentFluxColumns(cmp);
        const auto nl = static_cast<std::size_t>(m.sedimentLiquidFluxes->FLMLIQSEDSTORE().nl);
        RunningTerm down(*this, SedTerm::Dwn, cmp);
        for (int seg = 1; seg <= numSeg; ++seg) {
            const double g =
                top[static_cast<std::size_t>(seg - 1) * nl + static_cast<std::size_t>(numLay - 1)];
            down.add(-g * perimeter * length[seg] * dts);
        }
        down.store();
    }
}

// The sediment books its exchange with the water once per sediment step, over that step's
// water steps; the water layer books it in every water step. A sediment step runs across the
// end of a shell step where the water steps of the hour are no whole number of sediment steps
// (steps taken from the input), and at that end the water layer has booked water steps that
// the sediment books only when the step ends. The check compares the two over the steps both
// have booked.
void BALANCE::rememberWaterExchangeAtSedimentStep() {
    const int numCmp = modules_.compounds->GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        storeValue(sedInAtSedStep_, cmp, WATLAYCUM(WatTerm::SedIn, cmp));
        storeValue(sedOutAtSedStep_, cmp, WATLAYCUM(WatTerm::SedOut, cmp));
    }
}

void BALANCE::checkBalances() {
    SISHELLLMX& shell = *modules_.shell;
    const int numCmp = modules_.compounds->GETNUMCMP();
    // Written only with a warning: most checks find nothing.
    auto warn = [&](std::string line1, std::string line3) {
        std::string time = "At time: " + SISHELLLMX::DAYTOSTR(modules_.timer->GETTIMLMX());
        shell.ERRORRECORD.set(-2, "UpdateCumulative", std::move(line1), std::move(time),
                              std::move(line3));
        shell.PRINTWARNING(Warning::Block);
    };
    auto compartment = [&](int cmp, const char* where, double mass, double error, double gains) {
        const auto relative = balcheck::relativeError(mass, error, gains);
        if (relative && balcheck::compartmentWarned(*relative)) {
            warn("Mass balance error of substance: " + TrimRight(modules_.compounds->CMPNAME(cmp)) +
                     " in " + where + " > 0.1%",
                 "Difference in cumulative fluxes and mass present (%):" +
                     FormatRealFit("f9.2", 100.0 * *relative));
        }
    };
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        auto w = [&](WatTerm t) { return WATLAYCUM(t, cmp); };
        auto s = [&](SedTerm t) { return SEDCUM(t, cmp); };

        const double ew = -AMAWATLAY(cmp) + w(WatTerm::Ini) + w(WatTerm::Tra) + w(WatTerm::SedIn) +
                          w(WatTerm::SedOut) + w(WatTerm::Dwn) + w(WatTerm::Ups) + w(WatTerm::Rno) +
                          w(WatTerm::Vol) + w(WatTerm::Drf) + w(WatTerm::AtmDep) + w(WatTerm::Dra) +
                          w(WatTerm::For);
        storeValue(amaErrWatLay_, cmp, ew);
        // The upstream term is a gain, or where the water flows towards the upstream end (then
        // in every step) a loss, which the gains leave out as they do the outflow downstream.
        // Likewise the exchange with the air: a gain where the water takes up more from the
        // air than it volatilises.
        compartment(cmp, "water layer", AMAWATLAY(cmp), ew,
                    AMAWATLAY(cmp) + w(WatTerm::Ini) + w(WatTerm::SedOut) +
                        std::max(w(WatTerm::Ups), 0.0) + w(WatTerm::Rno) + w(WatTerm::Drf) +
                        w(WatTerm::AtmDep) + w(WatTerm::Dra) + w(WatTerm::For) +
                        std::max(w(WatTerm::Vol), 0.0));

        const double es = -AMASED(cmp) + s(SedTerm::Ini) + s(SedTerm::Tra) + s(SedTerm::WatLayIn) +
                          s(SedTerm::WatLayOut) + s(SedTerm::Dwn) + s(SedTerm::Ers) +
                          s(SedTerm::For);
        storeValue(amaErrSed_, cmp, es);
        compartment(cmp, "sediment layer", AMASED(cmp), es,
                    AMASED(cmp) + s(SedTerm::Ini) + s(SedTerm::WatLayOut) + s(SedTerm::Ers) +
                        s(SedTerm::For));

        // The exchange as the two compartments booked it must agree, over the same water
        // steps: those up to the end of the last sediment step, which the sediment has booked;
        // at the end of the run, where the last sediment step closes with it, every water step.
        const bool wholeRun = modules_.timer->SHELLSTEPENDSRUN();
        const balcheck::ExchangeBooking water{
            wholeRun ? w(WatTerm::SedIn) : read(sedInAtSedStep_, cmp),
            wholeRun ? w(WatTerm::SedOut) : read(sedOutAtSedStep_, cmp)};
        const balcheck::ExchangeBooking sediment{s(SedTerm::WatLayIn), s(SedTerm::WatLayOut)};
        for (const auto& relative : balcheck::exchangeDifferences(water, sediment)) {
            if (relative && balcheck::exchangeWarned(*relative)) {
                warn("Mass fluxes between water and sediment not consistent",
                     "Difference in cumulative of mass fluxes (%):" +
                         FormatRealFit("f9.5", 100.0 * *relative));
            }
        }
    }
}

// A mass beyond the range of numbers (a huge concentration times a volume, or a term that
// grew without bound) stops the run before it reaches the summary or the result lines.
void BALANCE::checkFiniteMasses() {
    static constexpr std::array<const char*, NumWatTerms> watNames = {
        "AmaTraWatLay",   "AmaForWatLay",    "AmaVolWatLay", "AmaIniWatLay",
        "AmaDrfWatLay",   "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay",
        "AmaSedInWatLay", "AmaSedOutWatLay", "AmaDwnWatLay", "AmaUpsWatLay"};
    static constexpr std::array<const char*, NumSedTerms> sedNames = {
        "AmaTraSed", "AmaForSed", "AmaWatLayInSed", "AmaWatLayOutSed",
        "AmaDwnSed", "AmaErsSed", "AmaIniSed"};
    static constexpr const char* InWater = "in the water layer";
    static constexpr const char* InSediment = "in the sediment";
    // Every value was finite at the last full check, and every value written since was too.
    if (nonFiniteWritten_ == 0) return;
    // One pass over every store; only a value out of range sends them through the named
    // checks below, which stop at the first one in their order.
    bool finite = true;
    auto scan = [&finite](const COMPOUNDPROPERTY& p) {
        finite &= storeloops::allFinite(p.CMP.data(), p.CMP.size());
    };
    for (const auto* p : {&amaWatLay_, &amaLiqWatLay_, &amaSorSusSol_, &amaSorMph_, &amaSed_,
                          &amaLiqSed_, &amaSorSed_, &amaErrWatLay_, &amaErrSed_})
        scan(*p);
    for (const auto& p : watCum_) scan(p);
    for (const auto& p : sedCum_) scan(p);
    if (finite) {
        nonFiniteWritten_ = 0;
        return;
    }
    const double time = modules_.timer->GETTIMLMX();
    const int numCmp = modules_.compounds->GETNUMCMP();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        auto check = [&](const char* kind, const char* name, const COMPOUNDPROPERTY& p,
                         const char* where) {
            const double value = read(p, cmp);
            if (std::isfinite(value)) return;
            modules_.shell->CHECKFINITESTATE("UpdateCumulative",
                                             std::string(kind) + " " + name + " of " +
                                                 TrimRight(modules_.compounds->CMPNAME(cmp)),
                                             value, where, time);
        };
        check("Mass present", "AmaWatLay", amaWatLay_, InWater);
        check("Mass present", "AmaLiqWatLay", amaLiqWatLay_, InWater);
        check("Mass present", "AmaSorSusSol", amaSorSusSol_, InWater);
        check("Mass present", "AmaSorMph", amaSorMph_, InWater);
        check("Mass present", "AmaSed", amaSed_, InSediment);
        check("Mass present", "AmaLiqSed", amaLiqSed_, InSediment);
        check("Mass present", "AmaSorSed", amaSorSed_, InSediment);
        for (std::size_t t = 0; t < NumWatTerms; ++t) {
            check("Cumulative mass", watNames[t], watCum_[t], InWater);
        }
        for (std::size_t t = 0; t < NumSedTerms; ++t) {
            check("Cumulative mass", sedNames[t], sedCum_[t], InSediment);
        }
        check("Mass balance error", "AmaErrWatLay", amaErrWatLay_, InWater);
        check("Mass balance error", "AmaErrSed", amaErrSed_, InSediment);
    }
}

void BALANCE::updateVolumeError() {
    auto& wl = *modules_.waterLayer;
    auto& h = *modules_.hydrology;
    double volume = 0.0;
    for (int seg = 1; seg <= wl.GETNUMSEG(); ++seg) {
        const double d = h.DEPWATNEW(seg);
        volume += (d * wl.WIDWATSYS() + d * d * wl.SLOSIDWATSYS()) * wl.LENSEG(seg);
    }
    volWatLay_ = volume;
    // The lateral inflow: drainage and run-off. Rain is left out, as the flow of every water
    // body but Marela's pond leaves it out.
    const double error = (h.VolUps - h.VolDwn + h.VolDra + h.VolRun) - (volume - h.VolPrv);
    // Volumes beyond the range of numbers leave the error NaN: stop rather than print it.
    if (!std::isfinite(error))
        modules_.shell->CHECKFINITESTATE("UpdateCumulative", "Volume balance error VolErrWatLay",
                                         error, "in the water layer", modules_.timer->GETTIMLMX());
    h.VolPrv = volume;
    wl.SETWATERSYSTEMPROPERTY(h.ws.VOLERRWATLAY, error);
    h.VolUps = 0.0;
    h.VolDwn = 0.0;
    h.VolDra = 0.0;
    h.VolPrc = 0.0;
    h.VolRun = 0.0;
}

}  // namespace limnex

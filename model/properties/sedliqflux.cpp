#include "properties/sedliqflux.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "properties/compound_io.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/packed_loops.h"
#include "shell/shell_io.h"

namespace limnex {

SEDIMENTLIQUIDFLUXES::SEDIMENTLIQUIDFLUXES(Modules& modules) : m_(modules) {}

double& SEDIMENTLIQUIDFLUXES::element(std::vector<double>& v, int32_t lay) {
    if (lay < 0) lay = 0;
    if (static_cast<std::size_t>(lay) >= v.size()) v.resize(lay + 1, 0.0);
    return v[lay];
}

// ---- Input ----

double SEDIMENTLIQUIDFLUXES::COFDIFWATREF(int32_t cmp) {
    if (!cofDifWatRefRead_) {
        cofDifWatRefRead_ = true;
        m_.compounds->RDCOMPOUNDPROPERTY(cofDifWatRef_, "CofDifWatRef", "(m2.d-1)", 0.0, 0.002);
    }
    return m_.compounds->GETCOMPOUNDPROPERTY(cofDifWatRef_, cmp);
}

double SEDIMENTLIQUIDFLUXES::LENDISSEDLIQ(int32_t lay) {
    if (!lenDisSedLiqRead_) {
        lenDisSedLiqRead_ = true;
        const ValueRange& range = lmxColumn("DispersionLength", "LenDisSedLiq").range;
        lenDisSedLiq_ = propio::rdSedimentProperties(m_, "DispersionLength", "LenDisSedLiq", "(m)",
                                                     1, range.minimum, range.maximum);
    }
    return element(lenDisSedLiq_, lay);
}

double SEDIMENTLIQUIDFLUXES::CONWATSPG() {
    if (!conWatSpg_) {
        conWatSpg_ = propio::rdWaterSystemProperty(m_, "ConWatSpg", "(g.m-3)", 0.0, std::nullopt);
    }
    return *conWatSpg_;
}

// ---- Coefficients ----

void SEDIMENTLIQUIDFLUXES::UPDATECOFDIFLIQSED() {
    COMPOUNDS& c = *m_.compounds;
    if (cofDifFirst_) {
        cofDifFirst_ = false;
        c.CREATESEDIMENTCOMPOUNDPROPERTY(CofDifLiqSed);
    }
    for (int32_t lay = 1; lay <= propio::numLay(m_); ++lay)
        for (int32_t cmp = 1; cmp <= c.GETNUMCMP(); ++cmp)
            c.SETSEDIMENTCOMPOUNDPROPERTY(
                CofDifLiqSed, lay, cmp,
                COFDIFWATREF(cmp) * propio::cofDifRel(m_, lay) / 86400.0);  // m2.d-1 to m2.s-1
}

// ---- The sediment column and the boundaries of this step ----

void SEDIMENTLIQUIDFLUXES::readColumn(int32_t numLay) {
    if (column_.numLay == numLay) return;
    column_ = Column{};
    column_.numLay = numLay;
    const auto n = static_cast<std::size_t>(std::max(numLay, 0) + 1);
    for (auto* v : {&column_.thetaSat, &column_.lenDis, &column_.thi, &column_.dz, &column_.rho})
        v->assign(n, 0.0);
    for (int32_t lay = 1; lay <= numLay - 1; ++lay) {
        column_.thetaSat[lay] = propio::thetaSat(m_, lay);
        column_.lenDis[lay] = LENDISSEDLIQ(lay);
    }
    for (int32_t lay = 1; lay <= numLay; ++lay) {
        column_.thi[lay] = propio::thiLay(m_, lay);
        if (lay < numLay) column_.dz[lay] = propio::delZ(m_, lay);
    }
}

void SEDIMENTLIQUIDFLUXES::boundaryTerms(int32_t numLay) {
    const double* flv = propio::flvSedBoundaries(m_, numLay);
    const double* perimeter = propio::lenPerSedBouBoundaries(m_, numLay);
    const double width = propio::widFldDra(m_);
    const auto n = static_cast<std::size_t>(numLay + 1);
    ratio_.resize(n);
    flv_.resize(n);
    seepage_.resize(n);
    for (int32_t b = 0; b <= numLay; ++b) {
        // A boundary without perimeter carries no flux.
        ratio_[b] = perimeter[b] != 0.0 ? width / perimeter[b] : 0.0;
        flv_[b] = flv[b];
        seepage_[b] = ratio_[b] * flv_[b];
    }
}

namespace {

// Numerical dispersion at n boundaries of one column (element k is boundary k + 1).
LIMNEX_PACKED_LOOP
void numericalDispersion(int32_t n, const double* __restrict thetaSat, const double* __restrict rho,
                         const double* __restrict kf, double exponent, const double* __restrict v,
                         const double* __restrict v2, const double* __restrict space, double dtWat,
                         double* __restrict out) {
    for (int32_t k = 0; k < n; ++k) {
        const double capacity = thetaSat[k] + rho[k] * kf[k] * exponent;
        out[k] = v[k] / 2.0 * (space[k] + v2[k] / capacity * dtWat);
    }
}

// Fluxes at the boundaries first..last between two layers of numSeg columns (index: the
// layer above; column s of a store starts s strides past the first): the seepage carries the
// thickness-weighted mean, dispersion, diffusion and the numerical dispersion act on the
// difference.
LIMNEX_PACKED_LOOP
void interiorFluxes(int32_t numSeg, int32_t first, int32_t last, const double* __restrict C,
                    std::size_t cStride, const double* __restrict thi,
                    const double* __restrict thiSum, const double* __restrict seepage,
                    const double* __restrict cofDis, const double* __restrict cofDif,
                    const double* __restrict num, std::size_t numStride,
                    const double* __restrict dz, double* __restrict flux, std::size_t fluxStride) {
    for (int32_t s = 0; s < numSeg; ++s) {
        const double* c = C + static_cast<std::size_t>(s) * cStride;
        const double* n = num + static_cast<std::size_t>(s) * numStride;
        double* f = flux + static_cast<std::size_t>(s) * fluxStride;
        for (int32_t lay = first; lay <= last; ++lay) {
            const double dc = c[lay] - c[lay + 1];
            const double mean = (c[lay] * thi[lay] + c[lay + 1] * thi[lay + 1]) / thiSum[lay];
            f[lay] = seepage[lay] * mean + cofDis[lay] * dc / dz[lay] + cofDif[lay] * dc / dz[lay] +
                     n[lay] * dc / dz[lay];
        }
    }
}

}  // namespace

// ---- Coefficients and fluxes ----

int32_t SEDIMENTLIQUIDFLUXES::prepareStep() {
    const int32_t numLay = propio::numLay(m_);
    if (numLay >= 2) {
        readColumn(numLay);
        boundaryTerms(numLay);
    }
    return numLay;
}

void SEDIMENTLIQUIDFLUXES::UPDATECOFDISLIQSED() {
    const int32_t numLay = prepareStep();
    cofDisLiqSed(numLay);
}

void SEDIMENTLIQUIDFLUXES::cofDisLiqSed(int32_t numLay) {
    cofDisLiqSed_.assign(numLay + 1, 0.0);
    // Dispersion length times the pore-water velocity at the boundary.
    for (int32_t lay = 1; lay <= numLay - 1; ++lay) {
        const double velocity = seepage_[lay] / column_.thetaSat[lay];
        cofDisLiqSed_[lay] = column_.lenDis[lay] * std::fabs(velocity);
    }
}

void SEDIMENTLIQUIDFLUXES::UPDATECOFDISSEDNUM() {
    const int32_t numLay = prepareStep();
    cofDisSedNum(numLay);
}

void SEDIMENTLIQUIDFLUXES::cofDisSedNum(int32_t numLay) {
    COMPOUNDS& c = *m_.compounds;
    if (cofDisNumFirst_) {
        cofDisNumFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum);
    }
    PARTITIONING& part = *m_.partitioning;
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numLay < 2 || numCmp < 1) return;
    const double dtWat = io::delTimWat(m_);
    const double theta = propio::facThetaWatLay(m_);
    // The stores hold every cell: the inner loops work on their columns.
    SEDIMENTWATLAYCOMPOUNDPROPERTY& conLiq = m_.systemConcentration->ConLiqSed;
    c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(conLiq, numLay, numSeg, numCmp);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum, numLay - 1, numSeg, numCmp, 0.0);
    // Per boundary: porosity, bulk density, seepage velocity and the spatial term.
    const int32_t nb = numLay - 1;
    if (!column_.rhoRead) {
        column_.rhoRead = true;
        for (int32_t lay = 1; lay <= nb; ++lay) column_.rho[lay] = propio::rho(m_, lay);
    }
    const double* facNum = propio::facNumSedBouBoundaries(m_, nb);
    for (auto* v : {&v2_, &space_, &kf_}) v->resize(static_cast<std::size_t>(nb));
    for (int32_t lay = 1; lay <= nb; ++lay) {
        const int32_t k = lay - 1;
        v2_[k] = (1.0 - 2.0 * theta) * seepage_[lay];
        space_[k] = (1.0 - 2.0 * facNum[lay]) * column_.dz[lay];
    }
    const bool still = stillPoreWater(nb);
    if (still) {
        // Every column gets what a coefficient of 0 gives.
        std::fill(kf_.begin(), kf_.end(), 0.0);
        still_.resize(static_cast<std::size_t>(nb));
        numericalDispersion(nb, &column_.thetaSat[1], &column_.rho[1], kf_.data(), 1.0,
                            &seepage_[1], v2_.data(), space_.data(), dtWat, still_.data());
    }
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double exponent = part.EXPFRESED(cmp);
        // Where every column is known, none needs asking on its own.
        const bool allKnown =
            still && part.SEDIMENTCOMPOUNDKNOWN(cmp, cells::column(conLiq, 1, cmp));
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            const double* c = cells::column(conLiq, seg, cmp);
            double* out = cells::column(CofDisSedNum, seg, cmp);
            if (allKnown || (still && part.SEDIMENTCOLUMNKNOWN(cmp, seg, c, nb))) {
                std::copy(still_.begin(), still_.end(), out);
                continue;
            }
            part.COFFRESEDCOLUMN(cmp, seg, c, nb, kf_.data());
            numericalDispersion(nb, &column_.thetaSat[1], &column_.rho[1], kf_.data(), exponent,
                                &seepage_[1], v2_.data(), space_.data(), dtWat, out);
        }
    }
}

// Without seepage v and v2 (both signed zeros) at every boundary, the numerical dispersion
// v / 2 (space + v2 / capacity dtWat) takes the same value, bit for bit, for every positive
// capacity, as the capacity THETASAT + RHO K N is where the porosity is positive and the
// Freundlich coefficient K >= 0 finite (see PARTITIONING::SEDIMENTCOLUMNKNOWN).
bool SEDIMENTLIQUIDFLUXES::stillPoreWater(int32_t nb) const {
    for (int32_t lay = 1; lay <= nb; ++lay) {
        const int32_t k = lay - 1;
        if (!(seepage_[lay] == 0.0 && v2_[k] == 0.0 && column_.thetaSat[lay] > 0.0 &&
              column_.rho[lay] >= 0.0 && column_.rho[lay] <= std::numeric_limits<double>::max()))
            return false;
    }
    return true;
}

void SEDIMENTLIQUIDFLUXES::UPDATEFLMLIQSED() {
    COMPOUNDS& c = *m_.compounds;
    if (flmFirst_) {
        flmFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed);
    }
    const int32_t numLay = prepareStep();
    cofDisLiqSed(numLay);
    cofDisSedNum(numLay);
    if (numLay < 2) return;
    SYSTEMCONCENTRATION& conc = *m_.systemConcentration;
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return;
    const bool marela = io::callingProgram(m_) == CallingProgram::Marela;
    c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, numLay, numSeg, numCmp);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed, numLay, numSeg, numCmp, 0.0);
    c.GETSEDIMENTCOMPOUNDPROPERTY(CofDifLiqSed, numLay, numCmp);
    const std::vector<double>& thi = column_.thi;
    const std::vector<double>& dz = column_.dz;
    thiSum_.resize(static_cast<std::size_t>(numLay));
    for (int32_t lay = 1; lay < numLay; ++lay) thiSum_[lay] = thi[lay] + thi[lay + 1];
    const double q0 = flv_[0];
    const double ratio0 = ratio_[0];
    const double thetaSat1 = column_.thetaSat[1];
    const double qBottom = flv_[numLay];
    const double ratioBottom = ratio_[numLay];
    // Upwind at the bottom: downward seepage (positive) leaves with the bottom layer's pore
    // water; upward seepage enters with the seepage water from below.
    const double conWatSpg = qBottom < 0.0 ? CONWATSPG() : 0.0;
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        // cofDif[l] is layer l.
        const double* cofDif =
            CofDifLiqSed.LAYCMP.data() + static_cast<std::size_t>(cmp - 1) * CofDifLiqSed.nl - 1;
        // Reading the last segment creates the store when still empty and checks the range.
        conc.CONLIQWATLAYEXCSEDPRV(numSeg, cmp);
        const double* cwAll = cells::column(conc.ConLiqWatLayExcSedPrv, cmp);
        // Where the seepage changed within the step, what it carried in each water step.
        const bool varied = conc.SEEPAGEVARIEDEXCSED();
        const double* spgAll = varied && conc.FlmSpgExcSedPrv.created
                                   ? cells::column(conc.FlmSpgExcSedPrv, cmp)
                                   : nullptr;
        const auto cStride = static_cast<std::size_t>(conc.ConLiqSed.nl);
        const auto numStride = static_cast<std::size_t>(CofDisSedNum.nl);
        const auto fluxStride = static_cast<std::size_t>(FlmLiqSed.nl);
        // C[l] is layer l of the first column, and so on.
        const double* CAll = cells::column(conc.ConLiqSed, 1, cmp) - 1;
        const double* numAll = cells::column(CofDisSedNum, 1, cmp) - 1;
        double* fluxAll = cells::column(FlmLiqSed, 1, cmp) - 1;
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            const auto s = static_cast<std::size_t>(seg - 1);
            const double* C = CAll + s * cStride;
            double* flux = fluxAll + s * fluxStride;
            // The water-sediment interface.
            const double cw = cwAll[s];
            double advective;
            if (varied) {
                advective = spgAll ? -ratio0 * spgAll[s] : 0.0;
            } else if (q0 >= 0.0) {
                advective = -ratio0 * q0 * cw;
            } else if (marela) {
                advective = 0.0;
            } else {
                advective = -ratio0 * q0 * C[1];
            }
            const double diffusive = interfaceDiffusion(thetaSat1, cofDif[1], C[1], cw, thi[1]);
            flux[1] = advective + diffusive;
            // The bottom: seepage only.
            flux[numLay] = ratioBottom * qBottom * (qBottom < 0.0 ? conWatSpg : C[numLay]);
        }
        interiorFluxes(numSeg, 2, numLay - 1, CAll, cStride, thi.data(), thiSum_.data(),
                       seepage_.data(), cofDisLiqSed_.data(), cofDif, numAll, numStride, dz.data(),
                       fluxAll, fluxStride);
    }
}

// ---- Accessors ----

double SEDIMENTLIQUIDFLUXES::COFDIFLIQSED(int32_t lay, int32_t cmp) {
    return m_.compounds->GETSEDIMENTCOMPOUNDPROPERTY(CofDifLiqSed, lay, cmp);
}
const double* SEDIMENTLIQUIDFLUXES::COFDIFLIQSEDLAYERS(int32_t n, int32_t cmp) {
    // The accessor's checks of the first and the last layer hold for those between.
    COFDIFLIQSED(1, cmp);
    COFDIFLIQSED(n, cmp);
    return CofDifLiqSed.LAYCMP.data() + static_cast<std::size_t>(cmp - 1) * CofDifLiqSed.nl - 1;
}
double SEDIMENTLIQUIDFLUXES::COFDISLIQSED(int32_t lay) {
    return element(cofDisLiqSed_, lay);
}
double SEDIMENTLIQUIDFLUXES::COFDISSEDNUM(int32_t lay, int32_t seg, int32_t cmp) {
    return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum, lay, seg, cmp);
}
namespace {
double boundaryValue(const SEDIMENTPROPERTY& p, int32_t lay) {
    return p.created && lay >= 0 && static_cast<std::size_t>(lay) < p.LAY.size() ? p.LAY[lay] : 0.0;
}
}  // namespace

double SEDIMENTLIQUIDFLUXES::COFDISSEDPHSBOU(int32_t lay) const {
    return boundaryValue(CofDisSedPhsBou, lay);
}
double SEDIMENTLIQUIDFLUXES::FACSEDADVDISBOU(int32_t lay) const {
    return boundaryValue(FacSedAdvDisBou, lay);
}

}  // namespace limnex

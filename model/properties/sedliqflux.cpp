#include "properties/sedliqflux.h"

#include <cmath>
#include <vector>

#include "properties/compound_io.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/shell_io.h"

namespace limnex {

SEDIMENTLIQUIDFLUXES::SEDIMENTLIQUIDFLUXES(Modules& modules) : m_(modules) {}

double SEDIMENTLIQUIDFLUXES::widthRatio(int32_t b) {
    const double perimeter = propio::lenPerSedBou(m_, b);
    return perimeter != 0.0 ? propio::widFldDra(m_) / perimeter : 0.0;
}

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
        lenDisSedLiq_ = propio::rdSedimentProperties(m_, "DispersionLength", "LenDisSedLiq", "(m)",
                                                     1, 0.01, 1.0);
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

void SEDIMENTLIQUIDFLUXES::UPDATECOFDISLIQSED() {
    const int32_t numLay = propio::numLay(m_);
    cofDisLiqSed_.assign(numLay + 1, 0.0);
    // Dispersion length times the pore-water velocity at the boundary.
    for (int32_t lay = 1; lay <= numLay - 1; ++lay) {
        const double velocity =
            widthRatio(lay) * propio::flvSed(m_, lay) / propio::thetaSat(m_, lay);
        cofDisLiqSed_[lay] = LENDISSEDLIQ(lay) * std::fabs(velocity);
    }
}

void SEDIMENTLIQUIDFLUXES::UPDATECOFDISSEDNUM() {
    COMPOUNDS& c = *m_.compounds;
    if (cofDisNumFirst_) {
        cofDisNumFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum);
    }
    PARTITIONING& part = *m_.partitioning;
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numLay = propio::numLay(m_);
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
    std::vector<double> thetaSat(nb), rho(nb), v(nb), v2(nb), space(nb), kf(nb);
    for (int32_t lay = 1; lay <= nb; ++lay) {
        const int32_t k = lay - 1;
        thetaSat[k] = propio::thetaSat(m_, lay);
        rho[k] = propio::rho(m_, lay);
        v[k] = widthRatio(lay) * propio::flvSed(m_, lay);
        v2[k] = (1.0 - 2.0 * theta) * v[k];
        space[k] = (1.0 - 2.0 * propio::facNumSedBou(m_, lay)) * propio::delZ(m_, lay);
    }
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double exponent = part.EXPFRESED(cmp);
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            part.COFFRESEDCOLUMN(cmp, seg, cells::column(conLiq, seg, cmp), nb, kf.data());
            double* out = cells::column(CofDisSedNum, seg, cmp);
            for (int32_t k = 0; k < nb; ++k) {
                const double capacity = thetaSat[k] + rho[k] * kf[k] * exponent;
                out[k] = v[k] / 2.0 * (space[k] + v2[k] / capacity * dtWat);
            }
        }
    }
}

void SEDIMENTLIQUIDFLUXES::UPDATEFLMLIQSED() {
    COMPOUNDS& c = *m_.compounds;
    if (flmFirst_) {
        flmFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed);
    }
    UPDATECOFDISLIQSED();
    UPDATECOFDISSEDNUM();
    const int32_t numLay = propio::numLay(m_);
    if (numLay < 2) return;
    SYSTEMCONCENTRATION& conc = *m_.systemConcentration;
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return;
    const bool marela = io::callingProgram(m_) == CallingProgram::Marela;
    c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, numLay, numSeg, numCmp);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed, numLay, numSeg, numCmp, 0.0);
    // Per layer and boundary: the seepage term, thickness, distance and dispersion.
    std::vector<double> seepage(numLay + 1), thi(numLay + 1), dz(numLay + 1), cofDis(numLay + 1);
    for (int32_t lay = 1; lay <= numLay; ++lay) {
        seepage[lay] = widthRatio(lay) * propio::flvSed(m_, lay);
        cofDis[lay] = COFDISLIQSED(lay);
        thi[lay] = propio::thiLay(m_, lay);
        if (lay < numLay) dz[lay] = propio::delZ(m_, lay);
    }
    const double q0 = propio::flvSed(m_, 0);
    const double ratio0 = widthRatio(0);
    const double thetaSat1 = propio::thetaSat(m_, 1);
    const double qBottom = propio::flvSed(m_, numLay);
    const double ratioBottom = widthRatio(numLay);
    // Upwind at the bottom: downward seepage (positive) leaves with the bottom layer's pore
    // water; upward seepage enters with the seepage water from below.
    const double conWatSpg = qBottom < 0.0 ? CONWATSPG() : 0.0;
    std::vector<double> cofDif(numLay + 1);
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        for (int32_t lay = 1; lay <= numLay; ++lay) cofDif[lay] = COFDIFLIQSED(lay, cmp);
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            const double* C = cells::column(conc.ConLiqSed, seg, cmp) - 1;  // C[l] is layer l
            const double* num = cells::column(CofDisSedNum, seg, cmp) - 1;
            double* flux = cells::column(FlmLiqSed, seg, cmp) - 1;
            // The water-sediment interface.
            const double cw = conc.CONLIQWATLAYEXCSEDPRV(seg, cmp);
            double advective;
            if (q0 >= 0.0) {
                advective = -ratio0 * q0 * cw;
            } else if (marela) {
                advective = 0.0;
            } else {
                advective = -ratio0 * q0 * C[1];
            }
            const double diffusive = thetaSat1 * cofDif[1] * (cw - C[1]) / (0.5 * dz[1]);
            flux[1] = advective + diffusive;
            for (int32_t lay = 2; lay < numLay; ++lay) {
                const double dc = C[lay] - C[lay + 1];
                const double thiA = thi[lay];
                const double thiB = thi[lay + 1];
                const double mean = (C[lay] * thiA + C[lay + 1] * thiB) / (thiA + thiB);
                flux[lay] = seepage[lay] * mean + cofDis[lay] * dc / dz[lay] +
                            cofDif[lay] * dc / dz[lay] + num[lay] * dc / dz[lay];
            }
            // The bottom: seepage only.
            flux[numLay] = ratioBottom * qBottom * (qBottom < 0.0 ? conWatSpg : C[numLay]);
        }
    }
}

// ---- Accessors ----

double SEDIMENTLIQUIDFLUXES::COFDIFLIQSED(int32_t lay, int32_t cmp) {
    return m_.compounds->GETSEDIMENTCOMPOUNDPROPERTY(CofDifLiqSed, lay, cmp);
}
double SEDIMENTLIQUIDFLUXES::COFDISLIQSED(int32_t lay) {
    return element(cofDisLiqSed_, lay);
}
double SEDIMENTLIQUIDFLUXES::COFDISSEDNUM(int32_t lay, int32_t seg, int32_t cmp) {
    return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum, lay, seg, cmp);
}
double SEDIMENTLIQUIDFLUXES::FLMLIQSED(int32_t lay, int32_t seg, int32_t cmp) {
    return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed, lay, seg, cmp);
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

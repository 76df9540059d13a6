#include "properties/sedliqflux.h"

#include <cmath>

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
    const double dtWat = io::delTimWat(m_);
    const double theta = propio::facThetaWatLay(m_);
    for (int32_t cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            for (int32_t lay = 1; lay <= numLay - 1; ++lay) {
                const double capacity =
                    propio::thetaSat(m_, lay) +
                    propio::rho(m_, lay) * part.COFFRESED(lay, seg, cmp) * part.EXPFRESED(cmp);
                const double v = widthRatio(lay) * propio::flvSed(m_, lay);
                const double value =
                    v / 2.0 *
                    ((1.0 - 2.0 * propio::facNumSedBou(m_, lay)) * propio::delZ(m_, lay) +
                     (1.0 - 2.0 * theta) * v / capacity * dtWat);
                c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(CofDisSedNum, lay, seg, cmp, value);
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
    const bool marela = io::callingProgram(m_) == CallingProgram::Marela;
    for (int32_t seg = 1; seg <= numSeg; ++seg) {
        for (int32_t cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
            auto C = [&](int32_t k) { return conc.CONLIQSED(k, seg, cmp); };
            for (int32_t lay = 1; lay <= numLay; ++lay) {
                double flux;
                if (lay == 1) {
                    // The water-sediment interface.
                    const double cw = conc.CONLIQWATLAYEXCSEDPRV(seg, cmp);
                    const double q = propio::flvSed(m_, 0);
                    double advective;
                    if (q >= 0.0) {
                        advective = -widthRatio(0) * q * cw;
                    } else if (marela) {
                        advective = 0.0;
                    } else {
                        advective = -widthRatio(0) * q * C(1);
                    }
                    const double diffusive = propio::thetaSat(m_, 1) * COFDIFLIQSED(1, cmp) *
                                             (cw - C(1)) / (0.5 * propio::delZ(m_, 1));
                    flux = advective + diffusive;
                } else if (lay == numLay) {
                    // The bottom: seepage only.
                    const double q = propio::flvSed(m_, lay);
                    const double cb = q >= 0.0 ? CONWATSPG() : C(lay);
                    flux = widthRatio(lay) * q * cb;
                } else {
                    const double dc = C(lay) - C(lay + 1);
                    const double dz = propio::delZ(m_, lay);
                    const double thiA = propio::thiLay(m_, lay);
                    const double thiB = propio::thiLay(m_, lay + 1);
                    const double mean = (C(lay) * thiA + C(lay + 1) * thiB) / (thiA + thiB);
                    const double advective = widthRatio(lay) * propio::flvSed(m_, lay) * mean;
                    const double dispersive = COFDISLIQSED(lay) * dc / dz;
                    const double diffusive = COFDIFLIQSED(lay, cmp) * dc / dz;
                    const double numerical = COFDISSEDNUM(lay, seg, cmp) * dc / dz;
                    flux = advective + dispersive + diffusive + numerical;
                }
                c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed, lay, seg, cmp, flux);
            }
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

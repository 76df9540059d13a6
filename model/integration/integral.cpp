// The water and sediment time steps: fixed for daily input, taken from the input or
// calculated from the stability limit of the explicit schemes for hourly input, and the
// sediment-step flag that paces the sediment update.
#include "integration/integral.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/diagonal_root.h"
#include "integration/watlayflux.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
constexpr double Hour = SecondsPerHour;  // s
// Whole number of steps of length step in span; a quotient within 1e-9 of a whole number
// counts as that number, so a step that divides the span is never taken once more.
int stepsCovering(double span, double step) {
    const double q = span / step;
    const double nearest = std::round(q);
    return std::max(
        1, static_cast<int>(std::abs(q - nearest) <= 1e-9 * nearest ? nearest : std::ceil(q)));
}
}  // namespace

void INTEGRAL::SETDELTIMWAT(int& numStpWat, int& numStpSed, double& delTimWat, double& delTimSed,
                            int& numStpWatInStpSed) {
    SISHELLLMX& shell = *modules_.shell;
    if (shell.OPTHYDINP() == OptInp::Daily) {
        delTimWat = 600.0;
        numStpWat = 144;
        delTimSed = delTimWat;
    } else if (shell.OPTTIMSTP() == OptTimStp::Input) {
        inputSteps(numStpWat, delTimWat, delTimSed);
    } else {
        calculatedSteps(numStpWat, numStpSed, delTimWat, delTimSed);
    }
    numStpWatInStpSed = static_cast<int>(std::lround(delTimSed / delTimWat));
}

// Input steps. The sediment step must hold a whole number of water steps (tested with a
// tolerance, so 0.3 s on 0.1 s is accepted). The water steps cover the hour exactly: a
// water step that does not divide the hour is shortened to the next one that does, and
// the sediment step keeps its number of water steps.
void INTEGRAL::inputSteps(int& numStpWat, double& delTimWat, double& delTimSed) {
    WATERLAYER& w = *modules_.waterLayer;
    const double wat = w.TIMSTPWAT();
    const double sed = w.TIMSTPSED();
    if (!sedimentStepHoldsWaterSteps(wat, sed)) {
        modules_.shell->FATALERROR(-1, "SetDelTimWat",
                                   "DelTimWat should be equal to DelTimSed or x times DelTimSed",
                                   "Reset TimStpWat or TimStpSed");
    }
    numStpWat = stepsCovering(Hour, wat);
    delTimWat = Hour / numStpWat;
    delTimSed = std::round(sed / wat) * delTimWat;
}

bool sedimentStepHoldsWaterSteps(double wat, double sed) {
    const double ratio = std::round(sed / wat);
    return ratio >= 1.0 && std::abs(sed - ratio * wat) <= 1e-9 * sed;
}

void INTEGRAL::calculatedSteps(int& numStpWat, int& numStpSed, double& delTimWat,
                               double& delTimSed) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    const int numCmp = modules_.compounds->GETNUMCMP();
    double running = Hour;
    double watLimit = w.MAXTIMSTPWAT();
    double sedLimit = w.MAXTIMSTPSED();
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        CALCULATEDELTIMWAT(cmp, running, h.wl.QBOUNEW, h.wl.DEPWATNEW);
        watLimit = std::min(watLimit, running);
        // The old level last, so the current state is left at the start of the interval.
        CALCULATEDELTIMWAT(cmp, running, h.wl.QBOUOLD, h.wl.DEPWATOLD);
        watLimit = std::min(watLimit, running);
    }
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        CALCULATEDELTIMSED(cmp, delTimSed);
        sedLimit = std::min(sedLimit, delTimSed);
    }
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        if (SISHELLLMX::LESSTHAN(modules_.partitioning->KOMSED(cmp), 1.0e-5))
            sedLimit = std::min(sedLimit, 720.0);
    }
    combineStepLimits(watLimit, sedLimit, numStpWat, numStpSed, delTimWat, delTimSed);
}

void combineStepLimits(double watLimit, double sedLimit, int& numStpWat, int& numStpSed,
                       double& delTimWat, double& delTimSed) {
    sedLimit = sedLimit >= 0.01 ? sedLimit : 0.01;
    watLimit = watLimit >= 0.01 ? watLimit : 0.01;
    numStpSed = static_cast<int>(std::ceil(Hour / sedLimit));
    delTimSed = Hour / numStpSed;
    if (SISHELLLMX::GREATEREQUAL(watLimit, sedLimit)) {
        numStpWat = numStpSed;
        delTimWat = delTimSed;
    } else {
        const int k = static_cast<int>(std::ceil(sedLimit / watLimit));
        numStpWat = k * numStpSed;
        delTimWat = Hour / numStpWat;
    }
}

// Rates of the right-hand diagonal at the level given (without the step), then per
// segment the step at which that diagonal reaches zero, found by a fixed-point iteration
// on the numerical dispersion of the segment's downstream boundary.
void INTEGRAL::CALCULATEDELTIMWAT(int cmp, double& dt, WATERLAYERPROPERTY& discharge,
                                  WATERLAYERPROPERTY& depth) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    const int n = w.GETNUMSEG();
    if (firstDelTimWatCall_) {
        firstDelTimWatCall_ = false;
        stepFacCapSusSol_.assign(n + 1, 0.0);
        stepFacCapMph_.assign(n + 1, 0.0);
        stepCofDisNumBou_.assign(n + 1, 0.0);
        stepCofDisCalcBou_.assign(n + 1, 0.0);
        h.UPDATEFACNUMWATLAYBOU();
        seepageStep0_ = h.FLVSED(0);
    }
    // A level never written reads 0 at every index, boundary 0 included.
    auto level = [](WATERLAYERPROPERTY& p, int i) {
        return p.created && i >= 0 && i < static_cast<int>(p.SEG.size()) ? p.SEG[i] : 0.0;
    };
    for (int i = 1; i <= n; ++i) w.SETWATERLAYERPROPERTY(h.wl.DEPWAT, i, level(depth, i));
    h.UPDATECROSECAREA();
    h.UPDATECROSECAREABOU();
    h.UPDATEWIDWATSYSSUR();
    for (int j = 0; j <= n; ++j) w.SETWATERLAYERPROPERTY(h.wl.QBOU, j, level(discharge, j));
    modules_.waterLayerFluxes->UPDATECOFDISPHS();

    const double theta = h.FACTHETAWATLAY();
    double* F = stepFacCapSusSol_.data();
    double* M = stepFacCapMph_.data();
    {
        std::vector<double> conc(n);
        for (int i = 1; i <= n; ++i)
            conc[i - 1] = modules_.systemConcentration->CONLIQWATLAY(i, cmp);
        modules_.partitioning->COFFRESUSSOLCELLS(cmp, conc.data(), n, F + 1);
    }
    const double conSus = w.CONSUS();
    const double mph = modules_.partitioning->COFSORMPH(cmp) * w.AMAMPHWATLAY() * h.LENWETPERSUR();
    const double* Q = h.wl.QBOU.SEG.data();
    for (int i = 1; i <= n; ++i) {
        F[i] *= conSus;
        M[i] = mph / h.CROSECAREA(i);
    }
    const double cofDif0 = modules_.sedimentLiquidFluxes->COFDIFLIQSED(1, cmp);

    auto set = [&](WATERLAYERPROPERTY& p, int i, double v) { w.SETWATERLAYERPROPERTY(p, i, v); };
    auto& wl = h.wl;
    if (n == 1) {
        set(wl.WRDDADVXPLUSHLF, 1, Q[1] / w.LENSEG(1) * theta * (1.0 + F[1]));
        set(wl.WRDDADVXMINHLF, 1, 0.0);
        set(wl.WRDDDISXPLUSHLF, 1, 0.0);
        set(wl.WRDDDISXMINHLF, 1, 0.0);
    } else {
        for (int i = 1; i <= n; ++i) {
            const double L = w.LENSEG(i);
            const double plus = i == n ? 1.0 : 1.0 - h.FACNUMWATLAYBOU(i);
            set(wl.WRDDADVXPLUSHLF, i, Q[i] / L * theta * plus * (1.0 + F[i]));
            const double minus =
                i == 1 ? Q[0] / L * theta : Q[i - 1] / L * theta * h.FACNUMWATLAYBOU(i - 1);
            set(wl.WRDDADVXMINHLF, i, minus * (1.0 + F[i]));
        }
    }
    const double k = modules_.transformation->COFRATTRAWAT(cmp);
    const double widFldDra = h.WIDFLDDRA();
    const double per0 = h.LENPERSEDBOU(0);
    const double sedAdv = widFldDra / per0 * seepageStep0_ * per0 * theta;
    const double sedDif = 2.0 * modules_.sediment->THETASAT(1) * cofDif0 * per0 /
                          modules_.sediment->THILAY(1) * theta;
    for (int i = 1; i <= n; ++i) {
        const double cap = (F[i] + 1.0 + M[i]) * h.CROSECAREA(i);
        set(wl.WRDDCAP, i, cap);
        set(wl.WRDDTRA, i, (F[i] + 1.0 + M[i]) * k * h.CROSECAREA(i) * theta);
        set(wl.WRDDVOL, i,
            modules_.waterLayerFluxes->COFTRFLIQ(i, cmp) * h.WIDWATSYSSUR(i) * theta);
        set(wl.WRDDSEDADV, i, sedAdv);
        set(wl.WRDDSEDDIF, i, sedDif);
    }

    const double expFre = modules_.partitioning->EXPFRESUSSOL(cmp);
    const bool sedAdvOnDiagonal = seepageOnDiagonal();
    for (int i = 1; i <= n; ++i) {
        // The rate at which the diagonal of segment i falls with a step of the given length;
        // it leaves the applied dispersion of the boundaries of segment i as at that step.
        auto rateAt = [&](double step) {
            if (i < n) {
                const double u = Q[i] / h.CROSECAREABOU(i);
                stepCofDisNumBou_[i] = 0.5 * u *
                                       ((1.0 - 2.0 * h.FACNUMWATLAYBOU(i)) * w.DELX(i) +
                                        (1.0 - 2.0 * theta) * u * step * (expFre * F[i] + 1.0) /
                                            (M[i] + 1.0 + expFre * F[i]));
                stepCofDisCalcBou_[i] = h.COFDISPHS(i) - stepCofDisNumBou_[i];
            }
            if (n > 1) {
                const double L = w.LENSEG(i);
                if (i < n)
                    set(wl.WRDDDISXPLUSHLF, i,
                        2.0 * h.CROSECAREABOU(i) * stepCofDisCalcBou_[i] /
                            (L * (w.LENSEG(i + 1) + L)) * theta * (1.0 + F[i]));
                if (i > 1)
                    set(wl.WRDDDISXMINHLF, i,
                        2.0 * h.CROSECAREABOU(i - 1) * stepCofDisCalcBou_[i - 1] /
                            (L * (L + w.LENSEG(i - 1))) * theta * (1.0 + F[i]));
            }
            const double advPlus = h.WRDDADVXPLUSHLF(i), advMin = h.WRDDADVXMINHLF(i);
            const double disPlus = h.WRDDDISXPLUSHLF(i), disMin = h.WRDDDISXMINHLF(i);
            double rate = h.WRDDTRA(i) + h.WRDDVOL(i) + h.WRDDSEDDIF(i);
            if (sedAdvOnDiagonal) rate += h.WRDDSEDADV(i);
            if (n == 1) {
                rate += advPlus - advMin + disPlus;
            } else if (i == 1) {
                rate += h.QBOUTIMPLUSHLF(0) < 0.0 ? advPlus - advMin + disPlus : advPlus + disPlus;
            } else if (i < n) {
                rate += advPlus - advMin + disMin + disPlus;
            } else {
                rate += Q[n] < 0.0 ? -advMin + disMin : advPlus - advMin + disMin;
            }
            return rate;
        };
        double previous = Hour;
        double next = Hour - 0.001;
        int passes = 0;
        while (next < previous - 1e-4 || next > previous + 1e-4) {
            if (++passes > MaxStepIterations) break;
            previous = next;
            next = h.WRDDCAP(i) / rateAt(previous);
            if (std::isnan(next) || std::isnan(previous)) break;
        }
        // The search ends on a step below zero, or has not settled: the rate, straight in the
        // step, gives the root the search was after.
        if (passes > MaxStepIterations || next < 0.0) {
            const double r0 = rateAt(0.0);
            next = stepWhereDiagonalVanishes(h.WRDDCAP(i), r0, (rateAt(Hour) - r0) / Hour);
            rateAt(std::isfinite(next) ? next : Hour);
        }
        if (next <= dt) dt = next;
    }
}

void INTEGRAL::CALCULATEDELTIMSED(int cmp, double& dtsed) {
    SEDIMENT& sed = *modules_.sediment;
    HYDROLOGY& h = *modules_.hydrology;
    auto& pore = *modules_.sedimentLiquidFluxes;
    const double d1 = sed.THILAY(1), d2 = sed.THILAY(2);
    if (firstDelTimSedCall_) {
        firstDelTimSedCall_ = false;
        stepThetaSatBou0_ = sed.THETASAT(1);
        stepThetaSatBou1_ = SISHELLLMX::WEIGHTEDMEAN(sed.THETASAT(1), d1, sed.THETASAT(2), d2);
    }
    dtsed = Hour;
    const double thetaS = h.FACTHETASED();
    const double betaS = h.FACBETASED();
    const double cofDif0 = pore.COFDIFLIQSED(1, cmp);
    const double cofDif1 =
        SISHELLLMX::WEIGHTEDMEAN(pore.COFDIFLIQSED(1, cmp), d1, pore.COFDIFLIQSED(2, cmp), d2);
    const double s1 = h.FLVSED(1);
    const double flvTPlusHlf = thetaS * s1 + (1.0 - thetaS) * s1;
    const double W = h.WIDFLDDRA();
    const double p0 = h.LENPERSEDBOU(0), p1 = h.LENPERSEDBOU(1), pn1 = h.LENPERSED(1);
    if (!pore.CofDisSedPhsBou.created) sed.CREATESEDIMENTPROPERTY(pore.CofDisSedPhsBou);
    sed.SETSEDIMENTPROPERTY(pore.CofDisSedPhsBou, 1,
                            pore.LENDISSEDLIQ(1) * std::abs(W * s1 / (p1 * stepThetaSatBou1_)));
    const double k = modules_.transformation->COFRATTRASED(cmp);
    const double facAdv = pore.FACSEDADVDISBOU(1);
    const double f1 = h.FACNUMSEDBOU(1);
    double conc[2], kf[2];
    for (int seg = 1; seg <= modules_.waterLayer->GETNUMSEG(); ++seg) {
        conc[0] = modules_.systemConcentration->CONLIQSED(1, seg, cmp);
        conc[1] = modules_.systemConcentration->CONLIQSED(2, seg, cmp);
        modules_.partitioning->COFFRESEDCELLS(cmp, conc, 2, kf);
        const double cap1 = sed.THETASAT(1) + sed.RHO(1) * kf[0];
        const double cap2 = sed.THETASAT(2) + sed.RHO(2) * kf[1];
        const double capBou = SISHELLLMX::WEIGHTEDMEAN(cap1, d1, cap2, d2);
        const double dts = modules_.timer->GETDELTIMSED();
        const double cofDisNum = W * s1 / (2.0 * p1) *
                                 ((1.0 - 2.0 * f1) * (-sed.DELZ(1)) +
                                  dts * (1.0 - 2.0 * thetaS) * W * s1 / (p1 * capBou));
        const double cofDisCalc = pore.COFDISSEDPHSBOU(1) - cofDisNum;
        const double ra = W * flvTPlusHlf / d1 * (1.0 - 2.0 * betaS) * facAdv / pn1;
        const double rb =
            p1 * stepThetaSatBou1_ * (cofDisCalc + cofDif1) / ((0.5 * d2 + 0.5 * d1) * d1 * pn1);
        const double rt = p0 * stepThetaSatBou0_ * cofDif0 / (0.5 * d1 * d1 * pn1);
        const double rk = cap1 * k;
        double denominator = thetaS * (ra + rb + rt + rk);
        if (!(denominator >= 1e-30)) denominator = 1e-30;
        const double limit = cap1 / denominator;
        if (limit < dtsed) dtsed = limit;
    }
}

void INTEGRAL::UPDATESEDIMENTTIMESTEP(bool runEnds) {
    const int counted = watStepsCounted() + 1;
    FLGSEDSTP = SEDIMENTSTEPNEXT(runEnds);
    firstSedStepCall_ = false;
    numWatStepsCounted_ = FLGSEDSTP ? 0 : counted;
    TIMER& timer = *modules_.timer;
    const int full = timer.GETNUMSTPWATINTIMSTPSED();
    if (FLGSEDSTP && counted < full) {
        // The exchange averages were gathered as shares of the full step.
        timer.SHORTENSEDIMENTSTEP(counted);
        modules_.systemConcentration->SCALEEXCHANGEAVERAGE(static_cast<double>(full) / counted);
    }
}

// The water steps counted since the last sediment step; none before the first call.
int INTEGRAL::watStepsCounted() const {
    return firstSedStepCall_ ? 0 : numWatStepsCounted_;
}

bool INTEGRAL::SEDIMENTSTEPNEXT(bool runEnds) const {
    return runEnds || watStepsCounted() + 1 == modules_.timer->GETNUMSTPWATINTIMSTPSED();
}

}  // namespace limnex

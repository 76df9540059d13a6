// HYDROLOGY: cumulative discharge and inflow stores, and the water-balance volumes.
#include "hydrology/hydr.h"
#include "shell/shell_io.h"

namespace limnex {

using namespace io;

namespace {
using enum CallingProgram;
using enum SystemKind;
}  // namespace

void HYDROLOGY::UPDATEHYDCUM() {
    auto& w = wlm();
    if (firstHydCum_) {
        firstHydCum_ = false;
        for (auto* p : {&wl.QBOUCUM, &wl.COFDISPHSCUM, &wl.VVRLIQDRACUM, &wl.VVRLIQRNFCUM}) {
            w.CREATEWATERLAYERPROPERTY(*p);
            p->timeStamp = timStart(m_);
        }
        COFDISCALCCUM.timeStamp = timStart(m_);
        return;
    }
    addToHydCum(1);
}

// `count` sub-steps at the current rates: each adds its share to the cumulative as
// UPDATEHYDCUM does, one after the other.
void HYDROLOGY::addToHydCum(int count) {
    auto& w = wlm();
    const double dt = delTimShell(m_);
    const int n = w.GETNUMSEG();
    // The discharges from boundary 0, the segment rates from segment 1, in one pass.
    double* qCum = w.CELLS(wl.QBOUCUM);
    double* dispersionCum = w.CELLS(wl.COFDISPHSCUM);
    double* drainageCum = w.CELLS(wl.VVRLIQDRACUM);
    double* runoffCum = w.CELLS(wl.VVRLIQRNFCUM);
    const double* q = w.CELLS(wl.QBOU);
    const double* dispersion = w.CELLS(wl.COFDISPHS);
    const double* drainage = w.CELLS(wl.VVRLIQDRA);
    const double* runoff = w.CELLS(wl.VVRLIQRNF);
    auto add = [dt, count](double& cum, double rate) {
        const double share = dt * rate * 86400.0;
        double sum = cum;
        if (share == 0.0) {
            // Adding a zero again changes nothing once it has been added.
            if (count > 0) sum += share;
        } else {
            for (int k = 0; k < count; ++k) sum += share;
        }
        cum = sum;
    };
    add(qCum[0], q[0]);
    for (int i = 1; i <= n; ++i) {
        add(qCum[i], q[i]);
        add(dispersionCum[i], dispersion[i]);
        add(drainageCum[i], drainage[i]);
        add(runoffCum[i], runoff[i]);
    }
    // The stamps advance alike: one sum serves the stores whose stamps are equal.
    auto advance = [dt, count](double stamp) {
        for (int k = 0; k < count; ++k) stamp += dt;
        return stamp;
    };
    const double stamp = wl.QBOUCUM.timeStamp;
    const double advanced = advance(stamp);
    for (auto* p : {&wl.QBOUCUM, &wl.COFDISPHSCUM, &wl.VVRLIQDRACUM, &wl.VVRLIQRNFCUM})
        p->timeStamp = p->timeStamp == stamp ? advanced : advance(p->timeStamp);
    COFDISCALCCUM.timeStamp =
        COFDISCALCCUM.timeStamp == stamp ? advanced : advance(COFDISCALCCUM.timeStamp);
}

void HYDROLOGY::RESETHYDCUM() {
    for (int i = 0; i <= wlm().GETNUMSEG(); ++i) {
        setSeg(wl.QBOUCUM, i, 0.0);
        if (i >= 1) {
            setSeg(wl.COFDISPHSCUM, i, 0.0);
            setSeg(wl.VVRLIQDRACUM, i, 0.0);
            setSeg(wl.VVRLIQRNFCUM, i, 0.0);
        }
    }
    for (auto* p : {&wl.QBOUCUM, &wl.COFDISPHSCUM, &wl.VVRLIQDRACUM, &wl.VVRLIQRNFCUM})
        p->timeStamp = timStart(m_);
}

void HYDROLOGY::UPDATECUMWATBAL() {
    auto& w = wlm();
    const int N = w.GETNUMSEG();
    const double dt = delTimWat(m_);
    const CallingProgram cp = callingProgram(m_);
    if (firstCumWatBal_) {
        firstCumWatBal_ = false;
        VolIni = 0.0;
        for (int i = 1; i <= N; ++i)
            VolIni += (DEPWATNEW(i) * w.WidWatSys + DEPWATNEW(i) * DEPWATNEW(i) * w.SloSidWatSys) *
                      w.LENSEG(i);
        VolPrv = VolIni;
    }
    if (cp == Zentro) {
        for (int i = 1; i <= N; ++i) VolDra += dt * AREASURPND() * VVRLIQDRA(i);
    } else if (cp == Velmor || cp == Soram) {
        for (int i = 1; i <= N; ++i) VolDra += dt * WIDFLDDRA() * VVRLIQDRA(i) * w.LENSEG(i);
    }
    const SystemKind kind = OPTWATERSYSTEMTYPE();
    if (kind == Pond)
        VolUps += dt * QBASPND();
    else if (kind == WaterCourse)
        VolUps += dt * AREAUPSWATCRS() * VVRLIQDRA(1) + dt * QBOUUPSWATCRS();
    VolDwn += dt * QBOU(N);
    // Precipitation as the main program copies it from the weather into the segments.
    VolPrc += dt * FLVWATLAYPRC(1);
}

double HYDROLOGY::runoffInflow() {
    if (callingProgram(m_) != Zentro || OPTFLOWAT() != OptFloWat::Variable) return 0.0;
    if (OPTWATERSYSTEMTYPE() == Pond) return AREASURPND() * VVRLIQRNF(1);
    // The water course: WidFldRnf is read for it alone (0 otherwise).
    auto& w = wlm();
    const double width = WIDFLDRNF();
    double sum = 0.0;
    for (int i = 1; i <= w.GETNUMSEG(); ++i) sum += width * VVRLIQRNF(i) * w.LENSEG(i);
    return sum;
}

}  // namespace limnex

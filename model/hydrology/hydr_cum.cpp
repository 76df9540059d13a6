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
    const double dt = delTimShell(m_);
    const int n = w.GETNUMSEG();
    auto add = [&](WATERLAYERPROPERTY& cum, WATERLAYERPROPERTY& rate, int first) {
        double* c = w.CELLS(cum);
        const double* r = w.CELLS(rate);
        for (int i = first; i <= n; ++i) c[i] = c[i] + dt * r[i] * 86400.0;
    };
    add(wl.QBOUCUM, wl.QBOU, 0);
    add(wl.COFDISPHSCUM, wl.COFDISPHS, 1);
    add(wl.VVRLIQDRACUM, wl.VVRLIQDRA, 1);
    add(wl.VVRLIQRNFCUM, wl.VVRLIQRNF, 1);
    for (auto* p : {&wl.QBOUCUM, &wl.COFDISPHSCUM, &wl.VVRLIQDRACUM, &wl.VVRLIQRNFCUM})
        p->timeStamp += dt;
    COFDISCALCCUM.timeStamp += dt;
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

}  // namespace limnex

// HYDROLOGY: store access, trapezium geometry and the water-step advance of the state.
#include <cmath>

#include "hydrology/hydr.h"
#include "shell/shell_io.h"

namespace limnex {

HYDROLOGY::HYDROLOGY(Modules& m) : m_(m) {}

WATERLAYER& HYDROLOGY::wlm() {
    return *m_.waterLayer;
}
SEDIMENT& HYDROLOGY::sdm() {
    return *m_.sediment;
}

double HYDROLOGY::segValue(WATERLAYERPROPERTY& p, int i) {
    return wlm().GETWATERLAYERPROPERTY(p, i);
}
double HYDROLOGY::sysValue(WATERSYSTEMPROPERTY& p) {
    return wlm().GETWATERSYSTEMPROPERTY(p);
}
void HYDROLOGY::setSeg(WATERLAYERPROPERTY& p, int i, double v) {
    wlm().SETWATERLAYERPROPERTY(p, i, v);
}
void HYDROLOGY::setSys(WATERSYSTEMPROPERTY& p, double v) {
    wlm().SETWATERSYSTEMPROPERTY(p, v);
}

// Per-layer stores read before their writer ran (the seepage flux, the scheme arrays) read
// as zero rather than out of range.
double HYDROLOGY::layValue(SEDIMENTPROPERTY& p, int lay) {
    if (!p.created) sdm().CREATESEDIMENTPROPERTY(p);
    return p.LAY.at(lay);
}

double HYDROLOGY::DEPWATDEFPER() {
    return wlm().DepWatDefPer;
}

// Trapezium cross-section of bottom width WidWatSys and side slope SloSidWatSys.
double HYDROLOGY::area(double h) const {
    const auto& w = *m_.waterLayer;
    return h * w.WidWatSys + h * h * w.SloSidWatSys;
}
double HYDROLOGY::surfaceWidth(double h) const {
    const auto& w = *m_.waterLayer;
    return w.WidWatSys + 2.0 * w.SloSidWatSys * h;
}

void HYDROLOGY::UPDATECROSECAREA() {
    const int n = wlm().GETNUMSEG();
    for (int i = 0; i <= n; ++i) setSeg(wl.CROSECAREA, i, area(DEPWAT(i)));
}
void HYDROLOGY::UPDATECROSECAREAOLD() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n; ++i) setSeg(wl.CROSECAREAOLD, i, area(DEPWATOLD(i)));
}
void HYDROLOGY::UPDATECROSECAREANEW() {
    const int n = wlm().GETNUMSEG();
    for (int i = 0; i <= n; ++i) setSeg(wl.CROSECAREANEW, i, area(DEPWATNEW(i)));
}
void HYDROLOGY::UPDATECROSECAREABOU() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n - 1; ++i)
        setSeg(wl.CROSECAREABOU, i, area(0.5 * (DEPWAT(i) + DEPWAT(i + 1))));
    segValue(wl.CROSECAREABOU, 0);
}
void HYDROLOGY::UPDATECROSECAREABOUOLD() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n - 1; ++i)
        setSeg(wl.CROSECAREABOUOLD, i, area(0.5 * (DEPWATOLD(i) + DEPWATOLD(i + 1))));
    segValue(wl.CROSECAREABOUOLD, 0);
}
void HYDROLOGY::UPDATEWIDWATSYSSUR() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n; ++i) setSeg(wl.WIDWATSYSSUR, i, surfaceWidth(DEPWAT(i)));
}
void HYDROLOGY::UPDATEWIDWATSYSSUROLD() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n; ++i) setSeg(wl.WIDWATSYSSUROLD, i, surfaceWidth(DEPWATOLD(i)));
}

void HYDROLOGY::UPDATELENWETPERSUR() {
    const auto& w = wlm();
    for (int i = 1; i <= w.GETNUMSEG(); ++i)
        lenWetPerSur_ =
            w.WidWatSys + 2.0 * DEPWAT(i) * std::sqrt(1.0 + w.SloSidWatSys * w.SloSidWatSys);
}

void HYDROLOGY::UPDATEDELDEPWAT(int n) {
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    for (int i = 1; i <= wlm().GETNUMSEG(); ++i)
        setSeg(wl.DELDEPWAT, i, (DEPWATNEW(i) - DEPWATOLD(i)) / static_cast<double>(n));
}

void HYDROLOGY::UPDATEDELQBOU(int n) {
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    for (int i = 0; i <= wlm().GETNUMSEG(); ++i)
        setSeg(wl.DELQBOU, i, (QBOUNEW(i) - QBOUOLD(i)) / static_cast<double>(n));
}

void HYDROLOGY::UPDATEWATERSYSTEM() {
    const int n = wlm().GETNUMSEG();
    for (int i = 1; i <= n; ++i) {
        setSeg(wl.DEPWATOLD, i, DEPWAT(i));
        setSeg(wl.DEPWAT, i, DEPWAT(i) + DELDEPWAT(i));
    }
    UPDATECROSECAREAOLD();
    UPDATECROSECAREA();
    UPDATECROSECAREABOUOLD();
    UPDATECROSECAREABOU();
    UPDATEWIDWATSYSSUROLD();
    UPDATEWIDWATSYSSUR();
    for (int i = 0; i <= n; ++i) {
        setSeg(wl.QBOUOLD, i, QBOU(i));
        setSeg(wl.QBOU, i, QBOU(i) + DELQBOU(i));
    }
    for (int i = 1; i <= n; ++i) {
        const double theta = FACTHETAWATLAY();
        setSeg(wl.CROSECAREATIMPLUSHLF, i,
               theta * CROSECAREAOLD(i) + (1.0 - theta) * CROSECAREA(i));
    }
    for (int i = 1; i <= n - 1; ++i) {
        const double theta = FACTHETAWATLAY();
        setSeg(wl.CROSECAREABOUTIMPLUSHLF, i,
               theta * CROSECAREABOUOLD(i) + (1.0 - theta) * CROSECAREABOU(i));
    }
    for (int i = 1; i <= n; ++i) {
        const double theta = FACTHETAWATLAY();
        setSeg(wl.WIDWATSYSSURTIMPLUSHLF, i,
               theta * WIDWATSYSSUROLD(i) + (1.0 - theta) * WIDWATSYSSUR(i));
    }
    for (int i = 0; i <= n; ++i) {
        const double theta = FACTHETAWATLAY();
        setSeg(wl.QBOUTIMPLUSHLF, i, theta * QBOUOLD(i) + (1.0 - theta) * QBOU(i));
    }
    for (int i = 1; i <= n; ++i) setSeg(wl.VELWATFLW, i, QBOU(i) / CROSECAREA(i));
}

// ---------------------------------------------------------------------------------------
// Coefficient store of the transport schemes: boundary weighting factors.

void HYDROLOGY::UPDATEFACNUMWATLAYBOU() {
    auto& w = wlm();
    const int n = w.GETNUMSEG();
    wlm().CREATEWATERLAYERPROPERTY(wl.FACNUMWATLAYBOU);
    if (n == 1) {
        setSeg(wl.FACNUMWATLAYBOU, 1, 1.0);
        return;
    }
    const double beta = FACBETAWATLAY();
    for (int i = 1; i <= n - 1; ++i) {
        double f;
        if (beta > 0.0 && beta <= 0.5)
            f = beta * w.LENSEG(i) / (w.X(i + 1) - w.X(i));
        else
            f = (0.5 * w.LENSEG(i) + (beta - 0.5) * w.LENSEG(i + 1)) / (w.X(i + 1) - w.X(i));
        setSeg(wl.FACNUMWATLAYBOU, i, f);
    }
    setSeg(wl.FACNUMWATLAYBOU, n, segValue(wl.FACNUMWATLAYBOU, n - 1));
}

double HYDROLOGY::FACNUMWATLAYBOU(int i) {
    return segValue(wl.FACNUMWATLAYBOU, i == 0 ? 1 : i);
}

}  // namespace limnex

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
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWAT);
    double* a = w.CELLS(wl.CROSECAREA);
    for (int i = 0; i <= n; ++i) a[i] = area(h[i]);
}
void HYDROLOGY::UPDATECROSECAREAOLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* a = w.CELLS(wl.CROSECAREAOLD);
    for (int i = 1; i <= n; ++i) a[i] = area(h[i]);
}
void HYDROLOGY::UPDATECROSECAREANEW() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWATNEW);
    double* a = w.CELLS(wl.CROSECAREANEW);
    for (int i = 0; i <= n; ++i) a[i] = area(h[i]);
}
void HYDROLOGY::UPDATECROSECAREABOU() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWAT);
    double* a = w.CELLS(wl.CROSECAREABOU);
    for (int i = 1; i <= n - 1; ++i) a[i] = area(0.5 * (h[i] + h[i + 1]));
}
void HYDROLOGY::UPDATECROSECAREABOUOLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* a = w.CELLS(wl.CROSECAREABOUOLD);
    for (int i = 1; i <= n - 1; ++i) a[i] = area(0.5 * (h[i] + h[i + 1]));
}
void HYDROLOGY::UPDATEWIDWATSYSSUR() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWAT);
    double* b = w.CELLS(wl.WIDWATSYSSUR);
    for (int i = 1; i <= n; ++i) b[i] = surfaceWidth(h[i]);
}
void HYDROLOGY::UPDATEWIDWATSYSSUROLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* b = w.CELLS(wl.WIDWATSYSSUROLD);
    for (int i = 1; i <= n; ++i) b[i] = surfaceWidth(h[i]);
}

void HYDROLOGY::UPDATELENWETPERSUR() {
    const auto& w = wlm();
    for (int i = 1; i <= w.GETNUMSEG(); ++i)
        lenWetPerSur_ =
            w.WidWatSys + 2.0 * DEPWAT(i) * std::sqrt(1.0 + w.SloSidWatSys * w.SloSidWatSys);
}

void HYDROLOGY::UPDATEDELDEPWAT(int n) {
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    const WATERLAYER& w = wlm();
    const double *hNew = w.CELLS(wl.DEPWATNEW), *hOld = w.CELLS(wl.DEPWATOLD);
    double* d = w.CELLS(wl.DELDEPWAT);
    for (int i = 1; i <= w.GETNUMSEG(); ++i) d[i] = (hNew[i] - hOld[i]) / static_cast<double>(n);
}

void HYDROLOGY::UPDATEDELQBOU(int n) {
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    const WATERLAYER& w = wlm();
    const double *qNew = w.CELLS(wl.QBOUNEW), *qOld = w.CELLS(wl.QBOUOLD);
    double* d = w.CELLS(wl.DELQBOU);
    for (int i = 0; i <= w.GETNUMSEG(); ++i) d[i] = (qNew[i] - qOld[i]) / static_cast<double>(n);
}

// One water step: the current level becomes the old one and advances by its increment; the
// geometry follows and the half-step values are weighted between the two levels.
void HYDROLOGY::UPDATEWATERSYSTEM() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    double *h = w.CELLS(wl.DEPWAT), *hOld = w.CELLS(wl.DEPWATOLD);
    const double* dh = w.CELLS(wl.DELDEPWAT);
    for (int i = 1; i <= n; ++i) {
        hOld[i] = h[i];
        h[i] = h[i] + dh[i];
    }
    UPDATECROSECAREAOLD();
    UPDATECROSECAREA();
    UPDATECROSECAREABOUOLD();
    UPDATECROSECAREABOU();
    UPDATEWIDWATSYSSUROLD();
    UPDATEWIDWATSYSSUR();
    double *q = w.CELLS(wl.QBOU), *qOld = w.CELLS(wl.QBOUOLD);
    const double* dq = w.CELLS(wl.DELQBOU);
    for (int i = 0; i <= n; ++i) {
        qOld[i] = q[i];
        q[i] = q[i] + dq[i];
    }
    const double theta = FACTHETAWATLAY();
    auto halfStep = [&](WATERLAYERPROPERTY& half, WATERLAYERPROPERTY& old,
                        WATERLAYERPROPERTY& current, int first, int last) {
        double* x = w.CELLS(half);
        const double *a = w.CELLS(old), *b = w.CELLS(current);
        for (int i = first; i <= last; ++i) x[i] = theta * a[i] + (1.0 - theta) * b[i];
    };
    halfStep(wl.CROSECAREATIMPLUSHLF, wl.CROSECAREAOLD, wl.CROSECAREA, 1, n);
    halfStep(wl.CROSECAREABOUTIMPLUSHLF, wl.CROSECAREABOUOLD, wl.CROSECAREABOU, 1, n - 1);
    halfStep(wl.WIDWATSYSSURTIMPLUSHLF, wl.WIDWATSYSSUROLD, wl.WIDWATSYSSUR, 1, n);
    halfStep(wl.QBOUTIMPLUSHLF, wl.QBOUOLD, wl.QBOU, 0, n);
    const double* a = w.CELLS(wl.CROSECAREA);
    double* v = w.CELLS(wl.VELWATFLW);
    for (int i = 1; i <= n; ++i) v[i] = q[i] / a[i];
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

}  // namespace limnex

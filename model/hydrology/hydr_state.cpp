// HYDROLOGY: store access, trapezium geometry and the water-step advance of the state.
#include <cmath>

#include "hydrology/hydr.h"
#include "shell/shell_io.h"

namespace limnex {

// Keeps the depths and discharges of the water segments and derives the trapezium areas, widths
// and velocities from them. UPDATEDELDEPWAT and UPDATEDELQBOU split the change between the old and
// new levels into increments, and UPDATEWATERSYSTEM then applies one increment per call. The other
// geometry methods fill a single store each with the same formulas. All of them work on stores
// held by the water layer, reached through the Modules reference kept here, which must outlive
// this object. UPDATEFACNUMWATLAYBOU stands apart and sets the boundary weights for transport.
HYDROLOGY::HYDROLOGY(Modules& m) : m_(m) {}

WATERLAYER& HYDROLOGY::wlm() {
    // The pointer is followed at each call, so the module may be set after construction but must
    // be there before the first use.
    return *m_.waterLayer;
}
SEDIMENT& HYDROLOGY::sdm() {
    return *m_.sediment;
}

double HYDROLOGY::DEPWATDEFPER() {
    return wlm().DepWatDefPer;
}

namespace {
// Trapezium cross-section of bottom width W and side slope S at depth h.
double trapeziumArea(double h, double W, double S) {
    // The rectangle above the bottom plus the two side triangles: depth 0.5, width 2 and slope 1
    // give 1 + 0.25 = 1.25.
    return h * W + h * h * S;
}
// Each side adds S times the depth: depth 0.5, width 2 and slope 1 give 3.
double trapeziumWidth(double h, double W, double S) {
    return W + 2.0 * S * h;
}
}  // namespace

void HYDROLOGY::UPDATECROSECAREA() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWAT);
    double* a = w.CELLS(wl.CROSECAREA);
    // Index 0, ahead of the first segment, is included here, whereas the old-level areas start at
    // segment 1.
    for (int i = 0; i <= n; ++i) a[i] = trapeziumArea(h[i], W, S);
}
void HYDROLOGY::UPDATECROSECAREAOLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* a = w.CELLS(wl.CROSECAREAOLD);
    for (int i = 1; i <= n; ++i) a[i] = trapeziumArea(h[i], W, S);
}
void HYDROLOGY::UPDATECROSECAREANEW() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWATNEW);
    double* a = w.CELLS(wl.CROSECAREANEW);
    for (int i = 0; i <= n; ++i) a[i] = trapeziumArea(h[i], W, S);
}
// Takes the area at the mean depth of two neighbours, which is not the mean of their areas. Depths
// 0.4 and 0.6 with width 2 and slope 1 give 1.25, while averaging the areas would give 1.26. Only
// the n - 1 boundaries between segments are filled, so a single segment leaves the store as it
// was.
void HYDROLOGY::UPDATECROSECAREABOU() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWAT);
    double* a = w.CELLS(wl.CROSECAREABOU);
    for (int i = 1; i <= n - 1; ++i) a[i] = trapeziumArea(0.5 * (h[i] + h[i + 1]), W, S);
}
void HYDROLOGY::UPDATECROSECAREABOUOLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* a = w.CELLS(wl.CROSECAREABOUOLD);
    for (int i = 1; i <= n - 1; ++i) a[i] = trapeziumArea(0.5 * (h[i] + h[i + 1]), W, S);
}
void HYDROLOGY::UPDATEWIDWATSYSSUR() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWAT);
    double* b = w.CELLS(wl.WIDWATSYSSUR);
    for (int i = 1; i <= n; ++i) b[i] = trapeziumWidth(h[i], W, S);
}
void HYDROLOGY::UPDATEWIDWATSYSSUROLD() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    const double* h = w.CELLS(wl.DEPWATOLD);
    double* b = w.CELLS(wl.WIDWATSYSSUROLD);
    for (int i = 1; i <= n; ++i) b[i] = trapeziumWidth(h[i], W, S);
}

void HYDROLOGY::UPDATELENWETPERSUR() {
    const auto& w = wlm();
    for (int i = 1; i <= w.GETNUMSEG(); ++i)
        lenWetPerSur_ =
            w.WidWatSys + 2.0 * DEPWAT(i) * std::sqrt(1.0 + w.SloSidWatSys * w.SloSidWatSys);
}

// Has to run before the first of the n water steps, because UPDATEWATERSYSTEM overwrites
// DEPWATOLD. Depths of 0.5 old and 0.8 new with n = 3 give an increment of 0.1. With constant flow
// the stored increments are left alone.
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
    // Starts at 0, since discharges belong to boundaries and the inflow boundary advances along
    // with the others.
    for (int i = 0; i <= w.GETNUMSEG(); ++i) d[i] = (qNew[i] - qOld[i]) / static_cast<double>(n);
}

// One water step: the current level becomes the old one and advances by its increment; the
// geometry follows and the half-step values are weighted between the two levels. One pass
// over the segments serves all the stores (each value as UPDATECROSECAREA and its kin would
// compute it).
const HYDROLOGY::WaterSystemCells& HYDROLOGY::waterSystemCells() {
    const WATERLAYER& w = wlm();
    // The pointers are reused only while the water layer, its number of segments and its count of
    // store changes are all the same. Dropping one of these tests could leave them pointing at
    // storage that has since been replaced.
    if (wsCellsOwner_ == &w && wsCellsNumSeg_ == w.GETNUMSEG() &&
        wsCellsChanges_ == w.STORECHANGES())
        return wsCells_;
    // Each store is made (and its extent checked) as CELLS does; a store made here counts
    // as a change, so the count is taken after them all.
    wsCells_ = {w.CELLS(wl.DEPWAT),
                w.CELLS(wl.DEPWATOLD),
                w.CELLS(wl.DELDEPWAT),
                w.CELLS(wl.QBOU),
                w.CELLS(wl.QBOUOLD),
                w.CELLS(wl.DELQBOU),
                w.CELLS(wl.CROSECAREAOLD),
                w.CELLS(wl.CROSECAREA),
                w.CELLS(wl.CROSECAREABOUOLD),
                w.CELLS(wl.CROSECAREABOU),
                w.CELLS(wl.WIDWATSYSSUROLD),
                w.CELLS(wl.WIDWATSYSSUR),
                w.CELLS(wl.CROSECAREATIMPLUSHLF),
                w.CELLS(wl.CROSECAREABOUTIMPLUSHLF),
                w.CELLS(wl.WIDWATSYSSURTIMPLUSHLF),
                w.CELLS(wl.QBOUTIMPLUSHLF),
                w.CELLS(wl.VELWATFLW)};
    wsCellsOwner_ = &w;
    wsCellsChanges_ = w.STORECHANGES();
    wsCellsNumSeg_ = w.GETNUMSEG();
    return wsCells_;
}

// Expects the depth and discharge increments to be in place already and has to be called once per
// water step, as each call moves the state forward.
void HYDROLOGY::UPDATEWATERSYSTEM() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    const WaterSystemCells& cells = waterSystemCells();
    double *h = cells.h, *hOld = cells.hOld;
    const double* dh = cells.dh;
    double *q = cells.q, *qOld = cells.qOld;
    const double* dq = cells.dq;
    double* aOld = cells.aOld;
    double* a = cells.a;
    double* aBouOld = cells.aBouOld;
    double* aBou = cells.aBou;
    double* bOld = cells.bOld;
    double* b = cells.b;
    double* aHalf = cells.aHalf;
    double* aBouHalf = cells.aBouHalf;
    double* bHalf = cells.bHalf;
    double* qHalf = cells.qHalf;
    double* v = cells.v;
    const double theta = FACTHETAWATLAY();
    auto weighted = [theta](double old, double current) {
        // Theta is the weight of the old level: 1 keeps the old value and 0 takes the new one.
        // With theta 0.25, old 2 and new 4 the result is 0.5 + 3 = 3.5.
        return theta * old + (1.0 - theta) * current;
    };
    const double W = w.WidWatSys, S = w.SloSidWatSys;
    // The depth at index 0 gets no increment here, so its area follows from the depth as it
    // stands.
    a[0] = trapeziumArea(h[0], W, S);
    const double q0 = q[0], q0New = q0 + dq[0];
    qOld[0] = q0;
    q[0] = q0New;
    qHalf[0] = weighted(q0, q0New);
    // The inflow boundary has been advanced by now; leaving here keeps h[1] from being read when
    // there are no segments.
    if (n < 1) return;
    // The depths of segment i and (for the boundary below it) of segment i + 1, at the old
    // and the new level; segment i + 1 is not yet written when segment i is done.
    double depthOld = h[1], depth = depthOld + dh[1];
    for (int i = 1; i <= n; ++i) {
        hOld[i] = depthOld;
        h[i] = depth;
        const double areaOld = trapeziumArea(depthOld, W, S), area = trapeziumArea(depth, W, S);
        aOld[i] = areaOld;
        a[i] = area;
        aHalf[i] = weighted(areaOld, area);
        const double widthOld = trapeziumWidth(depthOld, W, S);
        const double width = trapeziumWidth(depth, W, S);
        bOld[i] = widthOld;
        b[i] = width;
        bHalf[i] = weighted(widthOld, width);
        // The discharge is advanced in place, so the old value is taken out before q[i] is
        // written.
        const double dischargeOld = q[i], discharge = dischargeOld + dq[i];
        qOld[i] = dischargeOld;
        q[i] = discharge;
        qHalf[i] = weighted(dischargeOld, discharge);
        // Uses the new discharge and the new area. The depth must stay above zero, because the
        // area of a dry segment is zero.
        v[i] = discharge / area;
        // The last segment has no neighbour below it, so the test also keeps h[i + 1] and dh[i +
        // 1] within the segments.
        if (i < n) {
            const double nextOld = h[i + 1], next = nextOld + dh[i + 1];
            const double bouOld = trapeziumArea(0.5 * (depthOld + nextOld), W, S);
            const double bou = trapeziumArea(0.5 * (depth + next), W, S);
            aBouOld[i] = bouOld;
            aBou[i] = bou;
            aBouHalf[i] = weighted(bouOld, bou);
            // Hands the neighbour's two depths on to the next pass, where they are written to hOld
            // and h.
            depthOld = nextOld;
            depth = next;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Coefficient store of the transport schemes: boundary weighting factors.

void HYDROLOGY::UPDATEFACNUMWATLAYBOU() {
    auto& w = wlm();
    const int n = w.GETNUMSEG();
    wlm().CREATEWATERLAYERPROPERTY(wl.FACNUMWATLAYBOU);
    // With one segment there is no second point to measure a distance to, so the weight is set
    // directly.
    if (n == 1) {
        setSeg(wl.FACNUMWATLAYBOU, 1, 1.0);
        return;
    }
    const double beta = FACBETAWATLAY();
    for (int i = 1; i <= n - 1; ++i) {
        double f;
        // The two formulas meet at beta 0.5, where both give half the length of segment i over the
        // distance between the points. For segments 10 m long with points 10 m apart, beta 0.25
        // gives 0.25 and beta 1 gives (5 + 5) / 10 = 1.
        if (beta > 0.0 && beta <= 0.5)
            f = beta * w.LENSEG(i) / (w.X(i + 1) - w.X(i));
        else
            f = (0.5 * w.LENSEG(i) + (beta - 0.5) * w.LENSEG(i + 1)) / (w.X(i + 1) - w.X(i));
        setSeg(wl.FACNUMWATLAYBOU, i, f);
    }
    // The last boundary has no point beyond it and takes the weight of the one before, which
    // therefore has to be set first.
    setSeg(wl.FACNUMWATLAYBOU, n, segValue(wl.FACNUMWATLAYBOU, n - 1));
}

}  // namespace limnex

/*
 * Advances the layers of a sediment column through one pass of an iterated scheme. Capacities from
 * the current estimate give the diagonal, the old level gives the right-hand side, and each layer
 * is then solved on its own, since the neighbours enter only through the old level. A first pass
 * builds the left and right diagonals together, while later passes rebuild only the left one
 * against a right-hand side that stays fixed. No state is kept between calls: results pass on
 * through the caller's arrays, so terms must be filled before the solve that reads them. The
 * single-column and multi-column functions share the same inlined loops, so a change to one of
 * those loops reaches both.
 */
#include "integration/sed_column_loops.h"

#include <cmath>
#include <limits>

#include "properties/partitioning.h"
#include "shell/packed_loops.h"

namespace limnex::sedloops {

// The flags of the loops are doubles: the compiler packs a loop that selects a double, not one
// that folds comparisons into a bool.

namespace {

// capacityDiagonal, built into each packed function that needs it; the result is whether an
// element of ldd is negative.
inline __attribute__((always_inline)) bool capacityLoop(
    int n, const double* __restrict theta, const double* __restrict rho, double* __restrict kf,
    double* __restrict sorbed, double k, double weight, double dt, const double* __restrict base,
    double* __restrict ddCap, double* __restrict ddTra, double* __restrict ldd) {
    double below = 0.0;
    for (int i = 0; i < n; ++i) {
        // The coefficient has to be read before kf[i] is overwritten with the capacity below. On
        // return kf no longer holds coefficients, so the caller must refill it before another
        // pass.
        sorbed[i] = rho[i] * kf[i];
        const double cap = theta[i] + sorbed[i];
        kf[i] = cap;
        // With cap = 3.6, k = 0.1, weight = 0.5 and dt = 2 the term is 0.36, and a base of 0.5
        // makes the diagonal 4.46.
        const double tra = cap * k * weight * dt;
        ddCap[i] = cap;
        ddTra[i] = tra;
        ldd[i] = base[i] + cap + tra;
        // Once set, the flag keeps its value through the remaining layers, so one negative
        // diagonal anywhere marks the column. The loop still runs to the end and fills every
        // array.
        below = ldd[i] < 0.0 ? 1.0 : below;
    }
    return below != 0.0;
}

// rightHandSide, built into each packed function that needs it.
inline __attribute__((always_inline)) void rightHandSideLoop(
    int n, const double* __restrict rod, const double* __restrict rdd, const double* __restrict rbd,
    const double* __restrict rv, const double* __restrict c, double* __restrict rhs) {
    // A single layer has no neighbours: the general form would read c[1] and c[-1]. The function
    // needs n to be at least 1, as element 0 is written in either case.
    if (n == 1) {
        rhs[0] = rdd[0] * c[0] + rv[0];
        return;
    }
    // The top layer has no layer above it and the bottom layer none below, so rod[0] and rbd[n -
    // 1] are never read. With n = 2 the loop between does nothing and these two edge rows are the
    // whole column.
    rhs[0] = rdd[0] * c[0] + rbd[0] * c[1] + rv[0];
    for (int k = 1; k < n - 1; ++k)
        rhs[k] = rod[k] * c[k - 1] + rdd[k] * c[k] + rbd[k] * c[k + 1] + rv[k];
    rhs[n - 1] = rod[n - 1] * c[n - 2] + rdd[n - 1] * c[n - 1] + rv[n - 1];
}

// solveColumn, built into each packed function that solves.
inline __attribute__((always_inline)) bool solveLoops(int n, const double* __restrict ldd,
                                                      const double* __restrict rhs, bool newton,
                                                      const double* __restrict sorbed,
                                                      const double* __restrict c, double f,
                                                      double exponent, double tol,
                                                      double* __restrict x) {
    // The diagonal itself depends on c through the sorbed part, which varies as c to the power
    // exponent - 1. The derivative of ldd c - rhs is therefore ldd plus f sorbed (exponent - 1),
    // with f the weight of the sorbed part in ldd. An exponent of 1 makes the slope equal to ldd,
    // and the step falls back to the plain pass apart from rounding.
    if (newton) {
        const double limit = PARTITIONING::CONLIQFREMIN();
        const double largest = std::numeric_limits<double>::max();
        const double order = exponent - 1.0;
        // Every cell is stepped and the step then taken or not, without branches.
        for (int k = 0; k < n; ++k) {
            // The plain pass holds the diagonal fixed. The reciprocal is taken first and then
            // multiplied, here and in the loop without Newton, which can round differently from
            // rhs / ldd in the last bit.
            const double pass = (1.0 / ldd[k]) * rhs[k];
            const double slope = ldd[k] + f * sorbed[k] * order;
            // With ldd = 4, rhs = 2, c = 1, f = 1, sorbed = 2 and exponent = 0.5, the pass is 0.5,
            // the slope 3 and the step 1 + 4 (-0.5) / 3 = 0.333. With rhs = 0.4 the pass is 0.1
            // but the step is -0.2, so 0.1 is kept.
            const double step = c[k] + ldd[k] * (pass - c[k]) / slope;
            // At or below the limit the coefficient is constant: the pass is the Newton
            // step. On a concave isotherm Newton may overshoot below zero: the pass's
            // positive solution is kept then.
            const bool take =
                (c[k] > limit) & (std::abs(step) <= largest) & ((step > 0.0) | !(pass > 0.0));
            // A slope of 0 makes the step infinite or NaN, and both fail the comparison with the
            // largest double, so the pass is used. A step that is not positive is still taken when
            // the pass is not positive either.
            x[k] = take ? step : pass;
        }
    } else {
        for (int k = 0; k < n; ++k) x[k] = (1.0 / ldd[k]) * rhs[k];
    }
    // The tolerance is relative to the new value: with tol = 0.001 and x = 2, an estimate of 2.001
    // is accepted and one of 1.99 is not. Where x is 0 the estimate must be 0 too. The comparison
    // is written so that a NaN, which compares false, counts as a failure.
    double failed = 0.0;
    for (int k = 0; k < n; ++k)
        failed = std::abs(x[k] - c[k]) <= std::abs(tol * x[k]) ? failed : 1.0;
    return failed == 0.0;
}

// firstPassTerms, built into each packed function that needs it.
inline __attribute__((always_inline)) int firstPassLoop(
    int n, const double* __restrict theta, const double* __restrict rho,
    const double* __restrict kf, double* __restrict sorbed, double* __restrict capOld, double k,
    double wl, double wr, double dt, const double* __restrict lddBase,
    const double* __restrict rddBase, const double* __restrict rvErs,
    const double* __restrict rvFor, double* __restrict lCap, double* __restrict lTra,
    double* __restrict rCap, double* __restrict rTra, double* __restrict ldd,
    double* __restrict rdd, double* __restrict rv) {
    double lddBelow = 0.0, rddBelow = 0.0;
    for (int i = 0; i < n; ++i) {
        sorbed[i] = rho[i] * kf[i];
        const double cap = theta[i] + sorbed[i];
        // The capacity goes to capOld and not back into kf, so unlike capacityLoop this loop
        // leaves the coefficients intact.
        capOld[i] = cap;
        const double left = cap * k * wl * dt;
        const double right = cap * k * wr * dt;
        lCap[i] = cap;
        lTra[i] = left;
        rCap[i] = cap;
        rTra[i] = right;
        ldd[i] = lddBase[i] + cap + left;
        // Transformation at the old level is subtracted, so this diagonal can turn negative when
        // the time step is long. With a base of 0, k = 3, wr = 0.5 and dt = 1 it is cap - 1.5 cap
        // = -0.5 cap.
        rdd[i] = rddBase[i] + cap - right;
        rv[i] = rvErs[i] + rvFor[i];
        lddBelow = ldd[i] < 0.0 ? 1.0 : lddBelow;
        rddBelow = rdd[i] < 0.0 ? 1.0 : rddBelow;
    }
    // The two flags are combined as the values 1 and 2, so 3 means that both diagonals have a
    // negative element.
    return (lddBelow != 0.0 ? 1 : 0) | (rddBelow != 0.0 ? 2 : 0);
}

}  // namespace

// Neither -0 nor a NaN counts as negative, because both compare false with < 0. An empty range
// gives false.
LIMNEX_PACKED_LOOP
bool anyNegative(int n, const double* __restrict v) {
    double negative = 0.0;
    for (int k = 0; k < n; ++k) negative = v[k] < 0.0 ? 1.0 : negative;
    return negative != 0.0;
}

// The copy is made whether or not a negative value turns up: the result only reports it, and both
// levels already hold x by then.
LIMNEX_PACKED_LOOP LIMNEX_NO_COPY_CALLS bool accept(int n, const double* __restrict x,
                                                    double* __restrict current,
                                                    double* __restrict previous) {
    double negative = 0.0;
    for (int k = 0; k < n; ++k) {
        current[k] = x[k];
        previous[k] = x[k];
        negative = x[k] < 0.0 ? 1.0 : negative;
    }
    return negative != 0.0;
}

// Values are compared, not bits: +0 equals -0, while a NaN differs even from itself, so a column
// holding one is never the same as another.
LIMNEX_PACKED_LOOP
bool sameValues(int n, const double* __restrict a, const double* __restrict b) {
    double differ = 0.0;
    for (int k = 0; k < n; ++k) differ = a[k] == b[k] ? differ : 1.0;
    return differ == 0.0;
}

LIMNEX_PACKED_LOOP
void capacities(int n, const double* __restrict theta, const double* __restrict rho,
                double* __restrict kf, double* __restrict sorbed) {
    for (int k = 0; k < n; ++k) {
        // With theta = 0.6, rho = 1.5 and a coefficient of 2, sorbed becomes 3 and kf becomes 3.6.
        // A second call without fresh coefficients would take 3.6 as the coefficient and give 5.4
        // for sorbed.
        sorbed[k] = rho[k] * kf[k];
        kf[k] = theta[k] + sorbed[k];
    }
}

// Expects finished capacities, such as capacities leaves in kf. The factors are multiplied in the
// same order as in capacityLoop, which keeps the rounding of the two alike.
LIMNEX_PACKED_LOOP
void capacityTerms(int n, const double* __restrict cap, double k, double weight, double dt,
                   double* __restrict ddCap, double* __restrict ddTra) {
    for (int i = 0; i < n; ++i) {
        ddCap[i] = cap[i];
        ddTra[i] = cap[i] * k * weight * dt;
    }
}

LIMNEX_PACKED_LOOP
void capacityDiagonal(int n, const double* __restrict theta, const double* __restrict rho,
                      double* __restrict kf, double* __restrict sorbed, double k, double weight,
                      double dt, const double* __restrict base, double* __restrict ddCap,
                      double* __restrict ddTra, double* __restrict ldd) {
    // The flag for a negative diagonal is dropped here; anyNegative on ldd gives the same answer.
    capacityLoop(n, theta, rho, kf, sorbed, k, weight, dt, base, ddCap, ddTra, ldd);
}

LIMNEX_PACKED_LOOP
int firstPassTerms(int n, const double* __restrict theta, const double* __restrict rho,
                   const double* __restrict kf, double* __restrict sorbed,
                   double* __restrict capOld, double k, double wl, double wr, double dt,
                   const double* __restrict lddBase, const double* __restrict rddBase,
                   const double* __restrict rvErs, const double* __restrict rvFor,
                   double* __restrict lCap, double* __restrict lTra, double* __restrict rCap,
                   double* __restrict rTra, double* __restrict ldd, double* __restrict rdd,
                   double* __restrict rv) {
    return firstPassLoop(n, theta, rho, kf, sorbed, capOld, k, wl, wr, dt, lddBase, rddBase, rvErs,
                         rvFor, lCap, lTra, rCap, rTra, ldd, rdd, rv);
}

LIMNEX_PACKED_LOOP
int firstPassColumns(int count, int n, const double* __restrict theta, const double* __restrict rho,
                     const double* __restrict kf, double* __restrict sorbed,
                     double* __restrict capOld, double k, double wl, double wr, double dt,
                     const double* __restrict lddBase, const double* __restrict rddBase,
                     const double* __restrict rvErs, const double* __restrict rvFor,
                     double* __restrict lCap, double* __restrict lTra, double* __restrict rCap,
                     double* __restrict rTra, double* __restrict ldd, double* __restrict rdd,
                     double* __restrict rv) {
    int negative = 0;
    for (int j = 0; j < count; ++j) {
        const int o = j * n;
        // The bits of all columns are merged, so the result does not tell which column was
        // negative: one column returning 1 and another returning 2 give 3.
        negative |= firstPassLoop(n, theta, rho, kf + o, sorbed + o, capOld + o, k, wl, wr, dt,
                                  lddBase, rddBase, rvErs + o, rvFor + o, lCap + o, lTra + o,
                                  rCap + o, rTra + o, ldd + o, rdd + o, rv + o);
    }
    return negative;
}

LIMNEX_PACKED_LOOP
void scaled(int n, const double* __restrict v, double factor, double* __restrict out) {
    for (int i = 0; i < n; ++i) out[i] = v[i] * factor;
}

LIMNEX_PACKED_LOOP
void diagonals(int n, const double* __restrict lddBase, const double* __restrict lCap,
               const double* __restrict lTra, const double* __restrict rddBase,
               const double* __restrict rCap, const double* __restrict rTra,
               const double* __restrict rvErs, const double* __restrict rvFor,
               double* __restrict ldd, double* __restrict rdd, double* __restrict rv) {
    // The sums run in the same order as in firstPassLoop, so the terms stored there with the same
    // bases and sources lead to the same totals.
    for (int k = 0; k < n; ++k) {
        ldd[k] = lddBase[k] + lCap[k] + lTra[k];
        rdd[k] = rddBase[k] + rCap[k] - rTra[k];
        rv[k] = rvErs[k] + rvFor[k];
    }
}

LIMNEX_PACKED_LOOP
void rightHandSide(int n, const double* __restrict rod, const double* __restrict rdd,
                   const double* __restrict rbd, const double* __restrict rv,
                   const double* __restrict c, double* __restrict rhs) {
    // The array rhs must be separate from c: layer k reads the old value of layer k - 1, which
    // would already be overwritten if the result were written in place.
    rightHandSideLoop(n, rod, rdd, rbd, rv, c, rhs);
}

LIMNEX_PACKED_LOOP
bool solveRightHandSide(int n, const double* __restrict rod, const double* __restrict rdd,
                        const double* __restrict rbd, const double* __restrict rv,
                        const double* __restrict old, const double* __restrict ldd, bool newton,
                        const double* __restrict sorbed, const double* __restrict c, double f,
                        double exponent, double tol, double* __restrict rhs, double* __restrict x) {
    // Two different levels are in play: old builds the right-hand side, while c is the estimate
    // from which the Newton step starts and against which convergence is judged.
    rightHandSideLoop(n, rod, rdd, rbd, rv, old, rhs);
    return solveLoops(n, ldd, rhs, newton, sorbed, c, f, exponent, tol, x);
}

LIMNEX_PACKED_LOOP
void solveRightHandSides(int count, int n, const double* __restrict rod,
                         const double* __restrict rdd, const double* __restrict rbd,
                         const double* __restrict rv, const double* __restrict old,
                         const double* __restrict ldd, bool newton, const double* __restrict sorbed,
                         const double* __restrict c, double f, double exponent, double tol,
                         double* __restrict rhs, double* __restrict x, bool* __restrict converged) {
    for (int j = 0; j < count; ++j) {
        const int o = j * n;
        // Only rod and rbd go without the offset, being shared by the columns, while rdd is taken
        // per column. With n = 5 the column j = 2 starts at element 10.
        rightHandSideLoop(n, rod, rdd + o, rbd, rv + o, old + o, rhs + o);
        converged[j] =
            solveLoops(n, ldd + o, rhs + o, newton, sorbed + o, c + o, f, exponent, tol, x + o);
    }
}

LIMNEX_PACKED_LOOP
bool capacityPass(int n, const double* __restrict theta, const double* __restrict rho,
                  double* __restrict kf, double* __restrict sorbed, double k, double weight,
                  double dt, const double* __restrict base, double* __restrict ddCap,
                  double* __restrict ddTra, double* __restrict ldd, const double* __restrict rhs,
                  bool newton, const double* __restrict c, double f, double exponent, double tol,
                  double* __restrict x, bool& negative) {
    // This must come before the solve, which reads the ldd and sorbed written here. The solve runs
    // even when negative is set, so the caller has to look at the flag as well as at the result.
    negative = capacityLoop(n, theta, rho, kf, sorbed, k, weight, dt, base, ddCap, ddTra, ldd);
    return solveLoops(n, ldd, rhs, newton, sorbed, c, f, exponent, tol, x);
}

LIMNEX_PACKED_LOOP
void capacityPasses(int count, int n, const double* __restrict theta, const double* __restrict rho,
                    double* __restrict kf, double* __restrict sorbed, double k, double weight,
                    double dt, const double* __restrict base, double* __restrict ddCap,
                    double* __restrict ddTra, double* __restrict ldd, const double* __restrict rhs,
                    bool newton, const double* __restrict c, double f, double exponent, double tol,
                    double* __restrict x, bool* __restrict converged, bool* __restrict negative) {
    for (int j = 0; j < count; ++j) {
        const int o = j * n;
        negative[j] = capacityLoop(n, theta, rho, kf + o, sorbed + o, k, weight, dt, base,
                                   ddCap + o, ddTra + o, ldd + o);
        // Columns do not influence each other: one that has not converged or has a negative
        // diagonal neither stops the others nor changes their values.
        converged[j] =
            solveLoops(n, ldd + o, rhs + o, newton, sorbed + o, c + o, f, exponent, tol, x + o);
    }
}

LIMNEX_PACKED_LOOP
bool solveColumn(int n, const double* __restrict ldd, const double* __restrict rhs, bool newton,
                 const double* __restrict sorbed, const double* __restrict c, double f,
                 double exponent, double tol, double* __restrict x) {
    // Without newton the arguments sorbed, f and exponent are not used, but c still is, for the
    // convergence test. The estimate itself is left unchanged; accept is what copies a solution
    // onward.
    return solveLoops(n, ldd, rhs, newton, sorbed, c, f, exponent, tol, x);
}

}  // namespace limnex::sedloops

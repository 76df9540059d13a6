#pragma once
// The concentration that holds the scheme's mass on the Freundlich isotherm.
//
// The fixed-point iteration of both schemes stops within its tolerance: its last solution
// was computed with the capacity of the estimate before it, so the mass that concentration
// holds on the isotherm differs from the mass the scheme computed by up to the tolerance
// times the sorbed share (and a step whose change is below the tolerance stops after one
// pass, with the capacity of the old level). Over many steps that difference adds up.
// Moving the accepted solution onto the isotherm (Newton steps, the change staying within
// the tolerance) makes the stored mass the scheme's mass again. A solution that the lift of
// an undershoot moved (watlay_undershoot.h) may lie orders of magnitude from its estimate,
// beyond what the Newton steps reach: the bracketed solve holds its mass.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace limnex {

// Freundlich coefficients of n cells from their concentrations (element k of both arrays is
// cell k).
using FreundlichCells = std::function<void(const double* conc, int n, double* coefficient)>;

namespace isotherm {
// Newton converges quadratically: for g(c) = a c + B c^N the error after a step is at most
// |N - 1| / (2 c) times the square of the error before (a > 0 only helps), so once a step
// moves a cell by less than 1e-8 of its value, what is left lies below rounding. From an
// estimate within the iteration's tolerance that takes one or two steps; the bound only
// stops a sequence that something else keeps moving.
constexpr int MaxNewtonSteps = 8;
// The bracketed solve stops once a step changes its value by less than some units of rounding
// (or the bracket is that narrow); halving the bracket at least every other step reaches that
// within the bound from any bracket of doubles.
constexpr double BracketTolerance = 4.0 * std::numeric_limits<double>::epsilon();
constexpr int MaxBracketSteps = 400;

// The first Newton step of every cell, from the estimate; work is sized and holds the mass,
// the coefficients and the mark of each cell still moving. True when one is. c overlaps none
// of the other arrays.
bool firstStep(int n, const double* linear, const double* capacity, const double* estimate,
               double exponent, double concentrationLimit, double* c, std::vector<double>& work);
// A later Newton step of the cells still moving, with the coefficients of c in work; true
// when one still moves.
bool laterStep(int n, const double* linear, const double* sorbing, double exponent,
               double concentrationLimit, double* c, double* work);

// The concentration c at which linear x c + sorbing x K(c) x c holds mass, K(c) being the
// Freundlich coefficient that coefficient(c) gives (of exponent `exponent`, constant at and
// below concentrationLimit; linear above zero, sorbing not below it). The left
// side rises with c, so the root is unique: at or below the limit it follows directly; above
// it, Newton steps are kept inside a bracket of the root, and a step that would leave the
// bracket (or not shrink it enough) is replaced by halving the bracket. This converges for
// every exponent, also where the fixed-point iteration of the schemes creeps (the smaller the
// exponent, the slower). A result that is not a number comes back as such.
template <class Coefficient>
double bracketedRoot(double mass, double linear, double sorbing, double exponent,
                     double concentrationLimit, Coefficient&& coefficient) {
    const auto heldAt = [&](double c, double k) { return (linear + sorbing * k) * c; };
    const double atLimit = coefficient(concentrationLimit);
    if (!(mass > heldAt(concentrationLimit, atLimit))) return mass / (linear + sorbing * atLimit);
    // linear x c alone holds mass at mass / linear, and the sorbed part only adds.
    double low = concentrationLimit;
    double high = mass / linear;
    double c = high;
    for (int step = 0; step < MaxBracketSteps; ++step) {
        const double k = coefficient(c);
        const double excess = heldAt(c, k) - mass;
        if (!std::isfinite(excess)) return excess;
        if (excess == 0.0) return c;
        if (excess > 0.0)
            high = c;
        else
            low = c;
        const double width = high - low;
        double next = c - excess / (linear + sorbing * k * exponent);
        // Halves on a scale of ratios where the bracket spans orders of magnitude.
        if (!(next > low && next < high) || !(std::abs(next - c) < 0.5 * width))
            next = high > 4.0 * low ? std::sqrt(low * high) : low + 0.5 * width;
        if (!(std::abs(next - c) > BracketTolerance * next) || !(width > BracketTolerance * high))
            return next;
        c = next;
    }
    return c;
}
}  // namespace isotherm

// For each cell k of n: the last pass computed c[k] with the capacity capacity[k] of the
// estimate estimate[k], so the scheme's mass is capacity[k] x c[k]. Moves c[k] to the
// concentration whose capacity linear[k] + sorbing[k] x K(c) holds that mass, K being the
// Freundlich coefficient of exponent `exponent` that coefficients(conc, n, out) evaluates
// (constant at and below concentrationLimit): by Newton steps from the estimate, and for a
// cell those leave still moving by the bracketed solve. A cell with a value that is not a
// number keeps its solution. work is scratch space.
template <class Coefficients>
void holdMassOnIsotherm(int n, const double* linear, const double* sorbing, const double* capacity,
                        const double* estimate, double exponent, double concentrationLimit,
                        Coefficients&& coefficients, double* c, std::vector<double>& work) {
    bool anyOpen =
        isotherm::firstStep(n, linear, capacity, estimate, exponent, concentrationLimit, c, work);
    for (int step = 1; anyOpen && step < isotherm::MaxNewtonSteps; ++step) {
        coefficients(static_cast<const double*>(c), n, work.data() + n);
        anyOpen =
            isotherm::laterStep(n, linear, sorbing, exponent, concentrationLimit, c, work.data());
    }
    if (!anyOpen) return;
    // A solution far from its estimate (one the lift of an undershoot moved) can still be
    // moving after the Newton steps, its mass not yet held: the bracketed solve holds it. The
    // coefficient of cell i is that of the first i + 1 cells' evaluation. work holds the mass
    // of each cell, then the coefficients, then its mark.
    const auto cells = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < cells; ++i) {
        if (work[2 * cells + i] == 0.0) continue;
        const double kept = c[i];
        const double root = isotherm::bracketedRoot(
            work[i], linear[i], sorbing[i], exponent, concentrationLimit, [&](double x) {
                c[i] = x;
                coefficients(static_cast<const double*>(c), static_cast<int>(i) + 1,
                             work.data() + cells);
                return work[cells + i];
            });
        c[i] = std::isfinite(root) ? root : kept;
    }
}

}  // namespace limnex

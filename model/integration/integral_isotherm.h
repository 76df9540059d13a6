#pragma once
// The concentration that holds the scheme's mass on the Freundlich isotherm.
//
// The fixed-point iteration of both schemes stops within its tolerance: its last solution
// was computed with the capacity of the estimate before it, so the mass that concentration
// holds on the isotherm differs from the mass the scheme computed by up to the tolerance
// times the sorbed share (and a step whose change is below the tolerance stops after one
// pass, with the capacity of the old level). Over many steps that difference adds up.
// Moving the accepted solution onto the isotherm (Newton steps, the change staying within
// the tolerance) makes the stored mass the scheme's mass again.

#include <functional>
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

// The first Newton step of every cell, from the estimate; work is sized and holds the mass,
// the coefficients and the mark of each cell still moving. True when one is. c overlaps none
// of the other arrays.
bool firstStep(int n, const double* linear, const double* capacity, const double* estimate,
               double exponent, double concentrationLimit, double* c, std::vector<double>& work);
// A later Newton step of the cells still moving, with the coefficients of c in work; true
// when one still moves.
bool laterStep(int n, const double* linear, const double* sorbing, double exponent,
               double concentrationLimit, double* c, double* work);
}  // namespace isotherm

// For each cell k of n: the last pass computed c[k] with the capacity capacity[k] of the
// estimate estimate[k], so the scheme's mass is capacity[k] x c[k]. Moves c[k] to the
// concentration whose capacity linear[k] + sorbing[k] x K(c) holds that mass, K being the
// Freundlich coefficient of exponent `exponent` that coefficients(conc, n, out) evaluates
// (constant at and below concentrationLimit). A cell with a value that is not a number keeps
// its solution. work is scratch space.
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
}

}  // namespace limnex

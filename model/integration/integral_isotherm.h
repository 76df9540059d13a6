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

// For each cell k of n: the last pass computed c[k] with the capacity capacity[k] of the
// estimate estimate[k], so the scheme's mass is capacity[k] x c[k]. Moves c[k] to the
// concentration whose capacity linear[k] + sorbing[k] x K(c) holds that mass, K being the
// Freundlich coefficient of exponent `exponent` that coefficients evaluates (constant at and
// below concentrationLimit). A cell with a value that is not a number keeps its solution.
// work is scratch space.
void holdMassOnIsotherm(int n, const double* linear, const double* sorbing, const double* capacity,
                        const double* estimate, double exponent, double concentrationLimit,
                        const FreundlichCells& coefficients, double* c, std::vector<double>& work);

}  // namespace limnex

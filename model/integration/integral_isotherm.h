#pragma once
// The concentration that holds a given mass on the Freundlich isotherm.
//
// The fixed-point iteration of both schemes stops within its tolerance: its last solution
// was computed with the capacity of the estimate before it, so the mass that concentration
// holds on the isotherm differs from the mass the scheme moved by up to the tolerance times
// the sorbed share. Over many steps that difference adds up. Moving the accepted solution
// onto the isotherm (by a few Newton steps, the change staying within the tolerance) makes
// the stored mass the scheme's mass again.

#include <functional>
#include <vector>

namespace limnex {

// Freundlich coefficients of n cells from their concentrations (element k of both arrays is
// cell k).
using FreundlichCells = std::function<void(const double* conc, int n, double* coefficient)>;

// For each cell k of n, moves c[k] (a close estimate) to the concentration at which
// linear[k] x c + sorbing[k] x K(c) x c equals mass[k], K being the Freundlich coefficient of
// exponent `exponent` that coefficients evaluates; below concentrationLimit K is constant.
// A cell whose mass or estimate is not a number keeps its estimate. work is scratch space.
void holdMassOnIsotherm(int n, const double* linear, const double* sorbing, const double* mass,
                        double exponent, double concentrationLimit,
                        const FreundlichCells& coefficients, double* c, std::vector<double>& work);

}  // namespace limnex

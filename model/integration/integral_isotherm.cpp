#include "integration/integral_isotherm.h"

#include <cmath>

namespace limnex {

namespace {
// Newton converges quadratically: for g(c) = a c + B c^N the error after a step is at most
// |N - 1| / (2 c) times the square of the step before (a > 0 only helps), so once a step
// moves a cell by less than 1e-8 of its value, what is left lies below rounding. From an
// estimate within the iteration's tolerance that takes one or two steps; the bound only
// stops a sequence that something else keeps moving.
constexpr int MaxNewtonSteps = 8;
constexpr double LastStep = 1.0e-8;
}  // namespace

void holdMassOnIsotherm(int n, const double* linear, const double* sorbing, const double* mass,
                        double exponent, double concentrationLimit,
                        const FreundlichCells& coefficients, double* c, std::vector<double>& work) {
    // work holds the coefficients, then a mark per cell: 1 while the cell still moves.
    work.assign(2 * static_cast<std::size_t>(n), 0.0);
    double* k = work.data();
    double* open = k + n;
    for (int i = 0; i < n; ++i) open[i] = std::isfinite(c[i]) && std::isfinite(mass[i]) ? 1.0 : 0.0;
    for (int step = 0; step < MaxNewtonSteps; ++step) {
        coefficients(c, n, k);
        bool anyOpen = false;
        for (int i = 0; i < n; ++i) {
            if (open[i] == 0.0) continue;
            // d(K(c) c)/dc is exponent x K(c) on the isotherm and K below its limit.
            const double slope =
                linear[i] + sorbing[i] * k[i] * (c[i] > concentrationLimit ? exponent : 1.0);
            const double excess = linear[i] * c[i] + sorbing[i] * k[i] * c[i] - mass[i];
            double next = c[i] - excess / slope;
            if (!std::isfinite(next)) {
                open[i] = 0.0;
                continue;
            }
            // The isotherm's mass has the sign of the concentration: never cross zero.
            if (c[i] > 0.0 && mass[i] > 0.0 && next <= 0.0) next = 0.5 * c[i];
            if (std::abs(next - c[i]) <= LastStep * std::abs(next))
                open[i] = 0.0;
            else
                anyOpen = true;
            c[i] = next;
        }
        if (!anyOpen) break;
    }
}

}  // namespace limnex

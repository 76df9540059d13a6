#include "integration/integral_isotherm.h"

#include <cmath>

namespace limnex {

namespace {
// Newton converges quadratically: for g(c) = a c + B c^N the error after a step is at most
// |N - 1| / (2 c) times the square of the error before (a > 0 only helps), so once a step
// moves a cell by less than 1e-8 of its value, what is left lies below rounding. From an
// estimate within the iteration's tolerance that takes one or two steps; the bound only
// stops a sequence that something else keeps moving.
constexpr int MaxNewtonSteps = 8;
constexpr double LastStep = 1.0e-8;

bool finalStep(double from, double to) {
    return std::abs(to - from) <= LastStep * std::abs(to);
}
}  // namespace

void holdMassOnIsotherm(int n, const double* linear, const double* sorbing, const double* capacity,
                        const double* estimate, double exponent, double concentrationLimit,
                        const FreundlichCells& coefficients, double* c, std::vector<double>& work) {
    // work: the mass of each cell, the coefficients, and a mark per cell (1 while it moves).
    work.assign(3 * static_cast<std::size_t>(n), 0.0);
    double* mass = work.data();
    double* k = mass + n;
    double* open = k + n;
    // d(K(c) c)/dc is exponent x K(c) on the isotherm and K at and below its limit.
    auto order = [&](double x) { return x > concentrationLimit ? exponent : 1.0; };
    bool anyOpen = false;
    for (int i = 0; i < n; ++i) {
        mass[i] = capacity[i] * c[i];
        if (!std::isfinite(mass[i]) || !std::isfinite(estimate[i])) continue;
        // The first Newton step starts from the estimate, whose capacity the pass used: its
        // excess is capacity x (estimate - c), and no coefficient need be evaluated.
        const double sorbed = capacity[i] - linear[i];
        const double slope = linear[i] + sorbed * order(estimate[i]);
        const double next = estimate[i] + capacity[i] * (c[i] - estimate[i]) / slope;
        if (!std::isfinite(next)) continue;
        if (!finalStep(estimate[i], next)) {
            open[i] = 1.0;
            anyOpen = true;
        }
        c[i] = next;
    }
    for (int step = 1; anyOpen && step < MaxNewtonSteps; ++step) {
        coefficients(c, n, k);
        anyOpen = false;
        for (int i = 0; i < n; ++i) {
            if (open[i] == 0.0) continue;
            const double slope = linear[i] + sorbing[i] * k[i] * order(c[i]);
            const double excess = linear[i] * c[i] + sorbing[i] * k[i] * c[i] - mass[i];
            double next = c[i] - excess / slope;
            if (!std::isfinite(next)) {
                open[i] = 0.0;
                continue;
            }
            // The isotherm's mass has the sign of the concentration: never cross zero.
            if (c[i] > 0.0 && mass[i] > 0.0 && next <= 0.0) next = 0.5 * c[i];
            if (finalStep(c[i], next))
                open[i] = 0.0;
            else
                anyOpen = true;
            c[i] = next;
        }
    }
}

}  // namespace limnex

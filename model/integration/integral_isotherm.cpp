#include "integration/integral_isotherm.h"

#include <cmath>

namespace limnex::isotherm {

namespace {
constexpr double LastStep = 1.0e-8;

bool finalStep(double from, double to) {
    return std::abs(to - from) <= LastStep * std::abs(to);
}
}  // namespace

// work: the mass of each cell, the coefficients, and a mark per cell (1 while it moves).
bool firstStep(int n, const double* linear, const double* capacity, const double* estimate,
               double exponent, double concentrationLimit, double* c, std::vector<double>& work) {
    work.assign(3 * static_cast<std::size_t>(n), 0.0);
    double* mass = work.data();
    double* open = mass + 2 * n;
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
    return anyOpen;
}

bool laterStep(int n, const double* linear, const double* sorbing, double exponent,
               double concentrationLimit, double* c, double* work) {
    const double* mass = work;
    const double* k = work + n;
    double* open = work + 2 * n;
    auto order = [&](double x) { return x > concentrationLimit ? exponent : 1.0; };
    bool anyOpen = false;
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
    return anyOpen;
}

}  // namespace limnex::isotherm

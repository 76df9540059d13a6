#include "integration/integral_isotherm.h"

#include <cmath>
#include <limits>

#include "shell/packed_loops.h"

namespace limnex::isotherm {

namespace {
constexpr double LastStep = 1.0e-8;

bool finalStep(double from, double to) {
    return std::abs(to - from) <= LastStep * std::abs(to);
}

// std::isfinite, in a form the compiler packs.
bool finite(double x) {
    return std::abs(x) <= std::numeric_limits<double>::max();
}
}  // namespace

namespace {
// The first step of every cell, without branches so that the compiler packs it: a cell
// whose mass, estimate or step is not finite keeps its solution and is not marked. The
// result is 1 when a cell is marked. unit is 1, the order at and below the limit: as a literal
// the compiler would make the product with it conditional, which it does not pack.
LIMNEX_PACKED_LOOP
double firstStepLoop(int n, const double* __restrict linear, const double* __restrict capacity,
                     const double* __restrict estimate, double exponent, double concentrationLimit,
                     double unit, double* __restrict c, double* __restrict mass,
                     double* __restrict open) {
    double anyOpen = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ci = c[i];
        const double m = capacity[i] * ci;
        mass[i] = m;
        // The first Newton step starts from the estimate, whose capacity the pass used: its
        // excess is capacity x (estimate - c), and no coefficient need be evaluated.
        // d(K(c) c)/dc is exponent x K(c) on the isotherm and K at and below its limit.
        const double e = estimate[i];
        const double sorbed = capacity[i] - linear[i];
        const double slope = linear[i] + sorbed * (e > concentrationLimit ? exponent : unit);
        const double next = e + capacity[i] * (ci - e) / slope;
        // The flags are doubles, each comparison a selection of its own: the compiler packs
        // that, not comparisons folded into a bool.
        double moves = finite(m) ? 1.0 : 0.0;
        moves = finite(e) ? moves : 0.0;
        moves = finite(next) ? moves : 0.0;
        const double marked = finalStep(e, next) ? 0.0 : moves;
        open[i] = marked;
        anyOpen = marked != 0.0 ? 1.0 : anyOpen;
        c[i] = moves != 0.0 ? next : ci;
    }
    return anyOpen;
}
}  // namespace

// work: the mass of each cell, the coefficients, and a mark per cell (1 while it moves).
bool firstStep(int n, const double* linear, const double* capacity, const double* estimate,
               double exponent, double concentrationLimit, double* c, std::vector<double>& work) {
    work.resize(3 * static_cast<std::size_t>(n));
    double* mass = work.data();
    return firstStepLoop(n, linear, capacity, estimate, exponent, concentrationLimit, 1.0, c, mass,
                         mass + 2 * n) != 0.0;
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

#include "integration/watlay_undershoot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "integration/mass_rounding.h"

namespace limnex::undershoot {

void liftUndershoots(int n, const double* capacity, const double* length, const double* rod,
                     const double* rbd, const double* cOld, double* next, double* estimate) {
    if (n < 2) return;
    bool below = false;
    for (int i = 1; i <= n; ++i) below = below || next[i] < 0.0;
    if (!below) return;
    const auto cells = static_cast<std::size_t>(n) + 2;
    // Per segment (0 and n + 1 stand for the ends, with nothing to transfer): its mass, the
    // transfers to its upstream and downstream neighbour, its low-order mass, the share of its
    // transfers that stands and whether it was limited.
    std::vector<double> store(cells, 0.0), mass(cells, 0.0), up(cells, 0.0), down(cells, 0.0),
        low(cells, 0.0), share(cells, 1.0);
    std::vector<char> limited(cells, 0), rounded(cells, 0);
    for (int i = 1; i <= n; ++i) {
        store[i] = capacity[i] * length[i];
        mass[i] = store[i] * next[i];
        const double toUp = i > 1 ? rod[i] * cOld[i - 1] : 0.0;
        const double toDown = i < n ? rbd[i] * cOld[i + 1] : 0.0;
        if (toUp < 0.0) up[i] = -toUp * length[i];
        if (toDown < 0.0) down[i] = -toDown * length[i];
    }
    // A low-order mass that is zero in exact arithmetic comes out of the sum slightly above
    // or below it (the segment was lifted to zero in the step before, and what its solution
    // lost through its weights cancels what it transfers): below zero by no more than the
    // rounding of the masses summed, judged also against the largest turnover of the water
    // body (see mass_rounding.h), it is zero.
    std::vector<double> terms(cells, 0.0);
    double scale = 0.0;
    for (int i = 1; i <= n; ++i) {
        low[i] = mass[i] + up[i] + down[i] - down[i - 1] - up[i + 1];
        terms[i] = std::abs(mass[i]) + up[i] + down[i] + down[i - 1] + up[i + 1];
        scale = std::max(scale, terms[i]);
    }
    for (int i = 1; i <= n; ++i) {
        if (rounding::belowZeroByRounding(low[i], terms[i], scale, store[i])) low[i] = 0.0;
    }
    // What the neighbours still transfer to segment i, and what they took back of it.
    auto received = [&](int i) { return share[i - 1] * down[i - 1] + share[i + 1] * up[i + 1]; };
    auto returned = [&](int i) {
        return (1.0 - share[i - 1]) * down[i - 1] + (1.0 - share[i + 1]) * up[i + 1];
    };
    // A limited segment keeps its low-order mass less the transfers that stand, 0 by the
    // choice of the share, and what it still receives.
    auto current = [&](int i) { return limited[i] ? received(i) : mass[i] - returned(i); };
    // Each pass limits at least one segment more, or ends.
    for (bool again = true; again;) {
        again = false;
        for (int i = 1; i <= n; ++i) {
            if (limited[i] || rounded[i] || !(current(i) < 0.0) || !(low[i] >= 0.0)) continue;
            const double out = up[i] + down[i];
            // Without transfers of its own the segment holds at least its low-order mass, so
            // it is below zero by rounding only: it is set to zero.
            if (!(out > 0.0)) {
                rounded[i] = 1;
                continue;
            }
            if ((up[i] > 0.0 && !(store[i - 1] > 0.0)) || (down[i] > 0.0 && !(store[i + 1] > 0.0)))
                continue;
            share[i] = low[i] / out;
            limited[i] = 1;
            again = true;
        }
    }
    for (int i = 1; i <= n; ++i) {
        const bool changed = limited[i] || (share[i - 1] < 1.0 && down[i - 1] > 0.0) ||
                             (share[i + 1] < 1.0 && up[i + 1] > 0.0);
        if (rounded[i]) {
            next[i] = 0.0;
            estimate[i] = 0.0;
            continue;
        }
        if (!changed) continue;
        next[i] = current(i) / store[i];
        if (limited[i]) estimate[i] = 0.0;
    }
}

}  // namespace limnex::undershoot

#include "balance/store_loops.h"

#include "shell/packed_loops.h"
#include "shell/time_units.h"

namespace limnex::storeloops {

LIMNEX_PACKED_LOOP
bool addTimeIntegral(double* __restrict cum, const double* __restrict values, std::size_t n,
                     double dt) {
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double sum = cum[i] + dt * values[i] / SecondsPerDay;
        cum[i] = sum;
        bad |= nonFinite(sum);
    }
    return bad == 0;
}

bool allFinite(const double* values, std::size_t n) {
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) bad |= nonFinite(values[i]);
    return bad == 0;
}

}  // namespace limnex::storeloops

// The check of the concentration state at the end of a shell step: arithmetic that left the
// range of numbers stops the run where it happened instead of spreading through the results.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "properties/sysconc.h"
#include "shell/packed_loops.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {

// Whether the first n values of a store are all finite, in one packed sweep: v - v is 0 for
// a finite v only. The cell walk that names the first bad value is needed only when not.
LIMNEX_PACKED_LOOP
bool allFinite(const std::vector<double>& store, std::size_t n) {
    const double* v = store.data();
    n = std::min(n, store.size());
    double bad = 0.0;
    for (std::size_t i = 0; i < n; ++i) bad = v[i] - v[i] == 0.0 ? bad : 1.0;
    return bad == 0.0;
}

std::size_t cellsOf(int32_t a, int32_t b, int32_t c = 1) {
    return a > 0 && b > 0 && c > 0 ? static_cast<std::size_t>(a) * b * c : 0;
}

}  // namespace

void SYSTEMCONCENTRATION::CHECKFINITESTATE(double time) {
    COMPOUNDS& c = *m_.compounds;
    auto report = [&](const char* quantity, int32_t cmp, double value, const std::string& where) {
        m_.shell->CHECKFINITESTATE("GetCompoundStatus",
                                   std::string(quantity) + " of " + TrimRight(c.CMPNAME(cmp)),
                                   value, where, time);
    };
    if (ConLiqWatLay.created &&
        !allFinite(ConLiqWatLay.SEGCMP, cellsOf(ConLiqWatLay.ns, ConLiqWatLay.nc))) {
        const int32_t numSeg = ConLiqWatLay.ns;
        for (int32_t cmp = 1; cmp <= ConLiqWatLay.nc; ++cmp)
            for (int32_t seg = 1; seg <= numSeg; ++seg) {
                const double value = CONLIQWATLAY(seg, cmp);
                if (!std::isfinite(value))
                    report("Concentration in the water ConLiqWatLay", cmp, value,
                           "in segment " + std::to_string(seg));
            }
    }
    if (ConLiqSed.created &&
        !allFinite(ConLiqSed.LAYSEGCMP, cellsOf(ConLiqSed.nl, ConLiqSed.ns, ConLiqSed.nc))) {
        const int32_t numLay = ConLiqSed.nl, numSeg = ConLiqSed.ns;
        for (int32_t cmp = 1; cmp <= ConLiqSed.nc; ++cmp)
            for (int32_t seg = 1; seg <= numSeg; ++seg)
                for (int32_t lay = 1; lay <= numLay; ++lay) {
                    const double value = CONLIQSED(lay, seg, cmp);
                    if (!std::isfinite(value))
                        report("Concentration in the pore water ConLiqSed", cmp, value,
                               "in layer " + std::to_string(lay) + " of segment " +
                                   std::to_string(seg));
                }
    }
}

}  // namespace limnex

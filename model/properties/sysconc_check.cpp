// The check of the concentration state at the end of a shell step: arithmetic that left the
// range of numbers stops the run where it happened instead of spreading through the results.
#include <cmath>
#include <string>

#include "properties/sysconc.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

void SYSTEMCONCENTRATION::CHECKFINITESTATE(double time) {
    COMPOUNDS& c = *m_.compounds;
    auto report = [&](const char* quantity, int32_t cmp, double value, const std::string& where) {
        m_.shell->CHECKFINITESTATE("GetCompoundStatus",
                                   std::string(quantity) + " of " + TrimRight(c.CMPNAME(cmp)),
                                   value, where, time);
    };
    if (ConLiqWatLay.created) {
        const int32_t numSeg = ConLiqWatLay.ns;
        for (int32_t cmp = 1; cmp <= ConLiqWatLay.nc; ++cmp)
            for (int32_t seg = 1; seg <= numSeg; ++seg) {
                const double value = CONLIQWATLAY(seg, cmp);
                if (!std::isfinite(value))
                    report("Concentration in the water ConLiqWatLay", cmp, value,
                           "in segment " + std::to_string(seg));
            }
    }
    if (ConLiqSed.created) {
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

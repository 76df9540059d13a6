#include "integration/watlay_step_advice.h"

#include <cmath>

#include "integration/integral.h"

namespace limnex::stepadvice {

double lowOrderDiagonal(int n, int i, const double* rdd, const double* rod, const double* rbd,
                        const double* length) {
    double gained = 0.0;
    if (i > 1 && rbd[i - 1] < 0.0) gained -= rbd[i - 1] * length[i - 1];
    if (i < n && rod[i + 1] < 0.0) gained -= rod[i + 1] * length[i + 1];
    return rdd[i] - gained / length[i];
}

double stepKeepingDiagonal(double cap, double total, double dt) {
    return dt * cap / (cap - total);
}

double inputStepWithin(double limit, double sed) {
    constexpr double Shortest = 0.001;  // s, the lower bound of TimStpWat
    if (!(limit >= Shortest) || !(sed >= Shortest)) return 0.0;
    // sed / k for k = 1, 2 ... from the first at or below the limit: the first of them that
    // thousandths of a second write closely enough for the check. A sediment step with more
    // decimals may hold none of them: then the first sed / k as it stands.
    const double first = std::ceil(sed / limit);
    for (double k = first; sed / k >= Shortest; ++k) {
        const double step = std::floor(sed / k * 1000.0 + 0.5) / 1000.0;
        if (step <= limit && step >= Shortest && sedimentStepHoldsWaterSteps(step, sed))
            return step;
    }
    const double step = sed / first;
    return step <= limit && step >= Shortest && sedimentStepHoldsWaterSteps(step, sed) ? step : 0.0;
}

}  // namespace limnex::stepadvice

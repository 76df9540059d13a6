#include "integration/watlay_step_advice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "integration/integral.h"
#include "shell/fortran_format.h"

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

bool FailingDiagonals::note(int i, double cap, double total) {
    if (!(total < 0.0) || !(cap > 0.0)) return false;
    const double step = stepKeepingDiagonal(cap, total, dt);
    limit = std::min(limit, step);
    if (named == reported) return false;
    if (i != reported && !(step < namedLimit)) return false;
    named = i;
    namedLimit = step;
    return true;
}

double inputSedimentStepWithin(double limit, double wat) {
    if (!(wat > 0.0) || !(limit >= wat)) return 0.0;
    const double step = std::floor(limit / wat) * wat;
    const double thousandths = std::round(step * 1000.0) / 1000.0;
    return thousandths <= limit && sedimentStepHoldsWaterSteps(wat, thousandths) ? thousandths
                                                                                 : step;
}

double inputStepsAlikeWithin(double limit) {
    const double step = std::floor(limit * 1000.0) / 1000.0;
    return step >= 0.001 ? step : 0.0;
}

double calculatedStepWithin(double limit) {
    constexpr double Shortest = 0.01;  // s, the floor of the calculated steps
    if (!(limit >= Shortest)) return 0.0;
    return limit >= 1.0 ? std::floor(limit) : std::floor(limit * 1000.0) / 1000.0;
}

std::string stepText(double step) {
    if (step == std::floor(step)) return FormatIntegerFit("i4", static_cast<long long>(step));
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, step).ptr;
    return std::string(text, end);
}

std::string tooLargeStep(double step) {
    return "Time step of " + FormatRealFit("f8.3", step) + " s is too large";
}

}  // namespace limnex::stepadvice

#include "TickGenerator_1.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "QORException.h"

double FloatMod(double a, double b) {
    QOR_ASSERT(b != 0.0, QStringLiteral("Assertion failure"));
    const double quotient = std::trunc(a / b);
    if (!(quotient >= std::numeric_limits<std::int32_t>::min() &&
          quotient <= std::numeric_limits<std::int32_t>::max()))
        throw ERangeError(QStringLiteral("Range check error"));
    return a - b * quotient;
}

void Generate(double aMinIn, double aMaxIn, double& aMinOut, double& aMaxOut, double& aTickDist) {
    QOR_ASSERT(aMaxIn > aMinIn, QStringLiteral("Assertion failure"));
    const double range = aMaxIn - aMinIn;
    // floor(log10(range)) for every range above 1e-100, without trusting floor near
    // exact powers of ten.
    const int exponent = static_cast<int>(std::trunc(std::log10(range) + 100.0)) - 100;
    const double power = std::pow(10.0, exponent);
    const double scaled = range / power;
    double factor = 0.2;
    if (scaled >= 4.0)
        factor = 1.0;
    else if (scaled >= 2.0)
        factor = 0.5;
    const double tick = power * factor;
    aTickDist = tick;

    // The small factors keep an end that lies on a tick from moving a whole tick outward.
    if (aMinIn >= 0.0) {
        const double v = aMinIn * 1.000001;
        aMinOut = v - FloatMod(v, tick);
    } else {
        const double v = std::fabs(aMinIn) * 0.999999;
        aMinOut = -(v + tick - FloatMod(tick + v, tick));
    }
    if (aMaxIn >= 0.0) {
        const double v = aMaxIn * 0.999999;
        aMaxOut = v + tick - FloatMod(tick + v, tick);
    } else {
        const double v = std::fabs(aMaxIn) * 1.000001;
        aMaxOut = -(v - FloatMod(v, tick));
    }
}

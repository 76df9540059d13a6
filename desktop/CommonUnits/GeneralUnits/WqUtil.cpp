#include "WqUtil.h"

#include <cmath>

#include "QORExtTypes.h"

bool WqStrIsFloat(const QString& Str) {
    double value = 0.0;
    // "inf" and "nan" are no numbers in the model's files.
    return ParseFloatC(Str, value) && std::isfinite(value);
}

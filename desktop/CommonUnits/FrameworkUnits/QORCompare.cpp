/*
 * Orders two values of one column kind by plain rules that do not depend on the locale.
 */
#include "QORCompare.h"

#include <algorithm>
#include <cmath>

namespace {
// Folding to upper case puts the underscore (95) after the letters (65 to 90), so "ab" sorts
// before "a_".
char16_t lfFolded(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}
}  // namespace

int QORCompareText(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = lfFolded(a[i].unicode());
        const char16_t cb = lfFolded(b[i].unicode());
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int QORCompareInteger(std::int32_t a, std::int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int QORCompareFloat(double a, double b) {
    // For values near 1000000 the tolerance is about 1e-6, so a difference of 5e-7 counts as
    // equal.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

int QORCompareDateTime(TDateTime a, TDateTime b) {
    const double dayA = std::trunc(a);
    const double dayB = std::trunc(b);
    return dayA < dayB ? -1 : (dayA > dayB ? 1 : 0);
}

int QORCompareBoolean(bool a, bool b) {
    return int(a) - int(b);
}

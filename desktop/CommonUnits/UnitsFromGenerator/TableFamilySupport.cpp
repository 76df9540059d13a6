/*
 * Gives the generated tables their dates, sort comparisons and caption test. The comparisons share
 * Sign, which returns -1, 0 or 1 without subtracting, so integers far apart cannot overflow. What
 * counts as equal is settled before Sign is asked: by folding letters, by a tolerance or by
 * cutting off the time.
 */
#include "TableFamilySupport.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "QORSaver.h"

TDateTime Now() {
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime EncodeDate(int aYear, int aMonth, int aDay) {
    return EncodeDateTime(aYear, aMonth, aDay);
}

namespace {

// Folding goes to upper case, so "_" (95) sorts behind the letters: "ab" comes before "a_".
ushort FoldAscii(ushort c) {
    return (c >= u'a' && c <= u'z') ? ushort(c - (u'a' - u'A')) : c;
}

template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareText(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = Sign(FoldAscii(a.at(i).unicode()), FoldAscii(b.at(i).unicode()));
        if (d != 0) return d;
    }
    return Sign(a.size(), b.size());
}

int CompareInteger(int a, int b) {
    return Sign(a, b);
}

int CompareFloat(double a, double b) {
    // For 1000000 the tolerance is 0.000001, so 1000000.0000005 is equal to it; for magnitudes up
    // to 1 it stays at 1e-12.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    if (std::fabs(a - b) <= tolerance) return 0;
    return Sign(a, b);
}

int CompareDate(TDateTime a, TDateTime b) {
    // 45000.25 and 45000.75 are the same day and compare equal.
    return Sign(std::trunc(a), std::trunc(b));
}

int CompareBoolean(bool a, bool b) {
    return Sign(int(a), int(b));
}

// The caller clears the saver before this call and asks PrimaryKeyOK after it.
void AddCaptionForUniqueness(TQORSaver* aSaver, const QString& aColumn, const QString& aOld,
                             const QString& aNew) {
    // The stored captions are trimmed in the query too: one stored with a blank at its end
    // collides as well.
    aSaver->AddValueAsString(QStringLiteral("TRIM(%1)").arg(aColumn), aOld.trimmed(),
                             aNew.trimmed());
}

/*
 * Formats a number by a picture string. ReadPicture turns the picture into counts and flags, the
 * magnitude of the value is rounded to the full number of decimals, and Assemble trims and pads
 * the digits to what the picture asks for. The sign is kept out of all this and added at the end,
 * once it is known whether the result counts as zero.
 */
#include "FormatFloat.h"

#include <cmath>

namespace {

struct TPicture {
    int IntegerZeros = 0;  // digits always shown before the point
    bool Thousands = false;
    int FractionZeros = 0;   // decimals always shown
    int FractionPlaces = 0;  // all decimals, "0" and "#"
    bool Scientific = false;
    QChar ExponentLetter;
    bool ExponentPlus = false;
    int ExponentDigits = 0;
};

// Reads from left to right and skips characters it does not know. "#,##0.0##" gives IntegerZeros
// 1, Thousands true, FractionZeros 1 and FractionPlaces 3. A "#" before the point changes nothing.
TPicture ReadPicture(const QString& aFormat) {
    TPicture picture;
    bool afterPoint = false;
    for (int i = 0; i < aFormat.size(); ++i) {
        const QChar c = aFormat.at(i);
        // An "e" counts as an exponent only with a sign right after it. Reading stops after the
        // exponent's zeros, so the rest of the picture has no effect.
        if ((c == u'e' || c == u'E') && i + 1 < aFormat.size() &&
            (aFormat.at(i + 1) == u'-' || aFormat.at(i + 1) == u'+')) {
            picture.Scientific = true;
            picture.ExponentLetter = c;
            picture.ExponentPlus = aFormat.at(i + 1) == u'+';
            for (int j = i + 2; j < aFormat.size() && aFormat.at(j) == u'0'; ++j)
                ++picture.ExponentDigits;
            break;
        }
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',' && !afterPoint) {
            picture.Thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++picture.FractionPlaces;
                // The last "0" decides, so a "#" in front of it is always shown as well: ".#0"
                // gives two fixed decimals.
                if (c == u'0') picture.FractionZeros = picture.FractionPlaces;
            } else if (c == u'0') {
                ++picture.IntegerZeros;
            }
        }
    }
    return picture;
}

// Digits of a non-negative number rounded to aPlaces decimals, split at the point.
void SplitFixed(double aValue, int aPlaces, QString& aInteger, QString& aFraction) {
    // With aPlaces 0 the text has no point, and the fraction stays empty.
    const QString text = QString::number(aValue, 'f', aPlaces);
    const qsizetype point = text.indexOf(u'.');
    aInteger = point < 0 ? text : text.left(point);
    aFraction = point < 0 ? QString() : text.mid(point + 1);
}

QString Assemble(const TPicture& aPicture, QString aInteger, QString aFraction) {
    while (aFraction.size() > aPicture.FractionZeros && aFraction.endsWith(u'0')) aFraction.chop(1);
    // With the picture "#.##", 0.5 arrives as "0" and "50" and becomes ".5".
    if (aInteger == QStringLiteral("0") && aPicture.IntegerZeros == 0) aInteger.clear();
    while (aInteger.size() < aPicture.IntegerZeros) aInteger.prepend(u'0');
    if (aPicture.Thousands) {
        // Works from the right so that a comma put in does not shift the places still to come:
        // "1234567" becomes "1234,567", then "1,234,567". Stopping above 0 keeps a comma off the
        // front of "123".
        for (qsizetype i = aInteger.size() - 3; i > 0; i -= 3) aInteger.insert(i, u',');
    }
    return aFraction.isEmpty() ? aInteger : aInteger + u'.' + aFraction;
}

}  // namespace

QString FormatFloat(const QString& aFormat, double aValue) {
    const TPicture picture = ReadPicture(aFormat);
    const double magnitude = std::fabs(aValue);
    QString integer, fraction, body;
    bool isZero = false;
    if (picture.Scientific) {
        // "d.ddde+XX" from the C library's rounding, then reshaped by the picture.
        const QString text = QString::number(magnitude, 'e', picture.FractionPlaces);
        const qsizetype e = text.indexOf(u'e');
        const QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        const qsizetype point = mantissa.indexOf(u'.');
        integer = point < 0 ? mantissa : mantissa.left(point);
        fraction = point < 0 ? QString() : mantissa.mid(point + 1);
        isZero = magnitude == 0.0;
        // The sign is handled apart so that padding counts digits only: 1500 with "0.0#e+00" has
        // exponent 3, padded to "03", and gives "1.5e+03".
        QString digits = QString::number(std::abs(exponent));
        while (digits.size() < picture.ExponentDigits) digits.prepend(u'0');
        QString sign;
        if (exponent < 0)
            sign = QStringLiteral("-");
        else if (picture.ExponentPlus)
            sign = QStringLiteral("+");
        TPicture mantissaPicture = picture;
        // At least one digit stands before the exponent even when the picture has no "0" there:
        // zero with "#e-0" gives "0e0".
        mantissaPicture.IntegerZeros = qMax(picture.IntegerZeros, 1);
        mantissaPicture.Thousands = false;
        body =
            Assemble(mantissaPicture, integer, fraction) + picture.ExponentLetter + sign + digits;
    } else {
        SplitFixed(magnitude, picture.FractionPlaces, integer, fraction);
        // Judged by the rounded digits, not by the value: -0.004 with two decimals has the digits
        // "000" and so loses its minus sign.
        isZero = (integer + fraction).count(u'0') == (integer + fraction).size();
        body = Assemble(picture, integer, fraction);
        // A picture without any "0" drops all digits of a zero, as "#.##" does; one "0" is shown
        // instead of nothing.
        if (body.isEmpty()) body = QStringLiteral("0");
    }
    return aValue < 0 && !isZero ? u'-' + body : body;
}

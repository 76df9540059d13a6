/*
 * Walks a pattern once from left to right, copies literal characters to the output and replaces
 * each conversion by the text of an argument. A running argument index moves on with each argument
 * taken, and an index written in the pattern resets it. The helpers in the unnamed namespace turn
 * numbers into text, and QORFormat then pads the result to the width. A missing argument or one of
 * the wrong kind ends in lpInvalid, while surplus arguments are ignored.
 */
#include "QORFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "QORExtTypes.h"

namespace {

// Never returns, so callers can use a pointer or value right after the failed-test call without an
// else branch.
[[noreturn]] void lpInvalid(const QString& aFormat) {
    throw Exception(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(aFormat));
}

// Decimal digits of an integer, padded with zeros to at least aPrecision digits.
QString lfIntegerText(qint64 aValue, int aPrecision, int aBase) {
    const bool negative = aValue < 0;
    // The magnitude of the lowest 64-bit value does not fit in qint64: work unsigned.
    quint64 magnitude = negative ? quint64(0) - quint64(aValue) : quint64(aValue);
    // The sign is added after the padding and does not count as a digit: -5 with precision 3 gives
    // "-005". A precision of -1, meaning none was given, pads nothing.
    QString digits = QString::number(magnitude, aBase).toUpper();
    if (digits.size() < aPrecision) digits = QString(aPrecision - digits.size(), u'0') + digits;
    return negative ? u'-' + digits : digits;
}

// Fixed notation with exactly aDecimals decimals, "." as separator.
QString lfFixedText(double aValue, int aDecimals) {
    char buffer[512];
    // to_chars ignores the locale, which keeps the separator a point: 2.5 with 2 decimals gives
    // "2.50".
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::fixed, aDecimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Scientific notation "d.ddd...E+ddd" with aDigits significant digits and an exponent of at
// least aExponentDigits digits.
QString lfScientificText(double aValue, int aDigits, int aExponentDigits) {
    char buffer[512];
    // to_chars counts decimals, not significant digits, hence the one taken off aDigits. It also
    // writes a shorter exponent, so that part is rebuilt below: 1234.5 with 15 digits and 3
    // exponent digits arrives as "1.23450000000000e+03" and leaves as "1.23450000000000E+003".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue,
                                std::chars_format::scientific, std::max(aDigits - 1, 0));
    std::string text(buffer, result.ptr);
    const auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string expDigits = std::to_string(std::abs(exponent));
    if (int(expDigits.size()) < aExponentDigits)
        expDigits.insert(0, aExponentDigits - expDigits.size(), '0');
    return QString::fromStdString(mantissa + 'E' + (exponent < 0 ? '-' : '+') + expDigits);
}

}  // namespace

QString QORFormat(const QString& aFormat, const TQORFormatArgs& aArgs) {
    QString out;
    int argIndex = 0;
    const int n = aFormat.size();
    int i = 0;
    while (i < n) {
        const QChar c = aFormat[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < n && aFormat[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        auto lfNumber = [&](int& aValue) {
            // A "*" takes the number from the next argument, which must be an int and stand before
            // the value itself: "%*d" with 5 and 42 prints 42 in a width of 5.
            if (i < n && aFormat[i] == u'*') {
                if (argIndex >= aArgs.size()) lpInvalid(aFormat);
                const auto* v = std::get_if<int>(&aArgs[argIndex].value());
                if (!v) lpInvalid(aFormat);
                aValue = *v;
                ++argIndex;
                ++i;
                return true;
            }
            bool any = false;
            aValue = 0;
            while (i < n && aFormat[i].isDigit()) {
                aValue = aValue * 10 + aFormat[i].digitValue();
                any = true;
                ++i;
            }
            return any;
        };
        // An argument index is digits followed by ":".
        int digitsEnd = i;
        while (digitsEnd < n && aFormat[digitsEnd].isDigit()) ++digitsEnd;
        // The index counts from 0, and later conversions go on from it: "%1:s %s" uses arguments 1
        // and 2. Digits without a ":" are not consumed here, so that they can be read as the
        // width.
        if (digitsEnd > i && digitsEnd < n && aFormat[digitsEnd] == u':') {
            argIndex = aFormat.mid(i, digitsEnd - i).toInt();
            i = digitsEnd + 1;
        }
        bool leftAlign = false;
        if (i < n && aFormat[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        lfNumber(width);
        // -1 marks a missing precision, since 0 is a real one: "%.0f" prints no decimals, "%f"
        // prints two. A point without digits counts as 0.
        int precision = -1;
        if (i < n && aFormat[i] == u'.') {
            ++i;
            int p = 0;
            lfNumber(p);
            precision = p;
        }
        if (i >= n) lpInvalid(aFormat);
        const QChar type = aFormat[i].toLower();
        ++i;
        if (argIndex >= aArgs.size()) lpInvalid(aFormat);
        const TQORFormatArg::Value& value = aArgs[argIndex].value();
        ++argIndex;

        QString text;
        // Accepts int and qint64 only. A bool argument fits none of the conversions and raises.
        auto lfInteger = [&](qint64& aResult) {
            if (const auto* v = std::get_if<int>(&value)) {
                aResult = *v;
                return true;
            }
            if (const auto* v = std::get_if<qint64>(&value)) {
                aResult = *v;
                return true;
            }
            return false;
        };
        qint64 integer = 0;
        const double* real = std::get_if<double>(&value);
        switch (type.unicode()) {
            case 'd':
            case 'u':
                if (!lfInteger(integer)) lpInvalid(aFormat);
                // A negative value is reduced to its low 32 bits, so -1 prints as 4294967295.
                if (type == u'u' && integer < 0) integer = qint64(quint32(integer));
                text = lfIntegerText(integer, precision, 10);
                break;
            case 'x':
                if (!lfInteger(integer)) lpInvalid(aFormat);
                text = lfIntegerText(integer, precision, 16);
                break;
            case 's':
                if (const auto* s = std::get_if<QString>(&value))
                    text = *s;
                else if (const auto* ch = std::get_if<QChar>(&value))
                    text = QString(*ch);
                else
                    lpInvalid(aFormat);
                // For texts the precision is a maximum length: "%.3s" cuts "ABCDE" to "ABC".
                if (precision >= 0 && text.size() > precision) text.truncate(precision);
                break;
            case 'f':
                if (!real) lpInvalid(aFormat);
                text = lfFixedText(*real, precision < 0 ? 2 : precision);
                break;
            case 'e':
                if (!real) lpInvalid(aFormat);
                text = lfScientificText(*real, precision < 0 ? 15 : precision, 3);
                break;
            case 'g':
                if (!real) lpInvalid(aFormat);
                text = FormatFloatGeneral(*real);
                break;
            default:
                lpInvalid(aFormat);
        }
        // The width is a minimum and never cuts. The filled text is not scanned again, so a "%"
        // inside an argument stays as it is.
        if (text.size() < width)
            text = leftAlign ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

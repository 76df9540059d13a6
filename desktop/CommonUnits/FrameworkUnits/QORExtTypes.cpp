/*
 * Converts between the framework's plain numbers and text, day counts and database values, and
 * adds a few process and file helpers. The variant readers turn a NULL into a marker value, which
 * the IsEmpty tests recognise and the QOR...ToStr functions show as empty text. Float text is
 * written by FormatFloatGeneral and read by ParseFloatC, both independent of the locale.
 * Date-times of every source meet in QDateTimeToDateTime, except numbers, which are taken as day
 * counts already.
 */
#include "QORExtTypes.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

// This bit pattern is a subnormal number of about 9.9E-324. Ordinary arithmetic swallows it, for
// example adding 1.0 gives exactly 1.0, so test for the marker before calculating.
const double cDefaultEmptyValueForDouble = std::bit_cast<double>(std::uint64_t{2});

bool IsEmptyInteger(std::int32_t aInteger) {
    return aInteger == cDefaultEmptyValueForInteger;
}

bool IsEmptyDouble(double aDouble) {
    // Bit pattern, not value: subnormal neighbours and fast-math must not blur the test.
    return std::bit_cast<std::uint64_t>(aDouble) == std::uint64_t{2};
}

QString QORIntegerToStr(std::int32_t aInteger) {
    return IsEmptyInteger(aInteger) ? QString() : QString::number(aInteger);
}

QString QORDoubleToStr(double aDouble) {
    return IsEmptyDouble(aDouble) ? QString() : FormatFloatGeneral(aDouble);
}

QString FormatFloatGeneral(double aValue) {
    if (std::isnan(aValue)) return QStringLiteral("NAN");
    if (std::isinf(aValue)) return aValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero compares equal too, so it also gives "0" without a sign.
    if (aValue == 0.0) return QStringLiteral("0");
    // Round to 15 significant digits first: d.dddddddddddddde[+-]x
    char buf[64];
    // One leading digit plus 14 decimals make the 15 significant digits. 1234.5 becomes
    // 1.23450000000000e+03, which leaves digits 12345 and exponent 3 and finally gives 1234.5.
    auto res = std::to_chars(buf, buf + sizeof buf, aValue, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    // With the sign gone, the first digit is at index 0 and the point at index 1, as the code
    // below assumes.
    if (negative) sci.erase(0, 1);
    const auto ePos = sci.find('e');
    int exponent = 0;
    // from_chars does not accept a leading "+", so it is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    const double magnitude = std::fabs(aValue);
    // The upper limit uses the exponent after rounding: 999999999999999.9 rounds up to exponent 15
    // and gives 1E15.
    if (magnitude < 0.00001 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.00123 has exponent -3, so two zeros go between the point and the digits 123.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            // Puts back zeros that were stripped: 1500 has digits 15 and four integer places, so
            // two zeros are added.
            out = digits + std::string(intDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    if (negative) out.insert(out.begin(), '-');
    return QString::fromLatin1(out.c_str());
}

bool ParseFloatC(const QString& aText, double& aValue) {
    const QByteArray text = aText.trimmed().toLatin1();
    if (text.isEmpty()) return false;
    const char* first = text.constData();
    if (*first == '+') ++first;
    const char* last = text.constData() + text.size();
    auto res = std::from_chars(first, last, aValue);
    // The whole text must be consumed, so "1.5x" and "1,5" fail. aValue may have been written even
    // then; use it only after a true result.
    return res.ec == std::errc() && res.ptr == last;
}

namespace {
const QDate cDayZero(1899, 12, 30);
constexpr double cMSecPerDay = 86400000.0;
}  // namespace

TDateTime EncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond,
                         int aMSec) {
    return QDateTimeToDateTime(
        QDateTime(QDate(aYear, aMonth, aDay), QTime(aHour, aMinute, aSecond, aMSec)));
}

// The date gives the whole part and the time the distance from it, away from zero. 06:00 on 29
// December 1899 is -1.25, while 06:00 on the 31st is 1.25.
TDateTime QDateTimeToDateTime(const QDateTime& aDateTime) {
    const double days = static_cast<double>(cDayZero.daysTo(aDateTime.date()));
    const double fraction = aDateTime.time().msecsSinceStartOfDay() / cMSecPerDay;
    // Before the day zero the fraction still counts forward from midnight.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeToQDateTime(TDateTime aDateTime) {
    const double days = std::trunc(aDateTime);
    // The fraction's size is taken without its sign, matching QDateTimeToDateTime: -1.25 gives day
    // -1 and 06:00. Rounding to whole milliseconds absorbs floating-point noise.
    auto msecs = static_cast<qint64>(std::llround(std::fabs(aDateTime - days) * cMSecPerDay));
    qint64 wholeDays = static_cast<qint64>(days);
    if (msecs >= static_cast<qint64>(cMSecPerDay)) {  // rounded up to the next midnight
        msecs = 0;
        wholeDays += aDateTime >= 0 ? 1 : -1;
    }
    return QDateTime(cDayZero.addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

std::int32_t QORVariantToInteger(const QVariant& aValue) {
    if (aValue.isNull()) return cDefaultEmptyValueForInteger;
    bool ok = false;
    const qlonglong value = aValue.toLongLong(&ok);
    if (!ok) {
        throw Exception(
            QStringLiteral("Cannot convert \"%1\" to an Integer").arg(aValue.toString()));
    }
    return static_cast<std::int32_t>(value);
}

double QORVariantToDouble(const QVariant& aValue) {
    if (aValue.isNull()) return cDefaultEmptyValueForDouble;
    if (aValue.typeId() == QMetaType::QString) {
        double value = 0;
        // Blank text counts as absent and must be caught before ParseFloatC, which rejects it.
        if (aValue.toString().trimmed().isEmpty()) return cDefaultEmptyValueForDouble;
        if (!ParseFloatC(aValue.toString(), value)) {
            throw Exception(
                QStringLiteral("Cannot convert \"%1\" to a Float").arg(aValue.toString()));
        }
        return value;
    }
    bool ok = false;
    const double value = aValue.toDouble(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Cannot convert \"%1\" to a Float").arg(aValue.toString()));
    return value;
}

TDateTime QORVariantToDateTime(const QVariant& aValue) {
    if (aValue.isNull()) return cDefaultEmptyValueForDouble;
    switch (aValue.typeId()) {
        case QMetaType::QDateTime:
            return QDateTimeToDateTime(aValue.toDateTime());
        case QMetaType::QDate:
            return QDateTimeToDateTime(QDateTime(aValue.toDate(), QTime(0, 0)));
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
            // A number is taken as a finished day count.
            return aValue.toDouble();
        default:
            break;
    }
    QString text = aValue.toString().trimmed();
    if (text.isEmpty()) return cDefaultEmptyValueForDouble;
    // Unifies the separators so that four formats suffice: 2024/03/05T14:07 becomes 2024-03-05
    // 14:07 and matches the third. Each format must fit the entire text.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
        if (parsed.isValid()) return QDateTimeToDateTime(parsed);
    }
    // Reports the value as received, before the separators were changed.
    throw Exception(QStringLiteral("Cannot convert \"%1\" to a date-time").arg(aValue.toString()));
}

// Event handlers run before this returns, so a caller must expect its state to have changed.
void YieldNow() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString PathToRunningExe() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    // Without an application object, the path comes from resolving the Linux link to the running
    // program.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool FileCopy(const QString& aSourcePath, const QString& aTargetpath) {
    const QString source = aSourcePath.trimmed();
    const QString target = aTargetpath.trimmed();
    QOR_ASSERT(!source.isEmpty(), QStringLiteral("FileCopy: empty source path"));
    QOR_ASSERT(!target.isEmpty(), QStringLiteral("FileCopy: empty target path"));
    QOR_ASSERT(QFileInfo::exists(source), QStringLiteral("Cannot find file %1").arg(source));
    // Removing the target first would remove the source when both name one file (also
    // through another spelling, a link or a hard link).
    std::error_code error;
    // The error_code overload does not throw; for a target that does not exist yet it returns
    // false and the copy goes on.
    const bool same = std::filesystem::equivalent(QFile::encodeName(source).toStdString(),
                                                  QFile::encodeName(target).toStdString(), error);
    QOR_ASSERT(!same, QStringLiteral("FileCopy: %1 is the source file itself").arg(target));
    // QFile::copy refuses to overwrite, so an old target goes first. If the removal fails, the
    // copy returns false; if the copy fails afterwards, the old target is already gone.
    if (QFileInfo::exists(target)) QFile::remove(target);
    return QFile::copy(source, target);
}

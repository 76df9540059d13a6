/*
 * Turns the compiler's date text into a QDate through a fixed table of English month names, and
 * writes dates back through the same table, so neither direction depends on the locale. The
 * build-day list joins both and adds a neighbouring day near midnight.
 */
#include "CompilerDate.h"

#include <QTime>
#include <cstdlib>
#include <cstring>

namespace {

const char* const cMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

QDate CompilerDateOf(const char* aDate) {
    if (std::strlen(aDate) != 11 || aDate[3] != ' ' || aDate[6] != ' ') return QDate();
    for (int month = 0; month < 12; ++month) {
        // atoi skips the padding blank and stops at the next: "Jan  5 2024" gives day 5.
        if (std::strncmp(aDate, cMonths[month], 3) == 0)
            return QDate(std::atoi(aDate + 7), month + 1, std::atoi(aDate + 4));
    }
    return QDate();
}

QString ShownDate(const QDate& aDate) {
    if (!aDate.isValid()) return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(aDate.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(cMonths[aDate.month() - 1]))
        .arg(aDate.year());
}

QStringList ProgramBuildDays() {
    const QDate date = CompilerDateOf(__DATE__);
    const QTime time = QTime::fromString(QStringLiteral(__TIME__), QStringLiteral("hh:mm:ss"));
    QStringList days{ShownDate(date)};
    if (time < QTime(0, 10)) days << ShownDate(date.addDays(-1));
    if (time >= QTime(23, 50)) days << ShownDate(date.addDays(1));
    return days;
}

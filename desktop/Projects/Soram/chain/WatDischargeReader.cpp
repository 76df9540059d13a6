/*
 * Turns the hourly flux table of a .wat file into the list of date-times at which a discharge
 * starts, at most one per calendar day. ReadDischargeStarts checks the path, reads line by line
 * within fixed limits, skips everything up to the table heading and then follows the flux as an
 * on/off state. lfStrDateToDate decodes the first word of each table line; its exceptions are
 * caught there and raised again with file name and line number. No state outlives a call.
 */
#include "WatDischargeReader.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "NotAFile.h"
#include "PrintableText.h"
#include "QORException.h"
#include "WqLine.h"

namespace {

// Digits only, as many as asked: no sign, no blank.
int WholeNumber(const QString& aWord, qsizetype aFrom, qsizetype aLength) {
    // Builds the number digit by digit: "2005" goes 2, 20, 200, 2005. The range must lie within
    // the word; lfStrDateToDate checks the length before it calls this.
    int value = 0;
    for (qsizetype i = aFrom; i < aFrom + aLength; ++i) {
        const QChar c = aWord.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            throw EConvertError(QStringLiteral("'%1' is not a date and hour as dd-Mon-yyyy-hh")
                                    .arg(PrintableBytes(aWord)));
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QDate DateOf(TDateTime aValue) {
    return DateTimeToQDateTime(aValue).date();
}

}  // namespace

TDateTime TWatDischargeReader::lfStrDateToDate(const QString& aWord) {
    static const QStringList months = {
        QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"),
        QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // dd-Mon-yyyy-hh, then nothing or the minutes as hmm.
    const bool minutes = aWord.size() == 17 && aWord.at(14) == QLatin1Char('h');
    // The length is tested first, so the fixed positions read here and below exist.
    // "01-Jan-2000-05" has 14 characters; "01-Jan-2000-05h30" has 17, with the h at index 14.
    if ((aWord.size() != 14 && !minutes) || aWord.at(2) != QLatin1Char('-') ||
        aWord.at(6) != QLatin1Char('-') || aWord.at(11) != QLatin1Char('-')) {
        throw EConvertError(QStringLiteral("'%1' is not a date and hour as dd-Mon-yyyy-hh")
                                .arg(PrintableBytes(aWord)));
    }
    const int day = WholeNumber(aWord, 0, 2);
    const QString month = PrintableBytes(aWord.mid(3, 3), true);
    // indexOf gives -1 for an unknown month, so 0 means not found and JAN becomes 1.
    const int monthNo = int(months.indexOf(month)) + 1;
    if (monthNo == 0)
        throw EConvertError(
            QStringLiteral("Unable to decode month \"%1\" in *.wat file").arg(month));
    const int year = WholeNumber(aWord, 7, 4);
    const int hour = WholeNumber(aWord, 12, 2);
    // Called for its check alone: minutes that are not digits raise, and the value is dropped.
    if (minutes) WholeNumber(aWord, 15, 2);
    // Well-formed but impossible, such as 31 February or hour 24. The reader skips a line with
    // this answer, as -1.0 lies before its first hour.
    if (!QDate::isValid(year, monthNo, day) || hour < 0 || hour > 23) return -1.0;
    return EncodeDateTime(year, monthNo, day, hour);
}

std::vector<TDateTime> TWatDischargeReader::ReadDischargeStarts(const QString& aFileName) {
    // What is not a file is named as what it is: a FIFO would also block the reading. The
    // name is quoted with its control characters escaped, as the file's bytes are.
    const QString name = PrintableName(aFileName);
    struct stat st {};
    if (::stat(QFile::encodeName(aFileName).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw EInOutError(QStringLiteral("File '") + name + QStringLiteral("' not found"));
        throw EInOutError(QStringLiteral("Cannot open file '%1': %2")
                              .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISREG(st.st_mode)) throw EInOutError(NotAFileMessage(aFileName, st.st_mode));
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot open file '%1': %2").arg(name, file.errorString()));
    }
    int lineNo = 0;
    // Takes lineNo by reference, so each message carries the line being read at that moment.
    auto fail = [&](const QString& aReason) {
        return EInOutError(
            QStringLiteral("%1, line %2: %3").arg(name, QString::number(lineNo), aReason));
    };

    // Only the hours of the simulated years 2000 to 2006 count.
    const TDateTime firstHour = EncodeDateTime(2000, 1, 1);
    const TDateTime endHour = EncodeDateTime(2007, 1, 1);
    std::vector<TDateTime> starts;
    bool inTable = false;
    bool discharging = false;
    TDateTime lastStart = -1.0;
    TDateTime lastHour = -1.0;  // of the last line that counted
    QString lastWord;
    TWqLine line;
    while (!file.atEnd()) {
        if (++lineNo > cMaxLines)
            throw fail(QStringLiteral("the file has more than %1 lines").arg(cMaxLines));
        // Two bytes more than allowed: room for CR LF, and a sign that the line is too long.
        QByteArray bytes = file.readLine(cMaxLineLength + 3);
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
            throw fail(QStringLiteral("cannot be read: %1").arg(file.errorString()));
        // Must be noted before the line ends are chopped off. A line without one is accepted only
        // at the end of the file; elsewhere it was cut off by the read limit.
        const bool ended = bytes.endsWith('\n');
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        if (bytes.size() > cMaxLineLength || (!ended && !file.atEnd()))
            throw fail(QStringLiteral("the line is longer than %1 characters").arg(cMaxLineLength));
        try {
            // Latin-1 turns each byte into one character, so no byte is lost or merged and the
            // length checked above still holds.
            line.SetStr(QString::fromLatin1(bytes));
        } catch (const Exception& e) {
            throw fail(PrintableBytes(e.Message()));
        }
        if (!inTable) {
            inTable = line.GetWord(1).toUpper() == QStringLiteral("WATFLXDAT");
            continue;
        }
        if (line.NoOfWords() == 0) continue;
        TDateTime hour = -1.0;
        try {
            hour = lfStrDateToDate(line.GetWord(1));
        } catch (const Exception& e) {
            throw fail(e.Message());
        }
        // Both bounds are excluded, so hour 00 of 1 January 2000 is skipped. A skipped line
        // changes neither the time order check nor the discharge state, and its flux is not read.
        if (!(hour > firstHour && hour < endHour)) continue;
        // A day repeated or out of order would count its discharge twice.
        if (lastHour >= 0 && hour <= lastHour) {
            throw fail(QStringLiteral("'%1' is not later than the line before it ('%2'): the "
                                      "lines must be in time order")
                           .arg(PrintableBytes(line.GetWord(1)), lastWord));
        }
        lastHour = hour;
        lastWord = PrintableBytes(line.GetWord(1));
        double flux = 0.0;
        if (!ParseFloatC(line.GetWord(3), flux) || !std::isfinite(flux))
            throw fail(
                QStringLiteral("'%1' is not a water flux").arg(PrintableBytes(line.GetWord(3))));
        // Only the step from not discharging to a flux above 0 is a start. Fluxes 0, 3, 2, 0, 4
        // within one day step up twice, at 3 and at 4, but only the first is stored. A negative
        // flux leaves the state as it is.
        if (flux > 0 && !discharging) {
            discharging = true;
            // A discharge that runs past midnight is stored for the day it began, not for the next
            // one.
            if (lastStart < 0 || DateOf(hour) != DateOf(lastStart)) starts.push_back(hour);
            lastStart = hour;
        } else if (flux == 0) {
            discharging = false;
        }
    }
    // A file without the table is an error, while a table without any discharge gives an empty
    // list.
    if (!inTable) {
        throw EInOutError(
            QStringLiteral("%1: no water-flux table (a line beginning with WatFlxDat)").arg(name));
    }
    return starts;
}

#include "WatDischargeReader.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "QORException.h"
#include "WqLine.h"

namespace {

// Text of the file as a message may quote it: printable ASCII as it is, every other character
// (a byte of the file, read as Latin-1) as \xHH, so that binary bytes neither garble nor
// control what the user sees.
QString Printable(const QString& aText, bool aUpperCase = false) {
    QString text;
    for (const QChar c : aText) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            text += aUpperCase ? c.toUpper() : c;
        else
            text += QStringLiteral("\\x") +
                    QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

// Digits only, as many as asked: no sign, no blank.
int WholeNumber(const QString& aWord, qsizetype aFrom, qsizetype aLength) {
    int value = 0;
    for (qsizetype i = aFrom; i < aFrom + aLength; ++i) {
        const QChar c = aWord.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            throw EConvertError(QStringLiteral("'%1' is not a date and hour as dd-Mon-yyyy-hh")
                                    .arg(Printable(aWord)));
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
    if ((aWord.size() != 14 && !minutes) || aWord.at(2) != QLatin1Char('-') ||
        aWord.at(6) != QLatin1Char('-') || aWord.at(11) != QLatin1Char('-')) {
        throw EConvertError(
            QStringLiteral("'%1' is not a date and hour as dd-Mon-yyyy-hh").arg(Printable(aWord)));
    }
    const int day = WholeNumber(aWord, 0, 2);
    const QString month = Printable(aWord.mid(3, 3), true);
    const int monthNo = int(months.indexOf(month)) + 1;
    if (monthNo == 0)
        throw EConvertError(
            QStringLiteral("Unable to decode month \"%1\" in *.wat file").arg(month));
    const int year = WholeNumber(aWord, 7, 4);
    const int hour = WholeNumber(aWord, 12, 2);
    if (minutes) WholeNumber(aWord, 15, 2);
    if (!QDate::isValid(year, monthNo, day) || hour < 0 || hour > 23) return -1.0;
    return EncodeDateTime(year, monthNo, day, hour);
}

std::vector<TDateTime> TWatDischargeReader::ReadDischargeStarts(const QString& aFileName) {
    // What is not a file is named as what it is: a FIFO would also block the reading.
    struct stat st {};
    if (::stat(QFile::encodeName(aFileName).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw EInOutError(QStringLiteral("File '") + aFileName + QStringLiteral("' not found"));
        throw EInOutError(QStringLiteral("Cannot open file '%1': %2")
                              .arg(aFileName, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISREG(st.st_mode)) {
        const QString kind = S_ISDIR(st.st_mode)    ? QStringLiteral("a folder")
                             : S_ISFIFO(st.st_mode) ? QStringLiteral("a FIFO (named pipe)")
                             : S_ISSOCK(st.st_mode) ? QStringLiteral("a socket")
                                                    : QStringLiteral("a device");
        throw EInOutError(QStringLiteral("File '%1' is %2, not a file").arg(aFileName, kind));
    }
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot open file '%1': %2").arg(aFileName, file.errorString()));
    }
    int lineNo = 0;
    auto fail = [&](const QString& aReason) {
        return EInOutError(
            QStringLiteral("%1, line %2: %3").arg(aFileName).arg(lineNo).arg(aReason));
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
        const bool ended = bytes.endsWith('\n');
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        if (bytes.size() > cMaxLineLength || (!ended && !file.atEnd()))
            throw fail(QStringLiteral("the line is longer than %1 characters").arg(cMaxLineLength));
        try {
            line.SetStr(QString::fromLatin1(bytes));
        } catch (const Exception& e) {
            throw fail(Printable(e.Message()));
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
        if (!(hour > firstHour && hour < endHour)) continue;
        // A day repeated or out of order would count its discharge twice.
        if (lastHour >= 0 && hour <= lastHour) {
            throw fail(QStringLiteral("'%1' is not later than the line before it ('%2'): the "
                                      "lines must be in time order")
                           .arg(Printable(line.GetWord(1)), lastWord));
        }
        lastHour = hour;
        lastWord = Printable(line.GetWord(1));
        double flux = 0.0;
        if (!ParseFloatC(line.GetWord(3), flux) || !std::isfinite(flux))
            throw fail(QStringLiteral("'%1' is not a water flux").arg(Printable(line.GetWord(3))));
        if (flux > 0 && !discharging) {
            discharging = true;
            if (lastStart < 0 || DateOf(hour) != DateOf(lastStart)) starts.push_back(hour);
            lastStart = hour;
        } else if (flux == 0) {
            discharging = false;
        }
    }
    if (!inTable) {
        throw EInOutError(
            QStringLiteral("%1: no water-flux table (a line beginning with WatFlxDat)")
                .arg(aFileName));
    }
    return starts;
}

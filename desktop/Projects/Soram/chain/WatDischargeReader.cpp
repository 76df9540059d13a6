#include "WatDischargeReader.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "QORException.h"
#include "WqLine.h"

namespace {

int WholeNumber(const QString& aText, const QString& aWord) {
    bool ok = false;
    const int value = aText.toInt(&ok);
    if (!ok) {
        throw EConvertError(
            QStringLiteral("'%1' is not a date and hour as dd-Mon-yyyy-hh").arg(aWord));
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
    const int day = WholeNumber(aWord.mid(0, 2), aWord);
    const QString month = aWord.mid(3, 3).toUpper();
    const int monthNo = int(months.indexOf(month)) + 1;
    if (monthNo == 0)
        throw EConvertError(
            QStringLiteral("Unable to decode month \"%1\" in *.wat file").arg(month));
    const int year = WholeNumber(aWord.mid(7, 4), aWord);
    const int hour = WholeNumber(aWord.mid(12, 2), aWord);
    if (!QDate::isValid(year, monthNo, day) || hour < 0 || hour > 23) return -1.0;
    return EncodeDateTime(year, monthNo, day, hour);
}

std::vector<TDateTime> TWatDischargeReader::ReadDischargeStarts(const QString& aFileName) {
    if (!QFileInfo(aFileName).isFile())
        throw EInOutError(QStringLiteral("File '") + aFileName + QStringLiteral("' not found"));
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
            throw fail(e.Message());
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
        double flux = 0.0;
        if (!ParseFloatC(line.GetWord(3), flux) || !std::isfinite(flux))
            throw fail(QStringLiteral("'%1' is not a water flux").arg(line.GetWord(3)));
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

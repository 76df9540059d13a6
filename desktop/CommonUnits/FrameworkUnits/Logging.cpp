/*
 * Appends lines of text to a log file whose name depends on the mode, the tag and the date. Each
 * text goes through LogText, which first settles the path and then opens, writes and closes the
 * file, so the log is not held open between calls. A write that fails is repeated after a pause
 * and ends in an exception.
 */
#include "Logging.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include "QORExtTypes.h"

TLogging::TLogging(const QString& aFileDir, TLogFileMode aLogFileMode)
    : FFileDir(aFileDir), FLogFileMode(aLogFileMode) {
    // Later code joins folder and file name directly; an empty folder stays empty and gives a
    // relative path.
    if (!FFileDir.isEmpty() && !FFileDir.endsWith(QLatin1Char('/'))) FFileDir += QLatin1Char('/');
}

// Works out the path anew for each text, so a daily log moves to a new file after midnight.
void TLogging::EnsureLogFilePath(int aTag) {
    auto datedName = [&](const QDate& aDate, bool aError) {
        return FFileDir + QString::asprintf(aError ? "%.4d%.2d%.2d_error.log" : "%.4d%.2d%.2d.log",
                                            aDate.year(), aDate.month(), aDate.day());
    };
    const QString simpleName =
        FFileDir + QFileInfo(PathToRunningExe()).completeBaseName() + QStringLiteral(".log");
    switch (FLogFileMode) {
        case lfmSimpleLogFile:
            FFilePath = simpleName;
            break;
        case lfmDailyLogFiles:
            FFilePath = datedName(QDate::currentDate(), aTag < 0);
            break;
        case lfmTagForDateLogFiles:
            // The tag's size counts days from 30 December 1899 and its sign marks errors: 45292
            // gives 20240101.log, -45292 gives 20240101_error.log.
            FFilePath = aTag == 0
                            ? simpleName
                            : datedName(QDate(1899, 12, 30).addDays(std::abs(aTag)), aTag < 0);
            break;
        default:
            throw Exception(QStringLiteral("Unknown FLogFileMode"));
    }
    // A failure to create the file is passed over here; the append in LogText meets it again and
    // reports it.
    if (!QFileInfo::exists(FFilePath)) {
        QFile file(FFilePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            const QDateTime now = QDateTime::currentDateTime();
            const QLocale locale;
            file.write(QStringLiteral("Log file created on: %1 %2\n")
                           .arg(locale.toString(now.date(), QLocale::ShortFormat),
                                locale.toString(now.time(), QLocale::ShortFormat))
                           .toUtf8());
        }
    }
}

void TLogging::LogText(const QString& aText, int aTag) {
    CheckSingleton();
    if (aText.trimmed().isEmpty()) return;
    EnsureLogFilePath(aTag);
    for (int attempt = 1;; ++attempt) {
        QFile file(FFilePath);
        if (file.open(QIODevice::Append | QIODevice::Text) &&
            file.write((aText + QLatin1Char('\n')).toUtf8()) >= 0) {
            return;
        }
        if (attempt >= cMaxTryCount) {
            throw Exception(QStringLiteral("TLogging.LogText: Cannot write to %1: %2")
                                .arg(FFilePath, file.errorString()));
        }
        // Blocks the calling thread: ten attempts with nine pauses of 2000 ms take about 18
        // seconds before the exception.
        QThread::msleep(static_cast<unsigned long>(FRetryPauseMs));
    }
}

void TLogging::LogTimeTaggedText(const QString& aText, int aTag) {
    CheckSingleton();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    LogText(QStringLiteral("%1 %2 : %3")
                .arg(locale.toString(now.date(), QLocale::ShortFormat),
                     locale.toString(now.time(), QLocale::ShortFormat), aText),
            aTag);
}

#pragma once
// A log-file writer that the database connection can use for SQL logging. The program
// does not create it; whoever wants a log chooses its folder and mode.

#include <QString>
#include <cstdint>

#include "QORSingleton.h"

enum TLogFileMode : std::uint8_t {
    lfmSimpleLogFile = 0,
    lfmDailyLogFiles = 1,
    lfmTagForDateLogFiles = 2
};

class TLogging : public TQORSingleton<TLogging> {
    QOR_SINGLETON(TLogging)
  public:
    static constexpr int cMaxTryCount = 10;
    static constexpr int cSleepDurationWhenError = 2000;

    TLogging(const QString& aFileDir, TLogFileMode aLogFileMode);

    const QString& FileDir() const { return FFileDir; }
    TLogFileMode LogFileMode() const { return FLogFileMode; }
    const QString& FilePath() const { return FFilePath; }

    // Appends one line; a text that is blank is ignored.
    void LogText(const QString& aText, int aTag = 0);
    // The local date and time, " : " and the text.
    void LogTimeTaggedText(const QString& aText, int aTag = 0);

    // The pause between two attempts to write (cSleepDurationWhenError).
    void SetRetryPauseMs(int aMs) { FRetryPauseMs = aMs; }

  protected:
    ~TLogging() override = default;

  private:
    void EnsureLogFilePath(int aTag);

    QString FFilePath;
    QString FFileDir;
    TLogFileMode FLogFileMode;
    int FRetryPauseMs = cSleepDurationWhenError;
};

#pragma once
// SQL dialect of a database kind: the driver settings of the kind and the conversions
// that turn Booleans, date-times, floats and upper-casing into SQL text. TQORDatabase
// keeps one and checks its connection before converting; the dialect itself needs none,
// so the kinds without a driver here can still be checked as text.

#include <QString>
#include <QStringList>

#include "QORExtTypes.h"

inline constexpr const char* cBoolTrue = "YES";
inline constexpr const char* cBoolFalse = "NO";

// What a kind hands to the database-access layer, and its date, time and number
// conventions. The parameter lines carry the password: they go to the driver only.
struct TQORConnectionSettings {
    QString ConnectionName;
    QString DriverName;
    QString DriverFunction;
    QString DriverLibrary;
    QString ClientLibrary;
    QString ComponentName;  // empty when the kind sets none
    QStringList Params;
    bool LoginPrompt = false;
    bool KeepConnection = true;
    QChar DateSeparator;
    QString ShortDateFormat;
    QChar TimeSeparator;
    QString LongTimeFormat;
    QChar DecimalSeparator;
};

class TQORDialect {
  public:
    // The settings of a kind; an empty ConnectionName for kinds without settings.
    static TQORConnectionSettings SettingsFor(TQORServerDBTypes aDBType, const QString& aHost,
                                              const QString& aPath, const QString& aUserName,
                                              const QString& aPassword);
    // The statements the Oracle kind runs right after opening.
    static QStringList OracleSessionStatements();
    // Text in single quotes with inner quotes doubled.
    static QString QuotedStr(const QString& aText);

    TQORDialect() = default;
    void SetKind(TQORServerDBTypes aDBType, const TQORConnectionSettings& aSettings);
    TQORServerDBTypes Kind() const { return FDBType; }

    void SetBoolTrue(const QString& aValue) { FBoolTrue = aValue; }
    void SetBoolFalse(const QString& aValue) { FBoolFalse = aValue; }
    const QString& BoolTrue() const { return FBoolTrue; }
    const QString& BoolFalse() const { return FBoolFalse; }

    // aClassName names the class in the messages ("%s.%s: Unknown database type.").
    QString BooleanToStr(bool aBool) const;
    bool StrToBoolean(const QString& aBoolString, const QString& aClassName) const;
    QString DateTimeToStr(TDateTime aDate, const QString& aClassName) const;
    QString FloatToStr(double aFloat, const QString& aClassName) const;
    QString SQLUpperCase(const QString& aStringToDecorate, const QString& aClassName) const;

  private:
    QString DateTimeText(TDateTime aDate) const;

    TQORServerDBTypes FDBType = dtUnknown;
    QString FBoolTrue = QString::fromLatin1(cBoolTrue);
    QString FBoolFalse = QString::fromLatin1(cBoolFalse);
    QChar FdtDateSeparator = QLatin1Char('/');
    QString FdtShortDateFormat = QStringLiteral("yyyy/MM/dd");
    QChar FdtTimeSeparator = QLatin1Char(':');
    QString FdtLongTimeFormat = QStringLiteral("hh:mm:ss");
    QChar FdtDecimalSeparator = QLatin1Char('.');
};

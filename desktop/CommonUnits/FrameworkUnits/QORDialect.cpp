/*
 * Turns a database kind into the settings its driver needs and into SQL text for values of that
 * kind. SettingsFor fills a settings record, SetKind copies the separators and formats from it
 * into the dialect, and the converters then choose their notation by FDBType. Date-times go
 * through DateTimeText and the local formatter before DateTimeToStr wraps them as a literal.
 * SetKind has to run before the date-time, float and upper-case converters, because the initial
 * dtUnknown makes them throw; the Boolean converters work with any kind.
 */
#include "QORDialect.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

// The three texts go into a single arg call, so a percent sign and digit inside a class name are
// not taken for a further placeholder.
QString Msg(const QString& aClassName, const char* aMethod, const char* aText) {
    return QStringLiteral("%1.%2: %3")
        .arg(aClassName, QLatin1String(aMethod), QLatin1String(aText));
}

// Renders a date-time with a format of the kind's conventions: y, m (minutes right after
// h), mmm (English month abbreviation), d, h, n, s; "/" and ":" become the separators.
QString FormatDateTimeText(const QString& aFormat, const QDateTime& aDateTime, QChar aDateSep,
                           QChar aTimeSep) {
    const QDate date = aDateTime.date();
    const QTime time = aDateTime.time();
    // The C locale keeps month names in English whatever language the user's system has.
    const QLocale c = QLocale::c();
    QString out;
    // Decides whether an m run means minutes or the month. An h run sets it, and ":" or spaces
    // leave it standing, so mm in "hh:mm:ss" gives minutes. In "yyyy/MM/dd" it is never set and MM
    // gives the month.
    bool afterHour = false;
    for (qsizetype i = 0; i < aFormat.size();) {
        // Lower-casing makes "YYYY-MM-DD" and "yyyy-mm-dd" equivalent. Equal letters are gathered
        // into one run, which is rendered as one field and then skipped whole.
        const QChar ch = aFormat[i].toLower();
        qsizetype run = 1;
        while (i + run < aFormat.size() && aFormat[i + run].toLower() == ch) ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        // A single letter writes the bare number, a longer run at least two digits: for the fifth,
        // d gives 5 and dd gives 05.
        auto pad = [&](int v) { return run >= 2 ? two(v) : QString::number(v); };
        if (ch == QLatin1Char('y')) {
            // For the year 2024, y and yy give 24, while three or more letters give 2024.
            out += run <= 2 ? two(date.year() % 100)
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (ch == QLatin1Char('m')) {
            // Runs of three or more letters are month names even right after an hour; just m and
            // mm can be minutes.
            if (afterHour && run <= 2) {
                out += pad(time.minute());
            } else if (run >= 4) {
                out += c.monthName(date.month(), QLocale::LongFormat);
            } else if (run == 3) {
                out += c.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += pad(date.month());
            }
            afterHour = false;
        } else if (ch == QLatin1Char('d')) {
            out += pad(date.day());
        } else if (ch == QLatin1Char('h')) {
            out += pad(time.hour());
            afterHour = true;
            // Advances here and skips the end of the loop, which would clear the flag just set.
            i += run;
            continue;
        } else if (ch == QLatin1Char('n')) {
            out += pad(time.minute());
        } else if (ch == QLatin1Char('s')) {
            out += pad(time.second());
        } else if (ch == QLatin1Char('/')) {
            out += QString(run, aDateSep);
        } else if (ch == QLatin1Char(':')) {
            out += QString(run, aTimeSep);
            i += run;
            continue;  // h:mm keeps meaning minutes
        } else {
            // Other characters are copied in their original case. The hyphens of "YYYY-MM-DD" take
            // this path, so they stay hyphens whatever aDateSep is.
            out += aFormat.mid(i, run);
        }
        if (ch != QLatin1Char(' ')) afterHour = false;
        i += run;
    }
    return out;
}

}  // namespace

// Sets the conventions common to all kinds first, then lets each case add its driver data and
// override what differs. A kind without a case comes back with the separators and time format
// filled in but ConnectionName and ShortDateFormat empty. aHost is used by PostgreSQL alone; the
// other kinds locate the database through aPath.
TQORConnectionSettings TQORDialect::SettingsFor(TQORServerDBTypes aDBType, const QString& aHost,
                                                const QString& aPath, const QString& aUserName,
                                                const QString& aPassword) {
    TQORConnectionSettings s;
    s.TimeSeparator = QLatin1Char(':');
    s.LongTimeFormat = QStringLiteral("hh:mm:ss");
    s.DecimalSeparator = QLatin1Char('.');  // the program always runs with "."
    s.DateSeparator = QLatin1Char('/');
    switch (aDBType) {
        case dtOpenODBCMSAccess:
            s.ConnectionName = QStringLiteral("OpenODBCConnection");
            s.DriverName = QStringLiteral("OpenODBC");
            s.DriverFunction = QStringLiteral("getSQLDriverODBC");
            s.DriverLibrary = QStringLiteral("dbxoodbc.dll");
            s.ClientLibrary = QStringLiteral("ODBC32.DLL");
            s.ComponentName = QStringLiteral("OpenODBCConnection");
            // The Database entry is itself an ODBC connection string, with the file path given as
            // DBQ.
            s.Params = {
                QStringLiteral("DriverName=OpenOdbc"),
                QStringLiteral("Database=DRIVER={Microsoft Access Driver (*.mdb)}; DBQ=") + aPath,
                QStringLiteral("User_Name=") + aUserName,
                QStringLiteral("Password=") + aPassword,
                QStringLiteral("RowsetSize=20"),
                QStringLiteral("BlobSize=-1"),
                QStringLiteral("Custom String=coNetPacketSize=8192;coLockMode=17;"
                               "coBlobChunkSize=40960"),
                QStringLiteral("Trim Char=False")};
            s.DateSeparator = QLatin1Char('-');
            s.ShortDateFormat = QStringLiteral("YYYY-MM-DD");
            break;
        case dtFirebirdEmbedded:
            s.ConnectionName = QStringLiteral("FBConnection");
            // This kind goes through the InterBase driver; the client library is what points it at
            // Firebird.
            s.DriverName = QStringLiteral("Interbase");
            s.DriverFunction = QStringLiteral("getSQLDriverINTERBASE");
            s.DriverLibrary = QStringLiteral("dbexpint.dll");
            s.ClientLibrary = QStringLiteral("fbclient.dll");
            s.ComponentName = QStringLiteral("InterBaseConnection");
            s.Params = {QStringLiteral("DriverName=Interbase"),
                        QStringLiteral("Database=") + aPath,
                        QStringLiteral("RoleName=RoleName"),
                        QStringLiteral("User_Name=") + aUserName,
                        QStringLiteral("Password=") + aPassword,
                        QStringLiteral("ServerCharSet="),
                        QStringLiteral("SQLDialect=3"),
                        QStringLiteral("ErrorResourceFile="),
                        QStringLiteral("LocaleCode=0000"),
                        QStringLiteral("BlobSize=-1"),
                        QStringLiteral("CommitRetain=False"),
                        QStringLiteral("WaitOnLocks=True"),
                        QStringLiteral("Interbase TransIsolation=ReadCommitted"),
                        QStringLiteral("Trim Char=False")};
            s.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
            break;
        case dtOracle:
            s.ConnectionName = QStringLiteral("OracleConnection");
            s.DriverName = QStringLiteral("Oracle");
            s.DriverFunction = QStringLiteral("getSQLDriverORACLE");
            s.DriverLibrary = QStringLiteral("dbexpora.dll");
            s.ClientLibrary = QStringLiteral("oci.dll");
            s.ComponentName = QStringLiteral("OracleConnection");
            s.Params = {QStringLiteral("DriverName=Oracle"),
                        QStringLiteral("Database=") + aPath,
                        QStringLiteral("User_Name=") + aUserName,
                        QStringLiteral("Password=") + aPassword,
                        QStringLiteral("RowsetSize=1000"),
                        QStringLiteral("BlobSize=-1"),
                        QStringLiteral("ErrorResourceFile="),
                        QStringLiteral("LocaleCode=0000"),
                        QStringLiteral("Oracle TransIsolation=RepeatableRead"),
                        QStringLiteral("OS Authentication=False"),
                        QStringLiteral("Multiple Transaction=False"),
                        QStringLiteral("Trim Char=False")};
            // MMM selects the abbreviated month name, so 5 March 2024 becomes 05/Mar/2024.
            s.ShortDateFormat = QStringLiteral("dd/MMM/yyyy");
            break;
        case dtdbxPostgreSQL:
            s.ConnectionName = QStringLiteral("Devart PostgreSQL");
            s.DriverName = QStringLiteral("DevartPostgreSQL");
            s.DriverFunction = QStringLiteral("getSQLDriverPostgreSQL");
            s.DriverLibrary = QStringLiteral("dbexppgsql.dll");
            s.ClientLibrary = QStringLiteral("not used");
            s.Params = {QStringLiteral("User_Name=") + aUserName,
                        QStringLiteral("Password=") + aPassword,
                        QStringLiteral("HostName=") + aHost, QStringLiteral("Database=") + aPath};
            // The locale's conventions; date-times are never converted for this kind.
            s.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
            break;
        default:
            break;
    }
    return s;
}

// ALTER SESSION affects the current session only, so a new connection needs these statements
// again. The numeric setting makes "." the decimal sign and "," the group separator; FloatToStr
// relies on it, since it sends Oracle quoted numbers written with ".".
QStringList TQORDialect::OracleSessionStatements() {
    return {QStringLiteral("ALTER SESSION SET OPTIMIZER_MODE=ALL_ROWS"),
            QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ") +
                QuotedStr(QStringLiteral(".,")),
            QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = ") +
                QuotedStr(QStringLiteral("DD/MM/YYYY HH24:MI:SS"))};
}

QString TQORDialect::QuotedStr(const QString& aText) {
    QString inner = aText;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too. O'Brien becomes 'O''Brien', and an empty text becomes two quotes.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Keeps just the kind and the five formatting conventions; driver names and parameters are not
// stored, and the Boolean texts stay as they were. aSettings should come from SettingsFor for the
// same kind, as nothing here compares the two.
void TQORDialect::SetKind(TQORServerDBTypes aDBType, const TQORConnectionSettings& aSettings) {
    FDBType = aDBType;
    FdtDateSeparator = aSettings.DateSeparator;
    FdtShortDateFormat = aSettings.ShortDateFormat;
    FdtTimeSeparator = aSettings.TimeSeparator;
    FdtLongTimeFormat = aSettings.LongTimeFormat;
    FdtDecimalSeparator = aSettings.DecimalSeparator;
}

QString TQORDialect::BooleanToStr(bool aBool) const {
    const QString& text = aBool ? FBoolTrue : FBoolFalse;
    // Access takes YES and NO as bare constants, while the other kinds get the word as a quoted
    // string, such as 'YES'.
    return FDBType == dtOpenODBCMSAccess ? text : QuotedStr(text);
}

// Blank text raises EAssertionFailed. Otherwise just the true text counts, ignoring case: with the
// default texts "yes" gives true, and both "NO" and "X" give false, because FBoolFalse is not
// consulted.
bool TQORDialect::StrToBoolean(const QString& aBoolString, const QString& aClassName) const {
    QOR_ASSERT(!aBoolString.trimmed().isEmpty(), Msg(aClassName, "StrToBoolean", "empty string"));
    return aBoolString.toUpper() == FBoolTrue.toUpper();
}

// Leaves the time out at exact midnight. With yyyy/MM/dd, 5 March 2024 gives 2024/03/05, and at
// 14:07:09 it gives 2024/03/05 14:07:09. A time of a few milliseconds is not midnight, so it is
// written as 00:00:00.
QString TQORDialect::DateTimeText(TDateTime aDate) const {
    const QDateTime dateTime = DateTimeToQDateTime(aDate);
    QString text =
        FormatDateTimeText(FdtShortDateFormat, dateTime, FdtDateSeparator, FdtTimeSeparator);
    if (dateTime.time() != QTime(0, 0)) {
        text += QLatin1Char(' ') +
                FormatDateTimeText(FdtLongTimeFormat, dateTime, FdtDateSeparator, FdtTimeSeparator);
    }
    return text;
}

QString TQORDialect::DateTimeToStr(TDateTime aDate, const QString& aClassName) const {
    switch (FDBType) {
        case dtOpenODBCMSAccess: {
            QString text = DateTimeText(aDate);
            // An Access literal always carries a time.
            if (text.size() == FdtShortDateFormat.size()) text += QStringLiteral(" 00:00:00");
            // The ODBC timestamp escape, for example {ts '2024-03-05 00:00:00'}.
            return QStringLiteral("{ts %1}").arg(QuotedStr(text));
        }
        case dtFirebirdEmbedded:
        case dtOracle:
            return QuotedStr(DateTimeText(aDate));
        default:
            // PostgreSQL and dtInterBase end here as well as unknown kinds. The message names
            // ServerDateTimeToStr, not this method.
            throw Exception(Msg(aClassName, "ServerDateTimeToStr", "Unknown database type."));
    }
}

QString TQORDialect::FloatToStr(double aFloat, const QString& aClassName) const {
    switch (FDBType) {
        case dtOpenODBCMSAccess: {
            QString text = FormatFloatGeneral(aFloat);
            // FormatFloatGeneral writes ".", so a replacement is needed only when SetKind received
            // another separator; SettingsFor itself always supplies ".".
            if (FdtDecimalSeparator != QLatin1Char('.')) {
                text.replace(QLatin1Char('.'), FdtDecimalSeparator);
            }
            return text;
        }
        case dtFirebirdEmbedded:
        case dtOracle:
        case dtdbxPostgreSQL:
            // These kinds get the number as quoted text, such as '0.5', with "." regardless of
            // FdtDecimalSeparator.
            return QuotedStr(FormatFloatGeneral(aFloat));
        default:
            throw Exception(Msg(aClassName, "ServerFloatToStr", "Unknown database type."));
    }
}

// The argument is inserted as it stands, so it must already be valid SQL: a column name, or a
// literal that went through QuotedStr. dtInterBase is accepted here although the date-time and
// float converters refuse it.
QString TQORDialect::SQLUpperCase(const QString& aStringToDecorate,
                                  const QString& aClassName) const {
    switch (FDBType) {
        case dtOpenODBCMSAccess:
            return QStringLiteral("UCASE(%1)").arg(aStringToDecorate);
        case dtFirebirdEmbedded:
        case dtOracle:
        case dtdbxPostgreSQL:
        case dtInterBase:
            return QStringLiteral("UPPER(%1)").arg(aStringToDecorate);
        default:
            throw Exception(Msg(aClassName, "ServerSQLUpperCase", "Unknown database type."));
    }
}

// The SQL texts of every database kind, and the file kind's adapter as pure text.
#include "QORDialect.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "QORSqliteAdapter.h"
#include "support/ExceptionText.h"

namespace {

// Builds a dialect of the given kind without any database: the conversions need just the kind, its
// settings and the two Boolean texts. The host, name and password are fillers that the conversion
// tests do not look at.
TQORDialect DialectOf(TQORServerDBTypes aKind) {
    TQORDialect dialect;
    dialect.SetKind(
        aKind, TQORDialect::SettingsFor(aKind, QStringLiteral("host"), QStringLiteral("/data/x.db"),
                                        QStringLiteral("u"), QStringLiteral("p")));
    // Replaces the defaults YES and NO, so that the expected texts match those of the tests on a
    // real file.
    dialect.SetBoolTrue(QStringLiteral("True"));
    dialect.SetBoolFalse(QStringLiteral("False"));
    return dialect;
}

// The conversions take the name of the calling class for their error messages; it becomes the part
// before the dot in "TQORDatabase.ServerDateTimeToStr".
const QString cClass = QStringLiteral("TQORDatabase");
const QString cRefused = QStringLiteral("<refused>");

// Runs a conversion and turns the "Unknown database type" error into the mark <refused>, so that a
// table of cases can list refusals beside normal results. A different error comes back as its own
// message, which then shows up in the failed comparison.
QString Try(const std::function<QString()>& aConversion) {
    try {
        return aConversion();
    } catch (const Exception& e) {
        return e.Message().endsWith(QStringLiteral(": Unknown database type.")) ? cRefused
                                                                                : e.Message();
    }
}

// One row per kind, with the text expected for the same values. The file kind writes Booleans and
// numbers bare, while the others shown put them in quotes.
TEST(Dialect, ConversionsPerKind) {
    // Two times on one day, because some kinds drop the time at midnight: Firebird gives
    // '2001/03/15' for the first and '2001/03/15 13:05:09' for the second. The file kind writes
    // the time in both cases.
    const TDateTime midnight = EncodeDateTime(2001, 3, 15);
    const TDateTime afternoon = EncodeDateTime(2001, 3, 15, 13, 5, 9);
    const struct {
        TQORServerDBTypes kind;
        const char *boolTrue, *boolFalse, *dateMidnight, *dateAfternoon, *half, *tiny, *upper;
    } cases[] = {
        {dtOpenODBCMSAccess, "True", "False", "{ts '2001-03-15 00:00:00'}",
         "{ts '2001-03-15 13:05:09'}", "0.5", "5E-6", "UCASE(CAPTION)"},
        {dtFirebirdEmbedded, "'True'", "'False'", "'2001/03/15'", "'2001/03/15 13:05:09'", "'0.5'",
         "'5E-6'", "UPPER(CAPTION)"},
        {dtOracle, "'True'", "'False'", "'15/Mar/2001'", "'15/Mar/2001 13:05:09'", "'0.5'",
         "'5E-6'", "UPPER(CAPTION)"},
        {dtdbxPostgreSQL, "'True'", "'False'", "<refused>", "<refused>", "'0.5'", "'5E-6'",
         "UPPER(CAPTION)"},
        {dtInterBase, "'True'", "'False'", "<refused>", "<refused>", "<refused>", "<refused>",
         "UPPER(CAPTION)"},
        {dtUnknown, "'True'", "'False'", "<refused>", "<refused>", "<refused>", "<refused>",
         "<refused>"},
    };
    for (const auto& c : cases) {
        const TQORDialect d = DialectOf(c.kind);
        SCOPED_TRACE(int(c.kind));
        // Called without Try, since Booleans are converted for every kind in the table, even
        // dtUnknown.
        EXPECT_EQ(d.BooleanToStr(true), QLatin1String(c.boolTrue));
        EXPECT_EQ(d.BooleanToStr(false), QLatin1String(c.boolFalse));
        EXPECT_EQ(Try([&] { return d.DateTimeToStr(midnight, cClass); }),
                  QLatin1String(c.dateMidnight));
        EXPECT_EQ(Try([&] { return d.DateTimeToStr(afternoon, cClass); }),
                  QLatin1String(c.dateAfternoon));
        EXPECT_EQ(Try([&] { return d.FloatToStr(0.5, cClass); }), QLatin1String(c.half));
        // A small number takes the exponent form, 5E-6, and not 0.000005.
        EXPECT_EQ(Try([&] { return d.FloatToStr(0.000005, cClass); }), QLatin1String(c.tiny));
        EXPECT_EQ(Try([&] { return d.SQLUpperCase(QStringLiteral("CAPTION"), cClass); }),
                  QLatin1String(c.upper));
    }
}

TEST(Dialect, RefusalNamesClassAndMethod) {
    const TQORDialect d = DialectOf(dtdbxPostgreSQL);
    // The message names ServerDateTimeToStr, the method of the database class, although
    // DateTimeToStr was called. The date 0 plays no part, as the kind itself is refused.
    EXPECT_EQ(MessageOf([&] { d.DateTimeToStr(0, cClass); }),
              QStringLiteral("TQORDatabase.ServerDateTimeToStr: Unknown database type."));
}

TEST(Dialect, BooleanTextsDefaultToYesNoAndReadBackCaseInsensitively) {
    // No kind is set: the Boolean texts and reading them back do not depend on one.
    TQORDialect d;
    EXPECT_EQ(d.BoolTrue(), QStringLiteral("YES"));
    EXPECT_EQ(d.BoolFalse(), QStringLiteral("NO"));
    d.SetBoolTrue(QStringLiteral("True"));
    // Case is ignored when a text is compared with the true text.
    for (const char* text : {"true", "TRUE", "True"}) {
        EXPECT_TRUE(d.StrToBoolean(QLatin1String(text), cClass)) << text;
    }
    // What differs from the true text is false and no error. YES was the default until SetBoolTrue
    // replaced it, and " True" fails because its leading blank is not trimmed.
    for (const char* text : {"YES", "False", " True", "1"}) {
        EXPECT_FALSE(d.StrToBoolean(QLatin1String(text), cClass)) << text;
    }
    // Written as try and catch because both the exception's type and the start of its message are
    // checked. Blanks alone count as empty and are refused, unlike the other texts that do not
    // match.
    try {
        d.StrToBoolean(QStringLiteral("  "), cClass);
        FAIL() << "blank text accepted";
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("TQORDatabase.StrToBoolean: empty string")));
    }
}

TEST(Dialect, QuotingDoublesInnerQuotes) {
    EXPECT_EQ(TQORDialect::QuotedStr(QStringLiteral("it's")), QStringLiteral("'it''s'"));
    EXPECT_EQ(TQORDialect::QuotedStr(QString()), QStringLiteral("''"));
    TQORDialect d = DialectOf(dtFirebirdEmbedded);
    // A true text with a quote in it has to be doubled too, or the quote would end the SQL string
    // early: O'K becomes 'O''K'.
    d.SetBoolTrue(QStringLiteral("O'K"));
    EXPECT_EQ(d.BooleanToStr(true), QStringLiteral("'O''K'"));
}

// SQL needs a point as decimal separator, but German settings would write 1234,5. Both Qt's
// default locale and the C library's are switched, since a conversion could depend on either.
TEST(Dialect, NumbersUsePointWhateverTheLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // pointer.
    const std::string saved = oldNumeric ? oldNumeric : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; QLocale alone still counts
    const TQORDialect d = DialectOf(dtOpenODBCMSAccess);
    EXPECT_EQ(d.FloatToStr(1234.5, cClass), QStringLiteral("1234.5"));
    double value = 0;
    EXPECT_TRUE(ParseFloatC(QStringLiteral("1234.5"), value));
    EXPECT_EQ(value, 1234.5);
    // Both settings hold for the whole process and would change later tests. The checks above are
    // non-fatal, so the two restoring lines are reached even after a mismatch.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(previous);
}

// Pins the connection settings of four kinds. Parameters are looked up by position, so their order
// counts as well as their text; value() gives an empty string for a position that is not there,
// which fails the comparison without a crash.
TEST(Dialect, SettingsPerKind) {
    const auto access =
        TQORDialect::SettingsFor(dtOpenODBCMSAccess, QString(), QStringLiteral("C:/d/x.mdb"),
                                 QStringLiteral("Admin"), QStringLiteral("pw"));
    EXPECT_EQ(access.ConnectionName, QStringLiteral("OpenODBCConnection"));
    EXPECT_EQ(access.DriverFunction, QStringLiteral("getSQLDriverODBC"));
    EXPECT_EQ(access.Params.value(1),
              QStringLiteral("Database=DRIVER={Microsoft Access Driver (*.mdb)}; DBQ=C:/d/x.mdb"));
    EXPECT_EQ(access.Params.value(4), QStringLiteral("RowsetSize=20"));
    EXPECT_EQ(access.Params.value(5), QStringLiteral("BlobSize=-1"));
    EXPECT_EQ(access.ShortDateFormat, QStringLiteral("YYYY-MM-DD"));

    const auto oracle = TQORDialect::SettingsFor(dtOracle, QString(), QStringLiteral("ORCL"),
                                                 QStringLiteral("scott"), QStringLiteral("pw"));
    EXPECT_EQ(oracle.DriverName, QStringLiteral("Oracle"));
    EXPECT_EQ(oracle.ClientLibrary, QStringLiteral("oci.dll"));
    // The number of entries is pinned because just one of them is compared by its text.
    EXPECT_EQ(oracle.Params.size(), 12);
    EXPECT_EQ(oracle.Params.value(8), QStringLiteral("Oracle TransIsolation=RepeatableRead"));
    EXPECT_EQ(oracle.ShortDateFormat, QStringLiteral("dd/MMM/yyyy"));
    // Statements that set the number and date formats of an Oracle session, compared in their
    // order.
    EXPECT_EQ(TQORDialect::OracleSessionStatements(),
              QStringList(
                  {QStringLiteral("ALTER SESSION SET OPTIMIZER_MODE=ALL_ROWS"),
                   QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'"),
                   QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY HH24:MI:SS'")}));

    const auto firebird =
        TQORDialect::SettingsFor(dtFirebirdEmbedded, QString(), QStringLiteral("/d/x.fdb"),
                                 QStringLiteral("SYSDBA"), QString());
    EXPECT_EQ(firebird.ComponentName, QStringLiteral("InterBaseConnection"));
    EXPECT_EQ(firebird.Params.size(), 14);
    EXPECT_EQ(firebird.Params.value(6), QStringLiteral("SQLDialect=3"));

    const auto postgres =
        TQORDialect::SettingsFor(dtdbxPostgreSQL, QStringLiteral("h"), QStringLiteral("db"),
                                 QStringLiteral("u"), QStringLiteral("pw"));
    EXPECT_EQ(postgres.ConnectionName, QStringLiteral("Devart PostgreSQL"));
    EXPECT_TRUE(postgres.ComponentName.isEmpty());
    // Short enough to compare as a whole, in order: user, password, host, database.
    EXPECT_EQ(postgres.Params,
              QStringList({QStringLiteral("User_Name=u"), QStringLiteral("Password=pw"),
                           QStringLiteral("HostName=h"), QStringLiteral("Database=db")}));
}

// Rewrite is a plain text function, so each case is an input and the exact text expected, with no
// database needed. The cases where both are equal matter as much as the others: strings, quoted
// names and comments must come through unchanged.
TEST(SqliteAdapter, RewritesTheFileKindsDialect) {
    // An escape loses its braces and keeps its string; a bare TRUE or FALSE becomes the text
    // 'True' or 'False', while TRUEVALUE is a different word. COLLATE NOCASE goes right after the
    // type and its length, as in VARCHAR(31) COLLATE NOCASE NOT NULL, so that text is compared
    // without regard to case; a column with its own COLLATE keeps it. An unclosed string runs to
    // the end, so the TRUE in 'open TRUE stays.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"SELECT * FROM T WHERE D={ts '2001-03-15 00:00:00'}",
         "SELECT * FROM T WHERE D='2001-03-15 00:00:00'"},
        {"SELECT * FROM T WHERE D={d '2001-03-15'}", "SELECT * FROM T WHERE D='2001-03-15'"},
        {"UPDATE T SET A=True, B=false WHERE C='True or FALSE'",
         "UPDATE T SET A='True', B='False' WHERE C='True or FALSE'"},
        {"SELECT TRUEVALUE, \"TRUE\" FROM T", "SELECT TRUEVALUE, \"TRUE\" FROM T"},
        {"SELECT '{ts ''x''}' FROM T", "SELECT '{ts ''x''}' FROM T"},
        {"DELETE * FROM PROJECTS WHERE A=1", "DELETE FROM PROJECTS WHERE A=1"},
        {"ALTER TABLE SYSTABLES ADD CONSTRAINT SYSTABLES_PK PRIMARY KEY (TABLENAME)",
         "CREATE UNIQUE INDEX SYSTABLES_PK ON SYSTABLES (TABLENAME)"},
        {"CREATE TABLE S (TABLENAME VARCHAR(31) NOT NULL, HIGHESTID INTEGER)",
         "CREATE TABLE S (TABLENAME VARCHAR(31) COLLATE NOCASE NOT NULL, HIGHESTID INTEGER)"},
        {"CREATE TABLE S (A TEXT, B MEMO DEFAULT 'text', C TEXT COLLATE BINARY)",
         "CREATE TABLE S (A TEXT COLLATE NOCASE, B MEMO COLLATE NOCASE DEFAULT 'text', C TEXT "
         "COLLATE BINARY)"},
        {"ALTER TABLE S ADD COLUMN D VARCHAR(5)",
         "ALTER TABLE S ADD COLUMN D VARCHAR(5) COLLATE NOCASE"},
        {"SELECT 1;", "SELECT 1"},
        // A lone minus is arithmetic; comments stay as they are, their words untouched.
        {"UPDATE T SET A=-1, B=TRUE", "UPDATE T SET A=-1, B='True'"},
        {"SELECT A -- TRUE\nFROM T WHERE B=TRUE", "SELECT A -- TRUE\nFROM T WHERE B='True'"},
        {"SELECT A /* TRUE */ FROM T WHERE B=TRUE", "SELECT A /* TRUE */ FROM T WHERE B='True'"},
        {"SELECT /**/ TRUE", "SELECT /**/ 'True'"},
        // A comment that opens right after a star ends at its own close, not at that star.
        {"SELECT 2*/* TRUE */3", "SELECT 2*/* TRUE */3"},
        {"SELECT 'open TRUE", "SELECT 'open TRUE"},
        // Only a type after a column's name is a type; a column may be named like one.
        {"CREATE TABLE S (TEXT INTEGER, \"B\" TEXT)",
         "CREATE TABLE S (TEXT INTEGER, \"B\" TEXT COLLATE NOCASE)"},
        {"CREATE TABLE S (A VARCHAR(5)COLLATE BINARY)",
         "CREATE TABLE S (A VARCHAR(5)COLLATE BINARY)"},
        {"ALTER TABLE S ADD B TEXT", "ALTER TABLE S ADD B TEXT COLLATE NOCASE"},
        // Unfinished or malformed text is passed on as it is, for the database to refuse.
        {"CREATE TABLE S (A VARCHAR(5", "CREATE TABLE S (A VARCHAR(5"},
        {"ALTER TABLE S ADD CONSTRAINT C PRIMARY KEY",
         "ALTER TABLE S ADD CONSTRAINT C PRIMARY KEY"},
        {"ALTER TABLE S ADD CONSTRAINT C PRIMARY KEY K",
         "ALTER TABLE S ADD CONSTRAINT C PRIMARY KEY K"},
        {"SELECT {ts", "SELECT {ts"},
        {"", ""},
        {" ", " "},
        // Text types outside a table's definition are left alone.
        {"CREATE VIEW V AS SELECT CAST(A AS TEXT) AS B FROM S",
         "CREATE VIEW V AS SELECT CAST(A AS TEXT) AS B FROM S"},
    };
    for (const auto& c : cases) {
        // The input is printed on a mismatch, since the loop gives no other hint which case
        // failed.
        EXPECT_EQ(TQORSqliteAdapter::Rewrite(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    }
    // A closing semicolon is dropped, but one with a further statement behind it is refused. In
    // the last text a comment stands between the two, and it must not hide the second SELECT.
    for (const char* twoStatements :
         {"SELECT 1; SELECT 2", "DELETE FROM T;DROP TABLE T", "SELECT 1;--x\nSELECT 2"}) {
        EXPECT_THROW(TQORSqliteAdapter::Rewrite(QLatin1String(twoStatements)), EDatabaseError)
            << twoStatements;
    }
}

}  // namespace

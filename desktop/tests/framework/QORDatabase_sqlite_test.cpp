// The database connection on a real SQLite file: the file kind's dialect as the framework
// writes it, ids, schema version and the upgrade runner.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "DBVersion.h"
#include "QORDatabase.h"
#include "QORDatabaseConnection.h"
#include "QORDialogs.h"
#include "Utils.h"
#include "support/ExceptionText.h"
#include "support/TestDatabases.h"

namespace {

// Fixture that gives a test its own temporary SQLite file and a TQORDatabase connected to it as
// dtOpenODBCMSAccess. Statements are written in that kind's dialect, so the tests cover both the
// text the framework produces and what SQLite stores after it. googletest builds a new fixture for
// each test, so tables and id counters do not carry over between tests.
class SqliteDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        // These texts are what ends up in a Boolean column, and the tests compare with them.
        // Without the two calls the dialect would write its defaults, YES and NO.
        db.SetBoolTrue(QStringLiteral("True"));
        db.SetBoolFalse(QStringLiteral("False"));
        // The last argument is the force flag that reaches the updater hook; no hook is set here,
        // so connecting creates neither SYSTABLES nor SYSDBINFO.
        db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QStringLiteral("Admin"),
                   QStringLiteral("secret"), false);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // closed connection.
        ASSERT_TRUE(db.Connected());
    }
    // Returns the first column of the row the query stands on. There is no next() here, so
    // OpenQuery has to leave the query on its first row. A statement without rows is recorded as a
    // failure, and the caller then gets an invalid QVariant.
    QVariant Value(const QString& aSQL) {
        std::unique_ptr<QSqlQuery> query;
        db.OpenQuery(aSQL, query);
        EXPECT_TRUE(query->isValid()) << aSQL.toStdString();
        return query->value(0);
    }

    // Declared before db, so it is destroyed after it: the connection has to be gone before the
    // temporary file is.
    TempSqliteFile file;
    TQORDatabase db;
};

// Writes one row through the Server...ToStr conversions and reads it back, first as stored text
// and then through the converting functions. The round trip has to end at the value it started
// from.
TEST_F(SqliteDatabase, EscapesAndBareBooleansAreStoredAsTexts) {
    db.ExecuteDirect(
        QStringLiteral("CREATE TABLE T (ID INTEGER, CAPTION VARCHAR(50), FLAG VARCHAR(5), "
                       "WHEN_ DATETIME, X FLOAT)"));
    // The values go out as a bare True, the escape {ts '2001-03-15 00:00:00'} and 5E-6. The
    // caption holds the word TRUE inside a string, which the rewriting of bare Booleans must not
    // touch.
    db.ExecuteDirect(
        QStringLiteral("INSERT INTO T (ID, CAPTION, FLAG, WHEN_, X) VALUES (1, 'it''s TRUE', ") +
        db.ServerBooleanToStr(true) + QStringLiteral(", ") +
        db.ServerDateTimeToStr(EncodeDateTime(2001, 3, 15)) + QStringLiteral(", ") +
        db.ServerFloatToStr(0.000005) + QStringLiteral(")"));
    EXPECT_EQ(Value(QStringLiteral("SELECT FLAG FROM T")).toString(), QStringLiteral("True"));
    EXPECT_EQ(Value(QStringLiteral("SELECT CAPTION FROM T")).toString(),
              QStringLiteral("it's TRUE"));
    // Of the {ts '...'} escape the quoted text alone is stored, with the time part written out
    // even at midnight.
    EXPECT_EQ(Value(QStringLiteral("SELECT WHEN_ FROM T")).toString(),
              QStringLiteral("2001-03-15 00:00:00"));
    EXPECT_EQ(QORVariantToDateTime(Value(QStringLiteral("SELECT WHEN_ FROM T"))),
              EncodeDateTime(2001, 3, 15));
    // Compared exactly and not within a tolerance: 5E-6 has to be read back as the same double
    // that was written.
    EXPECT_EQ(QORVariantToDouble(Value(QStringLiteral("SELECT X FROM T"))), 0.000005);
    // A bare Boolean and a date escape in a condition, text compared without regard to case.
    EXPECT_EQ(db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("T"),
                                  QStringLiteral("FLAG=True AND WHEN_={ts '2001-03-15 00:00:00'} "
                                                 "AND CAPTION='IT''S true'"))
                  .toInt(),
              1);
    // Reading a flag back compares it with the text set by SetBoolTrue, so writing and reading
    // must use the same setting.
    EXPECT_TRUE(db.ServerStrToBoolean(Value(QStringLiteral("SELECT FLAG FROM T")).toString()));
}

// SQLite's own function is called UPPER; UCASE is the name this dialect writes. The statements
// below run only if the connection makes that name work.
TEST_F(SqliteDatabase, UcaseUpperCasesTextAndKeepsOtherValues) {
    db.ExecuteDirect(QStringLiteral("CREATE TABLE P (CAPTION VARCHAR(50), N INTEGER)"));
    db.ExecuteDirect(QStringLiteral("INSERT INTO P (CAPTION, N) VALUES ('Tomatoes', 3)"));
    EXPECT_EQ(db.ServerSQLUpperCase(QStringLiteral("CAPTION")), QStringLiteral("UCASE(CAPTION)"));
    // The stored text is 'Tomatoes', and the condition becomes UCASE(CAPTION)='TOMATOES'.
    EXPECT_EQ(db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("P"),
                                  db.ServerSQLUpperCase(QStringLiteral("CAPTION")) +
                                      QStringLiteral("='TOMATOES'"))
                  .toInt(),
              1);
    EXPECT_EQ(Value(QStringLiteral("SELECT UCASE(CAPTION) FROM P")).toString(),
              QStringLiteral("TOMATOES"));
    // Checks the number and not its storage type, since toInt would read a text '3' as 3 too.
    EXPECT_EQ(Value(QStringLiteral("SELECT UCASE(N) FROM P")).toInt(), 3);
    // NULL has to stay NULL, so that a missing text is not turned into an empty one.
    EXPECT_TRUE(Value(QStringLiteral("SELECT UCASE(NULL)")).isNull());
}

// A text with two statements has to be refused as a whole, before its first statement is executed.
// The row counts tell this apart from running the first and failing on the second.
TEST_F(SqliteDatabase, SecondStatementIsRefusedAndNothingRuns) {
    db.ExecuteDirect(QStringLiteral("CREATE TABLE A (N INTEGER)"));
    EXPECT_THROW(db.ExecuteDirect(QStringLiteral("INSERT INTO A (N) VALUES (1); DROP TABLE A")),
                 EDatabaseError);
    EXPECT_THROW(db.ExecuteDirect(
                     QStringLiteral("INSERT INTO A (N) VALUES (1);INSERT INTO A (N) VALUES (2)")),
                 EDatabaseError);
    // Zero rows show that none of the three INSERTs ran. That the count works at all shows that A
    // was not dropped either.
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("A"), QString()).toInt(), 0);
    db.ExecuteDirect(QStringLiteral("INSERT INTO A (N) VALUES (1);  "));  // a closing ';' is fine
    // The column is declared INTEGER, but SQLite keeps a text it cannot convert as text, so this
    // row is stored and counted.
    db.ExecuteDirect(QStringLiteral("INSERT INTO A (N) VALUES (';x')"));  // inside a string too
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("A"), QString()).toInt(), 2);
}

// Covers two statement forms that the adapter has to turn into something SQLite takes: adding a
// primary key to an existing table, and DELETE with a star.
TEST_F(SqliteDatabase, AccessOnlyStatementsAreRewritten) {
    db.ExecuteDirect(QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL, NAME VARCHAR(10))"));
    // Becomes CREATE UNIQUE INDEX K_PK ON K (ID), so the key is kept by an index and not by the
    // table's definition.
    db.ExecuteDirect(QStringLiteral("ALTER TABLE K ADD CONSTRAINT K_PK PRIMARY KEY (ID)"));
    db.ExecuteDirect(QStringLiteral("INSERT INTO K (ID, NAME) VALUES (1, 'a')"));
    // The second row with ID 1 is refused by that index, which proves that the key is enforced and
    // not merely accepted.
    EXPECT_THROW(db.ExecuteDirect(QStringLiteral("INSERT INTO K (ID, NAME) VALUES (1, 'b')")),
                 EDatabaseError);
    db.ExecuteDirect(QStringLiteral("DELETE * FROM K"));
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("K"), QString()).toInt(), 0);
}

TEST_F(SqliteDatabase, TransactionsOneAtATimeAndCommitWithoutOneDoesNothing) {
    // With no transaction open, neither call may throw or disturb what follows.
    db.Commit();
    db.Rollback();
    // Created outside the transaction, so that the rollback below undoes the row and leaves the
    // table to be counted.
    db.ExecuteDirect(QStringLiteral("CREATE TABLE A (N INTEGER)"));
    db.StartTransaction(xilReadCommitted);
    // The refused second start must leave the first transaction open: the rollback below still has
    // to take back the INSERT.
    EXPECT_EQ(MessageOf([&] { db.StartTransaction(xilReadCommitted); }),
              QStringLiteral("TQORDatabase.StartTransaction: Already within transaction."));
    db.ExecuteDirect(QStringLiteral("INSERT INTO A (N) VALUES (1)"));
    db.Rollback();
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("A"), QString()).toInt(), 0);
    db.StartTransaction(xilReadCommitted);
    db.ExecuteDirect(QStringLiteral("INSERT INTO A (N) VALUES (1)"));
    db.Commit();
    EXPECT_FALSE(db.WithinTransaction());
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("A"), QString()).toInt(), 1);
}

// A query without rows is an error here and not a null value. The message repeats the whole
// statement, including the MVALUE alias that SingleValueFetch adds around the caller's column,
// table and condition.
TEST_F(SqliteDatabase, SingleValueFetchOfNoRowsNamesTheStatement) {
    db.ExecuteDirect(QStringLiteral("CREATE TABLE E (N INTEGER)"));
    EXPECT_EQ(MessageOf([&] {
                  db.SingleValueFetch(QStringLiteral("N"), QStringLiteral("E"),
                                      QStringLiteral("N=1"));
              }),
              QStringLiteral("TQORDatabase.SingleValueFetch: Empty recordset for query "
                             "\"SELECT N AS MVALUE FROM E WHERE N=1\"."));
}

// GetNewID takes a block of ids and returns the last one of it. The highest id given out is kept
// per table name in SYSTABLES, which the first call creates; a name not seen before starts at 0.
TEST_F(SqliteDatabase, IdsRunFromZeroInBlocks) {
    EXPECT_FALSE(db.SysTablesThere());
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 1), 0);
    EXPECT_TRUE(db.SysTablesThere());
    // Blanks around the name and its case do not matter: this call lands on the counter of
    // PROJECTS and gets 1.
    EXPECT_EQ(db.GetNewID(QStringLiteral(" projects "), 1), 1);
    EXPECT_EQ(db.GetNewID(QStringLiteral("ASSESSMENTS"), 1), 0);
    // HIGHESTID is the last id already used, so after 9 the next free one is 10.
    db.ExecuteDirect(QStringLiteral("UPDATE SYSTABLES SET HIGHESTID=9 WHERE TABLENAME='PROJECTS'"));
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 5), 14);  // block 10 to 14
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 1), 15);
    // A name as long as the counter table's column holds is taken; one more is refused.
    EXPECT_EQ(db.GetNewID(QString(31, QLatin1Char('T')), 1), 0);
    EXPECT_THROW(db.GetNewID(QString(32, QLatin1Char('T')), 1), EAssertionFailed);
    // A block has to hold at least one id; a count of 0 is refused.
    EXPECT_THROW(db.GetNewID(QStringLiteral("PROJECTS"), 0), EAssertionFailed);
    // GetNewID starts a transaction of its own, and transactions do not nest. A caller has to
    // fetch its ids before it starts one.
    db.StartTransaction(xilReadCommitted);
    EXPECT_EQ(MessageOf([&] { db.GetNewID(QStringLiteral("PROJECTS"), 1); }),
              QStringLiteral("TQORDatabase.StartTransaction: Already within transaction."));
    // Ends the transaction opened above; the refused GetNewID left it open.
    db.Rollback();
    // A new connection finds the table and goes on counting.
    db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    EXPECT_TRUE(db.SysTablesThere());
    // The last id was 15, so 16 follows: the count lives in the file, and the refused calls have
    // used up no id.
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 1), 16);
}

// Two connections to one file take turns on the same name. An id handed out twice would mean that
// a connection counts from its own memory and not from the table.
TEST_F(SqliteDatabase, TwoConnectionsShareOneCounter) {
    TQORDatabase other;
    other.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        ids << db.GetNewID(QStringLiteral("PROJECTS"), 1);
        ids << other.GetNewID(QStringLiteral("PROJECTS"), 2);
    }
    // Traced: db takes 0, other takes 1 to 2 and returns 2, db takes 3, other 4 to 5, db 6, other
    // 7 to 8.
    EXPECT_EQ(ids, QList<int>({0, 2, 3, 5, 6, 8}));
}

TEST_F(SqliteDatabase, SchemaVersionIsCreatedOnlyWhenTheTableIsMissing) {
    // The first call finds no SYSDBINFO, creates it and stores version 1. Later calls read what is
    // there.
    EXPECT_EQ(db.DBVersion(), 1);
    EXPECT_EQ(db.IncDBVersion(), 2);
    EXPECT_EQ(db.DBVersion(), 2);
    db.ExecuteDirect(QStringLiteral("DELETE FROM SYSDBINFO"));
    // An empty table is an error, never a fresh version 1.
    EXPECT_THROW(db.DBVersion(), Exception);
    // The failed read must not have put a row into the table on its way out.
    EXPECT_EQ(
        db.SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("SYSDBINFO"), QString())
            .toInt(),
        0);
}

// Every whole number an int holds is a version; one beyond either end is refused.
TEST_F(SqliteDatabase, SchemaVersionsToTheEndsOfAnInteger) {
    // Needed for more than the check: it creates SYSDBINFO with its one row, which the UPDATE in
    // the loop changes.
    EXPECT_EQ(db.DBVersion(), 1);
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so its
    // negation is no int constant. The last two cases lie one step outside the range.
    const struct {
        const char* Stored;
        int Version;  // 0: refused
    } cases[] = {
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"-2147483649", 0},
        {"2147483648", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        db.ExecuteDirect(QStringLiteral("UPDATE SYSDBINFO SET DBVERSION=%1").arg(c.Stored));
        if (c.Version != 0) {
            EXPECT_EQ(db.DBVersion(), c.Version);
        } else {
            // The refused number appears in the message as it was stored, not cut down to an int:
            // 2147483648 must not come out as a negative version.
            EXPECT_EQ(MessageOf([&] { db.DBVersion(); }),
                      QStringLiteral("TQORDatabase.DBVersion: The database version \"%1\" is not "
                                     "a whole number")
                          .arg(c.Stored));
        }
    }
}

// Adds to the connected database what an upgrade script needs: a table to change, a stored version
// 1, and a message handler that collects the texts instead of showing them.
class UpgradeRunner : public SqliteDatabase {
  protected:
    void SetUp() override {
        SqliteDatabase::SetUp();
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Answering mrOk lets the runner go on without a user.
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            shown << aText;
            return mrOk;
        });
        // Reconnecting between commands would otherwise wait for the set sleep time.
        db.SetReconnectSleepTimeMs(0);
        db.ExecuteDirect(QStringLiteral("CREATE TABLE A (B INTEGER, C INTEGER)"));
        db.ExecuteDirect(QStringLiteral("INSERT INTO A (B, C) VALUES (0, 2)"));
        // Creates the version table as well; the versions that SingleVersionUpdate returns count
        // up from this 1.
        ASSERT_EQ(db.DBVersion(), 1);
    }
    void TearDown() override { SetMessageDlgHandler(nullptr); }
    int B() {
        return db.SingleValueFetch(QStringLiteral("B"), QStringLiteral("A"), QString()).toInt();
    }
    QStringList shown;
};

// Lines are gathered into one command until a marker or the end of the script. A script that runs
// through raises the stored version by one and returns it: 2, 3 and 4 here.
TEST_F(UpgradeRunner, CommitMarkerRunsWithoutReconnectExecuteMarkerReconnects) {
    // The first two lines form a single statement, update a set b=1 where c=2. The row was created
    // with C=2, so B changes.
    EXPECT_EQ(db.SingleVersionUpdate({QStringLiteral("update a set b=1"),
                                      QStringLiteral("where c=2"), QStringLiteral("<commit>")}),
              2);
    EXPECT_EQ(B(), 1);
    EXPECT_EQ(db.ReconnectCount(), 0);
    // The comment line and the empty line are skipped and do not become part of the command. The
    // marker is accepted in capitals.
    EXPECT_EQ(db.SingleVersionUpdate({QStringLiteral("// a comment"), QString(),
                                      QStringLiteral("update a set b=3"),
                                      QStringLiteral("where c=2"), QStringLiteral("<EXECUTE>")}),
              3);
    EXPECT_EQ(B(), 3);
    EXPECT_EQ(db.ReconnectCount(), 1);
    // Without a closing marker the last command still runs, and it reconnects as after the execute
    // marker: the count goes from 1 to 2.
    EXPECT_EQ(db.SingleVersionUpdate({QStringLiteral("update a set b=4")}), 4);
    EXPECT_EQ(db.ReconnectCount(), 2);
    EXPECT_EQ(B(), 4);
    EXPECT_TRUE(shown.isEmpty());
}

// The script has three commands. The first is committed, the second is no valid SQL, and the third
// must not run; the result is -1 and one message.
TEST_F(UpgradeRunner, FailingCommandStopsTheScriptAndKeepsTheVersion) {
    EXPECT_EQ(
        db.SingleVersionUpdate({QStringLiteral("update a set b=5"), QStringLiteral("<commit>"),
                                QStringLiteral(" // not a comment"), QStringLiteral("<commit>"),
                                QStringLiteral("update a set b=6"), QStringLiteral("<commit>")}),
        -1);
    // The first command's 5 stays, since it was committed before the failure, and the 6 never
    // arrives. A failed script may therefore leave part of its changes behind while the version
    // remains 1.
    EXPECT_EQ(B(), 5);
    EXPECT_EQ(db.DBVersion(), 1);
    // Fatal, because the next check reads shown[0].
    ASSERT_EQ(shown.size(), 1);
    // The line was taken as SQL because of its leading blank: a comment has to start with // in
    // the first column. The driver's own words follow after the compared part.
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Database update error !\rReport the following error message to technical "
                       "support:\r\rSQL= \" // not a comment\", Message= \"")))
        << shown[0].toStdString();
}

TEST(SqliteConnect, MissingFileAndIllegalKinds) {
    TQORDatabase db;
    TempSqliteFile file;
    const QString missing = file.Folder() + QStringLiteral("/none.mdb");
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtOpenODBCMSAccess, QString(), missing, QString(), QString(), false);
              }),
              QStringLiteral("File %1 does not exist").arg(missing));
    // SQLite creates a missing file when it opens one, so Connect has to check for the file before
    // opening. Otherwise a wrong path would leave a new, empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
    // A folder is named as one, its control characters shown as \xHH.
    const QString folder = file.Folder() + QStringLiteral("/data\x1b.mdb");
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtOpenODBCMSAccess, QString(), folder, QString(), QString(), false);
              }),
              QStringLiteral("File '%1/data\\x1B.mdb' is a folder, not a file").arg(file.Folder()));
    // dtInterBase is a kind the dialect knows, yet Connect does not take it; dtUnknown has a
    // message of its own.
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtInterBase, QString(), file.Path(), QString(), QString(), false);
              }),
              QStringLiteral("TQORDatabase.Connect: Unknown DBType"));
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtUnknown, QString(), file.Path(), QString(), QString(), false);
              }),
              QStringLiteral("TQORDatabase.Connect: DBType=Unknown is illegal"));
    // A name of blanks alone trips the assertion and never gets as far as the file checks.
    EXPECT_THROW(db.Connect(dtOpenODBCMSAccess, QString(), QStringLiteral("  "), QString(),
                            QString(), false),
                 EAssertionFailed);
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(
        MessageOf([&] { db.ExecuteDirect(QStringLiteral("SELECT 1")); }),
        QStringLiteral("TQORDatabase.CheckConnectStatus: Database connection does not exist."));
    // This conversion builds nothing but text, yet it asks for a connection like a statement does.
    EXPECT_EQ(
        MessageOf([&] { db.ServerFloatToStr(0.5); }),
        QStringLiteral("TQORDatabase.CheckConnectStatus: Database connection does not exist."));
}

// The hook set by SetDBUpdater decides whether a connection stands. On a new file it gets version
// 1 and the force flag given to Connect; when it returns false, Connect ends without an exception
// and without a connection.
TEST(SqliteConnect, HookSeesTheVersionAndMayRefuse) {
    TempSqliteFile file;
    TQORDatabase db;
    int seenVersion = 0;
    bool seenForce = false;
    db.SetDBUpdater([&](TQORDatabase* aDB, int aVersion, bool aForce) {
        EXPECT_EQ(aDB, &db);
        seenVersion = aVersion;
        seenForce = aForce;
        return false;
    });
    // Passes true, so that seenForce changes from its starting value and a flag that was not
    // handed on would show.
    db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), true);
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(seenVersion, 1);
    EXPECT_TRUE(seenForce);
}

TEST(SqliteConnect, ConnectionMessageNamesErrorAndClassButNoPassword) {
    TQORDatabaseConnection::CreateSingleton();
    TempSqliteFile file;
    const QString missing = file.Folder() + QStringLiteral("/none.mdb");
    const QString message = MessageOf([&] {
        TQORDatabaseConnection::Connect(dtOpenODBCMSAccess, QString(), missing,
                                        QStringLiteral("Admin"), QStringLiteral("pw-XYZ"), false);
    });
    // Destroyed before the checks. MessageOf has already caught the exception, so this line is
    // reached after a failed connect as well.
    TQORDatabaseConnection::DestroySingleton();
    // The whole text is compared, so neither the user name nor the password can stand anywhere in
    // it.
    EXPECT_EQ(message,
              QStringLiteral("Could not connect to database.\rPlease verify the database "
                             "settings in the .ini file.\r\r(ErrorMessage = File %1 does not "
                             "exist, ErrorClass = Exception)")
                  .arg(missing));
}

// A damaged file: the driver's message says what is wrong, ours which file it is.
TEST(SqliteConnect, ADamagedDatabaseFileIsNamed) {
    TQORDatabaseConnection::CreateSingleton();
    TempSqliteFile file;
    {
        // The version table on a page of its own, after the schema page.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "damaged");
        db.setDatabaseName(file.Path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE SYSDBINFO (DBVERSION INTEGER)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO SYSDBINFO VALUES (3)")));
        // Gives up the finished query, which would otherwise still hold the connection when it is
        // closed.
        query = QSqlQuery();
        db.close();
    }
    // Placed after the block because Qt wants no QSqlDatabase object left for a connection that is
    // being removed.
    QSqlDatabase::removeDatabase(QStringLiteral("damaged"));
    {
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // At least two pages of 4096 bytes, SQLite's default size; with fewer there would be no
        // table page to damage.
        ASSERT_GE(size, 8192);
        // Every page after the first: the tables' pages are no b-tree pages any more.
        ASSERT_TRUE(f.seek(4096));
        // The length stays the same and the first page is untouched, so the file still has its
        // SQLite header and schema. The damage shows when the version table is read.
        ASSERT_EQ(f.write(QByteArray(size - 4096, '\xff')), size - 4096);
    }
    // The version is read for the hook. Without one, Connect would not look into SYSDBINFO and
    // would not meet the damaged page.
    TQORDatabaseConnection::GetSingleton()->QORDatabase()->SetDBUpdater(
        [](TQORDatabase*, int, bool) { return true; });
    const QString message = MessageOf([&] {
        TQORDatabaseConnection::Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(),
                                        QString(), false);
    });
    TQORDatabaseConnection::DestroySingleton();
    const QString prefix = QStringLiteral(
                               "Could not connect to database.\rPlease verify the database "
                               "settings in the .ini file.\r\r(ErrorMessage = Database file %1: ")
                               .arg(file.Path());
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("database disk image is malformed")))
        << message.toStdString();
    // The path must appear once: an error passed on through several layers may not be given the
    // file name again.
    EXPECT_EQ(message.count(file.Path()), 1) << message.toStdString();
}

// A server's database is no file: its message is left as the driver gave it.
TEST(SqliteConnect, AServerDatabaseIsNotNamedAsAFile) {
    TQORDatabaseConnection::CreateSingleton();
    const QString message = MessageOf([&] {
        TQORDatabaseConnection::Connect(dtOracle, QString(), QStringLiteral("ORCL"),
                                        QStringLiteral("scott"), QStringLiteral("pw-XYZ"), false);
    });
    TQORDatabaseConnection::DestroySingleton();
    // ORCL is a service name and not a path, so no "Database file" prefix may stand before the
    // inner message.
    EXPECT_EQ(message, QStringLiteral("Could not connect to database.\rPlease verify the database "
                                      "settings in the .ini file.\r\r(ErrorMessage = "
                                      "TQORDatabase.Connect: The Oracle driver is not available "
                                      "here, ErrorClass = Exception)"));
}

}  // namespace

namespace {

// Compares two readers of one table. TQORDatabase::DBVersion creates SYSDBINFO when it is missing,
// while TDBVersion just reads it through the shared connection, so it needs that connection open
// first.
TEST(DBVersionSingleton, ReadsTheVersionAndNeverCreatesTheTable) {
    EXPECT_EQ(MessageOf([] { TDBVersion::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TDBVersion.CreateSingleton."));
    TempSqliteFile file;
    TQORDatabaseConnection::CreateSingleton();
    TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    db->Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    TDBVersion::CreateSingleton();
    // A missing table is the driver's error and stays missing.
    EXPECT_THROW(TDBVersion::GetSingleton()->DBVersion(), EDatabaseError);
    // This call creates the table; from here on the singleton can read it too, and it sees the
    // raised version 2 at once.
    EXPECT_EQ(db->DBVersion(), 1);
    EXPECT_EQ(db->IncDBVersion(), 2);
    EXPECT_EQ(TDBVersion::GetSingleton()->DBVersion(), 2);
    // A row holding NULL gives the empty integer, while a table without rows, as below, is an
    // error.
    db->ExecuteDirect(QStringLiteral("UPDATE SYSDBINFO SET DBVERSION=NULL"));
    EXPECT_TRUE(IsEmptyInteger(TDBVersion::GetSingleton()->DBVersion()));
    db->ExecuteDirect(QStringLiteral("DELETE FROM SYSDBINFO"));
    // The text is kept in a variable so that both singletons are gone before it is checked.
    const QString message = MessageOf([] { TDBVersion::GetSingleton()->DBVersion(); });
    TDBVersion::DestroySingleton();
    TQORDatabaseConnection::DestroySingleton();
    EXPECT_TRUE(message.endsWith(QStringLiteral(": No records in recordset")))
        << message.toStdString();
}

}  // namespace

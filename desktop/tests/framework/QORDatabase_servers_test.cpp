// The database connection against a throw-away PostgreSQL server and a Firebird embedded
// file: ids, schema version, upgrade runner and transactions where the kind runs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "QORDatabase.h"
#include "QORDialogs.h"
#include "Utils.h"
#include "support/ExceptionText.h"
#include "support/TestDatabases.h"

namespace {

// Connects a database of the kind under test; the fixture keeps the file or database alive.
class ServerDatabase : public ::testing::TestWithParam<TQORServerDBTypes> {
  protected:
    // The connection is made and checked before the message handler goes in, so `shown` starts
    // empty and collects only what is said during the test body. The fatal assertions here keep
    // the body from running on a half-made fixture.
    void SetUp() override {
        if (GetParam() == dtdbxPostgreSQL) {
            SKIP_WITHOUT_POSTGRES();
            // Every test takes a new database, which the tests rely on: ids start at 0 and the
            // schema version at 1.
            const QString name = PostgresServer::Get().CreateDatabase();
            ASSERT_FALSE(name.isEmpty()) << PostgresServer::Get().Error().toStdString();
            db.Connect(dtdbxPostgreSQL, PostgresServer::Get().Host(), name,
                       PostgresServer::UserName(), QString(), false);
        } else {
            SKIP_WITHOUT_FIREBIRD();
            firebird = std::make_unique<TempFirebirdFile>();
            ASSERT_TRUE(firebird->Ok()) << firebird->Error().toStdString();
            db.Connect(dtFirebirdEmbedded, QString(), firebird->Path(),
                       TempFirebirdFile::UserName(), QString(), false);
        }
        ASSERT_TRUE(db.Connected());
        // Answers mrOk in place of a dialog and keeps the text for the test to check. The handler
        // captures this fixture, so it must not outlive it.
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            shown << aText;
            return mrOk;
        });
        db.SetReconnectSleepTimeMs(0);
    }
    // GoogleTest runs TearDown after a skipped or failed SetUp too, so the handler may be taken
    // away here without having been set.
    void TearDown() override { SetMessageDlgHandler(nullptr); }
    // The empty last argument is the condition: all rows of the table are counted.
    int Count(const QString& aTable) {
        return QORVariantToInteger(
            db.SingleValueFetch(QStringLiteral("COUNT(*)"), aTable, QString()));
    }

    // Declared before `db` because members are destroyed in reverse order: the connection goes
    // first, then the object that owns the file. It stays null for PostgreSQL.
    std::unique_ptr<TempFirebirdFile> firebird;
    TQORDatabase db;
    QStringList shown;
};

// GetNewID answers the last id of the block it reserves, so the first one is the answer minus the
// count plus 1. After 0 and 1 are given out, a request for 5 reserves 2 to 6 and answers 6.
TEST_P(ServerDatabase, IdsRunFromZeroInBlocks) {
    EXPECT_FALSE(db.SysTablesThere());
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 1), 0);
    // A leading blank and lower case still lead to the same counter, so this continues PROJECTS at
    // 1 instead of starting again at 0.
    EXPECT_EQ(db.GetNewID(QStringLiteral(" projects"), 1), 1);
    EXPECT_EQ(db.GetNewID(QStringLiteral("PROJECTS"), 5), 6);
    // Another table has its own counter: 3 ids from the start are 0 to 2.
    EXPECT_EQ(db.GetNewID(QStringLiteral("ASSESSMENTS"), 3), 2);
    EXPECT_FALSE(db.WithinTransaction());
    // One row per table name, with the second spelling of PROJECTS adding none. The table was not
    // there at the start, so asking for ids created it.
    EXPECT_EQ(Count(QStringLiteral("SYSTABLES")), 2);
}

TEST_P(ServerDatabase, SchemaVersionAndUpgradeRunner) {
    EXPECT_EQ(db.DBVersion(), 1);
    db.ExecuteDirect(QStringLiteral("CREATE TABLE A (B INTEGER, C INTEGER)"));
    db.ExecuteDirect(QStringLiteral("INSERT INTO A (B, C) VALUES (0, 2)"));
    // Lines are joined into one statement up to a marker, and the last statement needs none. B
    // goes from 0 to 1 in the row with C=2, then to 2, and the answer is the new schema version.
    EXPECT_EQ(
        db.SingleVersionUpdate({QStringLiteral("update a set b=1"), QStringLiteral("where c=2"),
                                QStringLiteral("<EXECUTE>"), QStringLiteral("update a set b=b+1")}),
        2);
    EXPECT_EQ(db.ReconnectCount(), 2);
    EXPECT_EQ(QORVariantToInteger(
                  db.SingleValueFetch(QStringLiteral("B"), QStringLiteral("A"), QString())),
              2);
    // The statement after the marker fails, so the answer is -1 instead of a version. What was
    // committed before it stays, hence B=7 below, while the schema version remains 2.
    EXPECT_EQ(
        db.SingleVersionUpdate({QStringLiteral("update a set b=7"), QStringLiteral("<commit>"),
                                QStringLiteral("update nosuchtable set b=1")}),
        -1);
    EXPECT_EQ(QORVariantToInteger(
                  db.SingleValueFetch(QStringLiteral("B"), QStringLiteral("A"), QString())),
              7);
    EXPECT_EQ(db.DBVersion(), 2);
    // Just one message in the whole test: the successful upgrade showed nothing. The assertion is
    // fatal because `shown[0]` is read next.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown[0].contains(QStringLiteral("SQL= \"update nosuchtable set b=1\", Message= \"")));
    // An empty version table is an error, never a fresh version 1.
    db.ExecuteDirect(QStringLiteral("DELETE FROM SYSDBINFO"));
    EXPECT_THROW(db.DBVersion(), Exception);
    // The failed read must not have put a row into the emptied table.
    EXPECT_EQ(Count(QStringLiteral("SYSDBINFO")), 0);
}

TEST_P(ServerDatabase, RollbackUndoesCommitKeeps) {
    // Created outside the transaction, so that the rollback below takes back the row but leaves
    // the table to count in.
    db.ExecuteDirect(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    db.Commit();  // nothing open: nothing happens
    db.StartTransaction(xilReadCommitted);
    // A second start is refused even with another isolation level, and the first transaction stays
    // open: the insert that follows is still undone by Rollback.
    EXPECT_EQ(MessageOf([&] { db.StartTransaction(xilRepeatableRead); }),
              QStringLiteral("TQORDatabase.StartTransaction: Already within transaction."));
    db.ExecuteDirect(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    db.Rollback();
    EXPECT_EQ(Count(QStringLiteral("T")), 0);
    db.StartTransaction(xilRepeatableRead);
    db.ExecuteDirect(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    db.Commit();
    EXPECT_EQ(Count(QStringLiteral("T")), 1);
}

TEST_P(ServerDatabase, QuotedLiteralsOfTheKindAreStored) {
    db.SetBoolTrue(QStringLiteral("True"));
    db.ExecuteDirect(QStringLiteral("CREATE TABLE T (FLAG VARCHAR(5), X DOUBLE PRECISION)"));
    // The placeholders stand without quotes, so the two functions must deliver complete SQL
    // literals. A value as small as 0.000005 is one that number formatting easily turns into
    // exponent form or rounds away.
    db.ExecuteDirect(QStringLiteral("INSERT INTO T (FLAG, X) VALUES (%1, %2)")
                         .arg(db.ServerBooleanToStr(true), db.ServerFloatToStr(0.000005)));
    EXPECT_TRUE(db.ServerStrToBoolean(
        db.SingleValueFetch(QStringLiteral("FLAG"), QStringLiteral("T"), QString()).toString()));
    EXPECT_DOUBLE_EQ(QORVariantToDouble(
                         db.SingleValueFetch(QStringLiteral("X"), QStringLiteral("T"), QString())),
                     0.000005);
    // The flag is stored as "True", so it equals 'TRUE' only if the kind's upper-case expression
    // is applied to the column.
    EXPECT_EQ(QORVariantToInteger(db.SingleValueFetch(
                  QStringLiteral("COUNT(*)"), QStringLiteral("T"),
                  db.ServerSQLUpperCase(QStringLiteral("FLAG")) + QStringLiteral("='TRUE'"))),
              1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerDatabase,
                         ::testing::Values(dtdbxPostgreSQL, dtFirebirdEmbedded),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return info.param == dtdbxPostgreSQL ? std::string("PostgreSQL")
                                                                  : std::string("Firebird");
                         });

TEST(FirebirdDatabase, BackupCopiesTheFileAndReopens) {
    SKIP_WITHOUT_FIREBIRD();
    TempFirebirdFile file;
    ASSERT_TRUE(file.Ok()) << file.Error().toStdString();
    TQORDatabase db;
    db.Connect(dtFirebirdEmbedded, QString(), file.Path(), TempFirebirdFile::UserName(), QString(),
               false);
    // The 2 only goes into the name of the copy: the schema version is still 1 at the end.
    db.CreateDBBackupFile(2);
    EXPECT_TRUE(db.Connected());
    const QStringList copies =
        QDir(file.Folder()).entryList({QStringLiteral("test_Backup_v2_*.fdb")});
    // Fatal, since `copies[0]` is read next. The wildcard finds the copy, and the expression then
    // demands exactly 14 digits.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^test_Backup_v2_\\d{14}\\.fdb$"))
                    .match(copies[0])
                    .hasMatch())
        << copies[0].toStdString();
    EXPECT_EQ(db.DBVersion(), 1);
}

TEST(FirebirdDatabase, OtherKindsMakeNoBackup) {
    TempSqliteFile file;
    TQORDatabase db;
    db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    db.CreateDBBackupFile(2);
    // The one file is the database itself; the call passes without an exception or a copy.
    EXPECT_EQ(QDir(file.Folder()).entryList(QDir::Files).size(), 1);
}

TEST(OracleDatabase, ConnectSaysTheDriverIsMissing) {
    TQORDatabase db;
    // Comparing the whole text also shows that neither the user name nor the password gets into
    // it.
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtOracle, QString(), QStringLiteral("ORCL"), QStringLiteral("scott"),
                             QStringLiteral("tiger-secret"), false);
              }),
              QStringLiteral("TQORDatabase.Connect: The Oracle driver is not available here"));
    EXPECT_FALSE(db.Connected());
}

TEST(PostgresDatabase, WrongPasswordIsNotEchoed) {
    SKIP_WITHOUT_POSTGRES();
    TQORDatabase db;
    const QString message = MessageOf([&] {
        db.Connect(dtdbxPostgreSQL, PostgresServer::Get().Host(), QStringLiteral("no_such_db"),
                   PostgresServer::UserName(), QStringLiteral("pw-4711"), false);
    });
    // MessageOf answers this text when nothing was raised. Without the check, a connect that
    // succeeded would pass the password test below.
    EXPECT_NE(message, QStringLiteral("<no exception>"));
    EXPECT_FALSE(message.contains(QStringLiteral("pw-4711"))) << message.toStdString();
}

// The server asks this user for a password: the right one connects, and a failed login never
// shows the password, not even where the driver's text holds it (a password equal to the
// user name appears in "password authentication failed for user ...").
TEST(PostgresDatabase, PasswordIsMaskedInDriverErrors) {
    SKIP_WITHOUT_POSTGRES();
    PostgresServer& server = PostgresServer::Get();
    ASSERT_TRUE(server.CreatePasswordUser()) << server.Error().toStdString();
    {
        TQORDatabase db;
        db.Connect(dtdbxPostgreSQL, server.Host(), QStringLiteral("postgres"),
                   PostgresServer::PasswordUserName(), PostgresServer::Password(), false);
        EXPECT_TRUE(db.Connected());
    }
    // The user name serves as the wrong password, so the driver's text is bound to contain it.
    const QString wrong = PostgresServer::PasswordUserName();
    TQORDatabase db;
    const QString message = MessageOf([&] {
        db.Connect(dtdbxPostgreSQL, server.Host(), QStringLiteral("postgres"), wrong, wrong, false);
    });
    EXPECT_TRUE(message.contains(QStringLiteral("password authentication failed")))
        << message.toStdString();
    // Masking replaces the text wherever it occurs, so the user name disappears from the message
    // as well, while the driver's reason stays readable.
    EXPECT_FALSE(message.contains(wrong)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("****"))) << message.toStdString();
    EXPECT_FALSE(db.Connected());
}

}  // namespace

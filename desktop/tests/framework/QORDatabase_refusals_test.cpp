// Databases that must not be used: a damaged file, an unreadable schema version, an empty
// file and a read-only file. A refused connect leaves the connection closed, so that nothing
// can be written into a database the program did not accept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "QORDatabase.h"
#include "QORDialogs.h"
#include "param_name.h"
#include "support/ExceptionText.h"
#include "support/TestDatabases.h"

namespace {

struct TVersionCase {
    const char* Name;
    const char* Setup;  // statements that leave SYSDBINFO as the case needs it
    const char* Message;
};

void PrintTo(const TVersionCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

class UnreadableVersion : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(UnreadableVersion, LeavesTheConnectionClosed) {
    TempSqliteFile file;
    {
        TQORDatabase setup;
        setup.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
        setup.ExecuteDirect(QStringLiteral("CREATE TABLE SYSDBINFO (DBVERSION INTEGER)"));
        const QString statement = QString::fromLatin1(GetParam().Setup);
        if (!statement.isEmpty()) setup.ExecuteDirect(statement);
    }
    TQORDatabase db;
    bool hookCalled = false;
    db.SetDBUpdater([&](TQORDatabase*, int, bool) {
        hookCalled = true;
        return true;
    });
    const QString message = MessageOf([&] {
        db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    });
    EXPECT_EQ(message, QString::fromLatin1(GetParam().Message));
    EXPECT_FALSE(hookCalled);
    EXPECT_FALSE(db.Connected());
    // Nothing can be saved into the refused database.
    EXPECT_EQ(
        MessageOf([&] { db.ExecuteDirect(QStringLiteral("CREATE TABLE PROJECTS (A INTEGER)")); }),
        QStringLiteral("TQORDatabase.CheckConnectStatus: Database connection does not exist."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableVersion,
    ::testing::Values(
        TVersionCase{"Text", "INSERT INTO SYSDBINFO (DBVERSION) VALUES ('abc')",
                     "TQORDatabase.DBVersion: The database version \"abc\" is not a whole number"},
        TVersionCase{"Fraction", "INSERT INTO SYSDBINFO (DBVERSION) VALUES (3.5)",
                     "TQORDatabase.DBVersion: The database version \"3.5\" is not a whole number"},
        TVersionCase{"Null", "INSERT INTO SYSDBINFO (DBVERSION) VALUES (NULL)",
                     "TQORDatabase.DBVersion: The database version is empty"},
        TVersionCase{"NoRow", "",
                     "TQORDatabase.SingleValueFetch: Empty recordset for query \"SELECT "
                     "DBVERSION AS MVALUE FROM SYSDBINFO\"."}),
    [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

TEST(RefusedDatabase, ADamagedFileIsRefusedAndLeftClosed) {
    TempSqliteFile file;
    {
        QFile damaged(file.Path());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(2048, 'x'));
    }
    TQORDatabase db;
    const QString message = MessageOf([&] {
        db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    });
    EXPECT_TRUE(message.contains(QStringLiteral("not a database"))) << message.toStdString();
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(QFileInfo(file.Path()).size(), 2048);
}

TEST(RefusedDatabase, AnEmptyFileIsNoDatabaseAndStaysEmpty) {
    TempSqliteFile folder;
    const QString path = folder.Folder() + QStringLiteral("/Soram.MDB");
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    TQORDatabase db;
    bool hookCalled = false;
    db.SetDBUpdater([&](TQORDatabase*, int, bool) {
        hookCalled = true;
        return true;
    });
    EXPECT_EQ(MessageOf([&] {
                  db.Connect(dtOpenODBCMSAccess, QString(), path, QString(), QString(), false);
              }),
              QStringLiteral("File %1 is empty: it is not a Soram database").arg(path));
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(hookCalled);
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// Connects to aPath in a child process that runs as an unprivileged user when this one is
// root (root may write any file). The child's exit code: 0 when Connect said the database is
// read-only and left it open, 1 when it was silent, 2 when it failed otherwise.
int ConnectReadOnlyInChild(const QString& aPath) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        QStringList shown;
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType aType, int) {
            if (aType == mtWarning) shown << aText;
            return mrOk;
        });
        int code = 2;
        try {
            TQORDatabase db;
            db.Connect(dtOpenODBCMSAccess, QString(), aPath, QString(), QString(), false);
            const QString expected =
                QStringLiteral("The database %1 is read-only: changes cannot be saved.").arg(aPath);
            code = db.Connected() && db.ReadOnly() && shown == QStringList{expected} ? 0 : 1;
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(RefusedDatabase, AReadOnlyDatabaseOpensWithAWarning) {
    TempSqliteFile file;
    // Readable by everyone, writable by nobody; its folder likewise.
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(file.Path(), readable));
    ASSERT_TRUE(QFile::setPermissions(file.Folder(), readable | enterable));
    const int code = ConnectReadOnlyInChild(file.Path());
    QFile::setPermissions(file.Folder(), readable | enterable | QFile::WriteOwner);
    EXPECT_EQ(code, 0);

    // A writable one says nothing.
    QFile::setPermissions(file.Path(), readable | QFile::WriteOwner);
    QStringList shown;
    SetMessageDlgHandler([&](const QString& aText, TMsgDlgType, int) {
        shown << aText;
        return mrOk;
    });
    TQORDatabase db;
    db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
    SetMessageDlgHandler(nullptr);
    EXPECT_TRUE(db.Connected());
    EXPECT_FALSE(db.ReadOnly());
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace

namespace {

// Runs aStatement on the database aPath in a child process as an unprivileged user (root may
// write any file) and answers what the statement raised: its message, "ran" when it raised
// nothing, or "failed" when the child could not run.
QString StatementAsUserInChild(const QString& aPath, const QString& aStatement) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return QStringLiteral("failed");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        QByteArray answer = "failed";
        if (geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) {
            SetMessageDlgHandler([](const QString&, TMsgDlgType, int) { return mrOk; });
            try {
                TQORDatabase db;
                db.Connect(dtOpenODBCMSAccess, QString(), aPath, QString(), QString(), false);
                answer = "ran";
                db.ExecuteDirect(aStatement);
            } catch (const Exception& e) {
                answer = e.Message().toUtf8();
            } catch (...) {
                answer = "failed";
            }
        }
        const ssize_t written = write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        close(pipeEnds[1]);
        _exit(written == answer.size() ? 0 : 1);
    }
    close(pipeEnds[1]);
    QByteArray answer;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, int(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return QStringLiteral("failed");
    return QString::fromUtf8(answer);
}

// A change to a database that cannot be written names the file in words; the file keeps
// what it held. The file itself read-only, or writable in a folder that is not (where the
// engine cannot make its journal).
TEST(RefusedDatabase, AChangeThatCannotBeWrittenNamesTheFile) {
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    for (const bool fileWritable : {false, true}) {
        SCOPED_TRACE(fileWritable ? "read-only folder" : "read-only file");
        TempSqliteFile file;
        {
            TQORDatabase setup;
            setup.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
            setup.ExecuteDirect(QStringLiteral("CREATE TABLE PROJECTS (CAPTION TEXT)"));
            setup.ExecuteDirect(QStringLiteral("INSERT INTO PROJECTS VALUES ('kept')"));
        }
        ASSERT_TRUE(
            QFile::setPermissions(file.Path(), readable | (fileWritable ? writable : readable)));
        ASSERT_TRUE(QFile::setPermissions(file.Folder(), readable | enterable));
        const QString answer = StatementAsUserInChild(
            file.Path(), QStringLiteral("UPDATE PROJECTS SET CAPTION = 'changed'"));
        QFile::setPermissions(file.Folder(), readable | enterable | QFile::WriteOwner);
        QFile::setPermissions(file.Path(), readable | QFile::WriteOwner);
        EXPECT_EQ(answer, QStringLiteral("The database %1 cannot be written: the change was not "
                                         "saved.")
                              .arg(file.Path()));
        TQORDatabase db;
        db.Connect(dtOpenODBCMSAccess, QString(), file.Path(), QString(), QString(), false);
        EXPECT_EQ(
            db.SingleValueFetch(QStringLiteral("CAPTION"), QStringLiteral("PROJECTS"), QString())
                .toString(),
            QStringLiteral("kept"));
    }
    // Another failure keeps the engine's own words.
    TempSqliteFile file;
    ASSERT_TRUE(QFile::setPermissions(file.Path(), readable | writable));
    ASSERT_TRUE(QFile::setPermissions(file.Folder(), readable | writable | enterable));
    EXPECT_TRUE(StatementAsUserInChild(file.Path(), QStringLiteral("UPDATE NOWHERE SET A = 1"))
                    .contains(QStringLiteral("no such table")));
}

}  // namespace

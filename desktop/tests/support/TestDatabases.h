#pragma once
// Throw-away databases for the desktop tests: an SQLite file, a PostgreSQL server
// (started once per test process, on a free loopback port, stopped at the end) and a
// Firebird embedded database file. A server test skips only when the server's programs
// are not installed; every other failure fails the test.

#include <QString>
#include <QTemporaryDir>
#include <memory>

// An empty SQLite database file in its own temporary folder.
class TempSqliteFile {
  public:
    TempSqliteFile();
    const QString& Path() const { return FPath; }
    QString Folder() const { return FDir.path(); }

  private:
    QTemporaryDir FDir;
    QString FPath;
};

// A Firebird database file made with the embedded engine.
class TempFirebirdFile {
  public:
    // Empty when the Firebird tools are installed; else why the test must skip.
    static QString SkipReason();
    TempFirebirdFile();
    bool Ok() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }
    const QString& Path() const { return FPath; }
    QString Folder() const { return FDir.path(); }
    static QString UserName() { return QStringLiteral("SYSDBA"); }

  private:
    QTemporaryDir FDir;
    QString FPath;
    QString FError;
};

class PostgresServer {
  public:
    // Empty when PostgreSQL is installed; else why the test must skip.
    static QString SkipReason();
    // The process's server, started on first use.
    static PostgresServer& Get();
    // Stops the server if one was started (test_main calls it at the end).
    static void StopAll();

    bool Ok() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }
    // "127.0.0.1:<port>"
    QString Host() const;
    static QString UserName() { return QStringLiteral("postgres"); }
    // A new, empty database of its own; its name. Empty (and Error() set) on failure.
    QString CreateDatabase();
    // A role that must log in with Password() (scram), made on first use; false on failure.
    bool CreatePasswordUser();
    static QString PasswordUserName() { return QStringLiteral("soram_pw_user"); }
    static QString Password() { return QStringLiteral("Pw-2718-secret"); }

    ~PostgresServer();

  private:
    PostgresServer();
    void Start();
    void Stop();
    // Runs one statement as the server's owner in database "postgres"; false (and Error()
    // set) on failure.
    bool RunAdminStatement(const QString& aSql);

    QString FDir;
    int FPort = 0;
    QString FError;
    int FDatabaseCount = 0;
    bool FRunning = false;
    bool FPasswordUserMade = false;
};

#define SKIP_WITHOUT_POSTGRES()                                                                 \
    do {                                                                                        \
        if (!PostgresServer::SkipReason().isEmpty())                                            \
            GTEST_SKIP() << PostgresServer::SkipReason().toStdString();                         \
        ASSERT_TRUE(PostgresServer::Get().Ok()) << PostgresServer::Get().Error().toStdString(); \
    } while (false)

#define SKIP_WITHOUT_FIREBIRD()                                           \
    do {                                                                  \
        if (!TempFirebirdFile::SkipReason().isEmpty())                    \
            GTEST_SKIP() << TempFirebirdFile::SkipReason().toStdString(); \
    } while (false)

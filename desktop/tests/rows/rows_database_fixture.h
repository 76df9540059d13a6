#pragma once
// A connection on a throw-away database with the THINGS table, the saver, and ways to look at
// the database from outside the framework: the sqlite3 command line and a trace of the
// statements SQLite runs.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QStringList>

#include "QORDatabaseConnection.h"
#include "QORSaver.h"
#include "rows_test_support.h"
#include "rows_test_tables.h"
#include "support/TestDatabases.h"

inline TQORDatabase* lfDB() {
    return TQORDatabaseConnection::GetSingleton()->QORDatabase();
}

// Connects the program's connection and creates THINGS; frees both singletons at the end.
class RowsConnection {
  public:
    RowsConnection(TQORServerDBTypes aKind, const QString& aHost, const QString& aPath,
                   const QString& aUserName, const char* aCreateThings) {
        TQORDatabaseConnection::CreateSingleton();
        lfDB()->SetBoolTrue(QStringLiteral("True"));
        lfDB()->SetBoolFalse(QStringLiteral("False"));
        TQORDatabaseConnection::Connect(aKind, aHost, aPath, aUserName, QString(), false);
        lfDB()->ExecuteDirect(QString::fromLatin1(aCreateThings));
        TQORSaver::CreateSingleton();
    }
    ~RowsConnection() {
        TQORSaver::DestroySingleton();
        TQORDatabaseConnection::DestroySingleton();
    }
};

// Statements that reach SQLite on the connection of one database file.
class SqliteTrace {
  public:
    explicit SqliteTrace(const QString& aPath) {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.databaseName() != aPath) continue;
            const QVariant handle = db.driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                FHandle = *static_cast<sqlite3* const*>(handle.data());
        }
        if (FHandle)
            sqlite3_trace_v2(FHandle, SQLITE_TRACE_STMT, &SqliteTrace::lfOnStatement, this);
    }
    ~SqliteTrace() {
        if (FHandle) sqlite3_trace_v2(FHandle, 0, nullptr, nullptr);
    }
    bool Ok() const { return FHandle != nullptr; }
    QStringList Statements;

  private:
    static int lfOnStatement(unsigned, void* aContext, void*, void* aSql) {
        const char* sql = static_cast<const char*>(aSql);
        // Triggers report their body as "-- ..." lines: only the statements themselves count.
        if (sql && qstrncmp(sql, "--", 2) != 0)
            static_cast<SqliteTrace*>(aContext)->Statements.append(QString::fromUtf8(sql));
        return 0;
    }
    sqlite3* FHandle = nullptr;
};

// Runs one statement with the sqlite3 command line on the file; its output without the final
// line break.
inline QString lfSqlite3(const QString& aPath, const QString& aSql) {
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {aPath, aSql});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<sqlite3 failed: %1>")
            .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

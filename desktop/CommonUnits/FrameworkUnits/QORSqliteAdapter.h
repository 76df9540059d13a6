#pragma once
// The file-database kind runs on an embedded SQLite file. The framework writes the file
// kind's dialect; this adapter makes SQLite understand it: ODBC escapes become plain
// literals, bare TRUE/FALSE become the stored texts, UCASE exists, the Access-only
// statements are rewritten, text columns compare without regard to case, and a
// statement with a second statement behind it is refused.

#include <QSqlDatabase>
#include <QString>

class TQORSqliteAdapter {
  public:
    // The statement as SQLite must run it; raises EDatabaseError for a statement with a
    // second statement behind it.
    static QString Rewrite(const QString& aSQL);
    // Registers UCASE on the open connection's sqlite3 handle.
    static void RegisterFunctions(const QSqlDatabase& aDatabase);
    // SQLite opened the connection's main database read-only.
    static bool IsReadOnly(const QSqlDatabase& aDatabase);
};

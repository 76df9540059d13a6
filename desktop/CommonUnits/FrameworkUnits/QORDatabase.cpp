/*
 * Holds one named Qt SQL connection and sends statements to it in the form the connected database
 * takes. Connect checks the settings, sets the dialect and opens the driver, then lets the updater
 * hook accept or refuse the schema version. Statements pass through PrepareSQL, and their failures
 * become an EDatabaseError through StatementError. FWithinTransaction tracks the single
 * transaction: StartTransaction sets it, and Commit, Rollback, Disconnect and Reconnect clear it.
 */
#include "QORDatabase.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "NotAFile.h"
#include "QORDialogs.h"
#include "QORSqliteAdapter.h"

namespace {

// Shows the SQL-wait cursor while a connection opens and puts the old one back, also on
// failure. Without a GUI application there is no cursor to change.
class TWaitCursorGuard {
  public:
    TWaitCursorGuard() : FActive(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (FActive) QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    ~TWaitCursorGuard() {
        if (FActive) QGuiApplication::restoreOverrideCursor();
    }
    // Override cursors form a stack in Qt, so a copy of the guard would restore twice for one set.
    TWaitCursorGuard(const TWaitCursorGuard&) = delete;
    TWaitCursorGuard& operator=(const TWaitCursorGuard&) = delete;

  private:
    bool FActive;
};

}  // namespace

// Qt registers connections by name, and adding a name already in use replaces the older
// connection. The object's address in hexadecimal keeps the names of live objects apart.
TQORDatabase::TQORDatabase()
    : FConnectionName(
          QStringLiteral("TQORDatabase_%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

TQORDatabase::~TQORDatabase() {
    Disconnect();
    FDBUpdater = nullptr;
    if (FDatabase.isValid()) {
        // The member's handle must go before removeDatabase, because Qt expects no handle or query
        // to use a connection that is being removed. Queries handed out by OpenQuery should be
        // gone by then too.
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
}

QString TQORDatabase::Msg(const char* aMethod, const QString& aText) const {
    return QStringLiteral("%1.%2: %3").arg(ClassName(), QLatin1String(aMethod), aText);
}

void TQORDatabase::CheckConnectStatus() const {
    if (!Connected()) {
        throw Exception(
            Msg("CheckConnectStatus", QStringLiteral("Database connection does not exist.")));
    }
}

bool TQORDatabase::Connected() const {
    return FDatabase.isValid() && FDatabase.isOpen();
}

void TQORDatabase::Connect(TQORServerDBTypes aDBType, const QString& aHost, const QString& aPath,
                           const QString& aUserName, const QString& aPassword, bool aForceUpdates) {
    QOR_ASSERT(!aPath.trimmed().isEmpty(), Msg("Connect", QStringLiteral("Path is empty")));
    // The old connection is closed before the new settings are checked, so a Connect that fails
    // further down does not bring it back.
    Disconnect();
    FDBType = aDBType;
    FDBHost = aHost;
    FDBPath = aPath;
    FUserName = aUserName;
    FPassword = aPassword;
    FReconnectCount = 0;
    TWaitCursorGuard cursor;

    const char* driver = nullptr;
    switch (aDBType) {
        case dtUnknown:
            throw Exception(Msg("Connect", QStringLiteral("DBType=Unknown is illegal")));
        case dtFirebirdEmbedded:
        case dtOpenODBCMSAccess:
            // The trimmed, absolute path replaces the one given, so later uses of FDBPath do not
            // depend on the working directory.
            FDBPath = QFileInfo(aPath.trimmed()).absoluteFilePath();
            if (!QFileInfo(FDBPath).isFile()) {
                // A folder in the database's place is named as one, not as missing.
                const QString notAFile = NotAFileMessage(FDBPath);
                throw Exception(notAFile.isEmpty()
                                    ? QStringLiteral("File %1 does not exist").arg(FDBPath)
                                    : notAFile);
            }
            // SQLite takes an empty file for an empty database and would write the
            // version table into it: such a file never held this program's data.
            if (aDBType == dtOpenODBCMSAccess && QFileInfo(FDBPath).size() == 0) {
                throw Exception(
                    QStringLiteral("File %1 is empty: it is not a Soram database").arg(FDBPath));
            }
            driver = aDBType == dtFirebirdEmbedded ? "QIBASE" : "QSQLITE";
            break;
        case dtOracle:
            break;
        case dtdbxPostgreSQL:
            driver = "QPSQL";
            break;
        default:
            throw Exception(Msg("Connect", QStringLiteral("Unknown DBType")));
    }
    FDialect.SetKind(aDBType,
                     TQORDialect::SettingsFor(aDBType, FDBHost, FDBPath, FUserName, FPassword));
    // Comes after SetKind, so the dialect is already set for Oracle when the exception leaves; the
    // driver name is still null here and must not reach addDatabase.
    if (aDBType == dtOracle) {
        throw Exception(Msg("Connect", QStringLiteral("The Oracle driver is not available here")));
    }

    // The driver may differ from the last one, so the connection is registered anew under the same
    // name, again with the handle released first.
    if (FDatabase.isValid()) {
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
    FDatabase = QSqlDatabase::addDatabase(QLatin1String(driver), FConnectionName);
    if (!FDatabase.isValid()) {
        throw EDatabaseError(
            Msg("Connect",
                QStringLiteral("The %1 driver is not available").arg(QLatin1String(driver))));
    }
    FDatabase.setDatabaseName(FDBPath);
    if (aDBType != dtOpenODBCMSAccess) {  // SQLite has no users
        FDatabase.setUserName(FUserName);
        FDatabase.setPassword(FPassword);
    }
    if (aDBType == dtdbxPostgreSQL) {
        const qsizetype colon = FDBHost.lastIndexOf(QLatin1Char(':'));
        // "dbhost:5433" gives host dbhost and port 5433. Without a colon the whole text is the
        // host and the port is left at the driver's default.
        if (colon > 0) {
            FDatabase.setHostName(FDBHost.left(colon));
            FDatabase.setPort(FDBHost.mid(colon + 1).toInt());
        } else {
            FDatabase.setHostName(FDBHost);
        }
    }
    OpenDriver();

    // A connect that fails after the driver opened leaves the connection closed, so that
    // nothing can be read from or written to a database that was refused.
    try {
        if (FDBUpdater) {
            const int version = DBVersion();
            // A hook that answers false closes the connection quietly, so callers must ask
            // Connected() after Connect; an exception from the hook closes it and travels on.
            if (!FDBUpdater(this, version, aForceUpdates)) Disconnect();
        }
        // Asked after the hook, so that tables made by an upgrade are seen.
        if (Connected()) FSysTablesThere = InquireSysTables();
    } catch (...) {
        Disconnect();
        throw;
    }
    // A read-only database is no failure: the connection stays open for reading and the user is
    // only warned.
    if (Connected() && ReadOnly()) {
        MessageDlg(QStringLiteral("The database %1 is read-only: changes cannot be saved.")
                       .arg(QDir::toNativeSeparators(FDBPath)),
                   mtWarning, mbOK);
    }
}

bool TQORDatabase::ReadOnly() const {
    // A closed connection and the server kinds answer false here, so false alone does not mean
    // that a change will succeed.
    if (!Connected() || FDBType != dtOpenODBCMSAccess) return false;
    // SQLite opens a file it may not write read-only; a folder it may not write in
    // refuses the journal of the first change.
    return TQORSqliteAdapter::IsReadOnly(FDatabase) ||
           !QFileInfo(QFileInfo(FDBPath).path()).isWritable();
}

void TQORDatabase::OpenDriver() {
    if (!FDatabase.open()) {
        QString text = FDatabase.lastError().text();
        // Drivers may echo connection options; the password never reaches a message.
        if (!FPassword.isEmpty()) text.replace(FPassword, QStringLiteral("****"));
        throw EDatabaseError(text);
    }
    if (FDBType != dtOpenODBCMSAccess) return;
    // SQLite keeps added functions per open connection, so they are registered after each open,
    // including the one in Reconnect.
    TQORSqliteAdapter::RegisterFunctions(FDatabase);
    // SQLite reads the file only at the first statement: a damaged file is refused here.
    QSqlQuery probe(FDatabase);
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        const QString text = probe.lastError().text();
        // The error text is taken first, then the query is released, because SQLite cannot fully
        // close a connection that still has a statement.
        probe = QSqlQuery();
        FDatabase.close();
        throw EDatabaseError(text);
    }
}

// Closes the connection but leaves it registered with Qt, for the next Connect or the destructor
// to remove. An open transaction is not committed, only forgotten.
void TQORDatabase::Disconnect() {
    if (Connected()) FDatabase.close();
    FWithinTransaction = false;
}

// Closes, waits and opens again with the settings FDatabase still holds, blocking the thread for
// the pause. If the opening throws, the connection stays closed and the count is not raised.
void TQORDatabase::Reconnect() {
    FDatabase.close();
    FWithinTransaction = false;
    QThread::msleep(static_cast<unsigned long>(FReconnectSleepTimeMs));
    OpenDriver();
    ++FReconnectCount;
}

QString TQORDatabase::PrepareSQL(const QString& aSQL) const {
    return FDBType == dtOpenODBCMSAccess ? TQORSqliteAdapter::Rewrite(aSQL) : aSQL;
}

EDatabaseError TQORDatabase::StatementError(const QSqlError& aError) const {
    // SQLite refuses a change to a file it opened read-only (SQLITE_READONLY and its extended
    // codes), and one in a folder where it cannot make its journal (SQLITE_CANTOPEN, or a
    // read-only code): nothing was written, and the user learns which file to make writable
    // instead of the engine's words.
    constexpr int cSqliteReadOnly = 8, cSqliteCantOpen = 14;
    // The low byte of an extended SQLite code is its primary code: 1032 & 0xFF gives 8, read-only.
    const int primary = aError.nativeErrorCode().toInt() & 0xFF;
    // SQLITE_CANTOPEN has other causes as well, so it counts as a write refusal only when
    // ReadOnly() confirms it.
    if (FDBType == dtOpenODBCMSAccess &&
        (primary == cSqliteReadOnly || (primary == cSqliteCantOpen && ReadOnly()))) {
        return EDatabaseError(
            QStringLiteral("The database %1 cannot be written: the change was not saved.")
                .arg(QDir::toNativeSeparators(FDBPath)));
    }
    return EDatabaseError(aError.text());
}

// Returns the query before its first row, unlike OpenQuery, so a caller that wants data must call
// next() first.
QSqlQuery TQORDatabase::RunQuery(const QString& aSQL) {
    QSqlQuery query(FDatabase);
    query.setForwardOnly(true);
    if (!query.exec(PrepareSQL(aSQL))) throw StatementError(query.lastError());
    return query;
}

void TQORDatabase::ExecuteDirect(const QString& aSQL) {
    CheckConnectStatus();
    RunQuery(aSQL);
}

void TQORDatabase::OpenQuery(const QStringList& aSQLList, std::unique_ptr<QSqlQuery>& aSQLQuery) {
    QOR_ASSERT(!aSQLList.isEmpty(), Msg("OpenQuery", QStringLiteral("empty SQLList")));
    // Line breaks keep words of neighbouring lines apart and end a "--" comment at its own line.
    OpenQuery(aSQLList.join(QLatin1Char('\n')), aSQLQuery);
}

void TQORDatabase::OpenQuery(const QString& aSQLString, std::unique_ptr<QSqlQuery>& aSQLQuery) {
    QOR_ASSERT(!aSQLString.trimmed().isEmpty(),
               Msg("OpenQuery", QStringLiteral("SQLString empty")));
    CheckConnectStatus();
    const QString sql = PrepareSQL(aSQLString);
    // A query passed in is replaced in place: its old result is dropped, and it is tied to the
    // present FDatabase, which a new Connect may have registered again.
    if (!aSQLQuery) {
        aSQLQuery = std::make_unique<QSqlQuery>(FDatabase);
    } else {
        *aSQLQuery = QSqlQuery(FDatabase);
    }
    // Has to be set before exec to take effect; the rows can then be read only once, in order.
    aSQLQuery->setForwardOnly(true);
    if (!aSQLQuery->exec(sql)) throw StatementError(aSQLQuery->lastError());
    // No first row is either an empty result or a failed fetch.
    if (!aSQLQuery->next() && aSQLQuery->lastError().isValid())
        throw StatementError(aSQLQuery->lastError());
}

QVariant TQORDatabase::SingleValueFetch(const QString& aFetchField, const QString& aTable,
                                        const QString& aWhereClause) {
    CheckConnectStatus();
    // Field, table and condition go into the text as given, so literals must already be written in
    // the database's dialect. "MAX(ID)" and "T" give SELECT MAX(ID) AS MVALUE FROM T.
    QString sql = QStringLiteral("SELECT %1 AS MVALUE FROM %2").arg(aFetchField, aTable);
    if (!aWhereClause.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + aWhereClause;
    QSqlQuery query = RunQuery(sql);
    // No row at all is an error, whereas a NULL in the first row comes back as a null QVariant.
    if (!query.next()) {
        throw Exception(
            Msg("SingleValueFetch", QStringLiteral("Empty recordset for query \"%1\".").arg(sql)));
    }
    return query.value(0);
}

void TQORDatabase::StartTransaction(TTransIsolationLevel aTransIsolationLevel) {
    CheckConnectStatus();
    if (FWithinTransaction) {
        throw Exception(Msg("StartTransaction", QStringLiteral("Already within transaction.")));
    }
    FTransIsolationLevel = aTransIsolationLevel;
    if (FDBType == dtOpenODBCMSAccess) {
        // SQLite is always serialisable; taking the write lock at once keeps two programs
        // from both reading a counter before either writes it.
        RunQuery(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        if (!FDatabase.transaction()) throw EDatabaseError(FDatabase.lastError().text());
        // PostgreSQL accepts the level only inside the transaction and before its first query,
        // hence the order. For the other kinds the level is stored but not sent.
        if (FDBType == dtdbxPostgreSQL) {
            const char* level = aTransIsolationLevel == xilRepeatableRead ? "REPEATABLE READ"
                                : aTransIsolationLevel == xilDirtyRead    ? "READ UNCOMMITTED"
                                                                          : "READ COMMITTED";
            try {
                RunQuery(
                    QStringLiteral("SET TRANSACTION ISOLATION LEVEL %1").arg(QLatin1String(level)));
            } catch (...) {
                // FWithinTransaction is still false, so Rollback() would do nothing; the driver's
                // transaction has to be ended directly.
                FDatabase.rollback();
                throw;
            }
        }
    }
    // Set last, so a start that failed leaves the object ready for another try.
    FWithinTransaction = true;
}

void TQORDatabase::Commit() {
    if (!FWithinTransaction) return;
    CheckConnectStatus();
    if (FDBType == dtOpenODBCMSAccess) {
        RunQuery(QStringLiteral("COMMIT"));
    } else if (!FDatabase.commit()) {
        throw EDatabaseError(FDatabase.lastError().text());
    }
    // Reached only after success: when the commit throws, the transaction still counts as open and
    // the caller can roll it back.
    FWithinTransaction = false;
}

void TQORDatabase::Rollback() {
    if (!FWithinTransaction) return;
    // Cleared before anything can throw, so a failed rollback does not make the next
    // StartTransaction refuse.
    FWithinTransaction = false;
    CheckConnectStatus();
    if (FDBType == dtOpenODBCMSAccess) {
        RunQuery(QStringLiteral("ROLLBACK"));
    } else if (!FDatabase.rollback()) {
        throw EDatabaseError(FDatabase.lastError().text());
    }
}

// The two boolean conversions work without a connection; the date, float and upper-case ones below
// require one.
QString TQORDatabase::ServerBooleanToStr(bool aBool) const {
    return FDialect.BooleanToStr(aBool);
}

bool TQORDatabase::ServerStrToBoolean(const QString& aBoolString) const {
    return FDialect.StrToBoolean(aBoolString, ClassName());
}

QString TQORDatabase::ServerDateTimeToStr(TDateTime aDate) const {
    CheckConnectStatus();
    return FDialect.DateTimeToStr(aDate, ClassName());
}

QString TQORDatabase::ServerFloatToStr(double aFloat) const {
    CheckConnectStatus();
    return FDialect.FloatToStr(aFloat, ClassName());
}

QString TQORDatabase::ServerSQLUpperCase(const QString& aStringToDecorate) const {
    CheckConnectStatus();
    return FDialect.SQLUpperCase(aStringToDecorate, ClassName());
}

TDateTime TQORDatabase::ServerDateTime() {
    CheckConnectStatus();
    QString sql;
    switch (FDBType) {
        case dtInterBase:
        case dtFirebirdEmbedded:
            sql = QStringLiteral("SELECT CAST('NOW' AS TIMESTAMP) AS DATENOW FROM RDB$DATABASE");
            break;
        case dtOracle:
            sql = QStringLiteral("SELECT SYSDATE AS DATENOW FROM DUAL");
            break;
        case dtdbxPostgreSQL:
            sql = QStringLiteral("SELECT CURRENT_TIMESTAMP AS DATENOW");
            break;
        default:
            // SQLite runs inside this process, so this computer's clock serves as the server's.
            return QDateTimeToDateTime(QDateTime::currentDateTime());
    }
    QSqlQuery query = RunQuery(sql);
    if (!query.next()) {
        throw Exception(
            Msg("ServerDateTime", QStringLiteral("Empty recordset for query \"%1\".").arg(sql)));
    }
    QDateTime now = query.value(QStringLiteral("DATENOW")).toDateTime();
    // A server may answer with a time zone; converting to local time makes the result agree with
    // the local clock used for SQLite.
    return QDateTimeToDateTime(now.toLocalTime());
}

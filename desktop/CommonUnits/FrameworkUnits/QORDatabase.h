#pragma once
// The program's one database connection over Qt SQL, for the four database kinds, with
// the dialect conversions of the connected kind, single-value fetches, one transaction
// at a time, id generation over SYSTABLES and the schema version in SYSDBINFO.
//
// The file-database kind (dtOpenODBCMSAccess) runs on an embedded SQLite file through
// TQORSqliteAdapter; PostgreSQL runs through QPSQL (aHost may be "host:port"); Firebird
// embedded through QIBASE (a database file opens with no server running). Oracle has no
// driver here: its Connect says so.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "QORDialect.h"
#include "QORException.h"
#include "QORExtTypes.h"

inline constexpr const char* cTblSysTables = "SYSTABLES";
inline constexpr const char* cTblSysTables_TableName = "TABLENAME";
inline constexpr const char* cTblSysTables_HighestID = "HIGHESTID";
inline constexpr int cTblSysTables_TableNameLen = 31;
inline constexpr const char* cTblSysDBInfo = "SYSDBINFO";
inline constexpr const char* cTblSysDBInfo_DBVersion = "DBVERSION";
inline constexpr int cIDGenerationStartValue = 0;
inline constexpr int cDBReconnectSleepTimeMs = 3000;
inline constexpr const char* cSQLUpdateTemplate = "UPDATE %1 SET %2=%3+%4 WHERE %5=%6";

class TQORDatabase {
  public:
    TQORDatabase();
    ~TQORDatabase();
    TQORDatabase(const TQORDatabase&) = delete;
    TQORDatabase& operator=(const TQORDatabase&) = delete;

    static QString ClassName() { return QStringLiteral("TQORDatabase"); }

    // Opens the connection; a hook that refuses leaves it closed without an exception.
    void Connect(TQORServerDBTypes aDBType, const QString& aHost, const QString& aPath,
                 const QString& aUserName, const QString& aPassword, bool aForceUpdates);
    void Disconnect();

    bool Connected() const;
    // The open file database cannot be written (the file or its folder); Connect says so.
    bool ReadOnly() const;
    TQORServerDBTypes DBType() const { return FDBType; }
    const QString& DBHost() const { return FDBHost; }
    const QString& DBPath() const { return FDBPath; }
    const _DBUpdater& DBUpdater() const { return FDBUpdater; }
    void SetDBUpdater(_DBUpdater aUpdater) { FDBUpdater = std::move(aUpdater); }
    const QString& ServerBoolTrue() const { return FDialect.BoolTrue(); }
    const QString& ServerBoolFalse() const { return FDialect.BoolFalse(); }
    void SetBoolTrue(const QString& aValue) { FDialect.SetBoolTrue(aValue); }
    void SetBoolFalse(const QString& aValue) { FDialect.SetBoolFalse(aValue); }
    bool WithinTransaction() const { return FWithinTransaction; }
    bool SysTablesThere() const { return FSysTablesThere; }

    // Runs one statement that returns no rows.
    void ExecuteDirect(const QString& aSQL);
    // Opens a forward-only query with the lines (joined by line breaks) or the one string.
    // A null aSQLQuery is created (the caller owns it). On return the query is positioned
    // on its first row, as a data set after opening: isValid() is false when the result
    // holds no rows; read on with next().
    void OpenQuery(const QStringList& aSQLList, std::unique_ptr<QSqlQuery>& aSQLQuery);
    void OpenQuery(const QString& aSQLString, std::unique_ptr<QSqlQuery>& aSQLQuery);
    // SELECT aFetchField AS MVALUE FROM aTable [WHERE aWhereClause]: the value of the first row.
    QVariant SingleValueFetch(const QString& aFetchField, const QString& aTable,
                              const QString& aWhereClause);

    void StartTransaction(TTransIsolationLevel aTransIsolationLevel);
    // Without an open transaction these do nothing.
    void Commit();
    void Rollback();

    // Dialect conversions of the connected kind.
    QString ServerBooleanToStr(bool aBool) const;
    bool ServerStrToBoolean(const QString& aBoolString) const;
    QString ServerDateTimeToStr(TDateTime aDate) const;
    QString ServerFloatToStr(double aFloat) const;
    QString ServerSQLUpperCase(const QString& aStringToDecorate) const;
    TDateTime ServerDateTime();

    // Ids and schema version.
    int GetNewID(const QString& aTableName, int aIncrement);
    bool InquireSysTables();
    void CreateSysTables();
    int DBVersion();
    void CreateSysDbInfo(int aStartingVersion);
    int IncDBVersion();
    // Runs one upgrade script; the new version, or -1 after a failure (shown to the user).
    int SingleVersionUpdate(const QStringList& aSQLList);
    void CreateDBBackupFile(int aVersionNo);

    // The pause of the reconnect before an "<EXECUTE>" command (cDBReconnectSleepTimeMs).
    void SetReconnectSleepTimeMs(int aMs) { FReconnectSleepTimeMs = aMs; }
    // Number of reconnects the upgrade runner made since the connection was made.
    int ReconnectCount() const { return FReconnectCount; }

  private:
    void CheckConnectStatus() const;
    QString Msg(const char* aMethod, const QString& aText) const;
    QString PrepareSQL(const QString& aSQL) const;
    QSqlQuery RunQuery(const QString& aSQL);
    // The failure of a statement, told in words when the file database cannot be written.
    EDatabaseError StatementError(const QSqlError& aError) const;
    void OpenDriver();
    void Reconnect();

    QString FConnectionName;
    QSqlDatabase FDatabase;
    TQORServerDBTypes FDBType = dtUnknown;
    QString FDBHost, FDBPath, FUserName, FPassword;
    TTransIsolationLevel FTransIsolationLevel = xilReadCommitted;
    bool FWithinTransaction = false;
    TQORDialect FDialect;
    _DBUpdater FDBUpdater;
    bool FSysTablesThere = false;
    int FReconnectSleepTimeMs = cDBReconnectSleepTimeMs;
    int FReconnectCount = 0;
};

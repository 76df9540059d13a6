// Id generation over SYSTABLES, the schema version in SYSDBINFO, the upgrade-script
// runner and the backup before an upgrade.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <climits>
#include <cmath>

#include "QORDatabase.h"
#include "Utils.h"

namespace {
QString L(const char* aText) {
    return QString::fromLatin1(aText);
}
}  // namespace

// The answer is the highest id of a block of aIncrement ids: with an increment of 10 and an answer
// of 150 the caller owns 141 to 150. The counter row is created if absent, raised and read back in
// one transaction; a failure within it rolls back and is raised again.
int TQORDatabase::GetNewID(const QString& aTableName, int aIncrement) {
    QOR_ASSERT(aIncrement > 0, Msg("GetNewID", QStringLiteral("Increment must be greater than 0")));
    // Upper case gives all spellings of a table name the same counter row.
    const QString tableName = aTableName.trimmed().toUpper();
    QOR_ASSERT(!tableName.isEmpty() && tableName.size() <= cTblSysTables_TableNameLen,
               Msg("GetNewID", QStringLiteral("Illegal table name \"%1\"").arg(tableName)));
    CheckConnectStatus();
    // The counter must be read and raised in a transaction of its own: inside a caller's
    // transaction a rollback there would hand the same ids out again.
    if (FWithinTransaction) {
        throw Exception(Msg("StartTransaction", QStringLiteral("Already within transaction.")));
    }
    // Another program on the same database may have created the table since Connect.
    if (!FSysTablesThere) FSysTablesThere = InquireSysTables();
    if (!FSysTablesThere) CreateSysTables();

    const QString where =
        QStringLiteral("%1=%2").arg(L(cTblSysTables_TableName), TQORDialect::QuotedStr(tableName));
    StartTransaction(xilRepeatableRead);
    try {
        const int count = QORVariantToInteger(
            SingleValueFetch(QStringLiteral("COUNT(*)"), L(cTblSysTables), where));
        if (count == 0) {
            // The new row starts one below the first id, since the UPDATE that follows adds the
            // increment: a start value of 1 would store 0, and an increment of 1 then yields id 1.
            ExecuteDirect(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES(%4, %5)")
                              .arg(L(cTblSysTables), L(cTblSysTables_TableName),
                                   L(cTblSysTables_HighestID), TQORDialect::QuotedStr(tableName))
                              .arg(cIDGenerationStartValue - 1));
        }
        ExecuteDirect(QString::fromLatin1(cSQLUpdateTemplate)
                          .arg(L(cTblSysTables), L(cTblSysTables_HighestID),
                               L(cTblSysTables_HighestID), QString::number(aIncrement),
                               L(cTblSysTables_TableName), TQORDialect::QuotedStr(tableName)));
        // Read back before Commit, while the transaction still holds the changed row, so the value
        // is this caller's own.
        const int id = QORVariantToInteger(
            SingleValueFetch(L(cTblSysTables_HighestID), L(cTblSysTables), where));
        Commit();
        return id;
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
            // The first failure is the one the caller must see.
        }
        throw;
    }
}

bool TQORDatabase::InquireSysTables() {
    try {
        SingleValueFetch(QStringLiteral("COUNT(*)"), L(cTblSysTables), QString());
        return true;
    } catch (...) {
        return false;
    }
}

void TQORDatabase::CreateSysTables() {
    ExecuteDirect(
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(31) NOT NULL, %3 INTEGER)")
            .arg(L(cTblSysTables), L(cTblSysTables_TableName), L(cTblSysTables_HighestID)));
    ExecuteDirect(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2_PK PRIMARY KEY (%3)")
                      .arg(L(cTblSysTables), L(cTblSysTables), L(cTblSysTables_TableName)));
    // Set only after both statements succeeded, so a failure makes the next GetNewID look for the
    // table again.
    FSysTablesThere = true;
}

int TQORDatabase::DBVersion() {
    CheckConnectStatus();
    try {
        const QVariant value =
            SingleValueFetch(L(cTblSysDBInfo_DBVersion), L(cTblSysDBInfo), QString());
        if (value.isNull()) {
            throw Exception(Msg("DBVersion", QStringLiteral("The database version is empty")));
        }
        // A stored 3.5 must not pass as version 4, nor a text as any version.
        bool ok = false;
        const double version = value.toDouble(&ok);
        // A value such as 3.5 differs from its truncated 3 and is refused. The range test has to
        // come before the cast, because converting a double outside the int range is undefined.
        if (!ok || version != std::trunc(version) || version < INT_MIN || version > INT_MAX) {
            throw Exception(Msg("DBVersion", QStringLiteral("The database version \"%1\" is not "
                                                            "a whole number")
                                                 .arg(value.toString())));
        }
        return static_cast<int>(version);
    } catch (...) {
        // Only a missing table is created; any other failure (a locked or damaged
        // database, an empty table) must reach the caller instead of a new version.
        const QStringList tables = FDatabase.tables(QSql::Tables);
        for (const QString& table : tables) {
            if (table.compare(L(cTblSysDBInfo), Qt::CaseInsensitive) == 0) throw;
        }
    }
    CreateSysDbInfo(1);
    return 1;
}

void TQORDatabase::CreateSysDbInfo(int aStartingVersion) {
    ExecuteDirect(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)")
                      .arg(L(cTblSysDBInfo), L(cTblSysDBInfo_DBVersion)));
    // The table is meant to hold a single row: DBVersion reads it and IncDBVersion updates it
    // without a condition.
    ExecuteDirect(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(L(cTblSysDBInfo), L(cTblSysDBInfo_DBVersion))
                      .arg(aStartingVersion));
}

int TQORDatabase::IncDBVersion() {
    const int version = DBVersion();
    ExecuteDirect(QStringLiteral("UPDATE %1 SET %2=%3")
                      .arg(L(cTblSysDBInfo), L(cTblSysDBInfo_DBVersion))
                      .arg(version + 1));
    return DBVersion();
}

// Joins script lines with single spaces into one command until a marker line runs it. The lines
// ALTER TABLE A and ADD B INTEGER followed by an EXECUTE marker run ALTER TABLE A ADD B INTEGER
// after a reconnect; a COMMIT marker runs the command without reconnecting. Empty lines and lines
// starting with two slashes are skipped. Success answers the raised version, a reported failure
// answers -1.
int TQORDatabase::SingleVersionUpdate(const QStringList& aSQLList) {
    QString command;
    bool pending = false;
    auto execute = [&](bool aReconnect) {
        if (aReconnect) Reconnect();
        // The text is cleared only after the statement succeeded, so the error message below can
        // show the SQL that failed.
        ExecuteDirect(command);
        command.clear();
        pending = false;
    };
    try {
        for (const QString& line : aSQLList) {
            if (!line.isEmpty() && !line.startsWith(QStringLiteral("//"))) {
                const QString upper = line.toUpper();
                // Markers match in any case but must fill the whole line; with blanks around it a
                // marker becomes part of the SQL.
                const bool isExecute = upper == QStringLiteral("<EXECUTE>");
                if (!isExecute && upper != QStringLiteral("<COMMIT>")) {
                    command = pending ? command + QLatin1Char(' ') + line : line;
                    pending = true;
                } else if (pending) {
                    execute(isExecute);
                }
            }
            YieldNow();
        }
        // A script may end without a marker; the remaining command then runs as if EXECUTE
        // followed.
        if (pending) execute(true);
        return IncDBVersion();
    } catch (const std::exception& e) {
        const QString message = dynamic_cast<const Exception*>(&e)
                                    ? static_cast<const Exception&>(e).Message()
                                    : QString::fromUtf8(e.what());
        ErrorMes(QStringLiteral("Database update error !\rReport the following error message to "
                                "technical support:\r\rSQL= \"%1\", Message= \"%2\"")
                     .arg(command, message));
        return -1;
    }
}

void TQORDatabase::CreateDBBackupFile(int aVersionNo) {
    if (FDBType != dtFirebirdEmbedded) return;
    // The server time is asked for while the database is still open; the file is copied only after
    // the close.
    const QDateTime now = DateTimeToQDateTime(ServerDateTime());
    FDatabase.close();
    const QDate d = now.date();
    const QTime t = now.time();
    // Fixed widths with leading zeros make the backups of one version sort by time: for version 7
    // at 9:05:07 the name ends in 090507.fdb, after the date.
    const QString suffix =
        QString::asprintf("_Backup_v%d_%.4d%.2d%.2d%.2d%.2d%.2d.fdb", aVersionNo, d.year(),
                          d.month(), d.day(), t.hour(), t.minute(), t.second());
    const QFileInfo database(FDBPath);
    const QString target = database.dir().filePath(database.completeBaseName() + suffix);
    bool copied = false;
    try {
        copied = FileCopy(FDBPath, target);
    } catch (...) {
        OpenDriver();
        throw;
    }
    // The database is reopened before a failed copy is reported, just as when FileCopy raises, so
    // that a copy error does not leave it closed.
    OpenDriver();
    // An upgrade must not go on believing it has a backup.
    if (!copied) {
        throw Exception(Msg("CreateDBBackupFile",
                            QStringLiteral("Could not copy the database file to %1").arg(target)));
    }
}

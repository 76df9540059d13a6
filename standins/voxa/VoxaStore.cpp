/*
 * Maps substances, their attributes and their metabolite relations onto three SQLite tables over
 * one connection, opened by the constructor and closed by the destructor. The query and edit
 * methods prepare a short-lived Statement, bind its values, step it and copy the results into Qt
 * types. SQLite failures from preparing or stepping surface as Error. The edit methods open no
 * transaction themselves, so a caller that needs several edits to succeed or fail together puts
 * them between Begin and Commit, or calls Rollback.
 */
#include "VoxaStore.h"

#include <QDir>
#include <QFileInfo>

namespace voxa {

// One prepared statement; values are bound by position (1-based), never pasted.
class Store::Statement {
  public:
    Statement(sqlite3* aDB, const char* aSql) : FDB(aDB) {
        // On failure SQLite leaves FStatement null, so nothing leaks although the destructor does
        // not run after this throw.
        if (sqlite3_prepare_v2(aDB, aSql, -1, &FStatement, nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("Substance database: %1").arg(sqlite3_errmsg(aDB)));
    }
    ~Statement() { sqlite3_finalize(FStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int aIndex, const QString& aText) {
        const QByteArray text = aText.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text dies on
        // return while the statement runs later. A null QString arrives as empty text, not as SQL
        // NULL, and so passes the NOT NULL columns.
        sqlite3_bind_text(FStatement, aIndex, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int aIndex, int aValue) {
        sqlite3_bind_int(FStatement, aIndex, aValue);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        // A write does all its work in the first step and ends with SQLITE_DONE, so its callers
        // ignore the false. A broken constraint shows up here and throws.
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw Error(QStringLiteral("Substance database: %1").arg(sqlite3_errmsg(FDB)));
    }
    QString Text(int aColumn) const {
        // SQLite's pointer lasts until the next step or finalize, hence the copy into a QString.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, aColumn));
        return text ? QString::fromUtf8(text) : QString();
    }
    int Integer(int aColumn) const { return sqlite3_column_int(FStatement, aColumn); }

  private:
    // Borrowed from the Store, for error texts; never closed here.
    sqlite3* FDB;
    sqlite3_stmt* FStatement = nullptr;
};

Store::Store(const QString& aPath) : FPath(aPath) {
    // SQLite creates a missing file but not missing folders.
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    const QByteArray path = aPath.toUtf8();
    if (sqlite3_open_v2(path.constData(), &FDB, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the error text, so read that
        // before closing it.
        const QString reason = FDB ? QString::fromUtf8(sqlite3_errmsg(FDB)) : QString();
        sqlite3_close(FDB);
        FDB = nullptr;
        throw Error(QStringLiteral("Cannot open the substance database %1: %2").arg(aPath, reason));
    }
    // The destructor does not run when a constructor throws, so the connection has to be closed
    // here.
    try {
        // SQLite leaves foreign keys off by default, per connection. Without this the cascades
        // below would not run, and removing a substance would leave its attributes and relations
        // behind.
        Execute("PRAGMA foreign_keys = ON");
        // Codes compare without regard to ASCII case, so "Abc" and "ABC" collide; GUIDs compare
        // exactly.
        Execute(
            "CREATE TABLE IF NOT EXISTS substances (guid TEXT PRIMARY KEY, "
            "code TEXT NOT NULL UNIQUE COLLATE NOCASE, locked INTEGER NOT NULL DEFAULT 0)");
        Execute(
            "CREATE TABLE IF NOT EXISTS attributes (guid TEXT NOT NULL REFERENCES "
            "substances(guid) ON DELETE CASCADE, name TEXT NOT NULL COLLATE NOCASE, "
            "value TEXT NOT NULL, PRIMARY KEY (guid, name))");
        // Both ends cascade: deleting a substance drops the relations in which it is parent as
        // well as those in which it is metabolite.
        Execute(
            "CREATE TABLE IF NOT EXISTS metabolites (parent TEXT NOT NULL REFERENCES "
            "substances(guid) ON DELETE CASCADE, metabolite TEXT NOT NULL REFERENCES "
            "substances(guid) ON DELETE CASCADE, compartment INTEGER NOT NULL, "
            "fraction TEXT NOT NULL, PRIMARY KEY (parent, metabolite, compartment))");
    } catch (...) {
        sqlite3_close(FDB);
        FDB = nullptr;
        throw;
    }
}

Store::~Store() {
    // A transaction still open at this point is rolled back by SQLite.
    sqlite3_close(FDB);
}

void Store::Execute(const char* aSql) const {
    char* message = nullptr;
    if (sqlite3_exec(FDB, aSql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        // SQLite allocated the message; it is freed after the copy and before the throw.
        sqlite3_free(message);
        throw Error(QStringLiteral("Substance database: %1").arg(text));
    }
}

// SQLite transactions do not nest: a second Begin before Commit or Rollback throws.
void Store::Begin() {
    Execute("BEGIN");
}
void Store::Commit() {
    Execute("COMMIT");
}
void Store::Rollback() {
    Execute("ROLLBACK");
}

QStringList Store::SubstanceGUIDs() const {
    Statement select(FDB, "SELECT guid FROM substances ORDER BY rowid");
    QStringList guids;
    while (select.Step()) guids.append(select.Text(0));
    return guids;
}

bool Store::Exists(const QString& aGUID) const {
    Statement select(FDB, "SELECT 1 FROM substances WHERE guid = ?");
    return select.Bind(1, aGUID).Step();
}

QString Store::Code(const QString& aGUID) const {
    Statement select(FDB, "SELECT code FROM substances WHERE guid = ?");
    return select.Bind(1, aGUID).Step() ? select.Text(0) : QString();
}

QString Store::GUIDOfCode(const QString& aCode) const {
    Statement select(FDB, "SELECT guid FROM substances WHERE code = ?");
    // Empty means that no substance has the code, which UniqueCode and PutSubstance rely on. The
    // column's NOCASE applies, so "abc" finds "ABC".
    return select.Bind(1, aCode).Step() ? select.Text(0) : QString();
}

bool Store::Locked(const QString& aGUID) const {
    Statement select(FDB, "SELECT locked FROM substances WHERE guid = ?");
    // An unknown GUID counts as unlocked.
    return select.Bind(1, aGUID).Step() && select.Integer(0) != 0;
}

QMap<QString, QString> Store::Attributes(const QString& aGUID) const {
    Statement select(FDB, "SELECT name, value FROM attributes WHERE guid = ?");
    select.Bind(1, aGUID);
    QMap<QString, QString> attributes;
    while (select.Step()) attributes.insert(select.Text(0), select.Text(1));
    return attributes;
}

QString Store::UniqueCode(const QString& aCode) const {
    QString code = aCode;
    // The number is appended to aCode, not to the previous try. With "A" and "a_1" taken, "A" and
    // "A_1" are both found in use and "A_2" is returned.
    for (int n = 1; !GUIDOfCode(code).isEmpty(); ++n)
        code = aCode + QLatin1Char('_') + QString::number(n);
    return code;
}

void Store::PutSubstance(const QString& aGUID, const QString& aCode, bool aLocked) {
    // Checked first to give a clear message, since the upsert handles conflicts on guid alone. A
    // substance may keep its own code or change its case, because the owner is then aGUID itself.
    const QString owner = GUIDOfCode(aCode);
    if (!owner.isEmpty() && owner != aGUID)
        throw Error(QStringLiteral("Substance code %1 is already in use").arg(aCode));
    // Updating in place keeps the row, and with it the attributes and relations; a REPLACE would
    // delete it first and set off the cascades.
    Statement upsert(FDB,
                     "INSERT INTO substances (guid, code, locked) VALUES (?, ?, ?) "
                     "ON CONFLICT (guid) DO UPDATE SET code = excluded.code, "
                     "locked = excluded.locked");
    upsert.Bind(1, aGUID).Bind(2, aCode).Bind(3, aLocked ? 1 : 0).Step();
}

void Store::PutAttribute(const QString& aGUID, const QString& aName, const QString& aValue) {
    // Names match without regard to case: writing "abc" over "ABC" changes the value and keeps the
    // spelling "ABC". An unknown GUID breaks the foreign key and throws.
    Statement upsert(FDB,
                     "INSERT INTO attributes (guid, name, value) VALUES (?, ?, ?) "
                     "ON CONFLICT (guid, name) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, aGUID).Bind(2, aName).Bind(3, aValue).Step();
}

void Store::RemoveAttribute(const QString& aGUID, const QString& aName) {
    // Removing an attribute that is absent does nothing and is no error.
    Statement remove(FDB, "DELETE FROM attributes WHERE guid = ? AND name = ?");
    remove.Bind(1, aGUID).Bind(2, aName).Step();
}

void Store::RemoveSubstance(const QString& aGUID) {
    Statement remove(FDB, "DELETE FROM substances WHERE guid = ?");
    remove.Bind(1, aGUID).Step();
}

std::vector<Relation> Store::Metabolites(const QString& aParent, int aCompartment) const {
    Statement select(FDB,
                     "SELECT metabolite, fraction FROM metabolites WHERE parent = ? AND "
                     "compartment = ? ORDER BY rowid");
    select.Bind(1, aParent).Bind(2, aCompartment);
    std::vector<Relation> relations;
    while (select.Step())
        relations.push_back(Relation{aParent, select.Text(0), aCompartment, select.Text(1)});
    return relations;
}

std::vector<Relation> Store::AllMetabolites(const QString& aParent) const {
    // Compartments come mixed, in row order, not grouped.
    Statement select(FDB,
                     "SELECT metabolite, compartment, fraction FROM metabolites WHERE parent = ? "
                     "ORDER BY rowid");
    select.Bind(1, aParent);
    std::vector<Relation> relations;
    while (select.Step())
        relations.push_back(Relation{aParent, select.Text(0), select.Integer(1), select.Text(2)});
    return relations;
}

bool Store::RelationExists(const QString& aParent, const QString& aMetabolite, int aCompartment,
                           Relation* aRelation) const {
    Statement select(FDB,
                     "SELECT fraction FROM metabolites WHERE parent = ? AND metabolite = ? AND "
                     "compartment = ?");
    select.Bind(1, aParent).Bind(2, aMetabolite).Bind(3, aCompartment);
    if (!select.Step()) return false;
    // Written on a match; otherwise the caller's Relation stays untouched.
    if (aRelation) *aRelation = Relation{aParent, aMetabolite, aCompartment, select.Text(0)};
    return true;
}

void Store::PutRelation(const Relation& aRelation) {
    // A repeated parent, metabolite and compartment replaces the fraction and keeps the row's
    // place in the listing order. The fraction is stored as given, without parsing.
    Statement upsert(FDB,
                     "INSERT INTO metabolites (parent, metabolite, compartment, fraction) "
                     "VALUES (?, ?, ?, ?) ON CONFLICT (parent, metabolite, compartment) "
                     "DO UPDATE SET fraction = excluded.fraction");
    upsert.Bind(1, aRelation.Parent)
        .Bind(2, aRelation.Metabolite)
        .Bind(3, aRelation.Compartment)
        .Bind(4, aRelation.Fraction)
        .Step();
}

void Store::RemoveRelation(const QString& aParent, const QString& aMetabolite, int aCompartment) {
    Statement remove(FDB,
                     "DELETE FROM metabolites WHERE parent = ? AND metabolite = ? AND "
                     "compartment = ?");
    remove.Bind(1, aParent).Bind(2, aMetabolite).Bind(3, aCompartment).Step();
}

}  // namespace voxa

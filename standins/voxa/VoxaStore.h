#pragma once
// The stand-in substance library's data: substances with their attributes and the
// metabolite relations, kept in one SQLite file. Every statement binds its values.
//
// Substances: a GUID, a unique code, a lock flag (imported defaults are locked: the
// editor shows them read-only) and attributes name=value (texts; numbers with ".").
// Metabolite relations: parent, metabolite, compartment (1 soil, 2 surface water,
// 3 sediment, 4 recirculation water) and the fraction of the parent formed into it.

#include <sqlite3.h>

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace voxa {

// A failure the library reports through GetLastError.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& aText) : std::runtime_error(aText.toStdString()) {}
};

struct Relation {
    QString Parent;
    QString Metabolite;
    int Compartment = 0;
    QString Fraction;
};

class Store {
  public:
    explicit Store(const QString& aPath);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const QString& Path() const { return FPath; }

    QStringList SubstanceGUIDs() const;
    bool Exists(const QString& aGUID) const;
    QString Code(const QString& aGUID) const;
    QString GUIDOfCode(const QString& aCode) const;
    bool Locked(const QString& aGUID) const;
    // The attributes by name (SubstanceGUID and SubstanceCode are not among them).
    QMap<QString, QString> Attributes(const QString& aGUID) const;
    // The code itself when unused, else the code followed by _1, _2 ... that is unused.
    QString UniqueCode(const QString& aCode) const;

    // Creates the substance when aGUID is new; refuses a code used by another substance.
    void PutSubstance(const QString& aGUID, const QString& aCode, bool aLocked);
    void PutAttribute(const QString& aGUID, const QString& aName, const QString& aValue);
    void RemoveAttribute(const QString& aGUID, const QString& aName);
    void RemoveSubstance(const QString& aGUID);

    // The relations of a parent in a compartment, in the order they were made.
    std::vector<Relation> Metabolites(const QString& aParent, int aCompartment) const;
    std::vector<Relation> AllMetabolites(const QString& aParent) const;
    bool RelationExists(const QString& aParent, const QString& aMetabolite, int aCompartment,
                        Relation* aRelation = nullptr) const;
    void PutRelation(const Relation& aRelation);
    void RemoveRelation(const QString& aParent, const QString& aMetabolite, int aCompartment);

    void Begin();
    void Commit();
    void Rollback();

  private:
    class Statement;
    void Execute(const char* aSql) const;

    QString FPath;
    sqlite3* FDB = nullptr;
};

}  // namespace voxa

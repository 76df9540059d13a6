/*
 * Builds the crop classification tree from one joined and sorted query, and answers look-ups by
 * dotted crop code. CreateDTG_List walks the rows once, starts new nodes where an id differs from
 * the row before, and puts the finished tree into the single list slot. GetDTGObject then descends
 * that tree id by id, and GetDTGCaption builds on the node it finds. The list owns its nodes, so a
 * pointer handed out by a look-up ends with RemoveDTG_List or with the next successful
 * CreateDTG_List.
 */
#include "TDTG_unit.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "QORDatabaseConnection.h"
#include "QORException.h"

namespace {

// The one slot that owns the tree. It stays null until a list has been read completely, and
// look-ups take null as "nothing found".
std::unique_ptr<TDTGList>& TheList() {
    static std::unique_ptr<TDTGList> list;
    return list;
}

// CreateDTG_List depends on the ORDER BY: rows of one node must follow each other, or the node
// would be added twice. The inner join drops cultivation groups without crop groups, while the
// left joins keep crop groups without subgroups and subgroups without crops, with NULL in the
// lower columns. ReadLevel puts the aliases _1 to _4 together again, so both must change together.
const QStringList cDTGQuery = {
    QStringLiteral(" SELECT DTG_TeeltGroepen.TeeltgroepID, DTG_TeeltGroepen.Caption as Caption_1, "
                   "DTG_TeeltGroepen.Available as Available_1, DTG_TeeltGroepen.CultivationType "
                   "as CultivationType_1,"),
    QStringLiteral("       DTG_GewasGroepen.GewasgroepID, DTG_GewasGroepen.Caption as Caption_2, "
                   "DTG_GewasGroepen.Available as Available_2, DTG_Gewasgroepen.CultivationType "
                   "as CultivationType_2,"),
    QStringLiteral("       DTG_SubgewasGroepen.SubGewasgroepID, DTG_SubgewasGroepen.Caption as "
                   "Caption_3, DTG_SubgewasGroepen.Available as Available_3, "
                   "DTG_SubgewasGroepen.CultivationType as CultivationType_3,"),
    QStringLiteral("       DTG_Gewassen.GewasID, DTG_Gewassen.Caption as Caption_4, "
                   "DTG_Gewassen.Available as Available_4, DTG_Gewassen.CultivationType as "
                   "CultivationType_4 "),
    QStringLiteral(" FROM DTG_TeeltGroepen INNER JOIN ((DTG_GewasGroepen LEFT JOIN "
                   "DTG_SubgewasGroepen ON"),
    QStringLiteral("     (DTG_GewasGroepen.GewasgroepID = DTG_SubgewasGroepen.GewasgroepID) AND "
                   "(DTG_GewasGroepen.TeeltgroepID = DTG_SubgewasGroepen.TeeltgroepID))"),
    QStringLiteral("      LEFT JOIN DTG_Gewassen ON (DTG_SubgewasGroepen.SubGewasgroepID = "
                   "DTG_Gewassen.SubgewasgroepID)"),
    QStringLiteral("      AND (DTG_SubgewasGroepen.GewasgroepID = DTG_Gewassen.GewasgroepID) AND "
                   "(DTG_SubgewasGroepen.TeeltgroepID = DTG_Gewassen.TeeltgroepID))"),
    QStringLiteral("      ON DTG_TeeltGroepen.TeeltgroepID = DTG_GewasGroepen.TeeltgroepID"),
    QStringLiteral(" ORDER BY DTG_TeeltGroepen.TeeltgroepID, DTG_GewasGroepen.GewasgroepID, "
                   "DTG_SubgewasGroepen.SubGewasgroepID, DTG_Gewassen.GewasID;")};

// The columns of one level of a result row; a NULL of an outer join reads as 0, empty
// texts and false.
struct TLevel {
    int ID = 0;
    QString Caption;
    bool Available = false;
    QString CultivationType;
};

// aLevel only chooses the alias suffix: level 2 reads Caption_2, Available_2 and
// CultivationType_2. The id columns have no alias and are read by the name passed in.
TLevel ReadLevel(const QSqlQuery& aQuery, TQORDatabase* aDatabase, const char* aIDColumn,
                 int aLevel) {
    TLevel level;
    const QVariant id = aQuery.value(QLatin1String(aIDColumn));
    level.ID = id.isNull() ? 0 : id.toInt();
    const QString suffix = QStringLiteral("_%1").arg(aLevel);
    level.Caption = aQuery.value(QStringLiteral("Caption") + suffix).toString();
    const QString available = aQuery.value(QStringLiteral("Available") + suffix).toString();
    // The empty text is settled first, so a NULL from an outer join never reaches
    // ServerStrToBoolean and counts as not available.
    level.Available = !available.trimmed().isEmpty() && aDatabase->ServerStrToBoolean(available);
    level.CultivationType = aQuery.value(QStringLiteral("CultivationType") + suffix).toString();
    return level;
}

int StrToInt(const QString& aText) {
    bool ok = false;
    const int value = aText.toInt(&ok);
    // toInt answers 0 for text it cannot read, so without this check an empty part of a code, as
    // in "3..1", would pass for id 0.
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(aText));
    return value;
}

// The digit of a cultivation type as the nodes list them: 3 is counted as 2.
QString CultTypeDigit(int aCultType) {
    return QString::number(aCultType == 3 ? 2 : aCultType);
}

}  // namespace

TDTGObject::TDTGObject(int aTeeltGroepID, const QString& aCaption, bool aAvailable,
                       const QString& aCultivationType)
    : FTeeltGroepID(aTeeltGroepID),
      FCaption(aCaption),
      FAvailable(aAvailable),
      FCultivationType(aCultivationType) {}

// Takes ownership and answers a plain pointer. It stays valid while the vector grows, because only
// the owning pointers move and not the nodes; CreateDTG_List keeps such pointers from row to row.
TDTGObject* TDTGObject::AddItem(std::unique_ptr<TDTGObject> aItem) {
    FItemsList.push_back(std::move(aItem));
    return FItemsList.back().get();
}

TDTGObject* TDTGObject::GetItemByID(int aID) const {
    // The virtual getID gives the id of the child's own level, so ids need to be unique only among
    // siblings.
    for (const auto& item : FItemsList)
        if (item->getID() == aID) return item.get();
    return nullptr;
}

QString TDTGObject::getCropCode() const {
    return QString::number(FTeeltGroepID);
}

int TDTGObject::getID() const {
    return FTeeltGroepID;
}

// Each level derives from the one above, so a node carries all ids of its path and needs no
// pointer to its parent to build its crop code. The caption, availability and cultivation types
// are those of the node itself.
TGewasGroep::TGewasGroep(int aTeeltGroepID, int aGewasGroepID, const QString& aCaption,
                         bool aAvailable, const QString& aCultivationType)
    : TTeeltGroep(aTeeltGroepID, aCaption, aAvailable, aCultivationType),
      FGewasGroepID(aGewasGroepID) {}

QString TGewasGroep::getCropCode() const {
    return QStringLiteral("%1.%2").arg(TeeltGroepID()).arg(FGewasGroepID);
}

TSubgewasGroep::TSubgewasGroep(int aTeeltGroepID, int aGewasGroepID, int aSubgewasGroepID,
                               const QString& aCaption, bool aAvailable,
                               const QString& aCultivationType)
    : TGewasGroep(aTeeltGroepID, aGewasGroepID, aCaption, aAvailable, aCultivationType),
      FSubgewasGroepID(aSubgewasGroepID) {}

QString TSubgewasGroep::getCropCode() const {
    return QStringLiteral("%1.%2.%3").arg(TeeltGroepID()).arg(GewasGroepID()).arg(FSubgewasGroepID);
}

TGewas::TGewas(int aTeeltGroepID, int aGewasGroepID, int aSubgewasGroepID, int aGewasID,
               const QString& aCaption, bool aAvailable, const QString& aCultivationType)
    : TSubgewasGroep(aTeeltGroepID, aGewasGroepID, aSubgewasGroepID, aCaption, aAvailable,
                     aCultivationType),
      FGewasID(aGewasID) {}

QString TGewas::getCropCode() const {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TeeltGroepID())
        .arg(GewasGroepID())
        .arg(SubgewasGroepID())
        .arg(FGewasID);
}

const TDTGList* DTG_List() {
    return TheList().get();
}

bool CreateDTG_List(TQORDatabase* aDatabase) {
    TQORDatabase* database =
        aDatabase != nullptr ? aDatabase : TQORDatabaseConnection::GetSingleton()->QORDatabase();
    // The tree grows in a local list, so an exception on the way leaves the list read before in
    // place.
    auto list = std::make_unique<TDTGList>();
    std::unique_ptr<QSqlQuery> query;
    database->OpenQuery(cDTGQuery, query);
    TDTGObject* teeltGroep = nullptr;
    TDTGObject* gewasGroep = nullptr;
    TDTGObject* subgewasGroep = nullptr;
    int previous[4] = {0, 0, 0, 0};
    // The first row starts every level, whatever its ids.
    bool first = true;
    // The loop tests isValid before the first next, so it counts on OpenQuery leaving the query on
    // its first row. A result without rows gives an empty list, not null.
    for (; query->isValid(); query->next()) {
        const TLevel t = ReadLevel(*query, database, "TeeltgroepID", 1);
        // The case of this name differs from the query's; Qt ignores case when it finds a column
        // by name.
        const TLevel g = ReadLevel(*query, database, "GewasGroepID", 2);
        const TLevel s = ReadLevel(*query, database, "SubGewasGroepID", 3);
        const TLevel c = ReadLevel(*query, database, "GewasID", 4);
        const bool newT = first || t.ID != previous[0];
        const bool newG = newT || g.ID != previous[1];
        const bool newS = newG || s.ID != previous[2];
        const bool newC = newS || c.ID != previous[3];
        if (newT) {
            list->push_back(
                std::make_unique<TTeeltGroep>(t.ID, t.Caption, t.Available, t.CultivationType));
            teeltGroep = list->back().get();
        }
        if (newG) {
            gewasGroep = teeltGroep->AddItem(std::make_unique<TGewasGroep>(
                t.ID, g.ID, g.Caption, g.Available, g.CultivationType));
        }
        if (newS) {
            subgewasGroep = gewasGroep->AddItem(std::make_unique<TSubgewasGroep>(
                t.ID, g.ID, s.ID, s.Caption, s.Available, s.CultivationType));
        }
        if (newC) {
            subgewasGroep->AddItem(std::make_unique<TGewas>(t.ID, g.ID, s.ID, c.ID, c.Caption,
                                                            c.Available, c.CultivationType));
        }
        previous[0] = t.ID;
        previous[1] = g.ID;
        previous[2] = s.ID;
        previous[3] = c.ID;
        first = false;
    }
    // A failed fetch is no end of the data.
    if (query->lastError().isValid()) throw EDatabaseError(query->lastError().text());
    // Replacing the list frees the earlier tree with all its nodes.
    TheList() = std::move(list);
    return true;
}

void RemoveDTG_List() {
    TheList().reset();
}

TDTGObject* GetDTGObject(const QString& aCropCode) {
    const TDTGList* list = DTG_List();
    // A bare cultivation group is refused too: "3" gives null even when group 3 exists.
    if (list == nullptr || !aCropCode.contains(QLatin1Char('.'))) return nullptr;
    const QStringList ids = aCropCode.split(QLatin1Char('.'));
    const int teeltGroepID = StrToInt(ids.first());
    TDTGObject* found = nullptr;
    for (const auto& group : *list) {
        if (group->getID() == teeltGroepID) {
            found = group.get();
            break;
        }
    }
    if (found == nullptr) return nullptr;
    // Crop group, subgroup and crop: at most three levels below the cultivation group.
    for (int level = 1; level < ids.size() && level <= 3; ++level) {
        TDTGObject* child = found->GetItemByID(StrToInt(ids[level]));
        if (child == nullptr) break;
        found = child;
    }
    return found;
}

// For a code that matches only in part, this is the caption of the deepest node found, and the
// cultivation type is checked against that node.
QString GetDTGCaption(const QString& aCropCode, int aCultType) {
    const TDTGObject* object = GetDTGObject(aCropCode);
    if (object == nullptr) return QString();
    if (CultivationTypeOK(object, aCultType)) return object->Caption();
    return object->Caption() + QStringLiteral(" Error: wrong cultivation type");
}

QString GetNodeCaption(const TDTGObject* aObject) {
    return QStringLiteral("%1. %2").arg(aObject->CropCode(), aObject->Caption());
}

// Looks for the digit in the node's text: with "12", types 1, 2 and 3 pass, 3 because it is
// counted as 2, and 4 fails. A node with an empty text passes none. aObject must not be null.
bool CultivationTypeOK(const TDTGObject* aObject, int aCultType) {
    return aObject->CultivationType().contains(CultTypeDigit(aCultType));
}

/*
 * Runs the life of a row list, from filtered loading through cursor movement and changes to
 * closing. Conditions and order are collected first and handed over in ReadRows, which fills the
 * list that Open created and puts the cursor on the first row. An absent FObjectList means closed,
 * which is not the same as open but empty, and AssertOpen guards methods that need the list. Rows
 * save and delete themselves; the list owns them and adjusts FObjectListIndex as they come and go.
 */
#include "QORDatabaseClass.h"

#include <algorithm>

#include "QORClassName.h"
#include "QORDatabaseConnection.h"
#include "QORRecordSet.h"

TQORDatabaseClass::TQORDatabaseClass() {
    Close();
}

TQORDatabaseClass::~TQORDatabaseClass() {
    // Destruction must not raise: rows still unsaved are dropped with the list.
    FObjectList.reset();
}

QString TQORDatabaseClass::MessagePrefix(const char* aMethod) const {
    return QORClassName(*this) + u'.' + QLatin1String(aMethod) + QStringLiteral(" : ");
}

void TQORDatabaseClass::AssertOpen(const char* aMethod) const {
    QOR_ASSERT(FObjectList.has_value(),
               MessagePrefix(aMethod) + QStringLiteral("Objectlist not assigned"));
}

void TQORDatabaseClass::_CanInsert() {
    AssertOpen("_CanInsert");
    if (FObjectListLocked)
        throw EQORStateValueError(QStringLiteral("The list of items is locked for inserts"));
}

bool TQORDatabaseClass::CanInsert() {
    try {
        _CanInsert();
        return true;
    } catch (const EQORStateValueError&) {
        return false;
    }
}

void TQORDatabaseClass::Open() {
    Close();
    FObjectList.emplace();
}

void TQORDatabaseClass::Close() {
    if (FObjectList) {
        // The whole list is checked before a row is freed, so a refusal leaves list and cursor as
        // they were. Filter, order and lock are not reset here and apply again after the next
        // Open.
        for (const auto& item : *FObjectList) {
            if (item->ItemState() == isEdited || item->ItemState() == isInserted)
                throw Exception(
                    MessagePrefix("Close") +
                    QStringLiteral("Record with ID=%1 cannot be closed").arg(item->ItemID()));
        }
        FObjectList.reset();
    }
    FObjectListIndex = cInitialObjectListIndex;
    FBulkIDUse = false;
    FBulkID = cDefaultEmptyValueForInteger;
    FBulkHighestID = cDefaultEmptyValueForInteger;
}

void TQORDatabaseClass::SetFilter(const QString& aFormat, const TQORFormatArgs& aValues) {
    FQORFilter.FilterAdd(aFormat, aValues);
}

void TQORDatabaseClass::SetOrderBy(const QString& aOrderBy) {
    FOrderBy = aOrderBy;
    FOrderBySet = !aOrderBy.trimmed().isEmpty();
}

void TQORDatabaseClass::First() {
    AssertOpen("First");
    FObjectListIndex = FObjectList->empty() ? cInitialObjectListIndex : 0;
}

void TQORDatabaseClass::Next() {
    AssertOpen("Next");
    // The cursor can go one past the last row and no further: with 3 rows it stops at 3, where Eof
    // is true and Item raises.
    if (!Eof()) ++FObjectListIndex;
}

bool TQORDatabaseClass::Eof() const {
    AssertOpen("Eof");
    return FObjectList->empty() || FObjectListIndex >= int(FObjectList->size());
}

int TQORDatabaseClass::Count() const {
    return FObjectList ? int(FObjectList->size()) : cCountWithNoObjectList;
}

int TQORDatabaseClass::GetObjectListIndex() const {
    // The index -1 is accepted, also for a closed list, where max turns the count of -1 into 0.
    // With 3 rows the accepted values run from -1 to 2, so the position reached at Eof is refused.
    if (FObjectListIndex < cInitialObjectListIndex || FObjectListIndex >= std::max(Count(), 0))
        throw Exception(MessagePrefix("GetObjectListIndex") +
                        QStringLiteral("Internal error in FObjectListIndex"));
    return FObjectListIndex;
}

void TQORDatabaseClass::SetObjectListIndex(int aValue) {
    AssertOpen("SetObjectListIndex");
    QOR_ASSERT(HasItems(),
               MessagePrefix("SetObjectListIndex") + QStringLiteral("No items to set index on"));
    QOR_ASSERT(aValue >= 0 && aValue < Count(),
               MessagePrefix("SetObjectListIndex") + QStringLiteral("Internal error"));
    FObjectListIndex = aValue;
}

TQORDatabaseClassItem* TQORDatabaseClass::Item() const {
    if (!FObjectList || FObjectListIndex < 0 || FObjectListIndex >= Count())
        throw Exception(MessagePrefix("Item") +
                        QStringLiteral("Cannot return item when empty or at bof or at eof"));
    return (*FObjectList)[FObjectListIndex].get();
}

TQORDatabaseClassItem* TQORDatabaseClass::ItemAt(int aIndex) const {
    AssertOpen("ItemAt");
    QOR_ASSERT(aIndex >= 0 && aIndex < Count(),
               MessagePrefix("ItemAt") + QStringLiteral("Internal error"));
    return (*FObjectList)[aIndex].get();
}

bool TQORDatabaseClass::LocateByItemID(const QString& aItemID, bool aMustFind) {
    AssertOpen("LocateByItemID");
    QOR_ASSERT(HasItems(), MessagePrefix("LocateByItemID") + QStringLiteral("No items to locate"));
    QOR_ASSERT(!aItemID.trimmed().isEmpty(), QStringLiteral("Empty ItemID string"));
    for (int i = 0; i < Count(); ++i) {
        // The comparison is exact, including case, unlike CompareOnItemID. Without a match the
        // cursor stays where it was.
        if ((*FObjectList)[i]->ItemID() == aItemID) {
            FObjectListIndex = i;
            return true;
        }
    }
    if (aMustFind)
        throw Exception(MessagePrefix("LocateByItemID") +
                        QStringLiteral("Could not locate ItemID=\"%1\"").arg(aItemID));
    return false;
}

int TQORDatabaseClass::Insert() {
    _CanInsert();
    return -1;
}

void TQORDatabaseClass::Delete() {
    AssertOpen("Delete");
    QOR_ASSERT(HasItems(), MessagePrefix("Delete") + QStringLiteral("No items to delete"));
    // The row deletes itself first, so the list still holds it when that raises. The erase then
    // destroys the object, and pointers obtained from Item become invalid.
    Item()->Delete();
    FObjectList->erase(FObjectList->begin() + FObjectListIndex);
    // The next row moves up into the freed position. Deleting index 2 of 3 rows leaves a count of
    // 2 and the index at 1; deleting the only row gives -1, the index of an empty list.
    if (FObjectListIndex >= Count()) FObjectListIndex = Count() - 1;
}

void TQORDatabaseClass::ReadRows(
    TQORRecordSet& aRecordSet,
    const std::function<std::unique_ptr<TQORDatabaseClassItem>(TQORRecordSet&)>& aMakeItem) {
    AssertOpen("Open");
    for (int i = 0; i < FQORFilter.Count(); ++i)
        aRecordSet.AddFilter(FQORFilter.FilterFormat(i), FQORFilter.FilterValues(i));
    if (FOrderBySet) aRecordSet.OrderByAdd(FOrderBy);
    aRecordSet.Open();
    try {
        while (!aRecordSet.Eof()) {
            FObjectList->push_back(aMakeItem(aRecordSet));
            aRecordSet.Next();
        }
    } catch (...) {
        // Rows read before the failure remain in the list.
        aRecordSet.Close();
        throw;
    }
    aRecordSet.Close();
    First();
}

int TQORDatabaseClass::AppendItem(std::unique_ptr<TQORDatabaseClassItem> aItem) {
    AssertOpen("Insert");
    FObjectList->push_back(std::move(aItem));
    FObjectListIndex = Count() - 1;
    return FObjectListIndex;
}

void TQORDatabaseClass::SortItems(
    const std::function<int(const TQORDatabaseClassItem&, const TQORDatabaseClassItem&)>& aCompare,
    bool aAscending) {
    AssertOpen("Sort");
    // The column comparisons treat near values as equal, which is no strict weak order: a
    // merge sort stays within bounds where a quicksort may not.
    std::stable_sort(FObjectList->begin(), FObjectList->end(), [&](const auto& a, const auto& b) {
        const int result = aCompare(*a, *b);
        // Descending order turns the sign test round instead of reversing the result, so rows that
        // compare equal keep their relative order in both directions.
        return aAscending ? result < 0 : result > 0;
    });
}

int TQORDatabaseClass::CompareOnItemID(const TQORDatabaseClassItem& a,
                                       const TQORDatabaseClassItem& b) {
    return a.ItemID().compare(b.ItemID(), Qt::CaseInsensitive);
}

int TQORDatabaseClass::GetNewID(const QString& aTableName) {
    if (!FBulkIDUse)
        return TQORDatabaseConnection::GetSingleton()->QORDatabase()->GetNewID(aTableName, 1);
    // The counter is raised before use because SetBulkIDs leaves it one below the first reserved
    // id. While the reserve is active aTableName is not looked at; the ids belong to the table
    // named in SetBulkIDs.
    ++FBulkID;
    QOR_ASSERT(FBulkID <= FBulkHighestID,
               MessagePrefix("GetNewID") + QStringLiteral("Reserved ids used up"));
    return FBulkID;
}

void TQORDatabaseClass::SetBulkIDs(const QString& aTableName, int aCount) {
    AssertOpen("SetBulkIDs");
    FBulkHighestID =
        TQORDatabaseConnection::GetSingleton()->QORDatabase()->GetNewID(aTableName, aCount);
    // The call above answers the highest id of the reserved block. With 150 for a count of 10 the
    // counter starts at 140, the next ten calls hand out 141 to 150, and one more fails the
    // assertion.
    FBulkID = FBulkHighestID - aCount;
    FBulkIDUse = true;
}

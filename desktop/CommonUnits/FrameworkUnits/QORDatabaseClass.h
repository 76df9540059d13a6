#pragma once
// A list of the row objects of one table: the conditions and order by which it is read, a
// cursor on the current row, a lock that forbids inserting, editing and deleting through the
// list, and a reserve of ids for bulk inserts. A derived list reads its rows from its record set
// and creates its row class.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "QORDatabaseClassItem.h"
#include "QORFilter.h"

class TQORRecordSet;

inline constexpr int cInitialObjectListIndex = -1;
inline constexpr int cCountWithNoObjectList = -1;

class TQORDatabaseClass {
  public:
    using TObjectList = std::vector<std::unique_ptr<TQORDatabaseClassItem>>;

    TQORDatabaseClass();
    // Frees the rows and never raises: unsaved rows are dropped.
    virtual ~TQORDatabaseClass();
    TQORDatabaseClass(const TQORDatabaseClass&) = delete;
    TQORDatabaseClass& operator=(const TQORDatabaseClass&) = delete;

    // Raises EQORStateValueError "The list of items is locked for inserts" for a locked list.
    virtual void _CanInsert();
    // Closes (refused while a row is unsaved), then starts a new empty row list.
    virtual void Open();
    // Frees the rows; refused while a row is edited or inserted.
    virtual void Close();
    virtual bool IsOpen() const { return FObjectList.has_value(); }
    virtual void SortByFieldIndex(int aFieldIndex, bool aAscending) = 0;
    virtual void SortOnItemID(bool aAscending) = 0;
    virtual bool LocateByItemID(const QString& aItemID, bool aMustFind);
    // Base: the raising insert check, answers -1. Derived lists append a new row.
    virtual int Insert();
    // Deletes the current row and frees it; a refused or failed delete keeps it in the list.
    virtual void Delete();

    void SetFilter(const QString& aFormat, const TQORFormatArgs& aValues);
    // Drops every condition, so a list can be filtered anew before it is opened again.
    void ClearFilters() { FQORFilter.FiltersClear(); }
    void SetOrderBy(const QString& aOrderBy);
    const TQORFilter& Filter() const { return FQORFilter; }

    void First();
    void Next();
    bool Eof() const;
    int Count() const;
    bool HasItems() const { return Count() > 0; }
    int GetObjectListIndex() const;
    void SetObjectListIndex(int aValue);
    int ObjectListIndex() const { return GetObjectListIndex(); }
    bool ObjectListLocked() const { return FObjectListLocked; }
    void SetObjectListLocked(bool aValue) { FObjectListLocked = aValue; }
    // The current row.
    TQORDatabaseClassItem* Item() const;
    // The rows in list order; null while the list is closed.
    const TObjectList* ObjectList() const { return FObjectList ? &*FObjectList : nullptr; }
    // The row at a list position, without moving the cursor.
    TQORDatabaseClassItem* ItemAt(int aIndex) const;
    bool CanInsert();

    void SetBulkIDs(const QString& aTableName, int aCount);
    void BulkIDsCancel() { FBulkIDUse = false; }
    int GetNewID(const QString& aTableName);

  protected:
    QString MessagePrefix(const char* aMethod) const;
    void AssertOpen(const char* aMethod) const;
    // For derived Open: reads every row of the opened record set through aMakeItem, after adding
    // the list's conditions and order; the record set is closed also on failure.
    void ReadRows(
        TQORRecordSet& aRecordSet,
        const std::function<std::unique_ptr<TQORDatabaseClassItem>(TQORRecordSet&)>& aMakeItem);
    // For derived Insert: appends the new row, makes it current and answers its index.
    int AppendItem(std::unique_ptr<TQORDatabaseClassItem> aItem);
    // Sorts the rows by aCompare (negative, zero, positive), reversed when aAscending is false.
    // Not stable; the cursor index stays where it is.
    void SortItems(const std::function<int(const TQORDatabaseClassItem&,
                                           const TQORDatabaseClassItem&)>& aCompare,
                   bool aAscending);
    // Compares the key texts without regard to case (so "10" sorts before "9").
    static int CompareOnItemID(const TQORDatabaseClassItem& a, const TQORDatabaseClassItem& b);

    std::optional<TObjectList> FObjectList;
    int FObjectListIndex = cInitialObjectListIndex;
    bool FObjectListLocked = false;
    bool FBulkIDUse = false;
    int FBulkID = cDefaultEmptyValueForInteger;
    int FBulkHighestID = cDefaultEmptyValueForInteger;
    TQORFilter FQORFilter;
    QString FOrderBy;
    bool FOrderBySet = false;
};

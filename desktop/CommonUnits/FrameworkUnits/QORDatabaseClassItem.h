#pragma once
// One table row held as an object. The base holds the row's identity (table, key column, key
// value), its item state, its owning list and the lock checks, and implements the state machine,
// the validation protocol, save and delete. A derived row class adds an Old (stored) and a New
// (edited) copy of every column and hands the pairs to the statement saver.

#include <QString>

#include "QORExtTypes.h"
#include "QORRecordSetDefs.h"

class TQORDatabaseClass;
class TQORSaver;

// Name of an item state as spelled in messages ("isBrowse" ...).
QString QORItemStateName(TQORItemStates aState);

class TQORDatabaseClassItem {
  public:
    // The saver singleton must exist.
    TQORDatabaseClassItem();
    virtual ~TQORDatabaseClassItem() = default;
    TQORDatabaseClassItem(const TQORDatabaseClassItem&) = delete;
    TQORDatabaseClassItem& operator=(const TQORDatabaseClassItem&) = delete;

    TQORItemStates ItemState() const { return FItemState; }
    TQORDatabaseClass* dcOwner() const { return FdcOwner; }
    bool SkipIsLockedCheck() const { return FSkipIsLockedCheck; }
    void SetSkipIsLockedCheck(bool aValue) { FSkipIsLockedCheck = aValue; }
    // The key as text (the decimal text of an Integer key).
    const QString& ItemID() const { return FItemID; }
    const QString& TableName() const { return FTableName; }
    const QString& ItemIDFieldName() const { return FItemIDFieldName; }

    // Copies every column's Old value into New (true) or New into Old (false).
    virtual void CopyOldVsNew(bool aOldToNew);
    // Empties the saver; derived rows then add every non-key column (name, Old, New).
    virtual void CopyDataToSaver();
    // True when every New value equals its Old value.
    virtual bool ValuesUnchanged() { return true; }
    // Raising checks: EQORStateValueError for user-level refusals.
    virtual void _CanDelete();
    virtual void _CanEdit();
    virtual void _Validate();
    // Deletes the row: a stored row through a DELETE statement; an inserted row is only marked.
    // When the statement fails the row keeps its previous state.
    virtual void Delete();
    // New takes the stored values back; an edited row returns to isBrowse.
    virtual void CancelChanges();
    virtual bool IsLocked();
    // The checks above answered as Booleans: false for EQORStateValueError only.
    virtual bool CanDelete();
    virtual bool CanEdit();
    virtual bool Validate();
    // Validates and writes an edited (UPDATE) or inserted (INSERT) row; false when there was
    // nothing to write.
    virtual bool Save();
    virtual void EnsureDetailDefaults();

    void ChangeItemState(TQORItemStates aNewState);
    // After a setter stored a different New value: isBrowse <-> isEdited by ValuesUnchanged.
    void DetermineItemState();

    void CheckItemStateForRead() const;
    void CheckItemStateForEdit() const;
    void CheckItemStateForDelete() const;
    void CheckItemStateForSave() const;
    void CheckItemStateForDetails() const;
    void CheckItemStateForIsLocked() const;
    void CheckItemStateForCancelChanges() const;

    // The key as SQL text: quoted for a string key, unchanged for an Integer key.
    QString PrepareItemIDForDB() const;

  protected:
    TQORSaver* Saver() const { return FSaver; }
    QString MessagePrefix(const char* aMethod) const;

    TQORItemStates FItemState = isUnknown;
    TQORDatabaseClass* FdcOwner = nullptr;
    bool FSkipIsLockedCheck = false;
    QString FTableName;
    QString FItemIDFieldName;
    QString FItemID;
    TFieldType FItemIDDataType = ftUnknown;
    bool FItemIDSaveable = false;

  private:
    void CheckState(const char* aMethod, const char* aText) const;

    TQORSaver* FSaver = nullptr;
};

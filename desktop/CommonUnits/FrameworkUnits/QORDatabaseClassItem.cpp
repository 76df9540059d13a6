/*
 * Carries a row through its states, from unknown to browse or inserted, through edits and saving,
 * to deleted. ChangeItemState checks each move it is asked for, and DetermineItemState calls it
 * after value changes. The underscore methods raise when an action is refused, and their Boolean
 * counterparts run the same checks. Save and Delete check first and then write through the saver
 * singleton, which the rows share, so CopyDataToSaver empties it before a row's columns are added.
 */
#include "QORDatabaseClassItem.h"

#include "QORClassName.h"
#include "QORDatabaseClass.h"
#include "QORDialect.h"
#include "QORSaver.h"

namespace {

// The range test relies on state numbers below this count, so a new state needs it raised as well.
constexpr int cStateCount = 5;

bool lfKnownState(TQORItemStates aState) {
    return int(aState) < cStateCount;
}

// Allowed transitions; isInserted -> isEdited is accepted but keeps the row inserted.
bool lfTransitionAllowed(TQORItemStates aFrom, TQORItemStates aTo) {
    switch (aFrom) {
        case isUnknown:
            return aTo == isBrowse || aTo == isInserted;
        case isBrowse:
            return aTo == isEdited || aTo == isDeleted;
        case isEdited:
            return aTo == isBrowse || aTo == isEdited || aTo == isDeleted;
        case isInserted:
            return aTo == isBrowse || aTo == isEdited || aTo == isDeleted;
        // A deleted row ends up here: no transition leads out of isDeleted.
        default:
            return false;
    }
}

}  // namespace

QString QORItemStateName(TQORItemStates aState) {
    switch (aState) {
        case isUnknown:
            return QStringLiteral("isUnknown");
        case isBrowse:
            return QStringLiteral("isBrowse");
        case isEdited:
            return QStringLiteral("isEdited");
        case isInserted:
            return QStringLiteral("isInserted");
        case isDeleted:
            return QStringLiteral("isDeleted");
    }
    return QString::number(int(aState));
}

TQORDatabaseClassItem::TQORDatabaseClassItem() : FSaver(TQORSaver::GetSingleton()) {}

QString TQORDatabaseClassItem::MessagePrefix(const char* aMethod) const {
    return QORClassName(*this) + u'.' + QLatin1String(aMethod) + QStringLiteral(" : ");
}

void TQORDatabaseClassItem::CopyOldVsNew(bool) {}

void TQORDatabaseClassItem::CopyDataToSaver() {
    FSaver->Clear();
}

void TQORDatabaseClassItem::ChangeItemState(TQORItemStates aNewState) {
    if (!lfKnownState(FItemState))
        throw Exception(MessagePrefix("ChangeItemState") + QStringLiteral("Invalid old state"));
    if (!lfKnownState(aNewState))
        throw Exception(
            MessagePrefix("ChangeItemState") +
            QStringLiteral("Invalid new state (old state=%1)").arg(QORItemStateName(FItemState)));
    if (!lfTransitionAllowed(FItemState, aNewState))
        throw Exception(MessagePrefix("ChangeItemState") +
                        QStringLiteral("Invalid new state (old state=%1, new state=%2")
                            .arg(QORItemStateName(FItemState), QORItemStateName(aNewState)));
    // An inserted row stays inserted however often it is edited, because Save chooses between
    // INSERT and UPDATE by this state.
    if (FItemState == isInserted && aNewState == isEdited) return;
    FItemState = aNewState;
}

void TQORDatabaseClassItem::DetermineItemState() {
    // Changing a stored 5 to 6 makes a browsed row isEdited, and changing it back to 5 makes it
    // isBrowse again, so Save has nothing to write. An inserted row is left alone, since it must
    // be written whatever its values are.
    switch (FItemState) {
        case isBrowse:
            if (!ValuesUnchanged()) ChangeItemState(isEdited);
            break;
        case isEdited:
            if (ValuesUnchanged()) ChangeItemState(isBrowse);
            break;
        case isUnknown:
        case isInserted:
        case isDeleted:
            break;
        default:
            throw Exception(MessagePrefix("DetermineItemState") + QStringLiteral("internal error"));
    }
}

void TQORDatabaseClassItem::CheckState(const char* aMethod, const char* aText) const {
    if (FItemState != isBrowse && FItemState != isEdited && FItemState != isInserted)
        throw Exception(MessagePrefix(aMethod) + QLatin1String(aText));
}

void TQORDatabaseClassItem::CheckItemStateForRead() const {
    CheckState("CheckItemStateForRead", "Wrong state for reading object properties");
}
void TQORDatabaseClassItem::CheckItemStateForEdit() const {
    CheckState("CheckItemStateForUpdate", "Wrong state for updating object properties");
}
void TQORDatabaseClassItem::CheckItemStateForDelete() const {
    CheckState("CheckItemStateForDelete", "Wrong state for deleting object");
}
void TQORDatabaseClassItem::CheckItemStateForSave() const {
    CheckState("CheckItemStateForSave", "Wrong state for saving object");
}
void TQORDatabaseClassItem::CheckItemStateForDetails() const {
    CheckState("CheckItemStateForDetails", "Wrong state for getting details");
}
void TQORDatabaseClassItem::CheckItemStateForIsLocked() const {
    CheckState("CheckItemStateForIsLocked", "Wrong state for getting lock state");
}
void TQORDatabaseClassItem::CheckItemStateForCancelChanges() const {
    CheckState("CheckItemStateForCancelChanges", "Wrong state for cancelling object changes");
}

QString TQORDatabaseClassItem::PrepareItemIDForDB() const {
    // An integer key goes into the statement as it stands, so FItemID must then hold a plain
    // number. The type starts as ftUnknown, which raises here, so a derived row has to set it
    // first.
    switch (FItemIDDataType) {
        case ftString:
            return TQORDialect::QuotedStr(FItemID);
        case ftInteger:
            return FItemID;
        default:
            throw Exception(MessagePrefix("PrepareItemIDForDB") +
                            QStringLiteral("Unknown Field Type for converting ID"));
    }
}

bool TQORDatabaseClassItem::IsLocked() {
    CheckItemStateForIsLocked();
    return false;
}

void TQORDatabaseClassItem::_CanEdit() {
    CheckItemStateForEdit();
    // The skip flag is good for one check. It passes over both the list lock and the record lock,
    // but not the state check above, and a call to CanEdit uses it up as well.
    if (FSkipIsLockedCheck) {
        FSkipIsLockedCheck = false;
        return;
    }
    if (FdcOwner && FdcOwner->ObjectListLocked())
        throw EQORStateValueError(QStringLiteral("This list of items is locked for editing"));
    if (IsLocked()) throw EQORStateValueError(QStringLiteral("This record is locked for editing"));
}

void TQORDatabaseClassItem::_CanDelete() {
    CheckItemStateForDelete();
    if (FdcOwner && FdcOwner->ObjectListLocked())
        throw EQORStateValueError(QStringLiteral("This list of items is locked for deleting"));
    if (IsLocked()) throw EQORStateValueError(QStringLiteral("This record is locked for deleting"));
}

void TQORDatabaseClassItem::_Validate() {
    CheckItemStateForSave();
}

namespace {
// Only refusals become false; other exceptions, such as the wrong-state one from CheckState, reach
// the caller.
template <class F>
bool lfAnswer(F aCheck) {
    try {
        aCheck();
        return true;
    } catch (const EQORStateValueError&) {
        return false;
    }
}
}  // namespace

bool TQORDatabaseClassItem::CanDelete() {
    return lfAnswer([this] { _CanDelete(); });
}
bool TQORDatabaseClassItem::CanEdit() {
    return lfAnswer([this] { _CanEdit(); });
}
bool TQORDatabaseClassItem::Validate() {
    return lfAnswer([this] { _Validate(); });
}

bool TQORDatabaseClassItem::Save() {
    _Validate();
    // The state is remembered because ChangeItemState overwrites it, while the detail step at the
    // end still has to know whether the row was new.
    const TQORItemStates state = FItemState;
    if (state != isEdited && state != isInserted) return false;
    CopyDataToSaver();
    if (state == isEdited)
        FSaver->Update(FTableName, FItemIDFieldName, PrepareItemIDForDB());
    else if (FItemIDSaveable)
        FSaver->InsertWithID(FTableName, FItemIDFieldName, PrepareItemIDForDB());
    else
        FSaver->InsertWithoutID(FTableName);
    // Reached only after a successful write: if the saver raises, the Old values and the state are
    // untouched and Save can be tried again.
    CopyOldVsNew(false);
    ChangeItemState(isBrowse);
    // This has to follow the change to isBrowse, as EnsureDetailDefaults raises for an inserted
    // row.
    if (state == isInserted) EnsureDetailDefaults();
    return true;
}

void TQORDatabaseClassItem::Delete() {
    _CanDelete();
    const TQORItemStates previous = FItemState;
    const bool stored = previous == isBrowse || previous == isEdited;
    ChangeItemState(isDeleted);
    if (!stored) return;
    // The old state is put back by direct assignment, since ChangeItemState allows no way out of
    // isDeleted. PrepareItemIDForDB is inside the block too, so its failure also restores the
    // state.
    try {
        FSaver->Delete(FTableName, FItemIDFieldName, PrepareItemIDForDB());
    } catch (...) {
        // The row is still in the database: it must stay usable in memory as well.
        FItemState = previous;
        throw;
    }
}

void TQORDatabaseClassItem::CancelChanges() {
    CheckItemStateForCancelChanges();
    CopyOldVsNew(true);
    // An inserted row keeps its state: it still has no stored counterpart and needs an INSERT on
    // the next Save.
    if (FItemState != isInserted) ChangeItemState(isBrowse);
}

void TQORDatabaseClassItem::EnsureDetailDefaults() {
    if (FItemState == isInserted)
        throw Exception(MessagePrefix("EnsureDetailDefaults") +
                        QStringLiteral("Wrong state for getting details"));
}

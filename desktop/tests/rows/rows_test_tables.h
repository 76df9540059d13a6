/*
 * Gives the row tests one table to create, read, edit and save through the QOR base classes.
 * TdcThings::Open selects the columns into a TrsThings and hands ReadRows a factory that builds a
 * TdciThings from that record set, while Insert builds one without a record set. The row's
 * constructor fills the Old values and copies them to New; apart from the key, getters and setters
 * then work on New, and saving hands both halves to Saver(). The connection singleton must exist
 * before Open, because its pointer is used at once.
 */
#pragma once
// A small table family cut the way the generated table classes are: definitions singleton,
// record set with typed readers, row object with Old/New pairs, and the row list. The table
// THINGS has one column of every kind:
//   THINGID integer key, CAPTION text (unique, case-insensitive), AMOUNT float,
//   MADE date-time, COUNTER integer, ACTIVE Boolean, LOCKED Boolean.

#include <QString>
#include <QStringList>
#include <memory>

#include "QORDatabaseClass.h"
#include "QORDatabaseClassItem.h"
#include "QORDatabaseConnection.h"
#include "QORRecordSet.h"
#include "QORRecordSetDefs.h"
#include "QORSaver.h"
#include "QORSingleton.h"

// SQLite's text columns compare without regard to case, as the file database does.
inline const char* const cCreateThingsSqlite =
    "CREATE TABLE THINGS (THINGID INTEGER NOT NULL PRIMARY KEY, CAPTION VARCHAR(255) COLLATE "
    "NOCASE, AMOUNT DOUBLE, MADE DATETIME, COUNTER INTEGER, ACTIVE VARCHAR(5) COLLATE NOCASE, "
    "LOCKED VARCHAR(5) COLLATE NOCASE)";
// The text columns here have no NOCASE collation, so PostgreSQL compares them with regard to case.
// Neither CREATE statement puts a unique constraint on CAPTION; the check for duplicates is made
// in TdciThings::_Validate.
inline const char* const cCreateThingsPostgres =
    "CREATE TABLE THINGS (THINGID INTEGER NOT NULL PRIMARY KEY, CAPTION VARCHAR(255), AMOUNT "
    "DOUBLE PRECISION, MADE TIMESTAMP, COUNTER INTEGER, ACTIVE VARCHAR(5), LOCKED VARCHAR(5))";

class TrsdThings : public TQORRecordSetDefs, public TQORLazySingleton<TrsdThings> {
    QOR_SINGLETON(TrsdThings)
  public:
    static QString NameThingID() { return QStringLiteral("THINGID"); }
    static QString NameCaption() { return QStringLiteral("CAPTION"); }
    static QString NameAmount() { return QStringLiteral("AMOUNT"); }
    static QString NameMade() { return QStringLiteral("MADE"); }
    static QString NameCounter() { return QStringLiteral("COUNTER"); }
    static QString NameActive() { return QStringLiteral("ACTIVE"); }
    static QString NameLocked() { return QStringLiteral("LOCKED"); }

    // Reading and browsing are kept apart from saving: the duplicate check in _Validate asks for
    // BrowseFrom, while a row takes its FTableName from SaveFrom. For this table both give the
    // same name.
    QString BrowseFrom() const override { return QStringLiteral("THINGS"); }
    QString SaveFrom() const override { return QStringLiteral("THINGS"); }
    QString Where() const override { return {}; }
    QString GroupBy() const override { return {}; }
    QString NameID() const override { return NameThingID(); }

  protected:
    // ACTIVE and LOCKED are registered as ftString because the tables keep them as VARCHAR(5). The
    // turn to and from bool happens in ValAsBoolean and AddValueAsBoolean.
    TrsdThings() {
        AddNormalField(NameThingID(), ftInteger);
        AddNormalField(NameCaption(), ftString);
        AddNormalField(NameAmount(), ftFloat);
        AddNormalField(NameMade(), ftDateTime);
        AddNormalField(NameCounter(), ftInteger);
        AddNormalField(NameActive(), ftString);
        AddNormalField(NameLocked(), ftString);
    }
    ~TrsdThings() override = default;
};

// The readers look a column up by name, so a reader has a value to fetch only if aFieldList
// selected its column. Open passes "*" for that reason.
class TrsThings : public TQORRecordSet {
  public:
    TrsThings(TQORDatabase* aDatabase, bool aBiDirectional, const QStringList& aFieldList)
        : TQORRecordSet(TrsdThings::CreateSingleton(), aDatabase, aBiDirectional, aFieldList) {}
    std::int32_t ValThingID() const { return ValAsInteger(TrsdThings::NameThingID()); }
    QString ValCaption() const { return ValAsString(TrsdThings::NameCaption()); }
    double ValAmount() const { return ValAsDouble(TrsdThings::NameAmount()); }
    TDateTime ValMade() const { return ValAsDateTime(TrsdThings::NameMade()); }
    std::int32_t ValCounter() const { return ValAsInteger(TrsdThings::NameCounter()); }
    bool ValActive() const { return ValAsBoolean(TrsdThings::NameActive()); }
    bool ValLocked() const { return ValAsBoolean(TrsdThings::NameLocked()); }
};

class TdcThings;

// Editable columns are held as an Old/New pair, and a change shows as a difference between the
// two. A further column needs its pair handled in CopyOldVsNew, CopyDataToSaver and
// ValuesUnchanged as well as in the constructor; left out of ValuesUnchanged, an edit of it alone
// would not count as a change.
class TdciThings : public TQORDatabaseClassItem {
  public:
    TdciThings(TdcThings* aOwner, TrsThings* aRecordSet);

    // The key is returned without the state check that the other getters make through Read, so it
    // can still be asked of a deleted row.
    std::int32_t GetThingID() const { return FTHINGID; }
    QString GetCaption() const { return Read(FCaptionNew); }
    double GetAmount() const { return Read(FAmountNew); }
    TDateTime GetMade() const { return Read(FMadeNew); }
    std::int32_t GetCounter() const { return Read(FCounterNew); }
    bool GetActive() const { return Read(FActiveNew); }
    bool GetLocked() const { return Read(FLockedNew); }
    void SetCaption(const QString& aValue) { Write(FCaptionNew, aValue); }
    void SetAmount(double aValue) { Write(FAmountNew, aValue); }
    void SetMade(TDateTime aValue) { Write(FMadeNew, aValue); }
    void SetCounter(std::int32_t aValue) { Write(FCounterNew, aValue); }
    void SetActive(bool aValue) { Write(FActiveNew, aValue); }
    void SetLocked(bool aValue) { Write(FLockedNew, aValue); }

    // With Old "A" and New "B", true leaves "A" in both, which drops the edit, and false leaves
    // "B" in both, which accepts it.
    void CopyOldVsNew(bool aOldToNew) override {
        TQORDatabaseClassItem::CopyOldVsNew(aOldToNew);
        auto copy = [aOldToNew](auto& aOld, auto& aNew) {
            if (aOldToNew)
                aNew = aOld;
            else
                aOld = aNew;
        };
        copy(FCaptionOld, FCaptionNew);
        copy(FAmountOld, FAmountNew);
        copy(FMadeOld, FMadeNew);
        copy(FCounterOld, FCounterNew);
        copy(FActiveOld, FActiveNew);
        copy(FLockedOld, FLockedNew);
    }
    void CopyDataToSaver() override {
        TQORDatabaseClassItem::CopyDataToSaver();
        Saver()->AddValueAsString(TrsdThings::NameCaption(), FCaptionOld, FCaptionNew);
        Saver()->AddValueAsDouble(TrsdThings::NameAmount(), FAmountOld, FAmountNew);
        Saver()->AddValueAsDateTime(TrsdThings::NameMade(), FMadeOld, FMadeNew);
        Saver()->AddValueAsInteger(TrsdThings::NameCounter(), FCounterOld, FCounterNew);
        Saver()->AddValueAsBoolean(TrsdThings::NameActive(), FActiveOld, FActiveNew);
        Saver()->AddValueAsBoolean(TrsdThings::NameLocked(), FLockedOld, FLockedNew);
    }
    // The comparison is exact, also for the floating-point values: New starts as a plain copy of
    // Old, so setting the same number again compares equal. Text compares with regard to case, so
    // changing "abc" to "ABC" is a change even where the database column ignores case.
    bool ValuesUnchanged() override {
        return FCaptionOld == FCaptionNew && FAmountOld == FAmountNew && FMadeOld == FMadeNew &&
               FCounterOld == FCounterNew && FActiveOld == FActiveNew && FLockedOld == FLockedNew;
    }
    void _Validate() override {
        TQORDatabaseClassItem::_Validate();
        // A caption of blanks counts as empty, and this test comes before the one that needs the
        // database.
        if (FCaptionNew.trimmed().isEmpty())
            throw EQORStateValueError(QStringLiteral("Caption is empty"));
        // The saver is emptied first so that the caption is the one value PrimaryKeyOK finds in
        // it. Values collected earlier are lost here, so a save has to collect its own after
        // validation.
        Saver()->Clear();
        Saver()->AddValueAsString(TrsdThings::NameCaption(), FCaptionOld, FCaptionNew);
        if (!Saver()->PrimaryKeyOK(TrsdThings::CreateSingleton()->BrowseFrom(), ItemState()))
            throw EQORStateValueError(
                QStringLiteral("This Caption already exists in the database."));
    }
    // Reads New, so an unsaved SetLocked(true) already makes the row count as locked.
    bool IsLocked() override { return TQORDatabaseClassItem::IsLocked() || FLockedNew; }

  private:
    template <class T>
    T Read(const T& aNew) const {
        CheckItemStateForRead();
        return aNew;
    }
    // _CanEdit comes first, so a refusal by exception leaves value and state untouched. The state
    // is determined after the assignment because it depends on comparing Old with New: a browsed
    // row whose caption goes from "A" to "B" becomes isEdited, and setting "A" again brings it
    // back to isBrowse.
    template <class T>
    void Write(T& aNew, const T& aValue) {
        _CanEdit();
        if (aValue != aNew) {
            aNew = aValue;
            DetermineItemState();
        }
    }

    std::int32_t FTHINGID = cDefaultEmptyValueForInteger;
    QString FCaptionOld, FCaptionNew;
    double FAmountOld = 0, FAmountNew = 0;
    TDateTime FMadeOld = 0, FMadeNew = 0;
    std::int32_t FCounterOld = 0, FCounterNew = 0;
    bool FActiveOld = false, FActiveNew = false;
    bool FLockedOld = false, FLockedNew = false;
};

class TdcThings : public TQORDatabaseClass {
  public:
    void Open() override {
        TQORDatabaseClass::Open();
        TrsThings recordSet(TQORDatabaseConnection::GetSingleton()->QORDatabase(), false,
                            {QStringLiteral("*")});
        // The record set lives only until Open returns, so the rows must copy their values in the
        // constructor and not keep the pointer. The cast holds because the object passed in is the
        // TrsThings declared above.
        ReadRows(recordSet, [this](TQORRecordSet& aRecordSet) {
            return std::make_unique<TdciThings>(this, static_cast<TrsThings*>(&aRecordSet));
        });
    }
    int Insert() override {
        TQORDatabaseClass::Insert();
        return AppendItem(std::make_unique<TdciThings>(this, nullptr));
    }
    TdciThings* Item() const { return static_cast<TdciThings*>(TQORDatabaseClass::Item()); }
    // Sorts on the New captions, unsaved edits included. Captions that differ only in letter case
    // compare as equal.
    void SortOnCaption(bool aAscending) {
        SortItems(
            [](const TQORDatabaseClassItem& a, const TQORDatabaseClassItem& b) {
                return static_cast<const TdciThings&>(a).GetCaption().compare(
                    static_cast<const TdciThings&>(b).GetCaption(), Qt::CaseInsensitive);
            },
            aAscending);
    }
    void SortByFieldIndex(int aFieldIndex, bool aAscending) override {
        switch (aFieldIndex) {
            case 0:
                SortOnItemID(aAscending);
                break;
            case 1:
                SortOnCaption(aAscending);
                break;
            default:
                throw Exception(QStringLiteral("internal error"));
        }
    }
    void SortOnItemID(bool aAscending) override { SortItems(CompareOnItemID, aAscending); }
};

// Defined after TdcThings because GetNewID needs the complete class. The table name is set first,
// since the branch for new rows passes it to GetNewID.
inline TdciThings::TdciThings(TdcThings* aOwner, TrsThings* aRecordSet) {
    FTableName = TrsdThings::CreateSingleton()->SaveFrom();
    FItemIDFieldName = TrsdThings::CreateSingleton()->NameID();
    FItemIDDataType = ftInteger;
    FItemIDSaveable = true;
    FdcOwner = aOwner;
    if (aRecordSet) {
        FTHINGID = aRecordSet->ValThingID();
        FCaptionOld = aRecordSet->ValCaption();
        FAmountOld = aRecordSet->ValAmount();
        FMadeOld = aRecordSet->ValMade();
        FCounterOld = aRecordSet->ValCounter();
        FActiveOld = aRecordSet->ValActive();
        FLockedOld = aRecordSet->ValLocked();
        ChangeItemState(isBrowse);
    } else {
        // A new row gets its key here and not at the time of saving. FActiveOld and FLockedOld
        // keep the false of their initializers.
        FTHINGID = aOwner->GetNewID(FTableName);
        FCaptionOld = QString();
        FAmountOld = cDefaultEmptyValueForDouble;
        FMadeOld = cDefaultEmptyValueForDouble;
        FCounterOld = cDefaultEmptyValueForInteger;
        ChangeItemState(isInserted);
    }
    FItemID = QString::number(FTHINGID);
    // Without this copy a loaded row would show the initial New values, such as an empty caption,
    // and would count as changed. Called from a constructor, the override that runs is the one of
    // this class, even if a further class derives from it.
    CopyOldVsNew(true);
}

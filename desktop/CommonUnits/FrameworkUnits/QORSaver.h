#pragma once
// The statement saver: turns a row's column values into SQL literals of the connection's
// dialect, collects every column for an INSERT and the changed columns for an UPDATE, and runs
// one INSERT, UPDATE or DELETE on the program's connection. It also answers the uniqueness
// question that a row's validation asks before saving.

#include <QList>
#include <QString>
#include <cstdint>

#include "QORExtTypes.h"
#include "QORSingleton.h"

class TQORDatabase;

// Literal of an absent value.
inline constexpr const char* cDBNullValue = "NULL";

struct _TFieldValue {
    QString Name;   // column name
    QString Value;  // SQL literal, ready to be placed in a statement
};

class TQORSaver : public TQORSingleton<TQORSaver> {
    QOR_SINGLETON(TQORSaver)

  public:
    void Clear();
    // The update list is not empty: some column's New value differs from Old.
    bool PendingUpdates() const { return !FAUpdateValues.isEmpty(); }

    // Each adds (aFieldName, literal of New) to the insert list, and to the update list when
    // New differs from Old.
    void AddValueAsInteger(const QString& aFieldName, std::int32_t aFieldValueOld,
                           std::int32_t aFieldValueNew);
    void AddValueAsDouble(const QString& aFieldName, double aFieldValueOld, double aFieldValueNew);
    void AddValueAsDateTime(const QString& aFieldName, TDateTime aFieldValueOld,
                            TDateTime aFieldValueNew);
    void AddValueAsString(const QString& aFieldName, const QString& aFieldValueOld,
                          const QString& aFieldValueNew);
    void AddValueAsBoolean(const QString& aFieldName, bool aFieldValueOld, bool aFieldValueNew);

    // aIDValue is the key's SQL text (a quoted text or a decimal number).
    void InsertWithID(const QString& aTableName, const QString& aIDName, const QString& aIDValue);
    void InsertWithoutID(const QString& aTableName);
    void Update(const QString& aTableName, const QString& aIDName, const QString& aIDValue);
    void Delete(const QString& aTableName, const QString& aIDName, const QString& aIDValue);
    void AssertRecordExists(const QString& aTableName, const QString& aIDName,
                            const QString& aIDValue);
    // True when the values just added are free in the table (compared without regard to case).
    bool PrimaryKeyOK(const QString& aTableName, TQORItemStates aItemState);

    // The last INSERT, UPDATE or DELETE statement sent, for diagnostics.
    const QString& LastStatement() const { return FLastStatement; }
    // The collected lists, in the order the columns were added.
    const QList<_TFieldValue>& InsertValues() const { return FAInsertValues; }
    const QList<_TFieldValue>& UpdateValues() const { return FAUpdateValues; }

  protected:
    TQORSaver() = default;
    ~TQORSaver() override = default;

  private:
    static TQORDatabase* Database();
    void AddValue(const QString& aFieldName, const QString& aLiteral, bool aChanged);
    void Execute(const QString& aSQL);

    QList<_TFieldValue> FAUpdateValues;
    QList<_TFieldValue> FAInsertValues;
    bool FBulkInserts = false;
    QString FLastStatement;
};

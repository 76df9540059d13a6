#pragma once
// Field definitions of one table: the fields in column order with type and origin, and the
// table's FROM, fixed WHERE and GROUP BY texts and key column. Each table has one definition
// singleton derived from this class.

#include <QList>
#include <QString>

#include "QORExtTypes.h"

// Field type codes of the access layer. The generated tables use string, integer, float and
// date-time only; Boolean and long-text columns are declared as strings.
enum TFieldType : unsigned char { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime };

class TQORRecordSetDefs {
  public:
    // Longest alias of an expression field.
    static constexpr int cMaxLength = 30;

    TQORRecordSetDefs() = default;
    virtual ~TQORRecordSetDefs() = default;
    TQORRecordSetDefs(const TQORRecordSetDefs&) = delete;
    TQORRecordSetDefs& operator=(const TQORRecordSetDefs&) = delete;

    virtual void AddNormalField(const QString& aFieldName, TFieldType aFieldType,
                                TQORFieldOrigin aFieldOrigin = foPersistent);
    virtual void AddExpressionField(const QString& aFieldName, TFieldType aFieldType,
                                    const QString& aFieldExpression);

    // A field is given by name (searched case-insensitively) or by index (0 .. Count - 1).
    virtual QString GetFieldName(const QString& aField) const;
    virtual QString GetFieldName(int aField) const;
    virtual QString GetFieldExpression(const QString& aField) const;
    virtual QString GetFieldExpression(int aField) const;
    virtual bool GetFieldIsExpression(const QString& aField) const;
    virtual bool GetFieldIsExpression(int aField) const;
    virtual TFieldType GetFieldType(const QString& aField) const;
    virtual TFieldType GetFieldType(int aField) const;
    virtual TQORFieldOrigin GetFieldOrigin(const QString& aField) const;
    virtual TQORFieldOrigin GetFieldOrigin(int aField) const;

    virtual QString AllFields() const { return QStringLiteral("*"); }
    virtual QString BrowseFrom() const = 0;
    virtual QString SaveFrom() const = 0;
    virtual QString Where() const = 0;
    virtual QString GroupBy() const = 0;
    virtual QString NameID() const = 0;

    int Count() const { return FCount; }

  private:
    int IndexOf(const QString& aField) const;
    int IndexOf(int aField) const;
    void Append(const QString& aName, TFieldType aType, TQORFieldOrigin aOrigin,
                const QString& aExpression);

    int FCount = 0;
    QList<QString> FFieldNames;
    QList<QString> FFieldExpression;
    QList<bool> FFieldIsExpression;
    QList<TFieldType> FFieldTypes;
    QList<TQORFieldOrigin> FFieldOrigins;
};

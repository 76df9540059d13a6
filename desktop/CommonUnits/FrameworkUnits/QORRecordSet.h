#pragma once
// A forward-only cursor over one table: takes the field list, has its definitions and SQL
// generator build the SELECT statement, opens it on the connection and hands out field values.
// A derived record set passes its table's definitions singleton to this constructor and adds
// one typed reader per column.

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "QORExtTypes.h"
#include "QORRecordSetDefs.h"
#include "QORSQLGenerator.h"

class TQORDatabase;

class TQORRecordSet {
  public:
    // aFieldList holds column names of the definitions, or the single text "*" for all fields.
    TQORRecordSet(TQORRecordSetDefs* aRecordSetDefs, TQORDatabase* aServerDatabase,
                  bool aBiDirectional, const QStringList& aFieldList);
    virtual ~TQORRecordSet();
    TQORRecordSet(const TQORRecordSet&) = delete;
    TQORRecordSet& operator=(const TQORRecordSet&) = delete;

    // Closes first when active, then runs the statement.
    void Open();
    void Close();
    bool Eof() const;
    void Next();
    // The field's value in the current row.
    QVariant Value(const QString& aFieldName) const;
    void AssertActive() const;

    // A condition of the WHERE clause and an ORDER BY text, given before Open.
    void AddFilter(const QString& aFormat, const TQORFormatArgs& aValues);
    void OrderByAdd(const QString& aOrderBy);

    TrsStatus Status() const { return FrsStatus; }
    TQORRecordSetDefs* FieldDefs() const { return FFieldDefs; }
    TQORDatabase* Database() const { return FQORDatabase; }
    const QStringList& UserFieldList() const { return FUserFieldList; }
    // The statement lines that Open runs.
    QStringList SQLStrings() const { return FSQLGenerator.SQLStrings(); }

  protected:
    // Typed readers for derived record sets (after AssertActive): NULL gives the empty text, the
    // Integer marker or the Double marker; Booleans are stored as text.
    QString ValAsString(const QString& aFieldName) const;
    std::int32_t ValAsInteger(const QString& aFieldName) const;
    double ValAsDouble(const QString& aFieldName) const;
    TDateTime ValAsDateTime(const QString& aFieldName) const;
    bool ValAsBoolean(const QString& aFieldName) const;

  private:
    QString MessagePrefix(const char* aMethod) const;
    void AddField(const QString& aName);

    TrsStatus FrsStatus = rssInActive;
    std::unique_ptr<QSqlQuery> FUniDirDataSet;
    QStringList FUserFieldList;
    QStringList FUserSQLFieldList;
    TQORSQLGenerator FSQLGenerator;
    TQORDatabase* FQORDatabase = nullptr;
    TQORRecordSetDefs* FFieldDefs = nullptr;
};

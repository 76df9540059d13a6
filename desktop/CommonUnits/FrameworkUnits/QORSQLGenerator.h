#pragma once
// Assembles one SELECT statement as a list of lines: select fields, FROM, WHERE (the fixed text
// and the filter conditions), GROUP BY and ORDER BY.

#include <QString>
#include <QStringList>

#include "QORFilter.h"

class TQORSQLGenerator {
  public:
    TQORSQLGenerator() = default;
    virtual ~TQORSQLGenerator() = default;

    void SelectFieldsAdd(const QString& aFieldList);
    void GroupByAdd(const QString& aFieldList);
    void OrderByAdd(const QString& aFieldList);
    void FromSet(const QString& aFromString);
    void WhereSet(const QString& aWhereString);

    void FilterAdd(const QString& aFormat, const TQORFormatArgs& aValues) {
        FQORFilter.FilterAdd(aFormat, aValues);
    }
    void FiltersClear() { FQORFilter.FiltersClear(); }
    QString FullFilterString() const { return FQORFilter.FullFilterString(); }

    void SelectFieldsClear() { FSelectFieldNameList.clear(); }
    void FromClear() { FFromString.clear(); }
    void WhereClear() { FWhereString.clear(); }
    void GroupByClear() { FGroupByFieldNameList.clear(); }
    void OrderByClear() { FOrderByFieldNameList.clear(); }
    void HavingClear() {}
    void Clear();

    // The statement, one part a line.
    QStringList SQLStrings() const;

  private:
    QStringList FSelectFieldNameList;
    QString FFromString;
    QString FWhereString;
    TQORFilter FQORFilter;
    QStringList FGroupByFieldNameList;
    QStringList FOrderByFieldNameList;
};

#pragma once
// WHERE conditions kept as format patterns with the filter's own copies of their arguments,
// joined with " AND ". Patterns are stored upper-cased, so literal text written into a pattern
// reaches the SQL in capitals while argument values keep their case. A text argument filled into
// %s is pasted into the SQL as it is: callers pass SQL literals (quoted through the dialect
// functions), column names or key texts, never raw user text.

#include <QList>
#include <QString>
#include <QStringList>

#include "QORFormat.h"

class TQORFilter {
  public:
    TQORFilter() = default;
    virtual ~TQORFilter() = default;

    // Adds a condition, or gives a condition already held (same pattern in any letter case) new
    // values; the number of values must then stay the same.
    void FilterAdd(const QString& aFormat, const TQORFormatArgs& aValues);
    void FiltersClear();
    int Count() const { return FCount; }
    QString FilterFormat(int aIndex) const;
    TQORFormatArgs FilterValues(int aIndex) const;
    // Every condition filled with its values, joined with " AND "; empty without conditions.
    QString FullFilterString() const;

  private:
    void CheckIndex(int aIndex, const char* aMethod) const;

    int FCount = 0;
    QStringList FFormatList;
    QList<TQORFormatArgs> FValuesList;
};

/*
 * Collects the parts of a SELECT statement in any order and puts them into SQL order only in
 * SQLStrings. The Add methods accumulate entries, while FromSet and WhereSet replace the earlier
 * text. Filter conditions are kept in the filter member and filled with their values each time the
 * statement is built.
 */
#include "QORSQLGenerator.h"

#include "QORException.h"

namespace {
// Refuses only a truly empty text; one made of blanks passes.
void lpRequire(const QString& aText, const char* aMessage) {
    if (aText.isEmpty()) throw Exception(QString::fromLatin1(aMessage));
}
}  // namespace

void TQORSQLGenerator::SelectFieldsAdd(const QString& aFieldList) {
    lpRequire(aFieldList, "TQORSQLGenerator.SelectFieldsAdd: Empty field.");
    FSelectFieldNameList.append(aFieldList);
}

void TQORSQLGenerator::GroupByAdd(const QString& aFieldList) {
    lpRequire(aFieldList, "TQORSQLGenerator.GroupByAdd: Empty field.");
    FGroupByFieldNameList.append(aFieldList);
}

void TQORSQLGenerator::OrderByAdd(const QString& aFieldList) {
    lpRequire(aFieldList, "TQORSQLGenerator.OrderByAdd: Empty field.");
    FOrderByFieldNameList.append(aFieldList);
}

void TQORSQLGenerator::FromSet(const QString& aFromString) {
    lpRequire(aFromString, "TQORSQLGenerator.FromSet: No SQL FROM string given.");
    FFromString = aFromString;
}

void TQORSQLGenerator::WhereSet(const QString& aWhereString) {
    lpRequire(aWhereString, "TQORSQLGenerator.WhereSet: No SQL WHERE string given.");
    FWhereString = aWhereString;
}

void TQORSQLGenerator::Clear() {
    SelectFieldsClear();
    FromClear();
    WhereClear();
    GroupByClear();
    OrderByClear();
    HavingClear();
    FiltersClear();
}

// Changes nothing, so it can be called repeatedly. Call FromSet first, as the FROM text is not
// checked here.
QStringList TQORSQLGenerator::SQLStrings() const {
    QOR_ASSERT(!FSelectFieldNameList.isEmpty(),
               QStringLiteral("TQORSQLGenerator.SQLStrings: No fields selected."));
    QStringList lines;
    const int last = FSelectFieldNameList.size() - 1;
    for (int i = 0; i <= last; ++i) {
        // Each entry but the last carries a comma: ID and NAME become the lines "SELECT ID," and
        // "NAME".
        const QString field =
            FSelectFieldNameList[i] + (i < last ? QStringLiteral(",") : QString());
        lines.append(i == 0 ? QStringLiteral("SELECT ") + field : field);
    }
    lines.append(QStringLiteral("FROM ") + FFromString);
    if (!FWhereString.isEmpty()) lines.append(QStringLiteral("WHERE ") + FWhereString);
    // Arguments meet their patterns here, so one of the wrong kind raises now and not in
    // FilterAdd.
    const QString filter = FullFilterString();
    // Only one WHERE may appear: a fixed text A=1 and a filter B=2 give "WHERE A=1" and "AND B=2",
    // while the filter alone gives "WHERE B=2".
    if (!filter.isEmpty())
        lines.append((FWhereString.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) +
                     filter);
    if (!FGroupByFieldNameList.isEmpty())
        lines.append(QStringLiteral("GROUP BY ") + FGroupByFieldNameList.join(u','));
    if (!FOrderByFieldNameList.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + FOrderByFieldNameList.join(u','));
    return lines;
}

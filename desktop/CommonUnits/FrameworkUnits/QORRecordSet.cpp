/*
 * Turns a field list and a table's definitions into a SELECT statement, runs it and reads the rows
 * one way. The constructor loads the SQL generator, AddFilter and OrderByAdd extend it, and Open
 * fetches its lines and passes them to the database object. FrsStatus records whether the set is
 * inactive, opened without rows or opened with rows, and the reading methods decide by it before
 * they touch the query. A caller opens the set, then reads values and calls Next until Eof. The
 * definitions and the database are plain pointers that the set does not delete, so the database
 * must outlive its use here.
 */
#include "QORRecordSet.h"

#include <QSqlError>
#include <QSqlRecord>

#include "QORClassName.h"
#include "QORDatabase.h"

TQORRecordSet::TQORRecordSet(TQORRecordSetDefs* aRecordSetDefs, TQORDatabase* aServerDatabase,
                             bool aBiDirectional, const QStringList& aFieldList) {
    // The pointer is checked first because Connected() is called on it further down.
    QOR_ASSERT(aServerDatabase,
               MessagePrefix("Create") + QStringLiteral("Database object not assigned"));
    QOR_ASSERT(!aBiDirectional,
               MessagePrefix("Create") + QStringLiteral("BiDirectional not supported yet"));
    QOR_ASSERT(!aFieldList.isEmpty(), MessagePrefix("Create") + QStringLiteral("Empty field list"));
    QOR_ASSERT(aServerDatabase->Connected(),
               MessagePrefix("Create") + QStringLiteral("Database not connected"));
    QOR_ASSERT(aRecordSetDefs, MessagePrefix("Create") + QStringLiteral("No field definitions"));
    FQORDatabase = aServerDatabase;
    FFieldDefs = aRecordSetDefs;

    // "*" expands to the fields in definition order; a list of names keeps the caller's order.
    if (aFieldList.size() == 1 && aFieldList.first() == QStringLiteral("*")) {
        for (int i = 0; i < FFieldDefs->Count(); ++i) AddField(FFieldDefs->GetFieldName(i));
    } else {
        // Only plain column names may pass. Since "*" and the space are in this set, "*" next to
        // other names is refused, and so is a name with blanks around it.
        static const QString composers = QStringLiteral("()-+*/ ");
        for (const QString& element : aFieldList) {
            const QString name = element.toUpper();
            for (const QChar c : name)
                if (composers.contains(c))
                    throw Exception(
                        MessagePrefix("Create") +
                        QStringLiteral("Cannot create composed field \"%1\"").arg(name));
            // A name the definitions do not hold raises their not-found message.
            AddField(FFieldDefs->GetFieldName(name));
        }
    }
    for (const QString& field : FUserSQLFieldList) FSQLGenerator.SelectFieldsAdd(field);
    FSQLGenerator.FromSet(FFieldDefs->BrowseFrom());
    // WhereSet and GroupByAdd raise on an empty text, and a blank one would leave a bare keyword
    // in the statement, so tables without these parts skip the calls.
    if (!FFieldDefs->Where().trimmed().isEmpty()) FSQLGenerator.WhereSet(FFieldDefs->Where());
    if (!FFieldDefs->GroupBy().trimmed().isEmpty()) FSQLGenerator.GroupByAdd(FFieldDefs->GroupBy());
    FrsStatus = rssInActive;
}

TQORRecordSet::~TQORRecordSet() = default;

QString TQORRecordSet::MessagePrefix(const char* aMethod) const {
    return QORClassName(*this) + u'.' + QLatin1String(aMethod) + QStringLiteral(": ");
}

// Fills both lists in step: the plain name for callers and the select text for the statement. An
// expression A+B defined under the name TOTAL is selected as "A+B AS TOTAL", which lets Value find
// the column by its name.
void TQORRecordSet::AddField(const QString& aName) {
    FUserFieldList.append(aName);
    FUserSQLFieldList.append(FFieldDefs->GetFieldIsExpression(aName)
                                 ? FFieldDefs->GetFieldExpression(aName) + QStringLiteral(" AS ") +
                                       aName
                                 : aName);
}

void TQORRecordSet::AddFilter(const QString& aFormat, const TQORFormatArgs& aValues) {
    FSQLGenerator.FilterAdd(aFormat, aValues);
}

void TQORRecordSet::OrderByAdd(const QString& aOrderBy) {
    FSQLGenerator.OrderByAdd(aOrderBy);
}

void TQORRecordSet::Open() {
    if (FrsStatus != rssInActive) Close();
    // The lines are built anew at each opening, so filters added since the last one take effect.
    const QStringList lines = FSQLGenerator.SQLStrings();
    std::unique_ptr<QSqlQuery> query;
    // A driver error passes through and leaves the set inactive.
    FQORDatabase->OpenQuery(lines, query);
    // The member takes over the query only once OpenQuery has returned. The status is read from
    // isValid(), so the query must already stand on its first row here; otherwise the set would
    // count as empty.
    FUniDirDataSet = std::move(query);
    FrsStatus = FUniDirDataSet->isValid() ? rssActiveNotEmpty : rssActiveEmpty;
}

// Closing twice raises, which is why Open checks the status before it calls this.
void TQORRecordSet::Close() {
    if (FrsStatus == rssInActive)
        throw Exception(MessagePrefix("Close") + QStringLiteral("Recordset already closed"));
    FUniDirDataSet.reset();
    FrsStatus = rssInActive;
}

bool TQORRecordSet::Eof() const {
    switch (FrsStatus) {
        case rssInActive:
            throw Exception(MessagePrefix("Eof") + QStringLiteral("Recordset already closed"));
        case rssActiveEmpty:
            return true;
        // The status stays rssActiveNotEmpty after the last row has been passed, so only the
        // query's own position can tell the end.
        default:
            return !FUniDirDataSet->isValid();
    }
}

void TQORRecordSet::Next() {
    switch (FrsStatus) {
        case rssInActive:
            throw Exception(MessagePrefix("Next") + QStringLiteral("Recordset already closed"));
        case rssActiveEmpty:
            return;
        default:
            // The end of the data and a failed fetch both leave the set without a row; only
            // the driver's error tells them apart.
            if (FUniDirDataSet->isValid() && !FUniDirDataSet->next() &&
                FUniDirDataSet->lastError().isValid())
                throw EDatabaseError(FUniDirDataSet->lastError().text());
    }
}

// Needs a current row. The status check catches a set opened without rows but not one read past
// its end, so test Eof first.
QVariant TQORRecordSet::Value(const QString& aFieldName) const {
    switch (FrsStatus) {
        case rssInActive:
            throw Exception(MessagePrefix("Value") + QStringLiteral("Recordset not open"));
        case rssActiveEmpty:
            throw Exception(MessagePrefix("Value") + QStringLiteral("No records in recordset"));
        default:
            break;
    }
    // The lookup runs over the selected columns, not the definitions: a defined field left out of
    // the field list is not found.
    const int index = FUniDirDataSet->record().indexOf(aFieldName);
    if (index < 0)
        throw Exception(MessagePrefix("Value") +
                        QStringLiteral("Field \"%1\" not found").arg(aFieldName));
    return FUniDirDataSet->value(index);
}

void TQORRecordSet::AssertActive() const {
    QOR_ASSERT(FrsStatus != rssInActive,
               MessagePrefix("AssertActive") + QStringLiteral("Error: Recordset not open"));
}

QString TQORRecordSet::ValAsString(const QString& aFieldName) const {
    AssertActive();
    return Value(aFieldName).toString();
}

std::int32_t TQORRecordSet::ValAsInteger(const QString& aFieldName) const {
    AssertActive();
    return QORVariantToInteger(Value(aFieldName));
}

double TQORRecordSet::ValAsDouble(const QString& aFieldName) const {
    AssertActive();
    return QORVariantToDouble(Value(aFieldName));
}

TDateTime TQORRecordSet::ValAsDateTime(const QString& aFieldName) const {
    AssertActive();
    return QORVariantToDateTime(Value(aFieldName));
}

// Booleans arrive as text, and the database object translates that text into a bool.
bool TQORRecordSet::ValAsBoolean(const QString& aFieldName) const {
    AssertActive();
    return FQORDatabase->ServerStrToBoolean(Value(aFieldName).toString());
}

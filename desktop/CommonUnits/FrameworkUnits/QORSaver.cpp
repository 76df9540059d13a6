/*
 * Builds SQL text from column values that callers hand over one at a time, and sends it to the
 * connection's database. The typed add methods all go through AddValue into two member lists, and
 * the next insert, update or PrimaryKeyOK call reads those lists and empties them. Since the lists
 * belong to the one shared instance, a caller has to finish one row before it adds values for
 * another. PrimaryKeyOK uses up the values too, so they must be added again before the row is
 * saved.
 */
#include "QORSaver.h"

#include <QStringList>

#include "QORDatabaseConnection.h"
#include "QORDialect.h"

namespace {
const QString cNull = QString::fromLatin1(cDBNullValue);

// A name made only of blanks counts as empty, because the text is trimmed for the test; the name
// itself is used untrimmed afterwards.
void lpRequireName(const QString& aText, const char* aMethod, const char* aWhat) {
    QOR_ASSERT(
        !aText.trimmed().isEmpty(),
        QStringLiteral("TQORSaver.%1: Empty %2").arg(QLatin1String(aMethod), QLatin1String(aWhat)));
}
}  // namespace

TQORDatabase* TQORSaver::Database() {
    return TQORDatabaseConnection::GetSingleton()->QORDatabase();
}

void TQORSaver::Execute(const QString& aSQL) {
    // Stored before the call, so that LastStatement still shows the statement when its execution
    // fails.
    FLastStatement = aSQL;
    Database()->ExecuteDirect(aSQL);
}

void TQORSaver::Clear() {
    FAUpdateValues.clear();
    FAInsertValues.clear();
}

// The literal goes into the statement as it stands, so quoting and formatting must be done by the
// caller. An unchanged column still enters the insert list, as an INSERT needs the full row and
// PrimaryKeyOK needs each part of a composite key.
void TQORSaver::AddValue(const QString& aFieldName, const QString& aLiteral, bool aChanged) {
    CheckSingleton();
    lpRequireName(aFieldName, "AddValue", "field name");
    FAInsertValues.append({aFieldName, aLiteral});
    if (aChanged) FAUpdateValues.append({aFieldName, aLiteral});
}

void TQORSaver::AddValueAsInteger(const QString& aFieldName, std::int32_t aFieldValueOld,
                                  std::int32_t aFieldValueNew) {
    // Old 5 and new 7 put the literal 7 in both lists; old 5 and new 5 put it in the insert list
    // alone. The change test uses the raw numbers, so going from a value to the empty marker is a
    // change that writes NULL.
    AddValue(aFieldName, IsEmptyInteger(aFieldValueNew) ? cNull : QString::number(aFieldValueNew),
             aFieldValueOld != aFieldValueNew);
}

void TQORSaver::AddValueAsDouble(const QString& aFieldName, double aFieldValueOld,
                                 double aFieldValueNew) {
    // Checked here as well as in AddValue, because Database() is called while the arguments are
    // built, before AddValue can run its own check.
    CheckSingleton();
    AddValue(aFieldName,
             IsEmptyDouble(aFieldValueNew) ? cNull : Database()->ServerFloatToStr(aFieldValueNew),
             aFieldValueOld != aFieldValueNew);
}

void TQORSaver::AddValueAsDateTime(const QString& aFieldName, TDateTime aFieldValueOld,
                                   TDateTime aFieldValueNew) {
    CheckSingleton();
    AddValue(
        aFieldName,
        IsEmptyDouble(aFieldValueNew) ? cNull : Database()->ServerDateTimeToStr(aFieldValueNew),
        aFieldValueOld != aFieldValueNew);
}

void TQORSaver::AddValueAsString(const QString& aFieldName, const QString& aFieldValueOld,
                                 const QString& aFieldValueNew) {
    // There is no NULL branch: an empty text is quoted like any other. A change of case alone,
    // such as abc to ABC, counts as a change and is written by Update.
    AddValue(aFieldName, TQORDialect::QuotedStr(aFieldValueNew),
             aFieldValueOld.compare(aFieldValueNew, Qt::CaseSensitive) != 0);
}

void TQORSaver::AddValueAsBoolean(const QString& aFieldName, bool aFieldValueOld,
                                  bool aFieldValueNew) {
    CheckSingleton();
    AddValue(aFieldName, Database()->ServerBooleanToStr(aFieldValueNew),
             aFieldValueOld != aFieldValueNew);
}

void TQORSaver::InsertWithID(const QString& aTableName, const QString& aIDName,
                             const QString& aIDValue) {
    CheckSingleton();
    lpRequireName(aTableName, "InsertWithID", "table name");
    lpRequireName(aIDName, "InsertWithID", "key column");
    lpRequireName(aIDValue, "InsertWithID", "key value");
    QOR_ASSERT(!FAInsertValues.isEmpty(), QStringLiteral("TQORSaver.InsertWithID: No values"));
    // The key leads both lists, so key ID with value 7 and one added field A=1 give (ID,A)
    // VALUES(7,1). The key column must not be added as a value too, or it would be named twice.
    QString columns = aIDName;
    QString values = aIDValue;
    for (const _TFieldValue& field : FAInsertValues) {
        columns += u',' + field.Name;
        values += u',' + field.Value;
    }
    // Emptied before the statement runs, so that a failing INSERT leaves no values behind to mix
    // with the next row. The local strings already hold what is needed.
    Clear();
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)").arg(aTableName, columns, values));
}

void TQORSaver::InsertWithoutID(const QString& aTableName) {
    CheckSingleton();
    lpRequireName(aTableName, "InsertWithoutID", "table name");
    QOR_ASSERT(!FAInsertValues.isEmpty(), QStringLiteral("TQORSaver.InsertWithoutID: No values"));
    QStringList columns;
    QStringList values;
    for (const _TFieldValue& field : FAInsertValues) {
        columns.append(field.Name);
        values.append(field.Value);
    }
    Clear();
    // The arguments are passed in a single arg call, which fills the places in one pass. With
    // chained calls, a %1 inside a text value would be taken for a place marker.
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                .arg(aTableName, columns.join(u','), values.join(u',')));
}

void TQORSaver::Update(const QString& aTableName, const QString& aIDName, const QString& aIDValue) {
    CheckSingleton();
    lpRequireName(aTableName, "Update", "table name");
    lpRequireName(aIDName, "Update", "key column");
    lpRequireName(aIDValue, "Update", "key value");
    QOR_ASSERT(!FAUpdateValues.isEmpty(), QStringLiteral("TQORSaver.Update: No values"));
    QStringList assignments;
    for (const _TFieldValue& field : FAUpdateValues)
        assignments.append(field.Name + u'=' + field.Value);
    Clear();
    // The lists are empty by now, so after a failed row check the values must be added again
    // before another try.
    AssertRecordExists(aTableName, aIDName, aIDValue);
    Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=%4")
                .arg(aTableName, assignments.join(u','), aIDName, aIDValue));
}

void TQORSaver::Delete(const QString& aTableName, const QString& aIDName, const QString& aIDValue) {
    CheckSingleton();
    lpRequireName(aTableName, "Delete", "table name");
    lpRequireName(aIDName, "Delete", "key column");
    lpRequireName(aIDValue, "Delete", "key value");
    // Values still waiting here would belong to an unfinished save and would slip into the next
    // row's statement.
    QOR_ASSERT(FAInsertValues.isEmpty() && FAUpdateValues.isEmpty(),
               QStringLiteral("TQORSaver.Delete: Values pending"));
    AssertRecordExists(aTableName, aIDName, aIDValue);
    Execute(QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(aTableName, aIDName, aIDValue));
}

void TQORSaver::AssertRecordExists(const QString& aTableName, const QString& aIDName,
                                   const QString& aIDValue) {
    CheckSingleton();
    const QVariant count = Database()->SingleValueFetch(
        QStringLiteral("COUNT(*)"), aTableName, QStringLiteral("%1=%2").arg(aIDName, aIDValue));
    // Exactly one row must match: zero means the row is gone, and two or more mean that the key
    // does not identify a single row. A result that cannot be read as a number converts to 0 and
    // fails as well.
    QOR_ASSERT(count.toLongLong() == 1,
               QStringLiteral("TQORSaver.AssertRecordExists: %1 rows of %2 with %3=%4")
                   .arg(count.toString(), aTableName, aIDName, aIDValue));
}

bool TQORSaver::PrimaryKeyOK(const QString& aTableName, TQORItemStates aItemState) {
    CheckSingleton();
    lpRequireName(aTableName, "PrimaryKeyOK", "table name");
    QOR_ASSERT(!FAInsertValues.isEmpty(), QStringLiteral("TQORSaver.PrimaryKeyOK: No values"));
    bool queryNeeded = false;
    switch (aItemState) {
        case isBrowse:
            QOR_ASSERT(FAUpdateValues.isEmpty(),
                       QStringLiteral("TQORSaver.PrimaryKeyOK: Unsaved changes in a browsed row"));
            break;
        case isEdited:
            // A stored row is tested only when one of its unique values changed.
            queryNeeded = !FAUpdateValues.isEmpty();
            break;
        case isInserted:
            queryNeeded = true;
            break;
        default:
            throw Exception(QStringLiteral("internal error"));
    }
    if (!queryNeeded) {
        Clear();
        return true;
    }
    TQORDatabase* db = Database();
    QString where;
    // The condition uses the insert list, not just the changed columns: with a two-part key of
    // which only the second part changed, both parts must be compared. The value's whole literal
    // is put in upper case to match the upper-cased column.
    for (const _TFieldValue& field : FAInsertValues) {
        const QString pair = db->ServerSQLUpperCase(field.Name) + u'=' + field.Value.toUpper();
        where = where.isEmpty() ? pair : where + QStringLiteral(" AND ") + pair;
    }
    Clear();
    return db->SingleValueFetch(QStringLiteral("COUNT(*)"), aTableName, where).toLongLong() == 0;
}

/*
 * Holds the field definitions as parallel lists in which one index stands for one field. Both Add
 * methods check and normalise the name and then go through Append, which extends the lists
 * together. The getters turn a name or an index into a position through IndexOf, which raises for
 * an unknown field, so the list access after it stays in range.
 */
#include "QORRecordSetDefs.h"

#include "QORClassName.h"
#include "QORException.h"

// The only place that grows the lists. All five and FCount must change together, or the getters
// would mix data of different fields. The expression flag is derived from the origin, so the two
// cannot disagree.
void TQORRecordSetDefs::Append(const QString& aName, TFieldType aType, TQORFieldOrigin aOrigin,
                               const QString& aExpression) {
    FFieldNames.append(aName);
    FFieldExpression.append(aExpression);
    FFieldIsExpression.append(aOrigin == foExpression);
    FFieldTypes.append(aType);
    FFieldOrigins.append(aOrigin);
    ++FCount;
}

void TQORRecordSetDefs::AddNormalField(const QString& aFieldName, TFieldType aFieldType,
                                       TQORFieldOrigin aFieldOrigin) {
    const QString prefix = QORClassName(*this) + QStringLiteral(".AddNormalField");
    QOR_ASSERT(!aFieldName.trimmed().isEmpty(), prefix + QStringLiteral(": Empty fieldname"));
    QOR_ASSERT(aFieldOrigin != foExpression,
               prefix + QStringLiteral(": Field Expression cannot be defined with AddNormalField "
                                       "method, use AddFieldExpression."));
    // Names are stored trimmed and in capitals, so " id " and "ID" count as the same field. The
    // search also covers the aliases of expression fields added before.
    const QString name = aFieldName.trimmed().toUpper();
    if (FFieldNames.contains(name))
        throw Exception(prefix +
                        QStringLiteral(": Field name \"%1\" defined more than once").arg(name));
    Append(name, aFieldType, aFieldOrigin, QString());
}

void TQORRecordSetDefs::AddExpressionField(const QString& aFieldName, TFieldType aFieldType,
                                           const QString& aFieldExpression) {
    const QString prefix = QORClassName(*this) + QStringLiteral(".AddExpressionField");
    QOR_ASSERT(!aFieldName.trimmed().isEmpty(), prefix + QStringLiteral(": Empty fieldname"));
    QOR_ASSERT(!aFieldExpression.trimmed().isEmpty(),
               prefix + QStringLiteral(": Empty field expression"));
    QString alias = aFieldName.trimmed().toUpper();
    // Database kinds limit identifiers to 30 characters: keep the alias unique by its index.
    if (alias.size() > cMaxLength)
        alias = alias.left(cMaxLength - 4) + QStringLiteral("_%1").arg(FCount, 3, 10, QChar(u'0'));
    // The expression is stored as given; only the alias is trimmed and capitalised.
    Append(alias, aFieldType, foExpression, aFieldExpression);
}

// Searches from the front and returns the first match in any letter case. A missing name raises
// instead of giving -1, so callers need no check of their own.
int TQORRecordSetDefs::IndexOf(const QString& aField) const {
    for (int i = 0; i < FCount; ++i)
        if (FFieldNames[i].compare(aField, Qt::CaseInsensitive) == 0) return i;
    throw Exception(QORClassName(*this) +
                    QStringLiteral(".GetFieldIndex: Field \"%1\" not found").arg(aField));
}

// Passes a valid index through unchanged; it exists so that both kinds of getter share the same
// form and the same error.
int TQORRecordSetDefs::IndexOf(int aField) const {
    if (aField < 0 || aField >= FCount)
        throw Exception(QORClassName(*this) +
                        QStringLiteral(".GetFieldIndex: Field \"%1\" not found").arg(aField));
    return aField;
}

QString TQORRecordSetDefs::GetFieldName(const QString& aField) const {
    return FFieldNames[IndexOf(aField)];
}
QString TQORRecordSetDefs::GetFieldName(int aField) const {
    return FFieldNames[IndexOf(aField)];
}
QString TQORRecordSetDefs::GetFieldExpression(const QString& aField) const {
    return FFieldExpression[IndexOf(aField)];
}
QString TQORRecordSetDefs::GetFieldExpression(int aField) const {
    return FFieldExpression[IndexOf(aField)];
}
bool TQORRecordSetDefs::GetFieldIsExpression(const QString& aField) const {
    return FFieldIsExpression[IndexOf(aField)];
}
bool TQORRecordSetDefs::GetFieldIsExpression(int aField) const {
    return FFieldIsExpression[IndexOf(aField)];
}
TFieldType TQORRecordSetDefs::GetFieldType(const QString& aField) const {
    return FFieldTypes[IndexOf(aField)];
}
TFieldType TQORRecordSetDefs::GetFieldType(int aField) const {
    return FFieldTypes[IndexOf(aField)];
}
TQORFieldOrigin TQORRecordSetDefs::GetFieldOrigin(const QString& aField) const {
    return FFieldOrigins[IndexOf(aField)];
}
TQORFieldOrigin TQORRecordSetDefs::GetFieldOrigin(int aField) const {
    return FFieldOrigins[IndexOf(aField)];
}

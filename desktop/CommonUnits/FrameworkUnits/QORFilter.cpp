/*
 * Keeps patterns and argument lists in two parallel lists, with FCount as their common length, and
 * fills the patterns only when FullFilterString is asked for the text. The upper-cased pattern is
 * the key of a condition, so adding it again replaces its values instead of growing the lists.
 */
#include "QORFilter.h"

#include "QORClassName.h"
#include "QORException.h"

void TQORFilter::FilterAdd(const QString& aFormat, const TQORFormatArgs& aValues) {
    if (aFormat.isEmpty())
        throw Exception(QORClassName(*this) + QStringLiteral(".FilterAdd: No format given."));
    // Upper-casing also turns "%s" into "%S", which QORFormat accepts because it lowers the
    // conversion letter.
    const QString format = aFormat.toUpper();
    const int index = FFormatList.indexOf(format);
    if (index >= 0) {
        // A differing count raises before the assignment, so the condition keeps its old values.
        if (FValuesList[index].size() != aValues.size())
            throw Exception(QORClassName(*this) +
                            QStringLiteral(".FilterAdd: Number of format values changed."));
        FValuesList[index] = aValues;
        return;
    }
    FFormatList.append(format);
    FValuesList.append(aValues);
    ++FCount;
}

void TQORFilter::FiltersClear() {
    FFormatList.clear();
    FValuesList.clear();
    FCount = 0;
}

void TQORFilter::CheckIndex(int aIndex, const char* aMethod) const {
    if (aIndex < 0 || aIndex >= FCount)
        throw Exception(QORClassName(*this) + u'.' + QLatin1String(aMethod) +
                        QStringLiteral(": illegal index (%1)").arg(aIndex));
}

QString TQORFilter::FilterFormat(int aIndex) const {
    CheckIndex(aIndex, "FilterFormat");
    return FFormatList[aIndex];
}

TQORFormatArgs TQORFilter::FilterValues(int aIndex) const {
    CheckIndex(aIndex, "FilterValues");
    return FValuesList[aIndex];
}

QString TQORFilter::FullFilterString() const {
    QStringList parts;
    for (int i = 0; i < FCount; ++i) parts.append(QORFormat(FFormatList[i], FValuesList[i]));
    return parts.join(QStringLiteral(" AND "));
}

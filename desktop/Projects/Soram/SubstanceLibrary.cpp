/*
 * Finds the value of a name in "name=value" items: the first match wins, ignoring case, and a
 * missing name gives an empty text.
 */
#include "SubstanceLibrary.h"

QString InfoValue(const QStringList& aInfo, const QString& aName) {
    for (const QString& item : aInfo) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // Only the first "=" separates, so "a=b=c" gives "b=c" for "A".
        if (item.left(eq).compare(aName, Qt::CaseInsensitive) == 0) return item.mid(eq + 1);
    }
    return QString();
}

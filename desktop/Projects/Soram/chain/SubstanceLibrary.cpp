/*
 * Looks up one attribute by loading the items into a temporary list.
 */
#include "SubstanceLibrary.h"

#include "TVOXAList.h"

QString InfoValue(const QStringList& aInfo, const QString& aName) {
    TVOXAList list;
    for (const QString& item : aInfo) list.Add(item);
    return list.Values(aName);
}

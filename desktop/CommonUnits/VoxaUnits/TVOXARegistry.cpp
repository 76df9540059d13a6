/*
 * Reads, writes and deletes string values under one software key that is fixed at construction.
 * The readers first run the existence test of their hive with raising switched on, so a missing
 * value ends in an exception naming its full path, not in an empty text. Every access by value
 * name goes through CheckVarName first. The machine-wide hive is only read; writing and deleting
 * touch the per-user hive alone.
 */
#include "TVOXARegistry.h"

#include "Utils.h"

namespace {

const QString cSoftware = QStringLiteral("SOFTWARE\\");

// aRoot picks the hive that is searched; aHive is only its name for the message, so the two must
// be passed as a matching pair.
bool VarExists(TRegistryRoot aRoot, const QString& aHive, const QString& aKeyName,
               const QString& aVarName, bool aMustExist) {
    const bool exists = RegistryVarExists(aRoot, cSoftware + aKeyName, aVarName);
    if (!exists && aMustExist) {
        // cSoftware already ends in a backslash, hence none between %2 and %3.
        throw Exception(QStringLiteral("Key\\Variable: %1\\%2%3\\%4 not found")
                            .arg(aHive, cSoftware, aKeyName, aVarName));
    }
    return exists;
}

}  // namespace

TVOXARegistry::TVOXARegistry(const QString& aSoftwareKeyName) {
    QOR_ASSERT(!aSoftwareKeyName.trimmed().isEmpty(), QStringLiteral("Empty software key name"));
    // The check trims only for its test; the name is kept as given, outer blanks included.
    FSoftwareKeyName = aSoftwareKeyName;
}

QString TVOXARegistry::Key() const {
    return cSoftware + FSoftwareKeyName;
}

void TVOXARegistry::CheckVarName(const QString& aVarName) const {
    CheckSingleton();
    QOR_ASSERT(!aVarName.trimmed().isEmpty(), QStringLiteral("Empty variable name"));
}

bool TVOXARegistry::HKLMVarExists(const QString& aVarName, bool aMustExist) const {
    CheckVarName(aVarName);
    return VarExists(HKEY_LOCAL_MACHINE, QStringLiteral("HKEY_LOCAL_MACHINE"), FSoftwareKeyName,
                     aVarName, aMustExist);
}

bool TVOXARegistry::HKCUVarExists(const QString& aVarName, bool aMustExist) const {
    CheckVarName(aVarName);
    return VarExists(HKEY_CURRENT_USER, QStringLiteral("HKEY_CURRENT_USER"), FSoftwareKeyName,
                     aVarName, aMustExist);
}

QString TVOXARegistry::HKLMGetStr(const QString& aVarName) const {
    HKLMVarExists(aVarName, true);
    return ReadRegistryKeyValue(HKEY_LOCAL_MACHINE, Key(), aVarName);
}

QString TVOXARegistry::HKCUGetStr(const QString& aVarName) const {
    HKCUVarExists(aVarName, true);
    return ReadRegistryKeyValue(HKEY_CURRENT_USER, Key(), aVarName);
}

void TVOXARegistry::HKCUSetStr(const QString& aVarName, const QString& aValue) const {
    CheckVarName(aVarName);
    WriteRegistryKeyValue(HKEY_CURRENT_USER, Key(), aVarName, true, aValue);
}

void TVOXARegistry::HKCUDelVar(const QString& aVarName) const {
    CheckVarName(aVarName);
    DeleteRegistryKeyValue(HKEY_CURRENT_USER, Key(), aVarName);
}

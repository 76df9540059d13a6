#pragma once
// Where the substance library is registered: string values under "SOFTWARE\<key>" in the
// machine-wide and the per-user settings (the registry's two hives, Utils.h).

#include <QString>

#include "QORSingleton.h"

class TVOXARegistry : public TQORSingleton<TVOXARegistry> {
    QOR_SINGLETON(TVOXARegistry)

  public:
    // aSoftwareKeyName: the key below "SOFTWARE\"; it may not be blank.
    explicit TVOXARegistry(const QString& aSoftwareKeyName);

    // True when the key holds the value; false with aMustExist raises
    // "Key\Variable: HKEY_LOCAL_MACHINE\SOFTWARE\<key>\<name> not found" (or CURRENT_USER).
    bool HKLMVarExists(const QString& aVarName, bool aMustExist) const;
    bool HKCUVarExists(const QString& aVarName, bool aMustExist) const;
    // The value; a missing one raises as above.
    QString HKLMGetStr(const QString& aVarName) const;
    QString HKCUGetStr(const QString& aVarName) const;
    // Writes the per-user value at once, creating the key when missing.
    void HKCUSetStr(const QString& aVarName, const QString& aValue) const;
    void HKCUDelVar(const QString& aVarName) const;

    const QString& SoftwareKeyName() const { return FSoftwareKeyName; }

  protected:
    ~TVOXARegistry() override = default;

  private:
    QString Key() const;
    void CheckVarName(const QString& aVarName) const;

    QString FSoftwareKeyName;
};

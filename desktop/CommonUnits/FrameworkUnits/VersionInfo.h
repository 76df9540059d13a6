#pragma once
// The program's own version numbers, read once, and the short version text shown in the
// main window's title, the about box and the report.

#include <QString>

#include "QORSingleton.h"

// The program's version block.
inline constexpr const char* cProgramFileVersion = "3.3.2.0";

class TVersionInfo : public TQORSingleton<TVersionInfo> {
    QOR_SINGLETON(TVersionInfo)
  public:
    TVersionInfo();

    const QString& MajorVersion() const { return FMajorVersion; }
    const QString& MinorVersion() const { return FMinorVersion; }
    const QString& Release() const { return FRelease; }
    const QString& Build() const { return FBuild; }

    // Major, minor and release up to the last one that is neither empty nor "0".
    QString MinimalVersionWithoutBuild() const;
    static QString MinimalVersionText(const QString& aMajor, const QString& aMinor,
                                      const QString& aRelease);

  protected:
    ~TVersionInfo() override = default;

  private:
    QString FMajorVersion, FMinorVersion, FRelease, FBuild;
};

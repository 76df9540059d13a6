/*
 * Splits the compiled-in version text into four checked numbers and builds the short version text
 * that leaves out trailing zero parts.
 */
#include "VersionInfo.h"

#include <QStringList>

TVersionInfo::TVersionInfo() {
    // The version block is compiled into the program; each part is a decimal number.
    const QStringList parts = QString::fromLatin1(cProgramFileVersion).split(QLatin1Char('.'));
    QOR_ASSERT(parts.size() == 4, QStringLiteral("No version information found"));
    for (const QString& part : parts) {
        bool ok = false;
        part.toUShort(&ok);
        QOR_ASSERT(ok, QStringLiteral("No version information found"));
    }
    // The size check above makes these indexes valid. Going through a number drops leading zeros,
    // so "03" becomes "3".
    FMajorVersion = QString::number(parts[0].toUShort());
    FMinorVersion = QString::number(parts[1].toUShort());
    FRelease = QString::number(parts[2].toUShort());
    FBuild = QString::number(parts[3].toUShort());
}

QString TVersionInfo::MinimalVersionWithoutBuild() const {
    CheckSingleton();
    return MinimalVersionText(FMajorVersion, FMinorVersion, FRelease);
}

QString TVersionInfo::MinimalVersionText(const QString& aMajor, const QString& aMinor,
                                         const QString& aRelease) {
    const QStringList parts = {aMajor, aMinor, aRelease};
    // Index of the last part worth showing: 3, 0, 2 gives "3.0.2", 3, 0, 0 gives "3", and all
    // zeros keep -1, which gives an empty text.
    qsizetype last = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty() && parts[i] != QStringLiteral("0")) last = i;
    }
    return parts.mid(0, last + 1).join(QLatin1Char('.'));
}

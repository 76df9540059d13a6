#pragma once
// A temporary home for the substance library binding: the registry's two hives and the
// stand-in library's substance database live in a temporary folder, the registry names a
// library file, and the dialogs of the binding are answered by the test.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "CommonVOXAConstants.h"
#include "QORDialogs.h"
#include "TVOXAInterface.h"
#include "TVOXARegistry.h"
#include "Utils.h"

class VoxaHome {
  public:
    VoxaHome() {
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FHome.path() + "/user");
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, FHome.path() + "/machine");
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            shown.append(aText);
            return mrOk;
        });
        TVOXAInterface::SetFileChooser([this](const QString& aFilter) {
            filters.append(aFilter);
            return chosen;
        });
    }
    ~VoxaHome() {
        TVOXAInterface::DestroySingleton();
        TVOXARegistry::DestroySingleton();
        TVOXAInterface::SetFileChooser(nullptr);
        SetMessageDlgHandler(nullptr);
        if (FOldDataHome.isEmpty()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", FOldDataHome);
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QDir::homePath() + QStringLiteral("/.config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QStringLiteral("/etc/xdg"));
    }
    VoxaHome(const VoxaHome&) = delete;
    VoxaHome& operator=(const VoxaHome&) = delete;

    static QString Key() { return QStringLiteral("SOFTWARE\\") + QLatin1String(cRegKey); }
    // The library file as the per-user or the machine-wide value names it.
    void SetUserLibrary(const QString& aPath) {
        WriteRegistryKeyValue(HKEY_CURRENT_USER, Key(), QLatin1String(cRegVOXADLLName), true,
                              aPath);
    }
    void SetMachineLibrary(const QString& aPath) {
        WriteRegistryKeyValue(HKEY_LOCAL_MACHINE, Key(), QLatin1String(cRegVOXADLLName), true,
                              aPath);
    }
    bool UserValueExists() const {
        return RegistryVarExists(HKEY_CURRENT_USER, Key(), QLatin1String(cRegVOXADLLName));
    }
    QString UserValue() const {
        return ReadRegistryKeyValue(HKEY_CURRENT_USER, Key(), QLatin1String(cRegVOXADLLName));
    }
    QString Path() const { return FHome.path(); }

    QStringList shown;
    QStringList filters;
    QString chosen;

  private:
    QTemporaryDir FHome;
    QByteArray FOldDataHome;
};

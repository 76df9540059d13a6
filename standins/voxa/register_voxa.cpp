// Registers the stand-in substance library for the user who runs it, as the installation of
// a substance library does: the per-user registry value voxa_dll under
// SOFTWARE\Modelvale\VOXA names the library file, so that SoramDesk finds it without asking.
// A value that already names an existing file is the user's own choice and is kept.
//
//     register_voxa <library file>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "CommonVOXAConstants.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: register_voxa <library file>\n");
        return 2;
    }
    const QString library = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QFileInfo(library).isFile()) {
        std::fprintf(stderr, "register_voxa: %s is no file\n", qPrintable(library));
        return 1;
    }
    // The program's per-user registry: one INI file, keys as folders.
    QSettings registry(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Soram"),
                       QStringLiteral("Registry"));
    registry.setFallbacksEnabled(false);
    QString key = QStringLiteral("SOFTWARE\\") + QLatin1String(cRegKey) + QLatin1Char('\\') +
                  QLatin1String(cRegVOXADLLName);
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString current = registry.value(key).toString();
    if (!current.isEmpty() && QFileInfo(current).isFile()) {
        std::printf("The substance library stays %s (%s)\n", qPrintable(current),
                    qPrintable(registry.fileName()));
        return 0;
    }
    registry.setValue(key, library);
    registry.sync();
    if (registry.status() != QSettings::NoError) {
        std::fprintf(stderr, "register_voxa: cannot write %s\n", qPrintable(registry.fileName()));
        return 1;
    }
    std::printf("The substance library %s is registered (%s)\n", qPrintable(library),
                qPrintable(registry.fileName()));
    return 0;
}

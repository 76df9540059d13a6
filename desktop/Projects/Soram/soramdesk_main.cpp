// SoramDesk: projects and assessments of plant-protection products in greenhouses.
#include <QApplication>

#include "QORMessageBoxes.h"
#include "SoramStartup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    InstallMessageBoxes();
    return RunSoramDesk(application);
}

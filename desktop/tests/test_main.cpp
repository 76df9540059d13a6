// Test entry of the desktop: Qt SQL plugins and widgets need an application object, and
// the tests run without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/TestDatabases.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    PostgresServer::StopAll();
    return result;
}

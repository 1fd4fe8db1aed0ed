// The GUI tests run inside the program's own application object, on Qt's
// offscreen platform unless another one is asked for. MIVO_TEST_DESKTOP_FONT
// (points) stands for a desktop font the user chose, which the offscreen
// platform cannot give.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QtGlobal>

#include "Application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    mivo::Application app(argc, argv);
    if (const int points = qEnvironmentVariableIntValue("MIVO_TEST_DESKTOP_FONT"); points > 0) {
        QFont desktop = QApplication::font();
        desktop.setPointSize(points);
        app.honourDesktopFont(desktop);
    }
    return RUN_ALL_TESTS();
}

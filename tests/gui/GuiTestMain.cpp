// The GUI tests run inside the program's own application object, on Qt's
// offscreen platform unless another one is asked for, and on a private
// message bus: what the program tells the desktop's services must never
// reach the machine's own session or system bus. MIVO_TEST_DESKTOP_FONT
// (points) stands for a desktop font the user chose, which the offscreen
// platform cannot give.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QtGlobal>
#include <memory>

#include "Application.h"
#include "PrivateBus.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    // An empty bus, where no desktop service answers; a test that needs one
    // starts its stand-in on a bus of its own. Without dbus-daemon, an
    // address nothing listens on keeps the machine's buses out all the same.
    std::unique_ptr<mivo::test::PrivateBus> bus;
    QByteArray address = QByteArrayLiteral("unix:path=/nonexistent/mivo-test-bus");
    if (!mivo::test::PrivateBus::programPath().empty()) {
        bus = std::make_unique<mivo::test::PrivateBus>();
        address = QByteArray::fromStdString(bus->address());
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    mivo::Application app(argc, argv);
    if (const int points = qEnvironmentVariableIntValue("MIVO_TEST_DESKTOP_FONT"); points > 0) {
        QFont desktop = QApplication::font();
        desktop.setPointSize(points);
        app.honourDesktopFont(desktop);
    }
    return RUN_ALL_TESTS();
}

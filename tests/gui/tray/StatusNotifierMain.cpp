// The status notifier tests run inside the program's own application object
// on a private X display whose session bus is a private one with a stand-in
// watcher on it, or skip where either cannot be had.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <string>

#include "Application.h"
#include "PrivateBus.h"
#include "StatusNotifierTest.h"
#include "VirtualDesktop.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string& unavailable = mivo::test::statusNotifierTestsUnavailable();
    unavailable = mivo::test::VirtualDesktop::missingPrograms();
    if (mivo::test::PrivateBus::programPath().empty()) {
        unavailable += unavailable.empty() ? "dbus-daemon" : ", dbus-daemon";
    }
    // Listing the tests (as CTest does to find them) needs neither.
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    std::unique_ptr<mivo::test::VirtualDesktop> desktop;
    std::unique_ptr<mivo::test::PrivateBus> bus;
    if (unavailable.empty() && !listing) {
        desktop = std::make_unique<mivo::test::VirtualDesktop>();
        // After the desktop, which takes the session bus away.
        bus = std::make_unique<mivo::test::PrivateBus>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(bus->address()));
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    } else {
        unavailable = listing ? "only listing" : "not installed: " + unavailable;
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    mivo::Application app(argc, argv);
    // On the bus before the program's first tray icon, which is when Qt
    // looks for a watcher.
    if (bus && !mivo::test::statusNotifierWatcher().start(QString::fromStdString(bus->address()))) {
        unavailable = "the watcher could not take its name on the private bus";
    }
    return RUN_ALL_TESTS();
}

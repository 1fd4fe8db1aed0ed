// Resumes told by the login manager on the system bus: a stand-in for it on
// the tests' private bus says PrepareForSleep(true) and then (false), and the
// check in flight is given up and a new one starts; with nobody there, the
// Log says so once, as it does for the network without its module.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <algorithm>
#include <string>

#include "../unit/CheckFixture.h"
#include "EventLoopWait.h"
#include "dbus/SystemWakeEvents.h"

namespace mivo {
namespace {

using test::Mailbox;
using test::ProgramOnFakes;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
constexpr const char* kNoLoginManager =
    "Resume from suspend not noticed: no login manager on the system bus";
constexpr const char* kNoNetworkInformation =
    "Network changes not noticed: no network information available";

// The login manager as far as a resume goes: its name and its one signal,
// on a connection of its own to the bus the program uses as the system bus.
class StandInLogind {
public:
    StandInLogind()
        : m_bus(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"),
                                              QStringLiteral("stand-in-logind"))) {}
    ~StandInLogind() { QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-logind")); }
    StandInLogind(const StandInLogind&) = delete;
    StandInLogind& operator=(const StandInLogind&) = delete;

    bool start() { return m_bus.isConnected() && m_bus.registerService(kLogind); }
    void prepareForSleep(bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
};

class WakeUpTest : public ::testing::Test, public ProgramOnFakes {
protected:
    bool loggedLine(const std::string& line) const { return logged(line); }
    long timesLogged(const std::string& line) const {
        return std::count(logLines.begin(), logLines.end(), line);
    }
};

TEST_F(WakeUpTest, ACheckInFlightAcrossASuspendIsGivenUpAndANewOneStarts) {
    StandInLogind logind;
    if (!logind.start()) {
        GTEST_SKIP() << "no private message bus (dbus-daemon missing)";
    }
    SystemWakeEvents events;
    program.listenForWakeUps(events);
    setAccount(1, "bob", "pw", "127.0.0.1");
    checkNow();
    accept();
    say("+OK hi\r\n");
    const SocketHandle broken = server();
    ASSERT_TRUE(cycle.connected);

    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(test::runEventLoopUntil([&] { return sockets.socket(broken).closed; }));
    EXPECT_FALSE(cycle.connected);
    EXPECT_TRUE(loggedLine("Suspended during a check: its connection is given up."));

    timers.passTime(clock, WakeUpChecks::kSettleMilliseconds, TimerId::WakeSettle);
    EXPECT_TRUE(loggedLine("Back from suspend: checking for new mail."));
    EXPECT_NE(server(), broken);
    EXPECT_TRUE(cycle.connecting);
    serve(Mailbox{});
    EXPECT_EQ(cycle.Account, 0);
    EXPECT_FALSE(loggedLine(kNoLoginManager));
}

TEST_F(WakeUpTest, WithoutALoginManagerTheLogSaysSoOnce) {
    SystemWakeEvents events;
    program.listenForWakeUps(events);
    ASSERT_TRUE(test::runEventLoopUntil([&] { return loggedLine(kNoLoginManager); }));
    test::runEventLoopUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(timesLogged(kNoLoginManager), 1);
}

TEST_F(WakeUpTest, WithoutTheNetworkModuleTheLogSaysSoOnce) {
    SystemWakeEvents events("libmivo-none.so");
    program.listenForWakeUps(events);
    ASSERT_TRUE(test::runEventLoopUntil([&] { return loggedLine(kNoNetworkInformation); }));
    test::runEventLoopUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(timesLogged(kNoNetworkInformation), 1);
}

}  // namespace
}  // namespace mivo

// New mail told through the desktop's notifications, end to end: a real
// check on fake sockets, the D-Bus adapter, and a small notification server
// on a private session bus that records each Notify and can be clicked.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "PrivateBus.h"
#include "ProgramFixture.h"
#include "dbus/DBusNotifications.h"

namespace mivo::test {

// What a notification server was asked to show.
struct NotifyCall {
    QString appName;
    // 0 asks for a new notification; any other value names the notification to replace.
    uint replacesId = 0;
    QString summary;
    QString body;
    // The flat list the client sent; the tests only look for the key "default".
    QStringList actions;
    QVariantMap hints;
};

// A notification server as small as the protocol allows, on its own
// connection to the bus, so that it and the program talk as two peers.
class RecordingNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Takes its own named connection to the private bus, exports its public slots as the
    // interface's methods at the standard path and claims the well-known name, so the program
    // reaches it as it would a desktop's server.
    RecordingNotificationServer(const std::string& busAddress, QStringList capabilities)
        : m_connection(QDBusConnection::connectToBus(QString::fromStdString(busAddress),
                                                     QStringLiteral("notification-server"))),
          m_capabilities(std::move(capabilities)) {
        m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots);
        m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Disconnects by the same connection name; the tests declare the bus before the server, so the
    // server is destroyed first.
    ~RecordingNotificationServer() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-server"));
    }

    // The user clicks the notification `id`.
    void click(uint id) {
        // An ActionInvoked signal with the key "default" is what a click on a notification's body
        // sends, and it goes out on the server's own connection.
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        m_connection.send(signal);
    }

    std::vector<NotifyCall> calls;

public slots:
    // Returned as given, so an empty list tells the client that the server supports neither a body
    // nor actions.
    QStringList GetCapabilities() { return m_capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int /*timeout*/) {
        calls.push_back({appName, replacesId, summary, body, actions, hints});
        // A replacement keeps its id, and a new notification gets the next number after 40, so the
        // first one is 41, which the first test relies on.
        return replacesId != 0 ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint /*id*/) {}

private:
    QDBusConnection m_connection;
    QStringList m_capabilities;
    uint m_lastId = 40;
};

namespace {

class Notifications : public ProgramFixture {
protected:
    // A check of one typed account whose server holds `from`'s messages
    // (one header each), with the earlier ones already known.
    void checkFinding(int known, const std::vector<std::string>& from) {
        // Types account 1 and starts a check; the check opens a fake socket, which lastSocket then
        // returns so the test can answer as the server.
        MainWindowModel& window = model();
        window.accountUser(1).set("alice");
        window.accountPass(1).set("secret");
        window.accountPop(1).set("127.0.0.1:1100");
        parts.program.mainWindow().Button4Click();
        const SocketHandle server = parts.sockets.lastSocket();
        parts.sockets.connectSucceeds(server);
        // With known = 1 and two senders, total is 3 and the listing holds "1 id-1" to "3 id-3".
        const int total = known + static_cast<int>(from.size());
        std::string listing = "+OK\r\n";
        for (int n = 1; n <= total; ++n) {
            listing += std::to_string(n) + " id-" + std::to_string(n) + "\r\n";
        }
        std::string stat = "+OK ";
        stat += std::to_string(total);
        stat += " 99\r\n";
        // Replies are queued in the order the check reads them: a greeting, two acknowledgements,
        // the count line with a fixed size, the id listing ended by ".", one header per new
        // sender, then the goodbye.
        std::vector<std::string> replies = {"+OK ready\r\n", "+OK\r\n", "+OK\r\n", stat,
                                            listing + ".\r\n"};
        for (const std::string& sender : from) {
            replies.push_back("+OK\r\nFrom: " + sender + "\r\nSubject: Hi\r\n\r\n.\r\n");
        }
        replies.emplace_back("+OK bye\r\n");
        for (const std::string& reply : replies) {
            parts.sockets.serverSends(server, reply);
        }
        // Closing the socket after the last reply lets the check finish.
        parts.sockets.serverCloses(server);
    }
    bool newMailWindowShown() { return windows->newMailWindow().isVisible(); }
    int logLinesWith(const std::string& text) {
        const std::string& log = model().Log.get();
        int count = 0;
        // Counts occurrences, not lines: each search starts one character past the previous hit,
        // so overlapping matches are counted too.
        for (std::size_t at = log.find(text); at != std::string::npos;
             at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(Notifications, EachCycleReplacesTheLastNotificationAndAClickShowsTheNewMail) {
    // The private bus needs the dbus-daemon program, so the test is skipped without it.
    if (PrivateBus::programPath().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateBus bus;
    RecordingNotificationServer server(
        bus.address(),
        {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")});
    const std::string address = bus.address();
    // The adapter gets a factory that connects to the private bus under its own name, apart from
    // the server's connection.
    DBusNotifications notifications([address] {
        return QDBusConnection::connectToBus(QString::fromStdString(address),
                                             QStringLiteral("mivo-notifications"));
    });
    parts.program.notifyThrough(notifications);

    checkFinding(0, {"Ann <ann@example.org>"});
    // Notify arrives over the bus asynchronously, so the event loop runs until the server has
    // recorded the call.
    ASSERT_TRUE(runEventLoopUntil([&] { return server.calls.size() == 1; }));
    const NotifyCall& first = server.calls[0];
    EXPECT_EQ(first.appName, "Mivo");
    EXPECT_EQ(first.replacesId, 0U);
    EXPECT_EQ(first.summary, "Ann <ann@example.org>");
    EXPECT_EQ(first.body, "Hi");
    EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));
    // Urgency 1 is the notification specification's normal level.
    EXPECT_EQ(first.hints.value(QStringLiteral("urgency")).toInt(), 1);

    // Off, a cycle with new mail tells nobody; on again, the next one does.
    parts.program.desktopOptions().change({.notifications = false});
    checkFinding(1, {"Bob"});
    parts.program.desktopOptions().change({.notifications = true});
    checkFinding(2, {"Cy <cy@example.org>", "Di"});
    ASSERT_TRUE(runEventLoopUntil([&] { return server.calls.size() == 2; }));
    const NotifyCall& second = server.calls[1];
    // 41 is the id the server returned for the first call.
    EXPECT_EQ(second.replacesId, 41U) << "the first one is replaced, not stacked";
    EXPECT_EQ(second.summary, "2 new messages");
    // Escaped, as the server reads markup in the body.
    EXPECT_EQ(second.body, "Cy &lt;cy@example.org&gt; - Hi\nDi - Hi");

    // Once the mail is acknowledged the window is closed, and a click on the notification's id
    // opens it again with the latest messages.
    parts.program.acknowledgeNewMail();
    ASSERT_FALSE(newMailWindowShown());
    server.click(41);
    ASSERT_TRUE(runEventLoopUntil([&] { return newMailWindowShown(); }));
    EXPECT_NE(parts.program.newMailWindow().Memo1.get().find("Di\tHi"), std::string::npos);
    // The adapter's connection is dropped by name, so the next test cannot reuse it.
    QDBusConnection::disconnectFromBus(QStringLiteral("mivo-notifications"));
}

TEST_F(Notifications, AServerWithoutBodyOrActionsGetsTheSummaryAlone) {
    if (PrivateBus::programPath().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateBus bus;
    // Empty capabilities mean no body and no actions, so everything has to fit in the summary.
    RecordingNotificationServer server(bus.address(), {});
    const std::string address = bus.address();
    DBusNotifications notifications([address] {
        return QDBusConnection::connectToBus(QString::fromStdString(address),
                                             QStringLiteral("mivo-notifications"));
    });
    parts.program.notifyThrough(notifications);
    checkFinding(0, {"Ann", "Bob"});
    ASSERT_TRUE(runEventLoopUntil([&] { return server.calls.size() == 1; }));
    EXPECT_EQ(server.calls[0].summary, "2 new messages");
    EXPECT_EQ(server.calls[0].body, "");
    EXPECT_TRUE(server.calls[0].actions.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("mivo-notifications"));
}

// The test program's own session bus is empty: no notification server.
TEST_F(Notifications, NoServerIsSaidOnceInTheLogAndChecksGoOn) {
    // A default-built adapter uses the test program's own session bus, where no notification
    // server is registered.
    DBusNotifications notifications;
    parts.program.notifyThrough(notifications);
    const std::string line = "Desktop notifications not available: no notification server";
    checkFinding(0, {"Ann"});
    // The missing server is logged exactly once, and the check's result still reaches the new-mail
    // window and Memo4.
    ASSERT_TRUE(runEventLoopUntil([&] { return logLinesWith(line) == 1; }));
    EXPECT_TRUE(newMailWindowShown());
    EXPECT_NE(model().Memo4.get().find("Ann\tHi"), std::string::npos);
}

}  // namespace
}  // namespace mivo::test

#include "NotificationsTest.moc"

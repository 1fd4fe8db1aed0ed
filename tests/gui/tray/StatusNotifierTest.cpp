// The tray icon where the desktop shows status notifier items: with a
// watcher on the session bus the icon registers with it as an item, and a
// host reading the item over the bus sees the waiting mail's count and tip
// from the cycle that announced it until Done.

#include "StatusNotifierTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "EventLoopWait.h"
#include "ProgramFixture.h"

namespace mivo::test {

// The single watcher of the process, built on first call. main() starts it on the private bus, and
// each test reads the registered item from it afterwards.
StatusNotifierWatcher& statusNotifierWatcher() {
    static StatusNotifierWatcher watcher;
    return watcher;
}

// Filled in by main() before any test runs. SetUp skips every test while it holds any text.
std::string& statusNotifierTestsUnavailable() {
    static std::string reason;
    return reason;
}

namespace {

class StatusNotifier : public ProgramFixture {
protected:
    void SetUp() override {
        if (!statusNotifierTestsUnavailable().empty()) {
            // The skip comes before ProgramFixture::SetUp, so no part of the program is built for
            // a skipped test.
            GTEST_SKIP() << "no private desktop: " << statusNotifierTestsUnavailable();
        }
        // Stored settings: a first start would open the help window.
        parts.settings.store("Show_as_icon=YES\r\nShow_as_button=YES\r\nversion=45\r\n");
        ProgramFixture::SetUp();
    }

    // The item as the watcher's host sees it now.
    StatusNotifierItemView item() {
        // The list is copied under the watcher's lock, because it is filled on the watcher's own
        // thread.
        const QStringList items = statusNotifierWatcher().registeredStatusNotifierItems();
        // An empty list fails the test but still returns an empty view, so the caller's remaining
        // expectations report too.
        if (items.isEmpty()) {
            ADD_FAILURE() << "no item registered";
            return {};
        }
        // The newest registration is read, so an icon that registered again would be read under
        // its latest service name.
        const std::optional<StatusNotifierItemView> view =
            statusNotifierWatcher().read(items.back());
        // A GetAll that errors or times out after ten seconds also fails the test and yields an
        // empty view.
        if (!view) {
            ADD_FAILURE() << "the item did not answer";
            return {};
        }
        return *view;
    }

    // One new message for the account typed into the main window.
    void checkTypedAccount() {
        QTest::keyClicks(&control<QLineEdit>("UserName"), "alice");
        QTest::keyClicks(&control<QLineEdit>("UserPass"), "secret");
        QTest::keyClicks(&control<QLineEdit>("PopServ"), "127.0.0.1:1100");
        QTest::mouseClick(&control<QPushButton>("Button4"), Qt::LeftButton);
        // The socket opened by the click is the last one the fakes made.
        const SocketHandle server = parts.sockets.lastSocket();
        parts.sockets.connectSucceeds(server);
        // One reply per step of the POP3 exchange, sent whole. The stat-style "+OK 1 120" gives
        // one message of 120 octets, and the one-line listing names it, so exactly one new
        // message, from Bob with subject Hi, is found.
        for (const char* reply :
             {"+OK ready\r\n", "+OK\r\n", "+OK\r\n", "+OK 1 120\r\n", "+OK\r\n1 b-1\r\n.\r\n",
              "+OK\r\nFrom: Bob <bob@example.org>\r\nSubject: Hi\r\n\r\n.\r\n", "+OK bye\r\n"}) {
            parts.sockets.serverSends(server, reply);
        }
        // Closing from the server's side lets the cycle finish.
        parts.sockets.serverCloses(server);
    }

    QPushButton& doneButton() {
        // Found by its caption rather than by object name. The throw ends the test as a failure
        // when no button says Done.
        for (QPushButton* button : windows->newMailWindow().findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Done")) {
                return *button;
            }
        }
        throw std::runtime_error("the new-mail window has no Done button");
    }

    static void save(const StatusNotifierItemView& view, const char* name) {
        for (const QImage& pixmap : view.iconPixmaps) {
            // One picture per offered size, named by width. A 22-pixel pixmap of the plain item
            // becomes status-notifier-plain-22.png.
            pixmap.save(screenshotPath(QStringLiteral("status-notifier-%1-%2.png")
                                           .arg(QLatin1String(name))
                                           .arg(pixmap.width())
                                           .toUtf8()
                                           .constData()));
        }
    }
};

TEST_F(StatusNotifier, TheItemShowsTheWaitingMailUntilDone) {
    ubo().show();
    // The registration comes in over the bus on the watcher's thread, so the event loop runs until
    // the list fills or the wait gives up.
    ASSERT_TRUE(runEventLoopUntil([] {
        return !statusNotifierWatcher().registeredStatusNotifierItems().isEmpty();
    })) << "the icon never registered with the watcher";

    const StatusNotifierItemView plain = item();
    EXPECT_EQ(plain.toolTipTitle, "Mivo");
    EXPECT_EQ(plain.status, "Active");
    // An item may offer its icon by name, by pixmaps, or both; either one is enough.
    EXPECT_FALSE(plain.iconPixmaps.empty() && plain.iconName.isEmpty()) << "the item has no icon";
    save(plain, "plain");

    checkTypedAccount();
    ASSERT_TRUE(windows->newMailWindow().isVisible());
    const StatusNotifierItemView waiting = item();
    EXPECT_EQ(waiting.toolTipTitle,
              "Mivo\n1 new message waiting\n(1) alice@127.0.0.1:1100: checked 09:05");
    EXPECT_EQ(waiting.status, "Active");
    // A change in either the pixmaps or the icon name counts as the icon following the count.
    EXPECT_TRUE(waiting.iconPixmaps != plain.iconPixmaps || waiting.iconName != plain.iconName)
        << "the icon did not change with the count";
    save(waiting, "one-waiting");

    QTest::mouseClick(&doneButton(), Qt::LeftButton);
    const StatusNotifierItemView done = item();
    // After Done the waiting line leaves the title, while the account's line stays.
    EXPECT_EQ(done.toolTipTitle, "Mivo\n(1) alice@127.0.0.1:1100: checked 09:05");
    EXPECT_EQ(done.status, "Active");
    EXPECT_EQ(done.iconPixmaps, plain.iconPixmaps);
    EXPECT_EQ(done.iconName, plain.iconName);
    // Still one registration: the icon changed its properties rather than registering again.
    EXPECT_EQ(statusNotifierWatcher().registeredStatusNotifierItems().size(), 1)
        << "one item, changed in place";
}

}  // namespace
}  // namespace mivo::test

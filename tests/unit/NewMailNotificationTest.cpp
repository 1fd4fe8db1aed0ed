// What the desktop notification says of a cycle's new mail, and when the
// program sends one: exactly when the new-mail window comes up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "FakeNotifications.h"
#include "desktop/NewMailNotification.h"

namespace mivo {

// Failures show what the notification says.
inline void PrintTo(const DesktopNotification& notification, std::ostream* out) {
    *out << '{' << testing::PrintToString(notification.summary) << ", "
         << testing::PrintToString(notification.body) << (notification.urgent ? ", urgent}" : "}");
}

namespace {

using test::FakeNotifications;
using test::Mailbox;

// Builds "Sn TAB Tn CRLF" for every n from first to last inclusive; (1, 2) gives two lines.
std::string messageLines(int first, int last) {
    std::string lines;
    for (int n = first; n <= last; ++n) {
        // Appended piece by piece: GCC 12 reports `"S" + std::to_string(n)` as
        // an overlapping copy (-Wrestrict) in a Release build.
        lines += 'S';
        lines += std::to_string(n);
        lines += "\tT";
        lines += std::to_string(n);
        lines += "\r\n";
    }
    return lines;
}

TEST(NewMailNotification, SaysWhoWroteWhatAndCountsTheRest) {
    const std::string longSubject(300, 'x');
    // 120 characters kept from the 300-character subject, followed by a three-byte marker.
    const std::string cutSubject = std::string(120, 'x') + "\xE2\x80\xA6";
    // 119 ASCII characters and then a two-byte one that ends the 120th.
    const std::string accented = std::string(119, 'a') + "\xC3\xA9" + "zz";
    // Each case holds one summary list per account, in account order, and the urgent flag.
    const struct {
        const char* name;
        std::vector<std::string> lists;
        bool urgent;
        DesktopNotification expected;
    } cases[] = {
        {"one message: its sender, then its subject",
         {"Ann <ann@example.org>\tLunch?\r\n"},
         false,
         {"Ann <ann@example.org>", "Lunch?", false}},
        {"five",
         {messageLines(1, 5)},
         false,
         {"5 new messages", "S1 - T1\nS2 - T2\nS3 - T3\nS4 - T4\nS5 - T5", false}},
        {"six",
         {messageLines(1, 6)},
         false,
         {"6 new messages", "S1 - T1\nS2 - T2\nS3 - T3\nS4 - T4\nS5 - T5\nand 1 more", false}},
        {"twelve over three accounts, in account order",
         {messageLines(1, 2), "", messageLines(3, 10), messageLines(11, 12)},
         false,
         {"12 new messages", "S1 - T1\nS2 - T2\nS3 - T3\nS4 - T4\nS5 - T5\nand 7 more", false}},
        {"urgent", {messageLines(1, 2)}, true, {"2 new messages", "S1 - T1\nS2 - T2", true}},
        {"control characters are blanks",
         {"Ann\x01\x1b[31m\tSub\x7fject\tpart two\r\n"},
         false,
         {"Ann  [31m", "Sub ject part two", false}},
        {"a very long subject is cut",
         {"Ann\t" + longSubject + "\r\n"},
         false,
         {"Ann", cutSubject, false}},
        {"a cut never splits a character",
         {"Ann\t" + accented + "\r\n"},
         false,
         {"Ann", std::string(119, 'a') + "\xC3\xA9" + "\xE2\x80\xA6", false}},
        {"a message no rule matched has no sender to show",
         {"Email diddn't match any rule.\r\n"},
         false,
         {"1 new message", "Email diddn't match any rule.", false}},
        {"a check that only counted",
         {"7 New Emails!\r\n", "Bob\tHi\r\n"},
         false,
         {"8 new messages", "Bob - Hi\nand 7 more", false}},
        {"a list too long to hold counts the rest",
         {messageLines(1, 3) + "... and 40 more new messages\r\n"},
         false,
         {"43 new messages", "S1 - T1\nS2 - T2\nS3 - T3\nand 40 more", false}},
    };
    // A single message puts its sender in the summary and its subject in the body. More messages
    // give a count summary and at most five "sender - subject" lines, then "and N more". Count
    // lines such as "7 New Emails!" add their number to the total.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(newMailNotification(c.lists, c.urgent), c.expected);
    }
}

// A program whose notifications the test sees, with one account to check.
class NotifiedCheck : public test::ProgramOnFakes {
public:
    // Notifications go to the fake before any check, and account 1 is the only account set.
    NotifiedCheck() {
        program.notifyThrough(notifications);
        setAccount(1, "bob", "pw", "127.0.0.1");
    }
    // The STAT reply counts as many messages as headers are served, at 99 octets.
    void checkFinding(std::vector<std::string> headers) {
        Mailbox box;
        box.stat = "+OK ";
        box.stat += std::to_string(headers.size());
        box.stat += " 99";
        box.headers = std::move(headers);
        checkNow();
        serve(box);
    }
    // Rule 1 matches senders containing "boss". The flags set whether it is urgent and whether
    // unmatched mail is still announced.
    void useRule(bool urgent, bool noticeAll) {
        window.UseRule = true;
        window.NoticeAll = noticeAll;
        window.SBn[1].itemIndex.set(3);  // From
        window.En[1].set("boss");
        window.Urgentn[1].set(urgent);
    }
    bool newMailWindowShown() { return ui.isWindowVisible(WindowId::NewMail); }

    FakeNotifications notifications;
};

TEST(NotifiedCheck, OneNotificationExactlyWhenTheNewMailWindowComesUp) {
    const struct {
        const char* name;
        std::function<void(NotifiedCheck&)> setUp;
        std::vector<std::string> headers;
        std::vector<DesktopNotification> expected;
    } cases[] = {
        {"no new mail", [](NotifiedCheck&) {}, {}, {}},
        {"new mail",
         [](NotifiedCheck&) {},
         {"From: ann\r\nSubject: one\r\n", "From: cy\r\n"},
         {{"2 new messages", "ann - one\ncy - No Subject", false}}},
        {"rules, none matches, no notice for the rest",
         [](NotifiedCheck& check) { check.useRule(true, false); },
         {"From: ann\r\nSubject: one\r\n"},
         {}},
        {"rules, none matches, notice for the rest",
         [](NotifiedCheck& check) { check.useRule(true, true); },
         {"From: ann\r\nSubject: one\r\n"},
         {{"1 new message", "Email diddn't match any rule.", false}}},
        {"an urgent rule matches",
         [](NotifiedCheck& check) { check.useRule(true, false); },
         {"From: the boss\r\nSubject: now\r\n"},
         {{"the boss", "now", true}}},
        {"only the number of messages",
         [](NotifiedCheck& check) { check.program.mainWindowModel().NewMLevelNumber.set(true); },
         {"From: ann\r\n", "From: cy\r\n"},
         {{"2 new messages", "", false}}},
        {"the option off",
         [](NotifiedCheck& check) {
             // Turning notifications off must stop the notification but not the window.
             check.program.desktopOptions().change({.notifications = false});
         },
         {"From: ann\r\nSubject: one\r\n"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotifiedCheck check;
        c.setUp(check);
        check.checkFinding(c.headers);
        EXPECT_EQ(check.notifications.sent, c.expected);
        // The window shows exactly when a notification was sent, unless notifications are off, in
        // which case it shows on its own.
        const bool optionOff = !check.program.desktopOptions().current().notifications;
        EXPECT_EQ(check.newMailWindowShown(), optionOff || !c.expected.empty())
            << "the window and the notification tell the same";
    }
}

TEST(NotifiedCheck, ChoosingTheNotificationBringsTheNewMailWindowBack) {
    NotifiedCheck check;
    check.checkFinding({"From: ann\r\nSubject: one\r\n"});
    ASSERT_EQ(check.notifications.sent.size(), 1U);
    // Acknowledging hides the window; activating the notification must bring it back with its
    // list.
    check.program.acknowledgeNewMail();
    ASSERT_FALSE(check.newMailWindowShown());
    check.notifications.handlers.activated();
    EXPECT_TRUE(check.newMailWindowShown());
    EXPECT_NE(check.program.newMailWindow().Memo1.get().find("ann\tone"), std::string::npos);
}

TEST(NotifiedCheck, NoNotificationServerIsToldOnceAndChecksGoOn) {
    NotifiedCheck check;
    for (const auto& headers : {std::vector<std::string>{"From: ann\r\n"},
                                std::vector<std::string>{"From: ann\r\n", "From: bo\r\n"}}) {
        check.checkFinding(headers);
        // The unavailable handler is called after each of the two checks, yet the log gets one
        // line and the second check still sends.
        check.notifications.handlers.unavailable("no notification server");
    }
    EXPECT_EQ(std::count(check.logLines.begin(), check.logLines.end(),
                         "Desktop notifications not available: no notification server"),
              1);
    EXPECT_EQ(check.notifications.sent.size(), 2U);
}

}  // namespace
}  // namespace mivo

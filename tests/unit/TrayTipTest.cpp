// What the tray icon tells: the tip after the program's name (the waiting
// mail, each account's last check), and the count on the icon from the cycle
// that announced the mail until Done.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CheckFixture.h"
#include "cycle/TrayTip.h"
#include "pop3/NewMailList.h"

namespace mivo {
namespace {

using test::CheckFixture;
using test::Mailbox;
using Account = CycleReport::Account;

// Each line counts as one message, and "... and N more new messages" adds N, so one subject line
// plus 12 gives 13. "N New Emails!" counts N. In the last case the sum would pass the int64
// maximum and stays at it.
TEST(NewMailListCount, CountsEachLineAndTheMessagesCountedInOne) {
    const struct {
        const char* list;
        std::int64_t messages;
    } cases[] = {
        {"", 0},
        {"ann\tone\r\n", 1},
        {"ann\tone\r\nbob\ttwo\r\nEmail diddn't match any rule.\r\n", 3},
        {"ann\tone\r\n... and 12 more new messages\r\n", 13},
        {"7 New Emails!\r\n", 7},
        // Lines that only look like counts are a message each.
        {"... and many more new messages\r\nWe are 2 New Emails!\r\n", 2},
        {"... and 9223372036854775807 more new messages\r\n1 New Emails!\r\n", 9223372036854775807},
    };
    for (const auto& [list, messages] : cases) {
        SCOPED_TRACE(list);
        EXPECT_EQ(NewMailList::messagesIn(list), messages);
    }
    // A list made by countOnly reads back as the count it was made from.
    EXPECT_EQ(NewMailList::messagesIn(NewMailList::countOnly(42)), 42);
}

// A cycle as the tray tip hears of it: how accounts 1 and 2 went, the list
// account 1 announced, and when it ended.
struct Cycle {
    Account first;
    Account second;
    std::string newMail;
    LocalTime at;
};

// The default end of a cycle, which the tip shows as "checked 09:05".
constexpr LocalTime kMorning{2001, 1, 3, 9, 5, 7, 3};

// By default account 2 was not checked, account 1 announced no mail, and the cycle ended at
// kMorning.
Cycle ended(Account first, Account second = Account::NotChecked, std::string newMail = {},
            LocalTime at = kMorning) {
    return {first, second, std::move(newMail), at};
}

class TrayTipText : public CheckFixture {
protected:
    // The tip reads the fixture's window, accounts and clock, and the program's taskbar presence.
    TrayTip tip{{window, accounts, clock, program.taskbarPresence()}};

    // The clock and account 1's list are set before cycleEnded because the tip reads both there.
    // The report flags new mail only when the list is not empty.
    void run(const Cycle& step) {
        clock.time = step.at;
        accounts.Memon[1].set(step.newMail);
        CycleReport report;
        report.accounts[1] = step.first;
        report.accounts[2] = step.second;
        report.newMail = !step.newMail.empty();
        tip.cycleEnded(report);
    }
};

TEST_F(TrayTipText, TellsTheWaitingMailAndEachAccountsLastCheck) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    setAccount(2, "ann", "pw", "::1");
    // A later check, shown by its time alone. A failure at this time reports the earlier check
    // with its day.
    const LocalTime nextDay{2001, 1, 4, 8, 0, 0, 4};
    // Waiting counts add up across cycles: 1 + (1 + 3) = 5. A count above 99 shows as "99+". An
    // account reported NotChecked in a later cycle loses its line, and a failure shows "last
    // checked" only when an earlier success is known.
    const struct {
        const char* name;
        std::vector<Cycle> cycles;
        const char* tip;
        const char* count;
    } cases[] = {
        {"never checked", {}, "Mivo", ""},
        {"accounts without details", {ended(Account::NotChecked)}, "Mivo", ""},
        {"checked, no mail",
         {ended(Account::Checked, Account::Checked)},
         "Mivo\n(1) bob@127.0.0.1: checked 09:05\n(2) ann@::1: checked 09:05",
         ""},
        {"one waiting",
         {ended(Account::Checked, Account::NotChecked, "ann\tone\r\n")},
         "Mivo\n1 new message waiting\n(1) bob@127.0.0.1: checked 09:05",
         "1"},
        {"waiting from two cycles",
         {ended(Account::Checked, Account::NotChecked, "ann\tone\r\n"),
          ended(Account::Checked, Account::NotChecked,
                "ann\ttwo\r\n... and 3 more new messages\r\n", {2001, 1, 3, 9, 20, 0, 3})},
         "Mivo\n5 new messages waiting\n(1) bob@127.0.0.1: checked 09:20",
         "5"},
        {"too many to show on the icon",
         {ended(Account::Checked, Account::NotChecked, "100 New Emails!\r\n")},
         "Mivo\n100 new messages waiting\n(1) bob@127.0.0.1: checked 09:05",
         "99+"},
        {"failed, never checked",
         {ended(Account::NotChecked, Account::Failed)},
         "Mivo\n(2) ann@::1: check failed",
         ""},
        {"failed the day after its last check",
         {ended(Account::Checked, Account::Checked),
          ended(Account::Checked, Account::Failed, "", nextDay)},
         "Mivo\n(1) bob@127.0.0.1: checked 08:00\n(2) ann@::1: check failed, last checked Jan 03 "
         "09:05",
         ""},
        {"checked again after failing",
         {ended(Account::Failed), ended(Account::Checked, Account::NotChecked, "", nextDay)},
         "Mivo\n(1) bob@127.0.0.1: checked 08:00",
         ""},
        {"details removed",
         {ended(Account::Checked, Account::Failed), ended(Account::Checked)},
         "Mivo\n(1) bob@127.0.0.1: checked 09:05",
         ""},
    };
    for (const auto& [name, cycles, expectedTip, count] : cases) {
        SCOPED_TRACE(name);
        // mailDone clears the waiting mail, so one case's count does not carry into the next.
        tip.mailDone();
        for (const Cycle& step : cycles) {
            run(step);
        }
        EXPECT_EQ(tip.look().tip, expectedTip);
        EXPECT_EQ(tip.look().count, count);
        // The next case starts from no accounts tried.
        run(ended(Account::NotChecked));
    }
}

class TrayIconCount : public CheckFixture {
protected:
    // Presence is applied first so the icon already shows its tip before any check, as the first
    // assertion requires.
    void SetUp() override { program.taskbarPresence().applyPresence(); }

    static Mailbox withMessages(int count) {
        Mailbox box;
        // Appended piece by piece: GCC 12 reports `"+OK " + std::to_string(n)`
        // as an overlapping copy (-Wrestrict) in a Release build.
        box.stat = "+OK ";
        box.stat += std::to_string(count);
        box.stat += " 0";
        // Each message gets a distinct subject, so every new one adds its own summary line.
        for (int n = 1; n <= count; ++n) {
            std::string header = "From: ann\r\nSubject: ";
            header += std::to_string(n);
            header += "\r\n";
            box.headers.push_back(header);
        }
        return box;
    }

    // Checks account 1 on a server holding `count` messages.
    void checkAccount(int count) {
        checkNow();
        serve(withMessages(count));
    }
};

TEST_F(TrayIconCount, ShowsFromTheAnnouncementUntilDone) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    ASSERT_EQ(ui.trayIconLook.tip, "Mivo") << "the icon is shown before any check";

    checkAccount(2);
    EXPECT_EQ(ui.trayIconLook.count, "2");
    EXPECT_EQ(ui.trayIconLook.tip,
              "Mivo\n2 new messages waiting\n(1) bob@127.0.0.1: checked 09:05");

    // Closing the window leaves the mail waiting; more of it adds up.
    program.newMailWindowBehaviour().FormClose();
    // Two messages are already known, so only the third is new, and the waiting count becomes 2 +
    // 1 = 3.
    checkAccount(3);
    EXPECT_EQ(ui.trayIconLook.count, "3");

    // A cycle that finds nothing new changes nothing of it.
    checkAccount(3);
    EXPECT_EQ(ui.trayIconLook.count, "3");

    program.newMailWindowBehaviour().DoneClick();
    // Done clears the count and the waiting line, and the icon is shown again with the shorter
    // tip.
    EXPECT_EQ(ui.trayIconLook, (TrayIconLook{"Mivo\n(1) bob@127.0.0.1: checked 09:05", ""}));
    EXPECT_EQ(ui.calls.back(), "show tray icon 123 Mivo\n(1) bob@127.0.0.1: checked 09:05");
}

TEST_F(TrayIconCount, ACheckThatOnlyCountsShowsItsCount) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    // With NewMLevelNumber set, the check reports only a count. 150 shows as "99+" on the icon,
    // but in full in the tip.
    window.NewMLevelNumber.set(true);
    checkNow();
    Mailbox box;
    box.stat = "+OK 150 0";
    serve(box);
    EXPECT_EQ(ui.trayIconLook.count, "99+");
    EXPECT_NE(ui.trayIconLook.tip.find("\n150 new messages waiting\n"), std::string::npos);
}

TEST_F(TrayIconCount, AnIconTakenAwayStaysAwayWhateverItWouldTell) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    // The icon is taken away before the check, so neither the new mail nor Done may bring it back.
    window.trayIcon = false;
    program.taskbarPresence().applyPresence();
    ui.calls.clear();
    checkAccount(1);
    program.newMailWindowBehaviour().DoneClick();
    for (const std::string& call : ui.calls) {
        EXPECT_EQ(call.find("show tray icon"), std::string::npos) << call;
    }
}

}  // namespace
}  // namespace mivo

/*
 * Keeps the tray icon's waiting-mail count and each account's latest check outcome, and rebuilds
 * the icon's look from them. cycleEnded adds the new mail of a cycle that reported some and
 * records each account's outcome, while mailDone clears the count. Both then pass look() to the
 * taskbar presence through update, so the icon changes only through these two calls.
 */
#include "cycle/TrayTip.h"

#include <limits>

#include "pop3/NewMailList.h"
#include "text/AccountTag.h"
#include "text/TimeText.h"

namespace mivo {

namespace {

// "09:05" on the day it is told, "Jan 03 09:05" after, out of the Log's
// "Wed Jan 03 09:05:07 2001".
std::string checkTime(const LocalTime& time, const LocalTime& now) {
    const std::string text = timeText(time);
    const bool today = time.year == now.year && time.month == now.month && time.day == now.day;
    return today ? text.substr(11, 5) : text.substr(4, 12);
}

std::string waitingLine(std::int64_t waiting) {
    return std::to_string(waiting) +
           (waiting == 1 ? " new message waiting" : " new messages waiting");
}

}  // namespace

void TrayTip::cycleEnded(const CycleReport& report) {
    if (report.newMail) {
        for (int account = 1; account <= kAccountCount; ++account) {
            const std::int64_t announced =
                NewMailList::messagesIn(m_parts.accountsDialog.Memon[account].get());
            constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
            // Adds without overflowing: when the room left below the maximum is smaller than what
            // was announced, the count stays at the maximum, e.g. waiting max-2 plus 5 announced
            // gives max.
            m_waiting = announced > kMost - m_waiting ? kMost : m_waiting + announced;
        }
    }
    const LocalTime now = m_parts.clock.now();
    for (int account = 1; account <= kAccountCount; ++account) {
        AccountCheck& check = m_accounts[account];
        switch (report.accounts[account]) {
            case CycleReport::Account::NotChecked:
                // Its details are gone: there is nothing to tell of it.
                check = AccountCheck{};
                break;
            case CycleReport::Account::Checked:
                check.tried = true;
                check.failed = false;
                check.lastChecked = now;
                break;
            // A failure keeps lastChecked, so the account's line can still say when it last
            // succeeded.
            case CycleReport::Account::Failed:
                check.tried = true;
                check.failed = true;
                break;
        }
    }
    update();
}

void TrayTip::mailDone() {
    m_waiting = 0;
    update();
}

TrayIconLook TrayTip::look() const {
    TrayIconLook look;
    if (m_waiting > 0) {
        // Appended piece by piece: GCC 12 takes `"\n" + text` for an
        // overlapping copy (-Wrestrict) it cannot be.
        look.tip += '\n';
        look.tip += waitingLine(m_waiting);
        // E.g. with 150 waiting, the icon shows "99+" while the tip says "150 new messages
        // waiting".
        look.count = m_waiting > kLargestShownCount ? kTooManyToShow : std::to_string(m_waiting);
    }
    const LocalTime now = m_parts.clock.now();
    for (int account = 1; account <= kAccountCount; ++account) {
        // Accounts never tried, or cleared because the cycle did not check them, get no line.
        if (m_accounts[account].tried) {
            look.tip += '\n';
            look.tip += accountLine(account, m_accounts[account], now);
        }
    }
    return look;
}

std::string TrayTip::accountLine(int account, const AccountCheck& check,
                                 const LocalTime& now) const {
    std::string line = accountTag(account);
    line += ' ';
    line += m_parts.window.accountUser(account).get();
    line += '@';
    line += m_parts.window.accountPop(account).get();
    if (check.failed) {
        line += ": check failed";
        // A failure with no earlier success says only "check failed".
        if (check.lastChecked) {
            line += ", last checked ";
            line += checkTime(*check.lastChecked, now);
        }
    } else if (check.lastChecked) {
        line += ": checked ";
        line += checkTime(*check.lastChecked, now);
    }
    return line;
}

}  // namespace mivo

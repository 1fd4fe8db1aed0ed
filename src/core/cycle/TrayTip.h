#pragma once
// What the tray icon tells between checks: the count of new messages that
// wait from the cycle that announced them until Done, and how each account's
// last check went, in the tip after the program's name.

#include <cstdint>
#include <optional>
#include <string>

#include "cycle/CycleReport.h"
#include "model/AccountsDialogModel.h"
#include "model/CycleState.h"
#include "model/MainWindowModel.h"
#include "ports/ClockPort.h"
#include "ports/UiPort.h"
#include "windows/TaskbarPresence.h"

namespace mivo {

class TrayTip {
public:
    // Past this many waiting messages the icon shows this instead of the
    // count, which would not fit; the tip still has the exact count.
    static constexpr std::int64_t kLargestShownCount = 99;
    static constexpr const char* kTooManyToShow = "99+";

    struct Parts {
        MainWindowModel& window;                    // each account's name and host
        const AccountsDialogModel& accountsDialog;  // each account's list of new mail
        const ClockPort& clock;
        TaskbarPresence& presence;
    };

    explicit TrayTip(Parts parts) : m_parts(parts) {}

    // After a cycle's summary: the mail it announced waits too, and each
    // account it checked or could not check is told as such.
    void cycleEnded(const CycleReport& report);
    // Done: nothing waits any longer.
    void mailDone();

    std::int64_t waitingMessages() const { return m_waiting; }
    TrayIconLook look() const;

private:
    struct AccountCheck {
        bool tried = false;
        bool failed = false;
        std::optional<LocalTime> lastChecked;  // the last check that succeeded
    };

    std::string accountLine(int account, const AccountCheck& check, const LocalTime& now) const;
    void update() { m_parts.presence.setTrayIconLook(look()); }

    Parts m_parts;
    std::int64_t m_waiting = 0;
    CycleState::PerAccount<AccountCheck> m_accounts{};
};

}  // namespace mivo

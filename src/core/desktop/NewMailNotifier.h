#pragma once
// Tells the desktop's notifications about the new mail of each cycle that
// brought up the new-mail window, while the user wants it, and brings the
// window back when the notification is chosen.

#include "cycle/CycleReport.h"
#include "desktop/DesktopOptionsStore.h"
#include "log/Log.h"
#include "model/AccountsDialogModel.h"
#include "ports/NotificationPort.h"
#include "windows/NewMailWindow.h"

namespace mivo {

class NewMailNotifier {
public:
    struct Parts {
        const AccountsDialogModel& accountsDialog;  // each account's list
        const DesktopOptionsStore& options;
        NewMailWindow& newMailWindow;
        Log& log;
    };

    explicit NewMailNotifier(Parts parts) : m_parts(parts) {}
    NewMailNotifier(const NewMailNotifier&) = delete;
    NewMailNotifier& operator=(const NewMailNotifier&) = delete;

    // From now on notifications go to `port`; without one there are none.
    void notifyThrough(NotificationPort& port);
    // Runs at the end of every cycle, after its summary has shown the lists.
    void cycleEnded(const CycleReport& report);

private:
    void unavailable(const std::string& reason);

    Parts m_parts;
    NotificationPort* m_port = nullptr;
    // The Log says it once a run, not at every cycle.
    bool m_toldUnavailable = false;
};

}  // namespace mivo

/*
 * Sends a desktop notification after each cycle that found new mail. notifyThrough stores the port
 * and gives it two handlers: one brings the new-mail window back, the other reports that
 * notifications are unavailable. cycleEnded builds each notification from every account's list and
 * the cycle's urgency.
 */
#include "desktop/NewMailNotifier.h"

#include <string>
#include <vector>

#include "desktop/NewMailNotification.h"

namespace mivo {

void NewMailNotifier::notifyThrough(NotificationPort& port) {
    m_port = &port;
    port.setHandlers({[this] { m_parts.newMailWindow.ShowAgain(); },
                      [this](const std::string& reason) { unavailable(reason); }});
}

void NewMailNotifier::cycleEnded(const CycleReport& report) {
    if (m_port == nullptr || !report.newMail || !m_parts.options.current().notifications) {
        return;
    }
    // The summary has just given the new-mail window these same lists.
    std::vector<std::string> lists;
    for (int account = 1; account <= kAccountCount; ++account) {
        // Accounts run from 1 to kAccountCount, since index 0 of Memon belongs to no account.
        lists.push_back(m_parts.accountsDialog.Memon[account].get());
    }
    m_port->notify(newMailNotification(lists, report.urgent));
}

void NewMailNotifier::unavailable(const std::string& reason) {
    // Later reports in the same run are dropped, so the Log keeps only the first reason.
    if (m_toldUnavailable) {
        return;
    }
    m_toldUnavailable = true;
    m_parts.log.append("Desktop notifications not available: " + reason);
}

}  // namespace mivo

#pragma once
// What the desktop notification for a check's new mail says, drawn from the
// same account lists the new-mail window shows, so the two never disagree.

#include <string>
#include <vector>

#include "ports/NotificationPort.h"

namespace mivo {

// The notification for the new-mail lists of one cycle's accounts (each
// account's list as its check left it: a "From<TAB>Subject" line per message,
// the line of a message that matched no rule, the count of a check that only
// counted, or the closing count of a list too long to hold).
DesktopNotification newMailNotification(const std::vector<std::string>& accountLists, bool urgent);

}  // namespace mivo

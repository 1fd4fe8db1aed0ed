#pragma once
// The desktop's notifications as a test sees them: every notification the
// program asked for, in order, and the handlers to play the server's side.

#include <vector>

#include "ports/NotificationPort.h"

namespace mivo::test {

class FakeNotifications : public NotificationPort {
public:
    void setHandlers(Handlers given) override { handlers = std::move(given); }
    void notify(const DesktopNotification& notification) override { sent.push_back(notification); }

    Handlers handlers;
    std::vector<DesktopNotification> sent;
};

}  // namespace mivo::test

#pragma once
// The desktop's notifications: one bubble that tells of the new mail a
// check found, which the next one takes the place of rather than stacking.

#include <functional>
#include <string>

namespace mivo {

// What one notification says. The body's lines are separated by line
// breaks; a server may show less of it than is given, or none.
struct DesktopNotification {
    std::string summary;
    std::string body;
    bool urgent = false;  // shown with the critical urgency

    bool operator==(const DesktopNotification&) const = default;
};

class NotificationPort {
public:
    // `activated`: the user chose the notification itself (its default
    // action). `unavailable`: a notification could not be shown, and why.
    struct Handlers {
        std::function<void()> activated;
        std::function<void(const std::string& reason)> unavailable;
    };

    virtual ~NotificationPort() = default;

    // Called once, before the first notification.
    virtual void setHandlers(Handlers handlers) = 0;
    // Shows `notification` in place of the one shown before, if that is
    // still there. Never waits for the notification server.
    virtual void notify(const DesktopNotification& notification) = 0;
};

}  // namespace mivo

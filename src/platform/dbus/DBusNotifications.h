#pragma once
// The desktop's notifications over the session bus's notification server:
// reached only when the first one is due, and never waited for, so neither
// start-up nor a check is held up by a slow or missing server.

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ports/NotificationPort.h"

namespace mivo {

class DBusNotifications : public QObject, public NotificationPort {
    Q_OBJECT
public:
    using BusConnection = std::function<QDBusConnection()>;

    // `bus` gives the connection when it is first needed; the session bus
    // when none is given.
    explicit DBusNotifications(BusConnection bus = {});

    void setHandlers(Handlers handlers) override;
    void notify(const DesktopNotification& notification) override;

private slots:
    void capabilitiesKnown(const QStringList& capabilities);
    void capabilitiesUnknown(const QDBusError& error);
    void notified(uint id);
    void notifyFailed(const QDBusError& error);
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    QDBusConnection& connection();
    // Sends what is waiting, once the call before it has been answered: a
    // notification sent before the last one's id is known would stack.
    void goOn();
    void send(const DesktopNotification& notification);
    void failed(const QDBusError& error);

    BusConnection m_bus;
    std::optional<QDBusConnection> m_connection;
    Handlers m_handlers;
    std::optional<DesktopNotification> m_waiting;
    std::optional<QStringList> m_capabilities;
    bool m_calling = false;
    uint m_shownId = 0;  // the notification on screen, 0 for none
};

}  // namespace mivo

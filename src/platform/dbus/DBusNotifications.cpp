/*
 * Sends desktop notifications to the freedesktop Notifications service one call at a time. notify
 * keeps only the newest in m_waiting. goOn first asks GetCapabilities, keeping the answer, then
 * sends. Each answer slot clears m_calling and calls goOn again, so a notification that comes in
 * during a call goes out after it. The id the server returns is kept in m_shownId and passed as
 * the one to replace, so a new notification takes the place of the one on screen. A close or a
 * failure sets it back to 0.
 */
#include "dbus/DBusNotifications.h"

#include <QDBusMessage>
#include <QVariant>
#include <QVariantMap>
#include <utility>

#include "identity/ApplicationId.h"

namespace mivo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// The urgency levels the notification servers know.
constexpr uchar kNormalUrgency = 1;
// An urgent notification is sent as critical, any other as normal.
constexpr uchar kCriticalUrgency = 2;

// Never waiting a whole default D-Bus time-out for a server that hangs.
constexpr int kCallTimeoutMs = 5000;

QDBusMessage methodCall(const char* method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, QString::fromLatin1(method));
}

}  // namespace

DBusNotifications::DBusNotifications(BusConnection bus) : m_bus(std::move(bus)) {}

void DBusNotifications::setHandlers(Handlers handlers) {
    m_handlers = std::move(handlers);
}

QDBusConnection& DBusNotifications::connection() {
    // The connection is made on first use, and the signals are subscribed to only then, once.
    if (!m_connection) {
        m_connection = m_bus ? m_bus() : QDBusConnection::sessionBus();
        m_connection->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(actionInvoked(uint, QString)));
        m_connection->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                              this, SLOT(notificationClosed(uint, uint)));
    }
    return *m_connection;
}

void DBusNotifications::notify(const DesktopNotification& notification) {
    // Only the newest counts: one still waiting is replaced unseen.
    m_waiting = notification;
    goOn();
}

void DBusNotifications::goOn() {
    if (m_calling || !m_waiting) {
        return;
    }
    QDBusConnection& bus = connection();
    // Without a bus the waiting notification is dropped and reported. The same connection is
    // checked again on the next notify.
    if (!bus.isConnected()) {
        m_waiting.reset();
        if (m_handlers.unavailable) {
            m_handlers.unavailable("no session bus");
        }
        return;
    }
    // Set before the asynchronous call, so that a notify arriving meanwhile only replaces
    // m_waiting.
    m_calling = true;
    if (!m_capabilities) {
        // Asked again after a failure: a server may have started since.
        bus.callWithCallback(methodCall("GetCapabilities"), this,
                             SLOT(capabilitiesKnown(QStringList)),
                             SLOT(capabilitiesUnknown(QDBusError)), kCallTimeoutMs);
        return;
    }
    // Taken out of m_waiting before sending, so a notify during the call fills a fresh slot.
    const DesktopNotification notification = std::move(*m_waiting);
    m_waiting.reset();
    send(notification);
}

void DBusNotifications::send(const DesktopNotification& notification) {
    const QStringList& capabilities = *m_capabilities;
    QString body;
    // A body goes only to servers that show one, and it is escaped only where the server would
    // read it as markup.
    if (capabilities.contains(QStringLiteral("body"))) {
        body = QString::fromUtf8(notification.body);
        if (capabilities.contains(QStringLiteral("body-markup"))) {
            // A subject is text, never markup of the sender's choosing.
            body = body.toHtmlEscaped();
        }
    }
    QStringList actions;
    if (capabilities.contains(QStringLiteral("actions"))) {
        // The key "default" is what actionInvoked matches; "Show" is its label.
        actions << kDefaultAction << QStringLiteral("Show");
    }
    const QString applicationId = QString::fromUtf8(kApplicationId);
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(notification.urgent ? kCriticalUrgency : kNormalUrgency));
    hints.insert(QStringLiteral("desktop-entry"), applicationId);
    QDBusMessage call = methodCall("Notify");
    // Notify's arguments are the application name, the id to replace (0 for a new one), the icon,
    // the summary, the body, the actions, the hints and the time-out.
    call << QStringLiteral("Mivo") << m_shownId << QStringLiteral("mivo")
         << QString::fromUtf8(notification.summary) << body << actions << hints
         << -1;  // the server's own time-out
    connection().callWithCallback(call, this, SLOT(notified(uint)), SLOT(notifyFailed(QDBusError)),
                                  kCallTimeoutMs);
}

void DBusNotifications::capabilitiesKnown(const QStringList& capabilities) {
    m_calling = false;
    m_capabilities = capabilities;
    goOn();
}

// Nothing is retried here: m_capabilities stays empty, so the next notify asks again.
void DBusNotifications::capabilitiesUnknown(const QDBusError& error) {
    m_calling = false;
    m_waiting.reset();
    failed(error);
}

void DBusNotifications::notified(uint id) {
    m_calling = false;
    m_shownId = id;
    goOn();
}

void DBusNotifications::notifyFailed(const QDBusError& error) {
    m_calling = false;
    // Whatever answers next may be another server, with its own abilities.
    m_capabilities.reset();
    m_shownId = 0;
    failed(error);
    // The notification that failed is not sent again, but one queued during the call is, after a
    // fresh capabilities query.
    goOn();
}

void DBusNotifications::failed(const QDBusError& error) {
    if (!m_handlers.unavailable) {
        return;
    }
    // ServiceUnknown means no notification server is running on the bus.
    if (error.type() == QDBusError::ServiceUnknown) {
        m_handlers.unavailable("no notification server");
    } else {
        m_handlers.unavailable(error.message().toStdString());
    }
}

void DBusNotifications::actionInvoked(uint id, const QString& actionKey) {
    // The signal comes for every notification the server shows; only a default action on the one
    // shown here counts, and id 0 never matches.
    if (id == m_shownId && id != 0 && actionKey == kDefaultAction && m_handlers.activated) {
        m_handlers.activated();
    }
}

void DBusNotifications::notificationClosed(uint id, uint /*reason*/) {
    // Only the notification shown here is forgotten; closes of other ids change nothing.
    if (id == m_shownId) {
        // Replacing a notification that is gone would bring nothing back.
        m_shownId = 0;
    }
}

}  // namespace mivo

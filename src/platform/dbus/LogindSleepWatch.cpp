/*
 * Subscribes to logind's PrepareForSleep on the system bus and passes each signal to
 * Calls.prepareForSleep. Calls.unavailable is used when the bus cannot be reached, or when the
 * asynchronous NameHasOwner query errs or says nobody owns the service. The subscription comes
 * before that query, so a present login manager's signals are not missed while it is answered.
 */
#include "dbus/LogindSleepWatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>

namespace mivo {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
}  // namespace

LogindSleepWatch::LogindSleepWatch(Calls calls) : m_calls(std::move(calls)) {}

LogindSleepWatch::~LogindSleepWatch() = default;

void LogindSleepWatch::start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        m_calls.unavailable();
        return;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this,
                SLOT(prepareForSleep(bool)));
    // Kept as a member so the pending call lives until it is answered, and goes with this object.
    m_ownerQuery = std::make_unique<QDBusPendingCallWatcher>(
        bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), kService));
    connect(m_ownerQuery.get(), &QDBusPendingCallWatcher::finished, this,
            &LogindSleepWatch::ownerAnswered);
}

void LogindSleepWatch::ownerAnswered(QDBusPendingCallWatcher* watcher) {
    const QDBusPendingReply<bool> reply = *watcher;
    // The subscription stays in place even after unavailable is reported.
    if (reply.isError() || !reply.value()) {
        m_calls.unavailable();
    }
}

void LogindSleepWatch::prepareForSleep(bool goingToSleep) {
    m_calls.prepareForSleep(goingToSleep);
}

}  // namespace mivo

#pragma once
// The login manager's word that the machine is about to sleep or has just
// woken (its PrepareForSleep signal on the system bus), or that nobody on
// that bus can say it.

#include <QObject>
#include <functional>
#include <memory>

class QDBusPendingCallWatcher;

namespace mivo {

class LogindSleepWatch : public QObject {
    Q_OBJECT

public:
    struct Calls {
        std::function<void(bool goingToSleep)> prepareForSleep;
        std::function<void()> unavailable;
    };

    explicit LogindSleepWatch(Calls calls);
    ~LogindSleepWatch() override;

    // Connects to the system bus (the one blocking step, a local socket)
    // and subscribes; whether the login manager is there is asked without
    // waiting for its answer.
    void start();

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    void ownerAnswered(QDBusPendingCallWatcher* watcher);

    Calls m_calls;
    std::unique_ptr<QDBusPendingCallWatcher> m_ownerQuery;
};

}  // namespace mivo

#pragma once
// The machine's resumes and network changes on Linux: the login manager on
// the system bus, and Qt's network information (the network module). Nothing
// is connected or loaded until the program listens.

#include <QObject>
#include <memory>

#include "dbus/LogindSleepWatch.h"
#include "ports/WakeEventsPort.h"

namespace mivo {

class SystemWakeEvents : public WakeEventsPort {
public:
    void listen(Listener listener) override;

private:
    Listener m_listener;
    std::unique_ptr<LogindSleepWatch> m_sleep;
    std::unique_ptr<QObject> m_network;  // the network module's watch
};

}  // namespace mivo

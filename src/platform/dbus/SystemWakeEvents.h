#pragma once
// The machine's resumes and network changes on Linux: the login manager on
// the system bus, and Qt's network information (the network module). Nothing
// is connected or loaded until the program listens.

#include <QObject>
#include <memory>
#include <string>
#include <utility>

#include "dbus/LogindSleepWatch.h"
#include "ports/WakeEventsPort.h"
#include "qt/NetworkModule.h"

namespace mivo {

class SystemWakeEvents : public WakeEventsPort {
public:
    explicit SystemWakeEvents(std::string networkModuleFile = std::string(kNetworkModuleFile))
        : m_networkModuleFile(std::move(networkModuleFile)) {}

    void listen(Listener listener) override;

private:
    std::string m_networkModuleFile;
    Listener m_listener;
    std::unique_ptr<LogindSleepWatch> m_sleep;
    std::unique_ptr<QObject> m_network;  // the network module's watch
};

}  // namespace mivo

#pragma once
// A private D-Bus message bus for one test: its own dbus-daemon on a socket
// in a temporary directory, so what the program says to the desktop's
// services reaches only the peers the test puts there, never the machine's
// own session or system bus.

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TemporaryDirectory.h"

namespace mivo::test {

class PrivateBus {
public:
    // The bus program, or an empty string when it is not installed.
    static std::string programPath();

    // Starts the bus and returns once it has told its address; throws
    // std::runtime_error when it does not come up.
    PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus();

    // What DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS is set to for
    // a program to use this bus as its session or system bus.
    const std::string& address() const { return m_address; }

private:
    TemporaryDirectory m_directory;
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
};

}  // namespace mivo::test

#pragma once
// A real desktop keyring for one test program: a private message bus, and on
// it a keyring daemon serving the Secret Service from a temporary home, its
// login keyring created and unlocked at start. The test program's own
// session bus is pointed at that bus.

#include <memory>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "PrivateBus.h"
#include "TemporaryDirectory.h"

namespace mivo::test {

class KeyringDaemon {
public:
    // Why no keyring can be started here, when it cannot; otherwise one
    // runs until the program ends.
    static std::optional<std::string> start();

    KeyringDaemon();
    KeyringDaemon(const KeyringDaemon&) = delete;
    KeyringDaemon& operator=(const KeyringDaemon&) = delete;

private:
    PrivateBus m_bus;
    TemporaryDirectory m_home;
    std::unique_ptr<ChildProcess> m_daemon;
};

}  // namespace mivo::test

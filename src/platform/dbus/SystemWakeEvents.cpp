/*
 * Stores the listener, then starts a logind sleep watch, whose PrepareForSleep true or false
 * becomes suspending or resumed, and a network-return watch. Each reports unavailable with its own
 * Source.
 */
#include "dbus/SystemWakeEvents.h"

namespace mivo {

void SystemWakeEvents::listen(Listener listener) {
    // Stored first: the watchers' callbacks read m_listener.
    m_listener = std::move(listener);
    m_sleep = std::make_unique<LogindSleepWatch>(
        LogindSleepWatch::Calls{[this](bool goingToSleep) {
                                    goingToSleep ? m_listener.suspending() : m_listener.resumed();
                                },
                                [this] { m_listener.unavailable(Source::Sleep); }});
    m_sleep->start();
    m_network =
        watchNetworkReturn(NetworkReturnCalls{[this] { m_listener.networkBack(); },
                                              [this] { m_listener.unavailable(Source::Network); }},
                           m_networkModuleFile);
    if (!m_network) {
        // Without the module, as without a backend: the return is not watched.
        m_listener.unavailable(Source::Network);
    }
}

}  // namespace mivo

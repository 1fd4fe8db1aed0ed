/*
 * Holds the options in force. Each real change is written through the port when one is set, and
 * then every observer gets the old and new options.
 */
#include "desktop/DesktopOptionsStore.h"

#include <optional>
#include <string>

namespace mivo {

void DesktopOptionsStore::keepIn(DesktopOptionsPort& port) {
    m_port = &port;
    m_current = port.readDesktopOptions();
}

void DesktopOptionsStore::change(const DesktopOptions& options) {
    if (options == m_current) {
        return;
    }
    const DesktopOptions before = m_current;
    m_current = options;
    if (m_port != nullptr) {
        // A failed write is only logged, and observers are still told.
        if (const std::optional<std::string> failure = m_port->writeDesktopOptions(options)) {
            m_log.append("Desktop options not saved: " + *failure);
        }
    }
    for (const Observer& observer : m_observers) {
        observer(before, m_current);
    }
}

}  // namespace mivo

#pragma once
// The desktop options in force, read once from their own file and written
// back whenever the "Desktop options" dialog changes them. What depends on
// an option (the notifications, where passwords are kept) watches for the
// change here rather than reading the file.

#include <functional>
#include <vector>

#include "log/Log.h"
#include "ports/DesktopOptionsPort.h"

namespace mivo {

class DesktopOptionsStore {
public:
    using Observer = std::function<void(const DesktopOptions& before, const DesktopOptions& after)>;

    explicit DesktopOptionsStore(Log& log) : m_log(log) {}

    // Reads what `port` holds; from then on changes are written there.
    // Without it the defaults hold and changes last only while the program runs.
    void keepIn(DesktopOptionsPort& port);

    const DesktopOptions& current() const { return m_current; }

    // Puts `options` in force, writes them when they differ from the ones in
    // force, and then tells every observer, in the order they were added.
    void change(const DesktopOptions& options);

    void onChanged(Observer observer) { m_observers.push_back(std::move(observer)); }

private:
    Log& m_log;
    DesktopOptionsPort* m_port = nullptr;
    DesktopOptions m_current;
    std::vector<Observer> m_observers;
};

}  // namespace mivo

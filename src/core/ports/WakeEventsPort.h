#pragma once
// What the machine tells about coming back: the end of a suspend, and the
// network becoming reachable again. The program listens only once its first
// window is up; either source may be missing on a given desktop.

#include <functional>

namespace mivo {

class WakeEventsPort {
public:
    enum class Source { Sleep, Network };

    struct Listener {
        std::function<void()> suspending;
        std::function<void()> resumed;
        std::function<void()> networkBack;
        // Said at most once per source, when nothing can tell of it.
        std::function<void(Source)> unavailable;
    };

    virtual ~WakeEventsPort() = default;
    // The calls arrive later, on the program's thread.
    virtual void listen(Listener listener) = 0;
};

}  // namespace mivo

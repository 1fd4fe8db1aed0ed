#pragma once
// Where the options for the desktop's own services live: a small file of
// their own, never the settings text, which stays exactly as every earlier
// version wrote and reads it.

#include <optional>
#include <string>

namespace mivo {

// What a Linux desktop offers beyond the program's own windows.
struct DesktopOptions {
    // New mail is also told through the desktop's notifications.
    bool notifications = true;
    // Account passwords live in the desktop's Secret Service, and the
    // settings text's password keys are left empty.
    bool passwordsInKeyring = false;

    bool operator==(const DesktopOptions&) const = default;
};

class DesktopOptionsPort {
public:
    virtual ~DesktopOptionsPort() = default;

    // What the file holds, with the defaults for whatever it lacks; the
    // defaults alone when there is no file or it cannot be read.
    virtual DesktopOptions readDesktopOptions() = 0;
    // Replaces the file so that a crash leaves either the old or the new
    // one. Returns the reason when it could not.
    virtual std::optional<std::string> writeDesktopOptions(const DesktopOptions& options) = 0;
    // Deletes the file, then its folder when nothing else is left in it.
    virtual void removeDesktopOptions() = 0;
};

}  // namespace mivo

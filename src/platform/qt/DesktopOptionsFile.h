#pragma once
// The desktop options on Linux: $XDG_CONFIG_HOME/mivo/mivo.conf in Qt's INI
// form, beside the settings text rather than inside it, and readable and
// editable by hand like any desktop program's configuration.

#include <string>

#include "ports/DesktopOptionsPort.h"

namespace mivo {

class DesktopOptionsFile : public DesktopOptionsPort {
public:
    explicit DesktopOptionsFile(std::string path) : m_path(std::move(path)) {}

    // $XDG_CONFIG_HOME/mivo/mivo.conf, with ~/.config when the variable is
    // unset or not an absolute path.
    static std::string desktopPath();

    const std::string& path() const { return m_path; }

    DesktopOptions readDesktopOptions() override;
    std::optional<std::string> writeDesktopOptions(const DesktopOptions& options) override;
    void removeDesktopOptions() override;

private:
    std::string m_path;
};

}  // namespace mivo

#pragma once
// The desktop's default mail program: the handler of mailto: addresses in
// the XDG MIME associations (mimeapps.list, the desktops' own lists,
// mimeinfo.cache) and the desktop entry it names.

#include <optional>
#include <string>
#include <vector>

#include "ports/ProcessPort.h"

namespace mivo {

// Where the association lists and desktop entries are looked for.
struct XdgSearchFolders {
    std::string configHome;  // empty when unknown
    std::vector<std::string> configDirs;
    std::string dataHome;  // empty when unknown
    std::vector<std::string> dataDirs;
    // XDG_CURRENT_DESKTOP's names, lower case, most important first.
    std::vector<std::string> desktops;

    // From the environment, with the base directory rules' defaults.
    static XdgSearchFolders fromEnvironment();
};

// The program for `mimeType`, e.g. "x-scheme-handler/mailto". An entry with
// Terminal=true is started in the desktop's terminal emulator.
std::optional<DefaultMailProgram> defaultApplicationFor(const std::string& mimeType,
                                                        const XdgSearchFolders& folders);

std::optional<DefaultMailProgram> findDefaultMailProgram(const XdgSearchFolders& folders);

}  // namespace mivo

/*
 * Finds the program for a MIME type by the XDG association rules. Association lists are read in
 * order of importance: their Default Applications are tried first, then their Added Associations,
 * then each applications folder's mimeinfo.cache. An id is taken only if no list at least as
 * important has removed it (for the cache, no list at all) and installed() finds a shown
 * application entry with a command for it. That entry's Name and Exec words make the result.
 */
#include "posix/DefaultMailProgram.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string_view>

#include "posix/DesktopExec.h"
#include "posix/KeyFile.h"
#include "posix/UserFolders.h"

namespace mivo {

namespace {

// Named first, before "-e", for an entry with Terminal=true; whether it is installed is not
// checked.
constexpr std::string_view kTerminalEmulator = "x-terminal-emulator";

// Empty parts are dropped, so "a;;b;" gives "a" and "b", and an empty text gives none. With no
// separator left, the rest is the last part and all of it is removed.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (const std::string_view part = text.substr(0, end); !part.empty()) {
            parts.emplace_back(part);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return parts;
}

// A colon list of absolute folders, or `fallback` when it names none.
std::vector<std::string> folderList(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    std::vector<std::string> folders;
    for (std::string& folder : split(value == nullptr ? "" : value, ':')) {
        // front() is there because split keeps no empty part. Relative folders are skipped, and a
        // list of only those falls back like an unset one.
        if (folder.front() == '/') {
            folders.push_back(std::move(folder));
        }
    }
    return folders.empty() ? split(fallback, ':') : folders;
}

// The data home first, then each data folder, each with "/applications" added; an unknown data
// home adds none.
std::vector<std::string> applicationFolders(const XdgSearchFolders& folders) {
    std::vector<std::string> found;
    if (!folders.dataHome.empty()) {
        found.push_back(folders.dataHome + "/applications");
    }
    for (const std::string& dir : folders.dataDirs) {
        found.push_back(dir + "/applications");
    }
    return found;
}

// In order of importance: each folder's desktop-specific lists before its
// own list, the user's folders before the system's.
std::vector<KeyFile> associationLists(const XdgSearchFolders& folders) {
    std::vector<std::string> dirs;
    if (!folders.configHome.empty()) {
        dirs.push_back(folders.configHome);
    }
    dirs.insert(dirs.end(), folders.configDirs.begin(), folders.configDirs.end());
    for (const std::string& dir : applicationFolders(folders)) {
        dirs.push_back(dir);
    }
    std::vector<KeyFile> lists;
    for (const std::string& dir : dirs) {
        std::vector<std::string> names;
        // With desktops "gnome" and "kde", each folder is asked for gnome-mimeapps.list,
        // kde-mimeapps.list, then mimeapps.list. Names that KeyFile::read gives nothing for are
        // skipped.
        for (const std::string& desktop : folders.desktops) {
            names.push_back(desktop + "-mimeapps.list");
        }
        names.emplace_back("mimeapps.list");
        for (const std::string& name : names) {
            if (std::optional<KeyFile> list = KeyFile::read(dir + "/" + name)) {
                lists.push_back(std::move(*list));
            }
        }
    }
    return lists;
}

// A desktop id names a file below an applications folder, where a dash may
// stand for a folder's slash ("kde-foo.desktop" as "kde/foo.desktop").
std::vector<std::string> pathsOf(const std::string& id) {
    std::vector<std::string> paths{id};
    std::string path = id;
    // Dashes become slashes one at a time from the left, each change kept: "a-b-c.desktop" gives
    // a-b-c.desktop, a/b-c.desktop and a/b/c.desktop, not every mix.
    for (std::size_t dash = path.find('-'); dash != std::string::npos;
         dash = path.find('-', dash + 1)) {
        path[dash] = '/';
        paths.push_back(path);
    }
    return paths;
}

std::optional<DefaultMailProgram> installed(const std::string& id,
                                            const XdgSearchFolders& folders) {
    // The first file that reads settles the id, hidden or not, so a same-id entry in a later
    // folder is never looked at.
    for (const std::string& dir : applicationFolders(folders)) {
        for (const std::string& path : pathsOf(id)) {
            const std::optional<KeyFile> entry = KeyFile::read(dir + "/" + path);
            if (!entry) {
                continue;
            }
            // The first entry of that id is the one in force, even when it
            // hides the application.
            const std::string group = "Desktop Entry";
            // A missing Type counts as Application.
            const std::string type = entry->value(group, "Type").value_or("Application");
            if (type != "Application" || entry->value(group, "Hidden") == "true") {
                return std::nullopt;
            }
            std::vector<std::string> words =
                desktopExecWords(entry->rawValue(group, "Exec").value_or(""));
            if (words.empty()) {
                return std::nullopt;
            }
            if (entry->value(group, "Terminal") == "true") {
                // Exec "mutt %u" with Terminal=true gives x-terminal-emulator -e mutt.
                words.insert(words.begin(), {std::string(kTerminalEmulator), "-e"});
            }
            return DefaultMailProgram{entry->value(group, "Name").value_or(id), std::move(words)};
        }
    }
    return std::nullopt;
}

std::vector<std::string> idsIn(const KeyFile& list, const std::string& group,
                               const std::string& mimeType) {
    return split(list.value(group, mimeType).value_or(""), ';');
}

void addRemoved(std::set<std::string>& removed, const KeyFile& list, const std::string& mimeType) {
    for (std::string& id : idsIn(list, "Removed Associations", mimeType)) {
        removed.insert(std::move(id));
    }
}

// The first id of `group` that a list of at least its importance has not
// removed and that is installed.
std::optional<DefaultMailProgram> firstIn(const std::vector<KeyFile>& lists,
                                          const std::string& group, const std::string& mimeType,
                                          const XdgSearchFolders& folders) {
    std::set<std::string> removed;
    for (const KeyFile& list : lists) {
        // Each list's removals are added before its own ids are read. A list therefore removes ids
        // from itself and from less important lists, never from a more important one already
        // passed.
        addRemoved(removed, list, mimeType);
        for (const std::string& id : idsIn(list, group, mimeType)) {
            if (!removed.contains(id)) {
                // An id that is not installed is passed over for the next one rather than ending
                // the search.
                if (auto program = installed(id, folders)) {
                    return program;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

XdgSearchFolders XdgSearchFolders::fromEnvironment() {
    XdgSearchFolders folders;
    folders.configHome = mivo::configHome().value_or("");
    folders.configDirs = folderList("XDG_CONFIG_DIRS", "/etc/xdg");
    folders.dataHome = mivo::dataHome().value_or("");
    folders.dataDirs = folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // XDG_CURRENT_DESKTOP "GNOME:Unity" gives gnome then unity, the lower case that the desktop
    // lists' file names are built from.
    for (std::string& name : split(desktops == nullptr ? "" : desktops, ':')) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        folders.desktops.push_back(std::move(name));
    }
    return folders;
}

std::optional<DefaultMailProgram> defaultApplicationFor(const std::string& mimeType,
                                                        const XdgSearchFolders& folders) {
    const std::vector<KeyFile> lists = associationLists(folders);
    if (auto program = firstIn(lists, "Default Applications", mimeType, folders)) {
        return program;
    }
    if (auto program = firstIn(lists, "Added Associations", mimeType, folders)) {
        return program;
    }
    // What the installed applications say they handle, less what any list
    // removed.
    std::set<std::string> removed;
    // Here the removals of every list count, whatever its importance, before any cache is read.
    for (const KeyFile& list : lists) {
        addRemoved(removed, list, mimeType);
    }
    // Folders come in the same order as for desktop entries. An id a cache names that is removed
    // or not installed falls through to later ids and folders.
    for (const std::string& dir : applicationFolders(folders)) {
        const std::optional<KeyFile> cache = KeyFile::read(dir + "/mimeinfo.cache");
        if (!cache) {
            continue;
        }
        for (const std::string& id : idsIn(*cache, "MIME Cache", mimeType)) {
            if (!removed.contains(id)) {
                if (auto program = installed(id, folders)) {
                    return program;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<DefaultMailProgram> findDefaultMailProgram(const XdgSearchFolders& folders) {
    return defaultApplicationFor("x-scheme-handler/mailto", folders);
}

}  // namespace mivo

/*
 * Carries out the uninstaller's removals through two ports. The settings port removes the stored
 * text and gives the running program's path; the installation port removes named files and empty
 * folders below the data, configuration and prefix folders. Paths come from the names in
 * InstalledFiles. Each step does nothing when its base folder is unknown.
 */
#include "uninstall/UninstallSteps.h"

#include <optional>
#include <string>

#include "uninstall/InstalledFiles.h"

namespace mivo {

UninstallSteps::UninstallSteps(SettingsPort& settings, InstallationPort& installation)
    : m_settings(settings), m_installation(installation) {}

void UninstallSteps::removeSettings() {
    m_settings.removeSettings();
    // The state, keyring and desktop-options removals run only if they were registered before this
    // call.
    if (m_state != nullptr) {
        m_state->removeState();
    }
    if (m_removeKeyringEntries) {
        m_removeKeyringEntries();
    }
    if (m_desktopOptions != nullptr) {
        m_desktopOptions->removeDesktopOptions();
    }
}

void UninstallSteps::removeMenuGroup() {
    const std::optional<std::string> dataHome = m_installation.dataHome();
    if (!dataHome) {
        return;
    }
    for (std::string_view entry : installed::kMenuEntries) {
        m_installation.removeFile(*dataHome, installed::joinPath(installed::kMenuGroup, entry));
    }
    // Tried even if an entry could not be removed; the folder goes only when it is empty.
    m_installation.removeEmptyDirectory(*dataHome, installed::kMenuGroup);
}

void UninstallSteps::removeStartupEntry() {
    const std::optional<std::string> configHome = m_installation.configHome();
    if (!configHome) {
        return;
    }
    m_installation.removeFile(
        *configHome, installed::joinPath(installed::kAutostartFolder, installed::kAutostartEntry));
}

void UninstallSteps::removeProgramFiles() {
    // The copy that runs is the one to remove: the settings name whichever
    // copy saved them last, a build tree's as readily as the installed one.
    std::optional<std::string> folder;
    if (const std::optional<std::string> running = m_settings.programPath()) {
        folder = installed::programFolder(*running);
    }
    // A relative or unknown program path removes nothing at all.
    if (!folder) {
        return;
    }
    for (std::string_view file : installed::kProgramFiles) {
        m_installation.removeFile(*folder, file);
    }
    // Only for a folder named "bin": "/usr/local/bin" gives the prefix "/usr/local".
    if (const std::optional<std::string> prefix = installed::installationPrefix(*folder)) {
        // The program's help on this system is its manual pages.
        for (std::string_view page : installed::kManualPages) {
            m_installation.removeFile(*prefix, page);
        }
        for (const std::string& icon : installed::iconFiles()) {
            m_installation.removeFile(*prefix, icon);
        }
        for (const std::string& file : installed::desktopFiles()) {
            m_installation.removeFile(*prefix, file);
        }
        for (std::string_view module : installed::kModuleFiles) {
            m_installation.removeFile(*prefix,
                                      installed::joinPath(installed::kModuleFolder, module));
        }
        // The module folder comes first, because its parent can only be empty once it is gone.
        m_installation.removeEmptyDirectory(*prefix, installed::kModuleFolder);
        m_installation.removeEmptyDirectory(*prefix, installed::kModuleFolderParent);
    }
    // The program folder goes last, after its files: "/opt/mivo" is split into "/opt" and "mivo".
    const auto [parent, name] = installed::folderAndName(*folder);
    m_installation.removeEmptyDirectory(parent, name);
}

}  // namespace mivo

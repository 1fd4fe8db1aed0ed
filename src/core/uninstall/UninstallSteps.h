#pragma once
// The uninstaller's four removals: the stored settings, the menu group, the
// start-up entry and the program files. Each removes only files the program
// installed, by name, and a folder only once it is empty; each goes on past
// whatever is missing or cannot be removed.

#include <functional>
#include <utility>

#include "ports/DesktopOptionsPort.h"
#include "ports/InstallationPort.h"
#include "ports/SettingsPort.h"
#include "ports/StatePort.h"

namespace mivo {

class UninstallSteps {
public:
    UninstallSteps(SettingsPort& settings, InstallationPort& installation);

    // The settings text and its folder Mivo.exe/Mivo.exe (the outer
    // Mivo.exe folder stays), the state and desktop options that
    // removeStateToo() and removeDesktopOptionsToo() named, and the
    // passwords removeKeyringEntriesToo() asks the keyring to drop.
    void removeSettings();
    // The program's remembered state goes with its settings.
    void removeStateToo(StatePort& state) { m_state = &state; }
    // So does the desktop options' file.
    void removeDesktopOptionsToo(DesktopOptionsPort& options) { m_desktopOptions = &options; }
    // The passwords kept in the keyring go too: `removal` asks for that
    // and returns at once, without waiting for the keyring's answers.
    void removeKeyringEntriesToo(std::function<void()> removal) {
        m_removeKeyringEntries = std::move(removal);
    }
    // The menu group's entries, then the group's folder when it is empty.
    void removeMenuGroup();
    // The entry that starts the program with the desktop.
    void removeStartupEntry();
    // The program files in the running program's own folder, the manual
    // pages, icons, menu entry and metadata beside that folder when it is a
    // prefix's bin, then the folder when it is empty. Never the folder of a
    // path the settings name.
    void removeProgramFiles();

private:
    SettingsPort& m_settings;
    InstallationPort& m_installation;
    StatePort* m_state = nullptr;
    DesktopOptionsPort* m_desktopOptions = nullptr;
    std::function<void()> m_removeKeyringEntries;
};

}  // namespace mivo

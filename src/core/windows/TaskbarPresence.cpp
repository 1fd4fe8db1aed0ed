/*
 * Keeps the taskbar button and tray icon in line with the model's two options, acting only where
 * an option differs from what was last applied. Pressing the icon restores the program and shows
 * the button again. While the model wants no button, Timer3 then removes it once more. The timer
 * runs only while that removal is still pending. setUpTrayIcon must run first so that icon presses
 * reach trayIconPressed.
 */
#include "windows/TaskbarPresence.h"

#include <utility>

namespace mivo {

TaskbarPresence::TaskbarPresence(MainWindowModel& model, UiPort& ui, TimerPort& timers, Log& log)
    : m_model(model), m_ui(ui), m_timers(timers), m_log(log) {}

void TaskbarPresence::setUpTrayIcon() {
    m_ui.setTrayIconHandler([this](int identifier) { trayIconPressed(identifier); });
}

void TaskbarPresence::applyPresence() {
    if (m_model.taskbarButton != m_appliedTaskbarButton) {
        if (m_model.taskbarButton) {
            m_ui.showTaskbarButton();
        } else {
            m_ui.removeTaskbarButton();
        }
    }
    if (m_model.trayIcon != m_appliedTrayIcon) {
        if (m_model.trayIcon) {
            m_log.append("showing tray icon");
            showTrayIcon();
        } else {
            m_log.append("hideing tray icon");
            removeTrayIcon();
        }
    }
    // Recorded after both checks, so a repeated call with unchanged options does nothing. For
    // example, a button option going from true to false removes the button only once.
    m_appliedTaskbarButton = m_model.taskbarButton;
    m_appliedTrayIcon = m_model.trayIcon;
    updateTimer3();
}

void TaskbarPresence::showTrayIcon() {
    m_ui.showTrayIcon(kTrayIconId, m_trayIconLook);
    m_trayIconShown = true;
}

void TaskbarPresence::setTrayIconLook(TrayIconLook look) {
    if (look == m_trayIconLook) {
        return;
    }
    m_trayIconLook = std::move(look);
    // A new look re-shows the icon only while it is shown, so a removed icon stays removed.
    if (m_trayIconShown) {
        showTrayIcon();
    }
}

void TaskbarPresence::removeTrayIcon() {
    m_ui.removeTrayIcon();
    m_trayIconShown = false;
}

void TaskbarPresence::trayIconPressed(int identifier) {
    if (identifier != kTrayIconId) {
        return;
    }
    m_ui.restoreApplication();
    m_ui.bringApplicationToFront();
    // Clearing the flag restarts Timer3 when no button is wanted, so the button the restore
    // brought back goes again.
    setButtonRemoved(false);
}

void TaskbarPresence::Timer3Timer() {
    if (m_buttonRemoved || m_model.taskbarButton) {
        return;
    }
    m_log.append("Timer3Timer called");
    m_log.append("Timer3Timer removing app button");
    m_ui.removeTaskbarButton();
    setButtonRemoved(true);
}

void TaskbarPresence::applicationMinimised() {
    setButtonRemoved(false);
    // Runs the removal now instead of waiting for the timer's next tick.
    Timer3Timer();
}

void TaskbarPresence::FormHide() {
    if (m_model.taskbarButton) {
        m_ui.showTaskbarButton();
    } else {
        m_ui.removeTaskbarButton();
    }
}

void TaskbarPresence::FormClose() {
    if (m_model.trayIcon) {
        removeTrayIcon();
    }
}

void TaskbarPresence::setButtonRemoved(bool removed) {
    m_buttonRemoved = removed;
    updateTimer3();
}

void TaskbarPresence::updateTimer3() {
    m_timers.setEnabled(TimerId::Timer3, !m_buttonRemoved && !m_model.taskbarButton);
}

}  // namespace mivo

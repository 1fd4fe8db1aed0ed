/*
 * Builds one running program from the adapters in Ports and wires its parts together. The members
 * are built in declaration order, each taking references to the models, the log and the ports
 * built before it. The constructor body then ties up links that point backwards in that order: the
 * settings store and the keyring passwords, the keyring and the check cycle, and the uninstall
 * steps and the keyring. The other methods attach optional stores and start the program, either
 * from its loaded settings (startUp) or from accounts already typed into the model
 * (bringIntoService).
 */
#include "app/Program.h"

namespace mivo {

Program::Program(Ports ports, std::vector<std::string> arguments)
    : m_ui(ports.ui),
      m_timers(ports.timers),
      m_arguments(std::move(arguments)),
      m_log(m_mainWindowModel.Log, m_mainWindowModel.logViewerOpen, m_logViewer.LogCopy,
            ports.clock),
      m_seenMail(m_mainWindowModel, m_cycle, m_log),
      m_desktopOptions(m_log),
      m_launcher(m_log, ports.processes, ports.ui),
      m_statusCaption(m_mainWindowModel, ports.ui),
      m_presence(m_mainWindowModel, ports.ui, ports.timers, m_log),
      m_newMailWindowBehaviour({m_newMailWindow, m_mainWindowModel, m_accountsDialog, m_launcher,
                                m_log, ports.ui, ports.timers}),
      m_urgentNoticeBehaviour(m_urgentNotice, ports.ui, ports.timers),
      m_logViewerBehaviour(m_logViewer, m_mainWindowModel, m_log, ports.ui),
      m_advancedOptionsBehaviour(m_advancedOptions, m_mainWindowModel, m_logViewerBehaviour,
                                 m_presence, ports.ui),
      m_accountsDialogBehaviour(m_accountsDialog, m_mainWindowModel, m_cycle, ports.ui),
      m_directoryChooserBehaviour(m_directoryChooser, m_advancedOptions, ports.ui),
      m_transport(ports.sockets),
      m_reports(m_log, m_statusCaption, m_accountsDialog, m_accountsDialogBehaviour),
      m_checkTimer(m_mainWindowModel, m_cycle, m_reports, ports.ui, ports.timers),
      m_newMailSummary({m_mainWindowModel, m_cycle, m_accountsDialog, m_newMailWindow,
                        m_newMailWindowBehaviour, m_urgentNoticeBehaviour, m_reports, ports.ui,
                        ports.clock}),
      m_checkCycle({m_mainWindowModel, m_cycle, m_accountsDialog, m_reports,
                    m_advancedOptionsBehaviour, m_checkTimer, m_newMailSummary, m_transport,
                    ports.timers, ports.clock, ports.ui, ports.downloads, m_launcher, m_seenMail,
                    m_headerText}),
      m_trayTip({m_mainWindowModel, m_accountsDialog, ports.clock, m_presence}),
      m_newMailNotifier({m_accountsDialog, m_desktopOptions, m_newMailWindowBehaviour, m_log}),
      m_wakeUpChecks(m_checkCycle, m_cycle, m_mainWindowModel, m_reports, ports.timers),
      m_settingsStore({m_mainWindowModel, m_cycle, m_checkTimer, m_presence,
                       m_advancedOptionsBehaviour, m_launcher, m_log, m_transport, ports.settings,
                       ports.random}),
      m_keyringPasswords({m_mainWindowModel, m_accountsDialog, m_cycle, m_log, m_desktopOptions,
                          [this] {
                              // The keyring's save step saves every setting and reports whether
                              // that save stored them.
                              m_settingsStore.save();
                              return m_settingsStore.lastSaveStored();
                          }}),
      m_uninstallSteps(ports.settings, ports.installation),
      m_uninstaller(
          {m_uninstallWindow, m_presence, m_log, m_uninstallSteps, ports.ui, ports.timers}),
      m_mainWindow({m_mainWindowModel, m_cycle, ports.ui, ports.timers, m_log, m_statusCaption,
                    m_presence, m_checkCycle, m_checkTimer, m_settingsStore,
                    m_advancedOptionsBehaviour, m_accountsDialogBehaviour, m_launcher}) {
    // Done in the body because m_keyringPasswords is declared after m_settingsStore, so the store
    // cannot be handed it during its own construction.
    m_settingsStore.keepPasswordsIn(m_keyringPasswords);
    // Once the keyring has answered every read, the check cycle learns that the passwords are in.
    m_keyringPasswords.onReadsAnswered([this] { m_checkCycle.passwordsRead(); });
    m_uninstallSteps.removeKeyringEntriesToo(
        [this] { m_keyringPasswords.removeEntriesOfAccounts(); });
    // Kept twice: once as the default, and once as the current TEMPDIR value.
    m_mainWindowModel.defaultTempDir = ports.settings.temporaryDirectory();
    m_mainWindowModel.TEMPDIR.set(m_mainWindowModel.defaultTempDir);
    // The main-window timers.
    ports.timers.setHandler(TimerId::Timer1, [this] { m_mainWindow.Timer1Timer(); });
    // The intervals are in milliseconds: Timer1 fires every minute (60000), Timer2 ten times a
    // second (100) and Timer3 every two seconds (2000).
    ports.timers.setInterval(TimerId::Timer1, 60000);
    ports.timers.setHandler(TimerId::Timer2, [this] { m_mainWindow.Timer2Timer(); });
    ports.timers.setInterval(TimerId::Timer2, 100);
    ports.timers.setHandler(TimerId::Timer3, [this] { m_mainWindow.Timer3Timer(); });
    ports.timers.setInterval(TimerId::Timer3, 2000);
    // Timer1 and Timer2 run from creation; Timer3 only while its step can
    // act, which the taskbar presence sees to.
    for (TimerId timer : {TimerId::Timer1, TimerId::Timer2}) {
        ports.timers.setEnabled(timer, true);
    }
    // The tray tip and the new-mail notifier each register their own end-of-cycle observer; the
    // console run adds another later through onCycleEnded.
    m_checkCycle.onCycleEnded([this](const CycleReport& report) { m_trayTip.cycleEnded(report); });
    // The Done of the new-mail window, which acknowledgeNewMail also calls, tells the tray tip
    // that the waiting mail has been dealt with.
    m_newMailWindowBehaviour.onDone([this] { m_trayTip.mailDone(); });
    m_checkCycle.onCycleEnded(
        [this](const CycleReport& report) { m_newMailNotifier.cycleEnded(report); });
}

std::optional<std::string> Program::keepSeenMailIn(StatePort& state) {
    // The state is registered for removal before keepIn runs, so an uninstall removes it even when
    // keepIn reports it unusable.
    m_uninstallSteps.removeStateToo(state);
    return m_seenMail.keepIn(state);
}

void Program::keepDesktopOptionsIn(DesktopOptionsPort& options) {
    // The same order as for the state: uninstall removal is registered before the options are
    // read.
    m_uninstallSteps.removeDesktopOptionsToo(options);
    m_desktopOptions.keepIn(options);
}

void Program::startUp() {
    m_settingsStore.load(m_arguments);
    // Only an exact single argument counts: {"uninstall"} enters uninstall mode, while
    // {"uninstall", "x"} does not; listenForWakeUps later reads the uninstalling flag.
    if (m_arguments.size() == 1 && m_arguments[0] == "uninstall") {
        m_timers.setEnabled(TimerId::UninstallStep, true);
        m_ui.showWindow(WindowId::Uninstall);
        m_mainWindowModel.uninstalling = true;
        m_log.append("We UNINSTALL");
    }
    // Runs after the load, because the keyring is asked only for the passwords that the settings
    // left empty.
    m_keyringPasswords.afterSettingsLoaded();
}

void Program::bringIntoService() {
    // Accounts given this way must never be written over the stored ones.
    m_mainWindowModel.saveAllowed = false;
    // The steps that loading the settings takes: the socket layer first, then the typed interval
    // put in force and shown.
    m_transport.TcpInit();
    m_checkTimer.applyInterval();
    m_checkTimer.showIntervalInForce();
}

}  // namespace mivo

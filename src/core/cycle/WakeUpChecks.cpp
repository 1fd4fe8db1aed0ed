#include "cycle/WakeUpChecks.h"

namespace mivo {

WakeUpChecks::WakeUpChecks(CheckCycle& checkCycle, CycleState& cycle, MainWindowModel& window,
                           CheckReports& reports, TimerPort& timers)
    : m_checkCycle(checkCycle),
      m_cycle(cycle),
      m_window(window),
      m_reports(reports),
      m_timers(timers) {
    m_timers.setInterval(TimerId::WakeSettle, kSettleMilliseconds);
    m_timers.setHandler(TimerId::WakeSettle, [this] { settled(); });
}

void WakeUpChecks::listenTo(WakeEventsPort& port) {
    port.listen(WakeEventsPort::Listener{
        [this] { suspending(); }, [this] { resumed(); }, [this] { networkBack(); },
        [this](WakeEventsPort::Source source) {
            m_reports.log(
                source == WakeEventsPort::Source::Sleep
                    ? "Resume from suspend not noticed: no login manager on the system bus"
                    : "Network changes not noticed: no network information available");
        }});
}

void WakeUpChecks::suspending() {
    m_suspended = true;
    // Whatever waited to start waits for the resume instead.
    m_timers.setEnabled(TimerId::WakeSettle, false);
}

void WakeUpChecks::resumed() {
    m_suspended = false;
    if (m_cycle.connected || m_cycle.connecting) {
        m_reports.log("Suspended during a check: its connection is given up.");
        m_checkCycle.giveUpConnection();
        m_checkBrokenOff = true;
    }
    checkAfterSettling(Reason::Resume);
}

void WakeUpChecks::networkBack() {
    // The resume that follows says it; the network often returns first.
    if (m_suspended || m_cycle.connected || m_cycle.connecting) {
        return;
    }
    checkAfterSettling(m_pending == Reason::Resume ? Reason::Resume : Reason::NetworkBack);
}

// Signals in a burst (a resume and the network's return, a network that
// comes and goes) make one check, counted from the last of them.
void WakeUpChecks::checkAfterSettling(Reason reason) {
    m_pending = reason;
    m_timers.setEnabled(TimerId::WakeSettle, false);
    m_timers.setEnabled(TimerId::WakeSettle, true);
}

void WakeUpChecks::settled() {
    m_timers.setEnabled(TimerId::WakeSettle, false);
    const Reason reason = m_pending;
    const bool brokenOff = m_checkBrokenOff;
    m_pending = Reason::None;
    m_checkBrokenOff = false;
    if (reason == Reason::None || m_cycle.connected || m_cycle.connecting) {
        return;  // someone pressed "Check now!" meanwhile
    }
    // Like the timed start: only with timed checks on and the accounts in order.
    if (!brokenOff && !(m_window.CheckBox2.get() && m_cycle.settingsOk)) {
        return;
    }
    m_reports.log(reason == Reason::Resume ? "Back from suspend: checking for new mail."
                                           : "Network back: checking for new mail.");
    m_checkCycle.checkEarly();
}

}  // namespace mivo

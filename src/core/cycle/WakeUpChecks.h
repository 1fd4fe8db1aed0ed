#pragma once
// Checks that do not wait out the interval: after the machine resumes from a
// suspend, or the network comes back, mail is checked once things settle,
// and a conversation that was open across a suspend is given up at once, its
// server long gone.

#include "cycle/CheckCycle.h"
#include "model/CycleState.h"
#include "model/MainWindowModel.h"
#include "ports/TimerPort.h"
#include "ports/WakeEventsPort.h"
#include "report/CheckReports.h"

namespace mivo {

class WakeUpChecks {
public:
    // Long enough for the network to come up after a resume, short enough
    // that the user coming back sees the check start.
    static constexpr int kSettleMilliseconds = 5000;

    WakeUpChecks(CheckCycle& checkCycle, CycleState& cycle, MainWindowModel& window,
                 CheckReports& reports, TimerPort& timers);

    // Starts listening to `port`; its calls come into the three below.
    void listenTo(WakeEventsPort& port);

    void suspending();
    void resumed();
    void networkBack();

private:
    enum class Reason { None, Resume, NetworkBack };

    void checkAfterSettling(Reason reason);
    void settled();

    CheckCycle& m_checkCycle;
    CycleState& m_cycle;
    MainWindowModel& m_window;
    CheckReports& m_reports;
    TimerPort& m_timers;
    Reason m_pending = Reason::None;
    bool m_suspended = false;
    // A check was broken off by the suspend: it goes on whatever the timed
    // checks' option says, since someone asked for it.
    bool m_checkBrokenOff = false;
};

}  // namespace mivo

/*
 * Checks the Qt-backed timers with a real event loop: a timer runs only when it is both enabled
 * and given a nonzero interval, each listed TimerId can run, and a tick calls the handler bound
 * last, even when that handler changes the interval during its own tick.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "qt/QtTimers.h"

namespace mivo {
namespace {

TEST(QtTimers, RunOnlyWhileEnabledWithAnInterval) {
    QtTimers timers;
    EXPECT_FALSE(timers.isRunning(TimerId::Timer2));
    timers.setEnabled(TimerId::Timer2, true);
    EXPECT_FALSE(timers.isRunning(TimerId::Timer2));  // interval 0 never fires
    timers.setInterval(TimerId::Timer2, 100);
    EXPECT_TRUE(timers.isRunning(TimerId::Timer2));
    timers.setEnabled(TimerId::Timer2, false);
    EXPECT_FALSE(timers.isRunning(TimerId::Timer2));
    // Disabling a timer keeps its stored interval.
    EXPECT_EQ(timers.interval(TimerId::Timer2), 100);
    EXPECT_FALSE(timers.isRunning(TimerId::Timer1));
}

TEST(QtTimers, EveryTimerOfTheProgramCanRun) {
    QtTimers timers;
    for (const TimerId timer :
         {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3, TimerId::UninstallStep,
          TimerId::ConnectionWatch, TimerId::NewMailAnimation, TimerId::UrgentNoticeStripes,
          TimerId::WakeSettle}) {
        timers.setInterval(timer, 100);
        timers.setEnabled(timer, true);
        EXPECT_TRUE(timers.isRunning(timer)) << static_cast<int>(timer);
    }
}

TEST(QtTimers, TicksRunTheHandlerBoundLastAndMayRebindTheTimer) {
    QtTimers timers;
    int ticks = 0;
    timers.setHandler(TimerId::Timer3, [&] { ticks = -1; });
    // Replaces the first handler; if that one ran, it would reset the count to -1.
    timers.setHandler(TimerId::Timer3, [&] {
        ++ticks;
        timers.setInterval(TimerId::Timer3, 1);  // from inside its own tick
    });
    timers.setInterval(TimerId::Timer3, 5);
    timers.setEnabled(TimerId::Timer3, true);
    QElapsedTimer hangGuard;
    hangGuard.start();
    // Waits at most ten seconds for three ticks, processing events in slices of 50 ms, so the loop
    // still ends if the timer never fires.
    while (ticks < 3 && hangGuard.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_GE(ticks, 3);
    // The interval set inside the tick is kept.
    EXPECT_EQ(timers.interval(TimerId::Timer3), 1);
}

}  // namespace
}  // namespace mivo

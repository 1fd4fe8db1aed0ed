// Checks after a resume from a suspend or the network's return: when they
// start, what a suspend does to a check in flight, and bursts of signals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CheckFixture.h"

namespace mivo {
namespace {

using test::Mailbox;
using test::ProgramOnFakes;

constexpr const char* kResumeLine = "Back from suspend: checking for new mail.";
constexpr const char* kNetworkLine = "Network back: checking for new mail.";

class WakeUpChecksTest : public ::testing::Test, public ProgramOnFakes {
protected:
    WakeUpChecksTest() { program.listenForWakeUps(wake); }

    void suspend() { wake.listener.suspending(); }
    void resume() { wake.listener.resumed(); }
    void networkBack() { wake.listener.networkBack(); }
    void settle(std::int64_t milliseconds = WakeUpChecks::kSettleMilliseconds) {
        timers.passTime(clock, milliseconds, TimerId::WakeSettle);
    }
    long count(const std::string& line) const {
        return std::count(logLines.begin(), logLines.end(), line);
    }
    // The conversation of account 1 as far as its greeting.
    void connectAndGreet() {
        checkNow();
        accept();
        say("+OK hi\r\n");
        ASSERT_TRUE(cycle.connected);
    }

    test::FakeWakeEvents wake;
};

// An idle program checks once things settle, as the timed check would;
// with timed checks off it waits for the user.
TEST_F(WakeUpChecksTest, AnIdleProgramChecksSoonAfterAResumeOrTheNetworksReturn) {
    struct Case {
        const char* name;
        bool resume;  // else the network comes back
        bool timedChecks;
        const char* minutes;
        const char* line;  // none: no check
    };
    const Case cases[] = {
        {"resume", true, true, "30", kResumeLine},
        {"network back", false, true, "30", kNetworkLine},
        {"resume, interval 0", true, true, "0", kResumeLine},
        {"resume, timed checks off", true, false, "30", nullptr},
        {"network back, timed checks off", false, false, "30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnFakes fresh;
        test::FakeWakeEvents events;
        fresh.program.listenForWakeUps(events);
        fresh.setAccount(1, "bob", "pw", "127.0.0.1");
        fresh.window.Edit1.set(c.minutes);
        fresh.window.CheckBox2.set(c.timedChecks);
        fresh.tick(120);
        const int ticksBefore = fresh.window.TickCount;
        c.resume ? events.listener.resumed() : events.listener.networkBack();
        fresh.timers.passTime(fresh.clock, WakeUpChecks::kSettleMilliseconds - 1,
                              TimerId::WakeSettle);
        EXPECT_FALSE(fresh.cycle.connecting);
        fresh.timers.passTime(fresh.clock, 1, TimerId::WakeSettle);
        EXPECT_EQ(fresh.cycle.connecting, c.line != nullptr);
        if (c.line == nullptr) {
            EXPECT_EQ(fresh.window.TickCount, ticksBefore);  // the interval runs on as before
            continue;
        }
        EXPECT_TRUE(fresh.logged(c.line));
        EXPECT_FALSE(fresh.logged("Timer initiated mail check."));
        EXPECT_EQ(fresh.ui.applicationTitles.back(), "(1)(bob)Checking for new mail - Mivo");
        // The interval counts on from this check.
        EXPECT_EQ(fresh.window.TickCount, 1);
        fresh.serve(Mailbox{});
        EXPECT_EQ(fresh.cycle.Account, 0);
        EXPECT_FALSE(fresh.timers.timers[TimerId::WakeSettle].enabled);
    }
}

// The server of a conversation open across a suspend is long gone: the
// connection is dropped on the resume, not a silent minute later, and the
// account is checked again once things settle, even with timed checks off,
// since someone started that check.
TEST_F(WakeUpChecksTest, ACheckInFlightAcrossASuspendIsGivenUpAndStartedAgain) {
    struct Case {
        const char* name;
        bool greeted;
        bool timedChecks;
        const char* logLine;  // how the connection's end is told
    };
    const Case cases[] = {
        {"conversation", true, true, "###Channel Closing"},
        {"conversation, timed checks off", true, false, "###Channel Closing"},
        {"still connecting", false, true, "Opening TCP port to POP3 Error!(Timeout)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnFakes fresh;
        test::FakeWakeEvents events;
        fresh.program.listenForWakeUps(events);
        fresh.setAccount(1, "bob", "pw", "127.0.0.1");
        fresh.window.CheckBox2.set(c.timedChecks);
        fresh.checkNow();
        if (c.greeted) {
            fresh.accept();
            fresh.say("+OK hi\r\n");
        }
        const SocketHandle broken = fresh.server();
        events.listener.suspending();
        events.listener.resumed();
        EXPECT_TRUE(fresh.sockets.socket(broken).closed);
        EXPECT_FALSE(fresh.cycle.connected || fresh.cycle.connecting);
        EXPECT_TRUE(fresh.logged("Suspended during a check: its connection is given up."));
        EXPECT_TRUE(fresh.logged(c.logLine));

        fresh.timers.passTime(fresh.clock, WakeUpChecks::kSettleMilliseconds, TimerId::WakeSettle);
        EXPECT_TRUE(fresh.logged(kResumeLine));
        ASSERT_NE(fresh.server(), broken);
        EXPECT_EQ(fresh.cycle.Account, 1);
        EXPECT_TRUE(fresh.cycle.connecting);
        Mailbox box;
        box.stat = "+OK 1 20";
        box.headers = {"Subject: hi\r\n"};
        const std::string sent = fresh.serve(box);
        EXPECT_NE(sent.find("TOP 1 0"), std::string::npos);
        EXPECT_EQ(fresh.cycle.Account, 0);
        EXPECT_TRUE(fresh.captioned("New Mail - Mivo"));
    }
}

// Messages listed before the suspend count as seen; a new start of their
// account would drop their list, so the cycle goes on and announces them.
TEST_F(WakeUpChecksTest, MailListedBeforeTheSuspendIsStillAnnounced) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    checkNow();
    accept();
    for (const char* reply : {"+OK hi\r\n", "+OK\r\n", "+OK\r\n", "+OK 2 40\r\n",
                              "-ERR no UIDL\r\n", "+OK\r\nSubject: first\r\n.\r\n"}) {
        say(reply);
    }
    ASSERT_NE(sent().find("TOP 2 0"), std::string::npos);
    suspend();
    resume();
    settle();
    EXPECT_TRUE(logged(kResumeLine));
    EXPECT_EQ(cycle.Account, 0);  // no new start of account 1
    EXPECT_TRUE(captioned("New Mail - Mivo"));
    EXPECT_NE(program.newMailWindow().Memo1.get().find("first"), std::string::npos);
}

TEST_F(WakeUpChecksTest, ABurstOfSignalsMakesOneCheck) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    // The network often returns before the resume is told: one check, said
    // as the resume's.
    suspend();
    networkBack();
    settle();
    EXPECT_FALSE(cycle.connecting);
    resume();
    settle(1000);
    networkBack();
    resume();
    settle(WakeUpChecks::kSettleMilliseconds - 1);
    EXPECT_FALSE(cycle.connecting);  // counted from the last signal
    settle(1);
    EXPECT_EQ(count(kResumeLine), 1);
    EXPECT_EQ(count(kNetworkLine), 0);
    EXPECT_TRUE(cycle.connecting);

    // While a check runs the network's return changes nothing.
    networkBack();
    settle();
    serve(Mailbox{});
    EXPECT_EQ(count(kNetworkLine), 0);
    EXPECT_FALSE(logged(
        "----------------Tried to log in, but already connected/connecting------------------"));
    EXPECT_EQ(cycle.Account, 0);

    // A check the user starts meanwhile is the one the signal asked for.
    networkBack();
    checkNow();
    settle();
    EXPECT_EQ(count(kNetworkLine), 0);
    serve(Mailbox{});
}

TEST_F(WakeUpChecksTest, AMissingSourceIsToldOnceInTheLog) {
    wake.listener.unavailable(WakeEventsPort::Source::Sleep);
    wake.listener.unavailable(WakeEventsPort::Source::Network);
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "Resume from suspend not noticed: no login manager on the system bus",
                            "Network changes not noticed: no network information available"}));
}

}  // namespace
}  // namespace mivo

// The new-mail window's behaviour on its own and as the end of a check
// brings it up: refresh and show steps, the animation, Done and the close
// box, "Launch Email".

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CheckFixture.h"

namespace mivo {
namespace {

using test::CheckFixture;
using test::Mailbox;
using Lines = std::vector<std::string>;

// Fixture that reaches the new-mail window through the program CheckFixture builds. Each test can
// run a whole check cycle or call the window's handlers directly, then read the fakes: ui.calls,
// timers, processes and logLines.
class NewMailWindowTest : public CheckFixture {
protected:
    NewMailWindow& behaviour() { return program.newMailWindowBehaviour(); }
    NewMailWindowModel& model() { return program.newMailWindow(); }
    // The pictures change only while this timer is enabled, so tests read it to see that Show
    // started the animation and that hiding or closing stopped it.
    bool animating() { return timers.timers[TimerId::NewMailAnimation].enabled; }
    void animationTick() { timers.tick(TimerId::NewMailAnimation); }
    // Whether `lines` follow one another somewhere in the Log.
    bool loggedInOrder(const Lines& lines) const {
        // std::search succeeds only if the whole sequence appears in logLines as adjacent lines in
        // this order; the same lines spread apart with others between them do not count.
        return std::search(logLines.begin(), logLines.end(), lines.begin(), lines.end()) !=
               logLines.end();
    }
    // One check of account 1 that finds `subjects` as new mail.
    void checkFinding(const std::vector<std::string>& subjects) {
        Mailbox box;
        // The STAT count is the messages already known for account 1 plus the new ones, so the
        // check sees exactly `subjects.size()` new messages. For example, with 2 known and
        // {"three"} this gives "+OK 3 9".
        box.stat = "+OK " + std::to_string(cycle.lastNumKnown[1] + subjects.size()) + " 9";
        // Messages already known get a placeholder header. Only the headers past lastNumKnown
        // carry the sender "ann" and a subject that should reach the summary.
        for (int known = 0; known < cycle.lastNumKnown[1]; ++known) {
            box.headers.push_back("Subject: seen\r\n");
        }
        for (const std::string& subject : subjects) {
            box.headers.push_back("From: ann\r\nSubject: " + subject + "\r\n");
        }
        // checkNow starts a check and serve answers it from `box`. Callers assert right after
        // checkFinding returns, so they rely on the cycle having ended by then.
        checkNow();
        serve(box);
    }
    static std::string summaryOf(const std::vector<std::string>& subjects) {
        // A summary opens with account 1's user@host and the fake clock's time. Each subject then
        // adds one "sender, tab, subject" line ending in CRLF.
        std::string summary = "    bob@127.0.0.1  Wed Jan 03 09:05:07 2001\r\n";
        for (const std::string& subject : subjects) {
            summary += "ann\t" + subject + "\r\n";
        }
        return summary;
    }
};

// The window's first showing is the one that starts the urgent notice and clears cycle.urgent; the
// same flag set while the window is already open is left for a later showing.
TEST_F(NewMailWindowTest, TheEndOfACheckShowsTheListThenLetsItGrowWhileOnScreen) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    cycle.urgent = true;
    checkFinding({"one", "two"});
    EXPECT_TRUE(window.NewMailOpen);
    EXPECT_EQ(model().Memo1.get(), summaryOf({"one", "two"}));
    EXPECT_EQ(model().newestSummaryStart, 0U);
    // The first showing brings the window forward twice and runs both show steps. The later checks
    // below compare against this same sequence.
    EXPECT_EQ(ui.calls, (Lines{"front", "front", "show 4", "show 5"}));
    EXPECT_TRUE(animating());
    EXPECT_TRUE(timers.timers[TimerId::UrgentNoticeStripes].enabled);
    EXPECT_FALSE(cycle.urgent);

    // On screen: the list grows, nothing comes up, and an urgent message
    // waits for the window's next showing.
    ui.calls.clear();
    cycle.urgent = true;
    checkFinding({"three"});
    // While the window is open, the new summary is appended after the old one, and each keeps its
    // own header line.
    EXPECT_EQ(model().Memo1.get(), summaryOf({"one", "two"}) + summaryOf({"three"}));
    // The window shows the newest summary from its header line.
    EXPECT_EQ(model().Memo1.get().substr(model().newestSummaryStart), summaryOf({"three"}));
    // The window is already up, so the check only brings it forward and runs no show steps.
    EXPECT_EQ(ui.calls, Lines{"front"});
    EXPECT_TRUE(cycle.urgent);

    // Done: the next check's list stands alone.
    behaviour().DoneClick();
    EXPECT_FALSE(window.NewMailOpen);
    EXPECT_FALSE(animating());
    // Done empties account 1's list as well as hiding the window. That is why the next check's
    // summary starts alone, unlike after the close box.
    EXPECT_EQ(accounts.Memon[1].get(), "");
    ui.calls.clear();
    checkFinding({"four"});
    EXPECT_EQ(model().Memo1.get(), summaryOf({"four"}));
    EXPECT_EQ(model().newestSummaryStart, 0U);
    EXPECT_EQ(ui.calls, (Lines{"front", "front", "show 4", "show 5"}));
    EXPECT_FALSE(cycle.urgent);
}

// Both the close box and the main window's Button2Click hide the window, clear NewMailOpen and
// stop the animation; only Done also empties the account's list.
TEST_F(NewMailWindowTest, TheCloseBoxKeepsTheListsForTheNextSummaryAndResetHidesTheWindow) {
    setAccount(1, "bob", "pw", "127.0.0.1");
    checkFinding({"one"});
    behaviour().FormClose();
    EXPECT_FALSE(ui.isWindowVisible(WindowId::NewMail));
    EXPECT_FALSE(window.NewMailOpen);
    EXPECT_FALSE(animating());
    // The close box leaves account 1's list in place, so the mail still counts as waiting (see
    // TrayTipTest).
    EXPECT_EQ(accounts.Memon[1].get(), "ann\tone\r\n");
    // Closed, the window comes up afresh with the next mail.
    checkFinding({"two"});
    // Account 1's list still holds "one", yet Memo1 shows only the new summary, because a closed
    // window starts its text afresh.
    EXPECT_EQ(model().Memo1.get(), summaryOf({"two"}));
    EXPECT_TRUE(ui.isWindowVisible(WindowId::NewMail));
    EXPECT_TRUE(window.NewMailOpen);

    program.mainWindow().Button2Click();
    EXPECT_FALSE(ui.isWindowVisible(WindowId::NewMail));
    EXPECT_FALSE(window.NewMailOpen);
    EXPECT_FALSE(animating());
}

// Picture 0 appears only at Show. The ticks then run 1..kImageCount and wrap back to 1, so after
// kImageCount the next tick gives 1, not 0.
TEST_F(NewMailWindowTest, PicturesFollowInTurnOneAtATimeAndEveryShowStartsAtTheFirst) {
    behaviour().Show();
    EXPECT_EQ(model().shownImage.get(), 0);
    for (int round = 0; round < 2; ++round) {
        for (int image = 1; image <= NewMailWindowModel::kImageCount; ++image) {
            animationTick();
            ASSERT_EQ(model().shownImage.get(), image);
        }
    }
    // Seventeen extra ticks leave the animation mid-round, so the next Show proves it resets to
    // picture 0 rather than carrying on.
    for (int i = 0; i < 17; ++i) {
        animationTick();
    }
    // Hiding through the ui fake, with no behaviour call, is enough to disable the animation
    // timer.
    ui.hideWindow(WindowId::NewMail);
    EXPECT_FALSE(animating());
    behaviour().Show();
    EXPECT_TRUE(animating());
    EXPECT_EQ(model().shownImage.get(), 0);
    animationTick();
    EXPECT_EQ(model().shownImage.get(), 1);
}

TEST_F(NewMailWindowTest, RefreshFollowsTheSettingAndBringsTheWindowForwardOnlyWithMail) {
    struct Case {
        const char* emailProgram;
        bool desktopHasMailProgram;
        bool bringAppToFront;
        const char* list;
        bool enabled;
        bool front;
    };
    // A set program enables Launch. An empty setting enables it only when the desktop has a mail
    // program. The window is brought forward only when the list holds mail and bringAppToFront is
    // set.
    const Case cases[] = {
        {"thunderbird", false, true, "ann\tone\r\n", true, true},
        {"", false, true, "ann\tone\r\n", false, true},
        {"", true, true, "ann\tone\r\n", true, true},
        {"thunderbird", false, true, "", true, false},
        {"thunderbird", false, false, "ann\tone\r\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.emailProgram << c.desktopHasMailProgram << c.bringAppToFront << c.list);
        // processes keeps its state across iterations, so the desktop program is cleared before
        // each case sets its own.
        processes.mailProgram.reset();
        if (c.desktopHasMailProgram) {
            processes.mailProgram = DefaultMailProgram{"Mail", {"mail-reader"}};
        }
        window.EmailProgram.set(c.emailProgram);
        model().bringAppToFront.set(c.bringAppToFront);
        model().Memo1.set(c.list);
        // The caption is preset to the failure text so that each case shows FormActivate restoring
        // "Launch Email".
        model().LaunchCaption.set("Launch Failed");
        ui.calls.clear();
        behaviour().FormActivate();
        EXPECT_EQ(model().LaunchEnabled.get(), c.enabled);
        EXPECT_EQ(model().LaunchCaption.get(), "Launch Email");
        EXPECT_EQ(ui.calls, c.front ? Lines{"front"} : Lines{});
    }
}

TEST_F(NewMailWindowTest, LaunchLogsWhatItStartsWithExeAndReportsOnItsCaption) {
    window.EmailProgram.set("C:\\Mail\\mail.exe -x");
    processes.results = {2};  // no such program on this system
    behaviour().LaunchClick();
    // The log gives the program, its arguments padded with blanks, and the folder taken from the
    // path before its last backslash, one line each and in this order.
    EXPECT_TRUE(loggedInOrder({"Launching exe file", "C:\\Mail\\mail.exe", "with commands",
                               "  -x   ", "in dir", "C:\\Mail"}));
    // The start result 2 is what turns the caption to "Launch Failed".
    EXPECT_EQ(model().LaunchCaption.get(), "Launch Failed");

    // Without ".exe" nothing is announced and the caption stays.
    behaviour().FormActivate();
    logLines.clear();
    window.EmailProgram.set("thunderbird -mail");
    behaviour().LaunchClick();
    EXPECT_FALSE(logged("Launching exe file"));
    EXPECT_EQ(model().LaunchCaption.get(), "Launch Email");
}

TEST_F(NewMailWindowTest, LaunchStartsTheProgramWithItsOptionsAndPicturesOpenTheWebSite) {
    struct Case {
        std::string setting;
        std::vector<std::string> arguments;
        std::optional<std::string> workingDirectory;
        const char* caption;
    };
    // Only a setting naming an ".exe" starts in that file's folder and shows "Launching...". Other
    // programs start with no working directory and the caption unchanged. A quoted path with a
    // blank stays one argument, without its quotes.
    const std::vector<Case> cases = {
        {"C:\\Mail\\mail.exe -x", {"C:\\Mail\\mail.exe", "-x"}, "C:\\Mail", "Launching..."},
        {"/usr/bin/mail-reader -compose",
         {"/usr/bin/mail-reader", "-compose"},
         std::nullopt,
         "Launch Email"},
        {"\"/opt/My Mail/reader\"", {"/opt/My Mail/reader"}, std::nullopt, "Launch Email"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        processes.starts.clear();
        // Restoring the caption before each case means the expected caption comes from this launch
        // alone.
        behaviour().FormActivate();
        window.EmailProgram.set(c.setting);
        behaviour().LaunchClick();
        ASSERT_EQ(processes.starts.size(), 1U);
        EXPECT_EQ(processes.starts[0].arguments, c.arguments);
        EXPECT_EQ(processes.starts[0].workingDirectory, c.workingDirectory);
        EXPECT_EQ(model().LaunchCaption.get(), c.caption);
    }

    processes.starts.clear();
    behaviour().ImageClick();
    ASSERT_EQ(processes.starts.size(), 1U);
    // Clicking the picture opens the web site through xdg-open rather than through the mail
    // program setting.
    EXPECT_EQ(processes.starts[0].arguments, (Lines{"xdg-open", "http://www.mivo.example.org/"}));
}

// Without a program set, the desktop's default mail program is started
// without a message and named in the Log; a program set always wins.
TEST_F(NewMailWindowTest, LaunchWithoutAProgramSetStartsTheDesktopsMailProgram) {
    struct Case {
        const char* name;
        const char* setting;
        std::optional<DefaultMailProgram> desktops;
        int startResult;
        Lines started;  // the arguments, none when nothing starts
        Lines log;
    };
    // The desktop's program brings its own command words, which become the started arguments
    // unchanged, with no working directory.
    const DefaultMailProgram mail{"Mail Reader", {"mail-reader", "--profile", "home"}};
    // An empty setting starts the desktop's program and logs its name. A failing start (result 2)
    // adds two error lines. A set program wins silently. With neither, nothing starts and nothing
    // is logged.
    const std::vector<Case> cases = {
        {"the desktop's",
         "",
         mail,
         0,
         mail.commandWords,
         {"Launching the default mail program: Mail Reader"}},
        {"the desktop's, failing",
         "",
         mail,
         2,
         mail.commandWords,
         {"Launching the default mail program: Mail Reader", "CreateProcess Failed err",
          "File Not Found"}},
        {"the setting's", "other-reader", mail, 0, {"other-reader"}, {}},
        {"none", "", std::nullopt, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        processes.starts.clear();
        processes.results = {c.startResult};
        processes.mailProgram = c.desktops;
        window.EmailProgram.set(c.setting);
        behaviour().FormActivate();
        // The Log is cleared after FormActivate, so only what LaunchClick writes is compared.
        logLines.clear();
        behaviour().LaunchClick();
        if (c.started.empty()) {
            EXPECT_TRUE(processes.starts.empty());
        } else {
            ASSERT_EQ(processes.starts.size(), 1U);
            EXPECT_EQ(processes.starts[0].arguments, c.started);
            EXPECT_EQ(processes.starts[0].workingDirectory, std::nullopt);
        }
        EXPECT_EQ(logLines, c.log);
        // Even a failed start of the desktop's program leaves the caption at "Launch Email",
        // unlike the ".exe" path above.
        EXPECT_EQ(model().LaunchCaption.get(), "Launch Email");
    }
}

}  // namespace
}  // namespace mivo

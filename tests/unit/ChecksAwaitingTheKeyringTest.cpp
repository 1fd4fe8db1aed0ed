// Checks that come before the keyring has given an account its password:
// the account waits without being blamed, the others are checked, and one
// check follows once the keyring has answered.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "FakePasswordVault.h"

namespace mivo {
namespace {

using test::Mailbox;
using test::ProgramOnFakes;

// Each run is expected to log this exact text once per skipped account, or not at all.
constexpr const char* kWaitingLine =
    "Account #1 not checked: its password is still being read from the keyring. It is checked "
    "once the keyring answers.";
constexpr const char* kKeyringAnsweredLine = "Keyring answered: checking for new mail.";

// The settings a run without the keyring stored: account 1's password is
// in the keyring only, account 2's in the settings.
std::string storedSettings() {
    // A separate program writes the settings: alice has an empty password and bob the stored one.
    ProgramOnFakes first(ProgramOnFakes::StartsFromSettings{});
    first.program.startUp();
    first.setAccount(1, "alice", "", "127.0.0.1");
    first.setAccount(2, "bob", "pw", "127.0.0.1");
    first.program.saveSettings();
    return first.settings.stored.text;
}

// The desktop program's start with the keyring option on; the keyring
// answers only when the test lets it.
struct KeyringStart : ProgramOnFakes {
    // Answers are held and the vault is installed before startUp, so the password read that the
    // start begins stays pending until the test calls answerHeld.
    explicit KeyringStart(const std::string& settingsText) : ProgramOnFakes(StartsFromSettings{}) {
        settings.store(settingsText);
        options.stored.passwordsInKeyring = true;
        vault.holdAnswers = true;
        program.keepDesktopOptionsIn(options);
        program.keepPasswordsIn(vault);
        // Registered before startUp so every cycle's report is kept; the dialog's errors are
        // captured as each cycle ends.
        program.onCycleEnded([this](const CycleReport& report) {
            reports.push_back(report);
            errorsAtEnd.push_back(accounts.Errors.get());
        });
        program.startUp();
    }

    // Plays every server the cycles open until they rest; returns what the
    // clients sent, connection by connection.
    std::vector<std::string> serveAll() {
        std::vector<std::string> transcripts;
        // One default mailbox per connection; each serve ends with the server closing, which lets
        // the cycle move on.
        while (cycle.connecting) {
            transcripts.push_back(serve(Mailbox{}));
        }
        return transcripts;
    }
    long count(const std::string& line) const {
        return std::count(logLines.begin(), logLines.end(), line);
    }

    test::FakePasswordVault vault;
    test::FakeDesktopOptions options;
    std::vector<CycleReport> reports;
    // The accounts dialog's errors as each cycle ended.
    std::vector<std::string> errorsAtEnd;
};

bool sentPassword(const std::vector<std::string>& transcripts, const std::string& password) {
    // Matches only the exact PASS command line.
    return std::any_of(transcripts.begin(), transcripts.end(), [&](const std::string& sent) {
        return sent.find("PASS " + password + "\r\n") != std::string::npos;
    });
}

TEST(ChecksAwaitingTheKeyring, TheAccountWaitsAndIsCheckedOnceTheKeyringHasAnswered) {
    enum class Answer { Found, NotFound, Failed };
    enum class When { BeforeTheCheck, DuringTheCycle, AfterTheCycle, Never };
    struct Case {
        const char* name;
        When when;
        Answer answer;
    };
    // Each answer timing is crossed with each keyring outcome, plus one case where the keyring
    // never answers.
    const Case cases[] = {
        {"before, found", When::BeforeTheCheck, Answer::Found},
        {"before, not found", When::BeforeTheCheck, Answer::NotFound},
        {"before, failed", When::BeforeTheCheck, Answer::Failed},
        {"during, found", When::DuringTheCycle, Answer::Found},
        {"during, not found", When::DuringTheCycle, Answer::NotFound},
        {"during, failed", When::DuringTheCycle, Answer::Failed},
        {"after, found", When::AfterTheCycle, Answer::Found},
        {"after, not found", When::AfterTheCycle, Answer::NotFound},
        {"after, failed", When::AfterTheCycle, Answer::Failed},
        {"never", When::Never, Answer::Found},
    };
    const std::string settingsText = storedSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyringStart run(settingsText);
        if (c.answer == Answer::Found) {
            // NotFound leaves the vault empty; Failed makes every lookup fail.
            run.vault.entries = {{"alice@127.0.0.1", "abc"}};
        } else if (c.answer == Answer::Failed) {
            run.vault.failure = VaultAnswer::Outcome::Failed;
        }
        std::vector<std::string> transcripts;
        const auto serveAll = [&] {
            for (std::string& sent : run.serveAll()) {
                transcripts.push_back(std::move(sent));
            }
        };
        if (c.when == When::BeforeTheCheck) {
            run.vault.answerHeld();
        }
        run.checkNow();
        // The answer lands while bob's connection is open, and no new check may start yet.
        if (c.when == When::DuringTheCycle) {
            ASSERT_TRUE(run.cycle.connecting) << "account 2's check is in flight";
            run.vault.answerHeld();
            EXPECT_EQ(run.count(kKeyringAnsweredLine), 0) << "not while a check is in flight";
        }
        serveAll();
        ASSERT_FALSE(run.reports.empty());
        // Unless the keyring answered first, the first cycle counts alice as failed without an
        // error, and bob is still checked.
        const bool skipped = c.when != When::BeforeTheCheck;
        if (skipped) {
            const CycleReport& first = run.reports.front();
            EXPECT_EQ(first.accounts[1], CycleReport::Account::Failed);
            EXPECT_EQ(first.accounts[2], CycleReport::Account::Checked);
            EXPECT_TRUE(sentPassword(transcripts, "pw")) << "the other accounts are checked";
            EXPECT_TRUE(run.captioned("(1)Waiting for the keyring - Mivo"));
            EXPECT_EQ(run.errorsAtEnd.front(), "")
                << "not blamed while the keyring has not answered";
        }
        // The title still shows the wait; answering now starts the second cycle, which serveAll
        // plays.
        if (c.when == When::AfterTheCycle) {
            EXPECT_EQ(run.ui.applicationTitles.back(), "(1)Waiting for the keyring - Mivo")
                << "never \"No New Mail\" over an account not checked";
            run.vault.answerHeld();
            serveAll();
        }
        EXPECT_EQ(run.count(kWaitingLine), skipped ? 1 : 0);
        // A keyring answer that arrives during or after the first cycle brings exactly one more
        // cycle; one that never comes brings none.
        const bool checkedAgain = c.when == When::DuringTheCycle || c.when == When::AfterTheCycle;
        EXPECT_EQ(run.count(kKeyringAnsweredLine), checkedAgain ? 1 : 0);
        EXPECT_EQ(run.reports.size(), checkedAgain ? 2U : 1U) << "the later check comes once";
        const bool answered = c.when != When::Never;
        EXPECT_EQ(sentPassword(transcripts, "abc"), answered && c.answer == Answer::Found);
        // An answer with no password is handled as an empty password: the user is asked to enter
        // one.
        const bool enterPassword =
            run.accounts.Errors.get().find("(1)Enter Password") != std::string::npos;
        EXPECT_EQ(enterPassword, answered && c.answer != Answer::Found)
            << "a password the keyring has not is asked for as before";
        EXPECT_EQ(run.cycle.anyPasswordBeingRead(), !answered);
    }
}

// A password typed while the keyring is still being asked is the one checked.
TEST(ChecksAwaitingTheKeyring, APasswordTypedMeanwhileIsCheckedAtOnce) {
    KeyringStart run(storedSettings());
    // A typed password takes the place of the keyring's, so nothing waits and the later answer
    // starts no check.
    run.window.UserPass.set("typed");
    run.checkNow();
    const std::vector<std::string> transcripts = run.serveAll();
    EXPECT_TRUE(sentPassword(transcripts, "typed"));
    EXPECT_EQ(run.count(kWaitingLine), 0);
    run.vault.answerHeld();
    EXPECT_EQ(run.count(kKeyringAnsweredLine), 0) << "no account waited for it";
    EXPECT_FALSE(run.cycle.connecting);
}

// A cycle that stopped at an account (its connection timed out) goes on to
// its end first; the check that follows takes the waiting account.
TEST(ChecksAwaitingTheKeyring, ACycleStoppedPartWayEndsBeforeTheCheck) {
    KeyringStart run(storedSettings());
    run.vault.entries = {{"alice@127.0.0.1", "abc"}};
    run.checkNow();
    // After these ticks the asserts require a logged timeout, the cycle on account 2 and no
    // connection open.
    run.tick(74);
    ASSERT_TRUE(run.logged("Opening TCP port to POP3 Error!(Timeout)"));
    ASSERT_EQ(run.cycle.Account, 2);
    ASSERT_FALSE(run.cycle.connecting);

    // The held answer brings a second cycle that sends alice's password and ends with the cycle
    // back at account 0.
    run.vault.answerHeld();
    const std::vector<std::string> transcripts = run.serveAll();
    EXPECT_EQ(run.reports.size(), 2U);
    EXPECT_EQ(run.count(kKeyringAnsweredLine), 1);
    EXPECT_TRUE(sentPassword(transcripts, "abc"));
    EXPECT_EQ(run.cycle.Account, 0);
}

}  // namespace
}  // namespace mivo

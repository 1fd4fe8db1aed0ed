// Account passwords in the desktop's keyring: moved there and back with the
// option, read back at the start, and never left in neither place.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakePasswordVault.h"
#include "FakeProgramPorts.h"
#include "app/Program.h"
#include "settings/SettingsText.h"

namespace mivo {
namespace {

struct Account {
    std::string user;
    std::string password;
    std::string host;
};

// The second host carries a port, and the keyring entries are keyed user@host with that port
// included, as the expected entries show.
const std::vector<Account> kTwoAccounts = {{"alice", "abc", "localhost"},
                                           {"bob", "s3cret", "127.0.0.1:1110"}};

// A program on fakes with a keyring and the desktop options in memory; the
// test puts the stored settings and the option in place before startUp().
struct Started : test::FakeProgramPorts {
    // Held by reference, so one fake vault and one set of options can serve a first start and then
    // a second one that reads what the first left.
    test::FakePasswordVault& vault;
    test::FakeDesktopOptions& options;
    Program program;
    MainWindowModel& window = program.mainWindowModel();
    std::vector<std::string> log;

    Started(test::FakePasswordVault& vaultToUse, test::FakeDesktopOptions& optionsToUse,
            std::vector<std::string> arguments = {})
        : vault(vaultToUse), options(optionsToUse), program(ports(), std::move(arguments)) {
        // Attached before startUp, so texts logged during start-up are collected too.
        program.log().onAppend([this](std::string_view text) { log.emplace_back(text); });
        // The options store and the vault are both connected before startUp, which reads the
        // option and consults the keyring.
        program.keepDesktopOptionsIn(options);
        program.keepPasswordsIn(vault);
    }

    void fillIn(const std::vector<Account>& accounts) {
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            // Accounts are numbered from 1, so vector index 0 fills account 1.
            const int account = static_cast<int>(i) + 1;
            window.accountUser(account).set(accounts[i].user);
            window.accountPass(account).set(accounts[i].password);
            window.accountPop(account).set(accounts[i].host);
        }
    }
    // Reads key PWn from the last saved settings text. An empty value means the password was left
    // out because the keyring holds it; a non-empty value means the settings still hold it.
    std::string savedKey(int account) const {
        std::string key = "PW";
        key += std::to_string(account);
        return std::string(settings::valueOf(settings.stored.text, key));
    }
    // Goes through the store's change(), so the program's watchers react as they would to a user
    // toggling the option.
    void turnKeyring(bool on) {
        DesktopOptions changed = program.desktopOptions().current();
        changed.passwordsInKeyring = on;
        program.desktopOptions().change(changed);
    }
    // Counts logged texts with the unavailable prefix, which lets tests show such a failure is
    // reported once per run.
    int keyringLines() const {
        int lines = 0;
        for (const std::string& line : log) {
            lines += line.starts_with("Keyring not available") ? 1 : 0;
        }
        return lines;
    }
};

class PasswordsInKeyring : public ::testing::Test {
protected:
    test::FakePasswordVault vault;
    test::FakeDesktopOptions options;

    // The settings text a run without the keyring saved for `accounts`.
    std::string settingsWith(const std::vector<Account>& accounts) {
        // A separate run with the option off and an unused vault, so the saved text keeps every
        // password in the settings.
        test::FakeDesktopOptions off;
        test::FakePasswordVault unused;
        Started first(unused, off);
        first.program.startUp();
        first.fillIn(accounts);
        first.program.saveSettings();
        return first.settings.stored.text;
    }
};

using Entries = std::map<std::string, std::string>;

TEST_F(PasswordsInKeyring, StartWithTheOptionOnMovesPasswordsInAndTheNextStartReadsThemBack) {
    options.stored.passwordsInKeyring = true;
    Started first(vault, options);
    // The stored settings are put in place before startUp, which is when they are read.
    first.settings.store(settingsWith(kTwoAccounts));
    first.program.startUp();
    // With the option on, start-up moves each account's password into the vault under user@host.
    EXPECT_EQ(vault.entries,
              (Entries{{"alice@localhost", "abc"}, {"bob@127.0.0.1:1110", "s3cret"}}));
    EXPECT_EQ(first.savedKey(1), "");
    EXPECT_EQ(first.savedKey(2), "");
    EXPECT_NE(first.savedKey(3), "") << "an account with no mailbox is stored as before";

    Started next(vault, options);
    next.settings.store(first.settings.stored.text);
    // Cleared, so only the second start's requests are counted.
    vault.requests.clear();
    next.program.startUp();
    EXPECT_EQ(next.window.accountPass(1).get(), "abc");
    EXPECT_EQ(next.window.accountPass(2).get(), "s3cret");
    // One read per account, in account order.
    EXPECT_EQ(vault.requests,
              (std::vector<std::string>{"read alice@localhost", "read bob@127.0.0.1:1110"}));
    // Changes a field so the save has something to write; it must neither store the passwords
    // again nor send the vault a new request.
    next.window.Edit1.set("7");
    next.program.saveSettings();
    EXPECT_EQ(next.savedKey(1), "") << "what the keyring holds is not stored again";
    EXPECT_EQ(vault.requests.size(), 2U);
}

TEST_F(PasswordsInKeyring, AKeyIsSavedEmptyOnlyOnceTheKeyringHasConfirmed) {
    options.stored.passwordsInKeyring = true;
    // Holds the vault's replies until answerHeld(), so the save happens while the store requests
    // are still pending.
    vault.holdAnswers = true;
    Started run(vault, options);
    run.settings.store(settingsWith(kTwoAccounts));
    run.program.startUp();
    run.window.Edit1.set("7");
    run.program.saveSettings();
    // Until the keyring confirms, the settings keep the password.
    EXPECT_NE(run.savedKey(1), "") << "asked, not yet answered";

    vault.answerHeld();
    // The confirmation itself triggers a save, without the test calling saveSettings().
    EXPECT_EQ(run.savedKey(1), "") << "saved again as soon as the keyring confirmed";
    EXPECT_EQ(run.savedKey(2), "");
}

TEST_F(PasswordsInKeyring, APasswordTypedBeforeTheKeyringAnsweredIsKept) {
    options.stored.passwordsInKeyring = true;
    // The keyring has the password while the settings hold it empty, so start-up must read it from
    // the vault.
    vault.entries = {{"alice@localhost", "abc"}};
    Started emptied(vault, options);
    emptied.settings.store(settingsWith({{"alice", "", "localhost"}}));
    vault.holdAnswers = true;
    emptied.program.startUp();
    // Typed while the read is pending; the late answer must not overwrite it.
    emptied.window.UserPass.set("typed");
    vault.answerHeld();
    EXPECT_EQ(emptied.window.UserPass.get(), "typed");
}

TEST_F(PasswordsInKeyring, APasswordThatComesInWhileTheAccountsDialogIsOpenSurvivesItsOk) {
    options.stored.passwordsInKeyring = true;
    vault.entries = {{"bob@127.0.0.1:1110", "s3cret"}};
    Started run(vault, options);
    run.settings.store(
        settingsWith({{"alice", "abc", "localhost"}, {"bob", "", "127.0.0.1:1110"}}));
    vault.holdAnswers = true;
    run.program.startUp();
    // Opens the accounts dialog. The held answer arrives while it is open, and Button1Click must
    // not write back the empty password the dialog started with.
    run.program.mainWindow().MultiPopClick();
    vault.answerHeld();
    run.program.accountsDialogBehaviour().Button1Click();
    EXPECT_EQ(run.window.accountPass(2).get(), "s3cret");
    EXPECT_EQ(vault.entries.at("bob@127.0.0.1:1110"), "s3cret");
}

TEST_F(PasswordsInKeyring, NoKeyringKeepsTheScrambledFormWithOneLogLine) {
    options.stored.passwordsInKeyring = true;
    // Every request answers Unavailable.
    vault.failure = VaultAnswer::Outcome::Unavailable;
    Started run(vault, options);
    const std::string stored = settingsWith(kTwoAccounts);
    run.settings.store(stored);
    run.program.startUp();
    // The password is still taken from the settings.
    EXPECT_EQ(run.window.accountPass(1).get(), "abc");
    EXPECT_EQ(run.keyringLines(), 1);
    const std::size_t asked = vault.requests.size();

    run.window.UserPass.set("changed");
    run.program.saveSettings();
    EXPECT_NE(run.savedKey(1), "");
    EXPECT_NE(run.savedKey(2), "");
    // After the first failure, this run neither asks the vault again nor logs a second line.
    EXPECT_EQ(vault.requests.size(), asked) << "not asked again in this run";
    EXPECT_EQ(run.keyringLines(), 1);
}

TEST_F(PasswordsInKeyring, OneRefusedPasswordStaysScrambledAndTheOthersMove) {
    options.stored.passwordsInKeyring = true;
    // Only account 2's key is refused.
    vault.refusedKeys = {"bob@127.0.0.1:1110"};
    Started run(vault, options);
    run.settings.store(settingsWith(kTwoAccounts));
    run.program.startUp();
    EXPECT_EQ(run.savedKey(1), "");
    // The refusal is per account: account 1 still moves, account 2 stays in the settings, and one
    // line is logged.
    EXPECT_NE(run.savedKey(2), "");
    EXPECT_EQ(run.keyringLines(), 1);
}

TEST_F(PasswordsInKeyring, TurningTheOptionOnMovesEveryPasswordInAndOffMovesThemBack) {
    Started run(vault, options);
    run.settings.store(settingsWith(kTwoAccounts));
    run.program.startUp();
    run.program.saveSettings();
    EXPECT_TRUE(vault.requests.empty()) << "the option is off by default";

    // Turning the option on moves both passwords in and saves the settings with both keys empty
    // right away.
    run.turnKeyring(true);
    EXPECT_EQ(vault.entries.size(), 2U);
    EXPECT_EQ(run.savedKey(1), "");
    EXPECT_EQ(run.savedKey(2), "");

    // Turning it off empties the vault and writes the passwords back, so a fresh run with the
    // option off reads them from the settings alone.
    run.turnKeyring(false);
    EXPECT_TRUE(vault.entries.empty());
    test::FakeDesktopOptions off;
    Started reloaded(vault, off);
    reloaded.settings.store(run.settings.stored.text);
    reloaded.program.startUp();
    EXPECT_EQ(reloaded.window.accountPass(1).get(), "abc");
    EXPECT_EQ(reloaded.window.accountPass(2).get(), "s3cret");
}

TEST_F(PasswordsInKeyring, TurningTheOptionOffLeavesTheKeyringAloneWhenTheSettingsCannotBeWritten) {
    options.stored.passwordsInKeyring = true;
    Started run(vault, options);
    run.settings.store(settingsWith(kTwoAccounts));
    run.program.startUp();
    // The settings cannot be written, so they still hold both keys empty and the entries are the
    // only copy.
    run.settings.writeFailure = "disk full";
    run.turnKeyring(false);
    EXPECT_EQ(vault.entries.size(), 2U) << "the settings still have the keys empty";
}

TEST_F(PasswordsInKeyring, EditedAccountsKeepTheKeyringInStep) {
    struct Case {
        const char* edit;
        std::function<void(MainWindowModel&)> apply;
        Entries entries;
    };
    // Each edit is applied to a one-account run, followed by the keyring contents expected after
    // the save; a changed user or host replaces the old entry key.
    const std::vector<Case> cases = {
        {"password changed",
         [](MainWindowModel& w) { w.UserPass.set("new"); },
         {{"alice@localhost", "new"}}},
        {"host changed", [](MainWindowModel& w) { w.PopServ.set("::1"); }, {{"alice@::1", "abc"}}},
        {"user changed",
         [](MainWindowModel& w) { w.UserName.set("carol"); },
         {{"carol@localhost", "abc"}}},
        {"account removed", [](MainWindowModel& w) { w.UserName.set(""); }, {}},
        {"password emptied", [](MainWindowModel& w) { w.UserPass.set(""); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // A fresh vault and options for each case, so no entries carry over.
        test::FakePasswordVault keyring;
        test::FakeDesktopOptions on;
        on.stored.passwordsInKeyring = true;
        Started run(keyring, on);
        run.settings.store(settingsWith({kTwoAccounts[0]}));
        run.program.startUp();
        c.apply(run.window);
        run.program.saveSettings();
        EXPECT_EQ(keyring.entries, c.entries);
        // For example, "password emptied" leaves no entry, so key PW1 must be non-empty.
        EXPECT_EQ(run.savedKey(1) == "", !c.entries.empty())
            << "empty exactly when the keyring holds the password";
    }
}

TEST_F(PasswordsInKeyring, TwoAccountsOfOneMailboxShareTheirEntry) {
    options.stored.passwordsInKeyring = true;
    Started run(vault, options);
    // Both accounts name the same user@host. Clearing account 2's user must keep the shared entry,
    // which holds account 1's password.
    run.settings.store(settingsWith({kTwoAccounts[0], kTwoAccounts[0]}));
    run.program.startUp();
    run.window.accountUser(2).set("");
    run.program.saveSettings();
    EXPECT_EQ(vault.entries, (Entries{{"alice@localhost", "abc"}})) << "still account 1's password";
}

TEST_F(PasswordsInKeyring, AccountsGivenForOneRunNeverReachTheKeyring) {
    options.stored.passwordsInKeyring = true;
    // These arguments give an account for this run only; starting, saving and toggling the option
    // must send the vault no request.
    Started oneOff(vault, options, {"alice", "abc", "localhost"});
    oneOff.program.startUp();
    oneOff.program.saveSettings();
    oneOff.turnKeyring(false);
    oneOff.turnKeyring(true);
    EXPECT_TRUE(vault.requests.empty());
}

// The settings step of the uninstaller takes the keyring's entries with it,
// without waiting for the keyring, and nothing moves into it meanwhile.
TEST_F(PasswordsInKeyring, UninstallRemovesEveryAccountsEntryWithoutWaiting) {
    // answers false means the vault holds its replies forever; removals are the requests expected;
    // failureLines is the number of removal-failure texts logged.
    struct Case {
        const char* name;
        bool optionOn;
        bool answers;
        std::optional<VaultAnswer::Outcome> failure;
        std::vector<std::string> removals;
        int failureLines;
    };
    const std::vector<std::string> both = {"remove alice@localhost", "remove bob@127.0.0.1:1110"};
    const Case cases[] = {
        {"option off", false, true, std::nullopt, {}, 0},
        {"removed", true, true, std::nullopt, both, 0},
        {"never answered", true, false, std::nullopt, both, 0},
        {"removals fail", true, true, VaultAnswer::Outcome::Failed, both, 1},
        {"no keyring", true, true, VaultAnswer::Outcome::Unavailable, both, 1},
    };
    // Account 1's password is in the keyring, account 2's still in the
    // settings; account 3 names account 1's mailbox again.
    const std::string stored =
        settingsWith({{"alice", "", "localhost"}, kTwoAccounts[1], {"alice", "", "localhost"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePasswordVault keyring;
        // An entry for an account not in the settings, which only the removal case may leave
        // behind.
        keyring.entries = {{"alice@localhost", "abc"}, {"carol@elsewhere", "kept"}};
        keyring.holdAnswers = !c.answers;
        keyring.failure = c.failure;
        test::FakeDesktopOptions desktop;
        desktop.stored.passwordsInKeyring = c.optionOn;
        // The "uninstall" argument starts the uninstaller, and the timers get the clock so
        // passTime() can advance it.
        Started run(keyring, desktop, {"uninstall"});
        run.timers.clock = &run.clock;
        run.settings.store(stored);
        run.program.startUp();
        EXPECT_TRUE(keyring.requests.empty()) << "nothing read or stored while uninstalling";

        // After 1500 ms the step removes the settings once and asks to remove each distinct entry.
        // Account 3 repeats account 1's mailbox, so two removals; with the option off, none.
        run.timers.passTime(run.clock, 1500, TimerId::UninstallStep);
        EXPECT_EQ(run.settings.removals, 1);
        EXPECT_EQ(keyring.requests, c.removals);
        // 2000 ms more shows DONE even when the vault never answers.
        run.timers.passTime(run.clock, 2000, TimerId::UninstallStep);
        EXPECT_TRUE(run.program.uninstallWindow().DONEVisible.get());
        EXPECT_EQ(keyring.requests, c.removals) << "asked once, and nothing else";
        int failureLines = 0;
        for (const std::string& line : run.log) {
            failureLines += line.starts_with("Keyring entries not removed: ") ? 1 : 0;
        }
        // Failed and Unavailable removals each log one line.
        EXPECT_EQ(failureLines, c.failureLines);
        // Entries are checked only where every removal was answered successfully.
        if (c.optionOn && c.answers && !c.failure) {
            EXPECT_EQ(keyring.entries, (Entries{{"carol@elsewhere", "kept"}}));
        }
    }
}

}  // namespace
}  // namespace mivo

// Account passwords in a real desktop keyring on a private bus: the adapter's
// requests, a program moving its passwords in and out, and mivo-check logging
// in with a password that only the keyring holds.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EventLoopWait.h"
#include "FakePasswordVault.h"
#include "FakeProgramPorts.h"
#include "KeyringDaemon.h"
#include "MivoCheckRun.h"
#include "PrivateBus.h"
#include "ScriptedMailbox.h"
#include "ScriptedServer.h"
#include "StoredSettingsText.h"
#include "TemporaryDirectory.h"
#include "app/Program.h"
#include "keyring/KeyringVault.h"
#include "settings/SettingsText.h"

namespace mivo::test {
namespace {

class Keyring : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_unavailable = KeyringDaemon::start(); }

    void SetUp() override {
        if (s_unavailable) {
            GTEST_SKIP() << "no keyring daemon could be started here: " << *s_unavailable;
        }
    }

    // The adapter's answer to one request.
    template <typename Request>
    VaultAnswer ask(Request request) {
        std::optional<VaultAnswer> answer;
        request([&answer](const VaultAnswer& given) { answer = given; });
        EXPECT_TRUE(runEventLoopUntil([&answer] { return answer.has_value(); }));
        return answer.value_or(VaultAnswer{VaultAnswer::Outcome::Failed, {}, "no answer"});
    }

    static inline std::optional<std::string> s_unavailable;
    KeyringVault vault;
};

TEST_F(Keyring, APasswordIsStoredReadAndRemoved) {
    const std::string key = "adapter@localhost";
    const auto read = [&](PasswordVaultPort::Answer answer) { vault.readPassword(key, answer); };
    EXPECT_EQ(ask(read).outcome, VaultAnswer::Outcome::NotFound);
    const VaultAnswer stored = ask([&](PasswordVaultPort::Answer answer) {
        vault.storePassword(key, "p\xC3\xA4ss word", answer);
    });
    ASSERT_EQ(stored.outcome, VaultAnswer::Outcome::Done) << stored.reason;
    const VaultAnswer found = ask(read);
    EXPECT_EQ(found.outcome, VaultAnswer::Outcome::Done) << found.reason;
    EXPECT_EQ(found.password, "p\xC3\xA4ss word");
    EXPECT_EQ(
        ask([&](PasswordVaultPort::Answer answer) { vault.removePassword(key, answer); }).outcome,
        VaultAnswer::Outcome::Done);
    EXPECT_EQ(ask(read).outcome, VaultAnswer::Outcome::NotFound);
}

// A program on fakes but for the keyring, its desktop options as given.
struct KeyringProgram : FakeProgramPorts {
    FakeDesktopOptions options;
    Program program{ports()};

    KeyringProgram(PasswordVaultPort& vault, bool inKeyring, const std::string& storedText) {
        options.stored.passwordsInKeyring = inKeyring;
        program.keepDesktopOptionsIn(options);
        program.keepPasswordsIn(vault);
        settings.store(storedText);
        program.startUp();
    }
    std::string savedKey() const {
        return std::string(settings::valueOf(settings.stored.text, "PW1"));
    }
};

TEST_F(Keyring, PasswordsMoveInAndOutAndMivoCheckLogsInWithWhatTheKeyringHolds) {
    ScriptedServer server;
    scriptMailbox(server, "alice", "abc", {"From: Bob\r\nSubject: Hello"}, 0);
    server.start();
    const std::string host = "127.0.0.1:" + std::to_string(server.port());

    // A program turned to the keyring at start moves the password in.
    KeyringProgram first(vault, true, settingsText({{"alice", "abc", host}}));
    ASSERT_TRUE(runEventLoopUntil([&first] { return first.savedKey().empty(); }))
        << first.program.mainWindowModel().Log.get();
    const std::string emptiedText = first.settings.stored.text;

    // The next program reads it back.
    KeyringProgram second(vault, true, emptiedText);
    ASSERT_TRUE(
        runEventLoopUntil([&second] { return second.program.keyringPasswords().readsAnswered(); }));
    EXPECT_EQ(second.program.mainWindowModel().UserPass.get(), "abc");

    // mivo-check reads the same place, as the options beside its settings say.
    TemporaryDirectory config;
    writeWholeFile(config / "Settings", emptiedText);
    writeWholeFile(config / "mivo.conf", "[General]\nPasswordsInKeyring=true\n");
    const CheckRun check = runMivoCheck({"--config", config.path().string()});
    EXPECT_EQ(check.exit.exitCode, 0) << check.output << check.errors;
    EXPECT_TRUE(server.failures().empty()) << ::testing::PrintToString(server.failures());
    EXPECT_EQ(std::string(settings::valueOf(readWholeFile(config / "Settings"), "PW1")), "")
        << "mivo-check saves the key empty too";

    // Turned off: the settings hold it again and the keyring no longer does.
    DesktopOptions off = second.options.stored;
    off.passwordsInKeyring = false;
    second.program.desktopOptions().change(off);
    EXPECT_FALSE(second.savedKey().empty());
    KeyringProgram scrambled(vault, false, second.settings.stored.text);
    EXPECT_EQ(scrambled.program.mainWindowModel().UserPass.get(), "abc");
    const std::string key = "alice@" + host;
    EXPECT_TRUE(runEventLoopUntil([&] {
        return ask([&](PasswordVaultPort::Answer answer) {
                   vault.readPassword(key, answer);
               }).outcome == VaultAnswer::Outcome::NotFound;
    }));
}

// Passes every request on to the keyring, counting the removals answered.
struct RemovalsCounted : PasswordVaultPort {
    explicit RemovalsCounted(PasswordVaultPort& passedTo) : keyring(passedTo) {}
    void readPassword(const std::string& key, Answer answer) override {
        keyring.readPassword(key, std::move(answer));
    }
    void storePassword(const std::string& key, const std::string& password,
                       Answer answer) override {
        keyring.storePassword(key, password, std::move(answer));
    }
    void removePassword(const std::string& key, Answer answer) override {
        keyring.removePassword(key, [this, answer = std::move(answer)](const VaultAnswer& given) {
            ++answered;
            answer(given);
        });
    }

    PasswordVaultPort& keyring;
    int answered = 0;
};

// The uninstaller's settings step takes the passwords out of the keyring; an
// account whose password the keyring never had is no failure.
TEST_F(Keyring, UninstallTakesThePasswordsOutOfTheKeyring) {
    const std::string key = "leaving@localhost";
    const VaultAnswer stored =
        ask([&](PasswordVaultPort::Answer answer) { vault.storePassword(key, "abc", answer); });
    ASSERT_EQ(stored.outcome, VaultAnswer::Outcome::Done) << stored.reason;

    RemovalsCounted counted(vault);
    struct Uninstalling : FakeProgramPorts {
        FakeDesktopOptions options;
        Program program{ports(), {"uninstall"}};
    } run;
    run.timers.clock = &run.clock;
    run.options.stored.passwordsInKeyring = true;
    run.program.keepDesktopOptionsIn(run.options);
    run.program.keepPasswordsIn(counted);
    run.settings.store(
        settingsText({{"leaving", "", "localhost"}, {"never-kept", "xyz", "localhost"}}));
    run.program.startUp();
    run.timers.passTime(run.clock, 1500, TimerId::UninstallStep);
    ASSERT_EQ(run.settings.removals, 1);
    ASSERT_TRUE(runEventLoopUntil([&counted] { return counted.answered == 2; }));
    EXPECT_EQ(
        ask([&](PasswordVaultPort::Answer answer) { vault.readPassword(key, answer); }).outcome,
        VaultAnswer::Outcome::NotFound);
    const std::string& log = run.program.mainWindowModel().Log.get();
    EXPECT_EQ(log.find("Keyring entries not removed"), std::string::npos) << log;
}

// On a bus where no keyring answers, a password left to the keyring cannot be
// read: the Log says so once, and the run goes on as without the keyring.
TEST(NoKeyring, MivoCheckSaysSoOnce) {
    if (PrivateBus::programPath().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    const PrivateBus emptyBus;
    TemporaryDirectory config;
    const std::string text =
        settingsText({{"alice", "", "127.0.0.1:1"}, {"bob", "", "127.0.0.1:1"}});
    writeWholeFile(config / "Settings", text);
    writeWholeFile(config / "mivo.conf", "[General]\nPasswordsInKeyring=true\n");
    ChildOptions options;
    options.environment = {{"DBUS_SESSION_BUS_ADDRESS", emptyBus.address()}};
    const CheckRun check = runMivoCheck({"--config", config.path().string()}, options);
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = check.output.find("Keyring not available", at)) != std::string::npos; ++at) {
        ++lines;
    }
    EXPECT_EQ(lines, 1U) << check.output;
}

}  // namespace
}  // namespace mivo::test

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

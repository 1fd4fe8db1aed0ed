/*
 * Runs gnome-keyring-daemon on a private message bus for the test program and waits until it
 * serves the Secret Service. start() checks that both programs are installed, then builds one
 * KeyringDaemon and keeps it until the program ends, turning any failure into a reason string. The
 * constructor first points this process's session bus at the private bus, gives the daemon its own
 * home and runtime folders, starts it unlocked, and polls the bus until the service name appears.
 */
#include "KeyringDaemon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace mivo::test {

namespace {

constexpr const char* kDaemon = "/usr/bin/gnome-keyring-daemon";
constexpr auto kStartLimit = std::chrono::seconds(20);

// Asks the session bus, which the constructor has pointed at the private bus, whether the Secret
// Service name is claimed; a missing bus interface counts as not yet.
bool secretServiceOnBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

}  // namespace

std::optional<std::string> KeyringDaemon::start() {
    if (PrivateBus::programPath().empty()) {
        return "dbus-daemon is not installed";
    }
    if (::access(kDaemon, X_OK) != 0) {
        return "gnome-keyring-daemon is not installed";
    }
    // A function-local static keeps the instance alive until exit; a second call would replace it,
    // destroying the first.
    static std::unique_ptr<KeyringDaemon> running;
    try {
        running = std::make_unique<KeyringDaemon>();
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

KeyringDaemon::KeyringDaemon() {
    // Before the first use of the session bus in this program, which then
    // keeps it; the programs the tests start inherit it too.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().c_str(), 1);
    const std::filesystem::path runtime = m_home.path() / "run";
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    ChildOptions options;
    options.standardOutputFile = "/dev/null";
    options.environment = {
        {"HOME", m_home.path().string()},       {"XDG_DATA_HOME", m_home / "data"},
        {"XDG_CONFIG_HOME", m_home / "config"}, {"XDG_CACHE_HOME", m_home / "cache"},
        {"XDG_RUNTIME_DIR", runtime.string()},  {"DBUS_SESSION_BUS_ADDRESS", m_bus.address()}};
    // The password on standard input creates the login keyring, unlocked,
    // with no one asked anything.
    m_daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 std::string("printf test-keyring | exec ") + kDaemon +
                                     " --foreground --components=secrets --unlock"},
        options);
    // Checks every 50 ms for up to 20 s. If poll() returns true or the deadline passes, the child
    // is reaped and its standard error goes into the exception.
    const auto deadline = ChildProcess::Clock::now() + kStartLimit;
    while (!secretServiceOnBus()) {
        if (m_daemon->poll() || ChildProcess::Clock::now() > deadline) {
            m_daemon->wait(ChildProcess::Clock::now());
            throw std::runtime_error("gnome-keyring-daemon did not come up: " +
                                     m_daemon->standardError());
        }
        QThread::msleep(50);
    }
}

}  // namespace mivo::test

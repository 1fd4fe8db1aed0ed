/*
 * Starts a dbus-daemon for one test. It writes a policy that lets any peer own any name into the
 * temporary directory, runs the daemon in the foreground, waits up to kStartLimit for its address
 * line on standard output, and keeps that line. The daemon's ChildProcess lives in a unique_ptr
 * declared after the directory, so it is destroyed before the directory is.
 */
#include "PrivateBus.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace mivo::test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// Anyone on the bus may own any name and talk to anyone: the bus exists for
// one test, and its peers stand in for services a desktop would run.
std::string configuration(const std::string& socketFolder) {
    // The daemon listens on a socket it creates in the given folder.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           socketFolder +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

}  // namespace

std::string PrivateBus::programPath() {
    // Only these two fixed paths are tried; an empty result tells the constructor that the daemon
    // is missing.
    for (const char* candidate : {"/usr/bin/dbus-daemon", "/bin/dbus-daemon"}) {
        if (::access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

PrivateBus::PrivateBus() {
    const std::string program = programPath();
    if (program.empty()) {
        throw std::runtime_error("PrivateBus: dbus-daemon is not installed");
    }
    const std::string configFile = m_directory / "bus.conf";
    writeWholeFile(configFile, configuration(m_directory.path().string()));
    m_daemon = std::make_unique<ChildProcess>(std::vector<std::string>{
        program, "--config-file=" + configFile, "--nofork", "--nopidfile", "--print-address=1"});
    const auto deadline = ChildProcess::Clock::now() + kStartLimit;
    // The address counts as told once a whole line, ending in a newline, has been read.
    const auto addressTold = [this] {
        return m_daemon->standardOutput().find('\n') != std::string::npos;
    };
    if (!m_daemon->readUntil(addressTold, deadline)) {
        throw std::runtime_error("PrivateBus: dbus-daemon did not start: " +
                                 m_daemon->standardError());
    }
    const std::string& output = m_daemon->standardOutput();
    // The newline is dropped; only the first line is the address.
    m_address = output.substr(0, output.find('\n'));
}

PrivateBus::~PrivateBus() = default;

}  // namespace mivo::test

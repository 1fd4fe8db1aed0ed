// mivo-check installed with a TLS module that cannot be loaded: the TLS
// account fails with the loader's reason in the Log, the run goes on to the
// next account, and plain accounts never touch the module.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackPort.h"
#include "MivoCheckRun.h"
#include "ScriptedMailbox.h"
#include "ScriptedServer.h"
#include "TemporaryDirectory.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// A prefix holding a copy of mivo-check in its bin and, where the installed
// TLS module goes, a file that is no module at all.
struct BrokenInstallation {
    TemporaryDirectory directory;
    std::string program = directory / "bin/mivo-check";
    std::string module = directory / "lib/mivo/modules/libmivo-tls.so";

    BrokenInstallation() {
        fs::create_directories(directory.path() / "bin");
        fs::create_directories(directory.path() / "lib/mivo/modules");
        fs::copy_file(MIVO_CHECK_PROGRAM, program);
        writeWholeFile(module, "");
    }

    // Settings of its own.
    ChildOptions options() const {
        ChildOptions options;
        options.environment = {{"XDG_CONFIG_HOME", directory / "config"}};
        return options;
    }
};

TEST(MivoCheckTlsModule, APlainAccountNeverLoadsIt) {
    const BrokenInstallation installation;
    ScriptedServer server;
    scriptMailbox(server, "bob", "pw", {});
    server.start();
    const CheckRun run =
        runMivoCheckCopy(installation.program, {"--account", "bob", "pw", server.hostAndPort()},
                         installation.options());
    EXPECT_EQ(run.exit.exitCode, 1) << run.output << run.errors;
    EXPECT_EQ(run.output.find("TLS"), std::string::npos) << run.output;
    EXPECT_EQ(server.received(0), "USER bob\r\nPASS pw\r\nSTAT\r\nQUIT\r\n");
    EXPECT_TRUE(server.failures().empty());
}

TEST(MivoCheckTlsModule, ATlsAccountFailsWithTheReasonAndTheNextIsChecked) {
    const BrokenInstallation installation;
    // Connections wait in its backlog: the module is needed once one is made.
    const LoopbackListener tlsServer;
    ScriptedServer plainServer;
    scriptMailbox(plainServer, "bob", "pw", {});
    plainServer.start();
    const CheckRun run =
        runMivoCheckCopy(installation.program,
                         {"--account", "ann", "pw", "pop3s://" + tlsServer.hostAndPort(),
                          "--account", "bob", "pw", plainServer.hostAndPort()},
                         installation.options());
    EXPECT_EQ(run.exit.exitCode, 2) << run.output << run.errors;
    const std::string logged =
        "Account #1 TLS: the TLS module could not be loaded (" + installation.module;
    EXPECT_NE(run.output.find(logged), std::string::npos) << run.output;
    EXPECT_EQ(plainServer.received(0), "USER bob\r\nPASS pw\r\nSTAT\r\nQUIT\r\n");
    EXPECT_TRUE(plainServer.failures().empty());
}

}  // namespace
}  // namespace mivo::test

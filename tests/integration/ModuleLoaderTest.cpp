// The module loader against the build tree's modules: the entry is found by
// its name, and what cannot be loaded comes back with the loader's reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyring/KeyringModule.h"
#include "keyring/KeyringVault.h"
#include "modules/ModuleLoader.h"
#include "tls/TlsModule.h"
#ifdef MIVO_NETWORK_MODULE_BUILT
#include "qt/NetworkModule.h"
#endif

namespace mivo {
namespace {

// loadModuleSymbol returns the named entry or nullptr and fills `problem`. Together, the three
// expectations require `problem` to be empty exactly when the entry is found, and otherwise to
// name the missing entry or the module file.
TEST(ModuleLoader, FindsTheEntryOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string file;
        const char* entry;
        bool found;
        // This is empty for the found cases. Finding an empty string gives 0, so only the
        // emptiness check below constrains them.
        std::string reasonHolds;
    };
    // The network module case exists only in builds that define MIVO_NETWORK_MODULE_BUILT, so the
    // number of cases differs between builds.
    const Case cases[] = {
        {"the TLS module", std::string(kTlsModuleFile), kTlsModuleEntry, true, ""},
        {"the keyring module", std::string(kKeyringModuleFile), kKeyringModuleEntry, true, ""},
#ifdef MIVO_NETWORK_MODULE_BUILT
        {"the network module", std::string(kNetworkModuleFile), kNetworkModuleEntry, true, ""},
#endif
        {"an entry of another layout", std::string(kTlsModuleFile), "mivo_tls_module_0", false,
         "mivo_tls_module_0"},
        {"another module's entry", std::string(kKeyringModuleFile), kTlsModuleEntry, false,
         kTlsModuleEntry},
        {"no such module", "libmivo-none.so", "mivo_none_module_1", false, "libmivo-none.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string per case, so one case's message cannot satisfy the next case's checks.
        std::string problem;
        const void* entry = loadModuleSymbol(c.file, c.entry, problem);
        EXPECT_EQ(entry != nullptr, c.found) << problem;
        EXPECT_NE(problem.find(c.reasonHolds), std::string::npos) << problem;
        EXPECT_EQ(problem.empty(), c.found) << problem;
    }
}

TEST(ModuleLoader, TheTlsModulesEngineIsReady) {
    std::string problem;
    const std::unique_ptr<TlsEngine> engine = loadTlsEngine("", problem);
    // The engine must exist and report no problem of its own.
    ASSERT_NE(engine, nullptr) << problem;
    EXPECT_EQ(engine->problem(), "");
}

TEST(ModuleLoader, TheKeyringModulesVaultIsMade) {
    std::string problem;
    // The entry is taken as a KeyringModule, whose createVault must then give a vault.
    const auto* module =
        loadModuleEntry<KeyringModule>(kKeyringModuleFile, kKeyringModuleEntry, problem);
    ASSERT_NE(module, nullptr) << problem;
    EXPECT_NE(module->createVault(), nullptr);
}

// Every request, the first and the later ones, is answered at once.
TEST(ModuleLoader, AVaultWithoutItsModuleAnswersUnavailableWithTheReason) {
    // The same module file name that the loader failed to find in the first test.
    KeyringVault vault("libmivo-none.so");
    std::vector<VaultAnswer> answers;
    const PasswordVaultPort::Answer keep = [&answers](const VaultAnswer& answer) {
        answers.push_back(answer);
    };
    vault.readPassword("user@host", keep);
    vault.storePassword("user@host", "secret", keep);
    vault.removePassword("user@host", keep);
    vault.readPassword("user@host", keep);
    // All four answers are collected right after the calls, with no event loop run, so each one
    // was given during its own call.
    ASSERT_EQ(answers.size(), 4U);
    for (const VaultAnswer& answer : answers) {
        EXPECT_EQ(answer.outcome, VaultAnswer::Outcome::Unavailable);
        EXPECT_EQ(answer.password, "");
        EXPECT_NE(answer.reason.find("the keyring module could not be loaded ("), std::string::npos)
            << answer.reason;
        EXPECT_NE(answer.reason.find("libmivo-none.so"), std::string::npos) << answer.reason;
    }
}

}  // namespace
}  // namespace mivo

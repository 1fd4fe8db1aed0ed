// The keyring module's one exported name: the program finds QtKeychain's
// vault through it (keyring/KeyringModule.h).

#include "keyring/KeyringModule.h"

#include "keyring/qtkeychain/KeychainVault.h"

namespace {

std::unique_ptr<mivo::PasswordVaultPort> createVault() {
    return std::make_unique<mivo::KeychainVault>();
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const mivo::KeyringModule mivo_keyring_module_1{&createVault};

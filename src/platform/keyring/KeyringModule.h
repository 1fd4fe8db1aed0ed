#pragma once
// The keyring module: QtKeychain behind PasswordVaultPort, in a shared module
// of its own so that a program whose passwords stay in the settings never
// maps QtKeychain. The module and the program come from one build; the
// entry's name changes with its layout.

#include <memory>
#include <string_view>

#include "ports/PasswordVaultPort.h"
#include "uninstall/InstalledFiles.h"

namespace mivo {

struct KeyringModule {
    std::unique_ptr<PasswordVaultPort> (*createVault)();
};

inline constexpr std::string_view kKeyringModuleFile = installed::kKeyringModule;
inline constexpr const char* kKeyringModuleEntry = "mivo_keyring_module_1";

}  // namespace mivo

#pragma once
// The desktop's keyring as the programs use it: the keyring module's vault,
// the module loaded at the first request (only the passwords-in-keyring
// option makes one). Where the module cannot be loaded, every request is
// answered at once as Unavailable, with the loader's reason.

#include <memory>
#include <optional>
#include <string>

#include "keyring/KeyringModule.h"
#include "ports/PasswordVaultPort.h"

namespace mivo {

class KeyringVault : public PasswordVaultPort {
public:
    explicit KeyringVault(std::string moduleFile = std::string(kKeyringModuleFile));
    ~KeyringVault() override;

    void readPassword(const std::string& key, Answer answer) override;
    void storePassword(const std::string& key, const std::string& password, Answer answer) override;
    void removePassword(const std::string& key, Answer answer) override;

private:
    // The module's vault, loading the module the first time; nullptr, with
    // `answer` told why, when it cannot be loaded.
    PasswordVaultPort* vault(const Answer& answer);

    std::string m_moduleFile;
    std::unique_ptr<PasswordVaultPort> m_vault;
    std::optional<std::string> m_problem;  // set once loading failed
};

}  // namespace mivo

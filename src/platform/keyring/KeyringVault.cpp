/*
 * Hands each password request to the vault the keyring module makes, and vault() loads the module
 * at the first request. A failed load is kept in m_problem. That request and every later one is
 * then answered Unavailable with the loader's text, reaches no vault, and loading is never tried
 * again.
 */
#include "keyring/KeyringVault.h"

#include <utility>

#include "modules/ModuleLoader.h"

namespace mivo {

KeyringVault::KeyringVault(std::string moduleFile) : m_moduleFile(std::move(moduleFile)) {}

KeyringVault::~KeyringVault() = default;

void KeyringVault::readPassword(const std::string& key, Answer answer) {
    if (PasswordVaultPort* keeper = vault(answer)) {
        keeper->readPassword(key, std::move(answer));
    }
}

void KeyringVault::storePassword(const std::string& key, const std::string& password,
                                 Answer answer) {
    if (PasswordVaultPort* keeper = vault(answer)) {
        keeper->storePassword(key, password, std::move(answer));
    }
}

void KeyringVault::removePassword(const std::string& key, Answer answer) {
    if (PasswordVaultPort* keeper = vault(answer)) {
        keeper->removePassword(key, std::move(answer));
    }
}

PasswordVaultPort* KeyringVault::vault(const Answer& answer) {
    if (!m_vault && !m_problem) {
        std::string loaderProblem;
        const KeyringModule* module =
            loadModuleEntry<KeyringModule>(m_moduleFile, kKeyringModuleEntry, loaderProblem);
        if (module != nullptr) {
            m_vault = module->createVault();
        } else {
            // Loading again would only fail the same way.
            m_problem = "the keyring module could not be loaded (" + loaderProblem + ")";
        }
    }
    // Checked after loading too, so the request whose load failed is still answered. Callers move
    // `answer` on only when a vault comes back, so it is answered once.
    if (m_problem) {
        answer(VaultAnswer{VaultAnswer::Outcome::Unavailable, {}, *m_problem});
        return nullptr;
    }
    return m_vault.get();
}

}  // namespace mivo

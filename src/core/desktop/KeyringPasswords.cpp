#include "desktop/KeyringPasswords.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace mivo {

KeyringPasswords::KeyringPasswords(KeyringPasswordParts parts) : m_parts(std::move(parts)) {
    m_parts.options.onChanged([this](const DesktopOptions& before, const DesktopOptions& after) {
        optionsChanged(before, after);
    });
}

std::optional<std::string> KeyringPasswords::keyFor(const std::string& user,
                                                    const std::string& host) {
    if (user.empty() || host.empty()) {
        return std::nullopt;
    }
    return user + "@" + host;
}

bool KeyringPasswords::inUse() const {
    // Accounts given for one run only (or over settings that could not be
    // read) are never the user's stored ones, and never go to the keyring.
    return m_vault != nullptr && !m_givenUp && m_parts.options.current().passwordsInKeyring &&
           m_parts.window.saveAllowed && !m_parts.window.uninstalling;
}

std::optional<KeyringPasswords::Entry> KeyringPasswords::entryOf(int account) const {
    std::optional<std::string> key =
        keyFor(m_parts.window.accountUser(account).get(), m_parts.window.accountPop(account).get());
    if (!key) {
        return std::nullopt;
    }
    return Entry{std::move(*key), m_parts.window.accountPass(account).get()};
}

bool KeyringPasswords::keyUsedByAnAccount(const std::string& key) const {
    for (int account = 1; account <= kAccountCount; ++account) {
        const std::optional<Entry> entry = entryOf(account);
        if (entry && entry->key == key && !entry->password.empty()) {
            return true;
        }
    }
    return false;
}

bool KeyringPasswords::holds(int account) const {
    return inUse() && m_held[account].has_value() && m_held[account] == entryOf(account);
}

bool KeyringPasswords::readsAnswered() const {
    for (const std::optional<std::string>& key : m_reading) {
        if (key) {
            return false;
        }
    }
    return true;
}

void KeyringPasswords::afterSettingsLoaded() {
    if (!inUse()) {
        return;
    }
    for (int account = 1; account <= kAccountCount && inUse(); ++account) {
        const std::optional<Entry> entry = entryOf(account);
        if (entry && entry->password.empty()) {
            read(account, entry->key);
        }
    }
    offerPasswords();
}

void KeyringPasswords::offerPasswords() {
    for (int account = 1; account <= kAccountCount && inUse(); ++account) {
        if (m_reading[account]) {
            // Its password is not known yet; the field's emptiness means nothing.
            continue;
        }
        const std::optional<Entry> entry = entryOf(account);
        std::optional<Entry>& held = m_held[account];
        if (entry && !entry->password.empty()) {
            if (held != entry && m_storing[account] != entry) {
                store(account, *entry);
            }
        } else if (held) {
            // The account was removed or its password emptied: the keyring
            // is not to keep what the user took away.
            const std::string key = held->key;
            held.reset();
            if (!keyUsedByAnAccount(key)) {
                remove(key);
            }
        }
    }
}

void KeyringPasswords::read(int account, const std::string& key) {
    m_reading[account] = key;
    m_parts.cycle.passwordBeingRead[account] = true;
    m_vault->readPassword(key, [this, account, key](const VaultAnswer& answer) {
        readAnswered(account, key, answer);
    });
}

void KeyringPasswords::readAnswered(int account, const std::string& key,
                                    const VaultAnswer& answer) {
    const bool awaited = m_reading[account] == key;
    if (awaited) {
        m_reading[account].reset();
    }
    takeReadPassword(account, key, answer);
    // The flag goes only once the password is in place: a check started
    // from here must find it.
    m_parts.cycle.passwordBeingRead[account] = m_reading[account].has_value();
    if (awaited && readsAnswered() && m_readsAnsweredObserver) {
        m_readsAnsweredObserver();
    }
}

void KeyringPasswords::takeReadPassword(int account, const std::string& key,
                                        const VaultAnswer& answer) {
    if (answer.outcome == VaultAnswer::Outcome::Unavailable ||
        answer.outcome == VaultAnswer::Outcome::Failed) {
        failed(answer);
        return;
    }
    const std::optional<Entry> entry = entryOf(account);
    if (answer.outcome != VaultAnswer::Outcome::Done || !entry || entry->key != key ||
        !entry->password.empty()) {
        // Nothing there, or the user has already typed over the account.
        return;
    }
    // Filling in the password is part of loading the settings, not an edit:
    // what the settings said of the server's earlier greeting stands.
    const bool greetedBefore = m_parts.cycle.CCW[account];
    m_parts.window.accountPass(account).set(answer.password);
    if (TextField& row = m_parts.accountsDialog.PASSn[account]; row.get().empty()) {
        row.set(answer.password);
    }
    m_parts.cycle.CCW[account] = greetedBefore;
    m_held[account] = Entry{key, answer.password};
}

void KeyringPasswords::store(int account, const Entry& entry) {
    m_storing[account] = entry;
    m_vault->storePassword(
        entry.key, entry.password,
        [this, account, entry](const VaultAnswer& answer) { stored(account, entry, answer); });
}

void KeyringPasswords::stored(int account, const Entry& entry, const VaultAnswer& answer) {
    if (m_storing[account] == entry) {
        m_storing[account].reset();
    }
    if (answer.outcome != VaultAnswer::Outcome::Done) {
        failed(answer);
        return;
    }
    if (!m_parts.options.current().passwordsInKeyring) {
        // Turned off while the store was on its way: the settings keep it.
        remove(entry.key);
        return;
    }
    std::optional<Entry>& held = m_held[account];
    const std::optional<std::string> previousKey =
        held && held->key != entry.key ? std::optional<std::string>(held->key) : std::nullopt;
    held = entry;
    if (previousKey && !keyUsedByAnAccount(*previousKey)) {
        // The account now names another mailbox; the old name is no one's.
        remove(*previousKey);
    }
    if (held == entryOf(account)) {
        m_parts.saveSettings();
    }
}

void KeyringPasswords::remove(const std::string& key) {
    // A failed removal loses nothing: the settings hold the password, or the
    // user took it away.
    m_vault->removePassword(key, [](const VaultAnswer&) {});
}

void KeyringPasswords::removeEntriesOfAccounts() {
    if (m_vault == nullptr || !m_parts.options.current().passwordsInKeyring) {
        return;
    }
    std::vector<std::string> keys;
    for (int account = 1; account <= kAccountCount; ++account) {
        std::optional<std::string> key = keyFor(m_parts.window.accountUser(account).get(),
                                                m_parts.window.accountPop(account).get());
        if (key && std::find(keys.begin(), keys.end(), *key) == keys.end()) {
            keys.push_back(std::move(*key));
        }
    }
    for (const std::string& key : keys) {
        m_vault->removePassword(key, [this](const VaultAnswer& answer) {
            // An entry that was never there is as good as removed.
            const bool removed = answer.outcome == VaultAnswer::Outcome::Done ||
                                 answer.outcome == VaultAnswer::Outcome::NotFound;
            if (!removed && !m_removalFailureReported) {
                m_removalFailureReported = true;
                m_parts.log.append("Keyring entries not removed: " + answer.reason);
            }
        });
    }
}

void KeyringPasswords::optionsChanged(const DesktopOptions& before, const DesktopOptions& after) {
    if (before.passwordsInKeyring == after.passwordsInKeyring || m_vault == nullptr) {
        return;
    }
    if (after.passwordsInKeyring) {
        // Asked again by the user: worth another try.
        m_givenUp = false;
        m_failureReported = false;
        offerPasswords();
    } else {
        moveBackToSettings();
    }
}

void KeyringPasswords::moveBackToSettings() {
    std::vector<std::string> keys;
    for (std::optional<Entry>& held : m_held) {
        if (held) {
            keys.push_back(held->key);
            held.reset();
        }
    }
    // The keyring's copies go only once the settings hold the passwords.
    if (keys.empty() || !m_parts.saveSettings()) {
        return;
    }
    for (const std::string& key : keys) {
        remove(key);
    }
}

void KeyringPasswords::failed(const VaultAnswer& answer) {
    if (answer.outcome == VaultAnswer::Outcome::Unavailable) {
        m_givenUp = true;
    }
    if (!m_failureReported) {
        m_failureReported = true;
        m_parts.log.append("Keyring not available, passwords stay in the settings: " +
                           answer.reason);
    }
}

}  // namespace mivo

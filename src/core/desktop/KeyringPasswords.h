#pragma once
// Account passwords kept in the desktop's keyring instead of the settings
// text, while the desktop option asks for it. The settings text's password
// key of an account is left empty only once the keyring has confirmed it
// holds that account's password as it stands now: until then, and wherever
// the keyring fails, the scrambled form is stored as before, so no password
// is ever held by neither.
//
// Each password is filed under "user@host" as the account's fields give them,
// the same pair that names a mailbox in the seen-mail state: it stays with
// the mailbox when accounts are reordered, and an account edited to name
// another mailbox moves its password to the new name.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "desktop/DesktopOptionsStore.h"
#include "log/Log.h"
#include "model/AccountsDialogModel.h"
#include "model/CycleState.h"
#include "model/MainWindowModel.h"
#include "ports/PasswordVaultPort.h"

namespace mivo {

struct KeyringPasswordParts {
    MainWindowModel& window;
    // Its rows are copied to the accounts at OK: an empty row must not
    // take away a password that came in while the dialog was open.
    AccountsDialogModel& accountsDialog;
    CycleState& cycle;
    Log& log;
    DesktopOptionsStore& options;
    // Stores the settings text now; returns whether the text stored is the
    // one the accounts give now (false when it could not be written, or
    // this run never writes it).
    std::function<bool()> saveSettings;
};

class KeyringPasswords {
public:
    explicit KeyringPasswords(KeyringPasswordParts parts);
    KeyringPasswords(const KeyringPasswords&) = delete;
    KeyringPasswords& operator=(const KeyringPasswords&) = delete;

    // Keeps passwords in `vault` while the option is on. Without it the
    // option has no effect.
    void keepIn(PasswordVaultPort& vault) { m_vault = &vault; }

    // Once the settings are loaded: the accounts whose password key was
    // empty ask the keyring for their password; the ones that still had one
    // (the option was turned on by hand, or the keyring failed last time)
    // move it into the keyring.
    void afterSettingsLoaded();

    // Before the settings text is composed: every password the keyring does
    // not yet hold as it stands now is offered to it, and the entry of an
    // account removed or emptied is removed.
    void offerPasswords();

    // Whether account `account`'s password key is to be saved empty.
    bool holds(int account) const;

    // No read of the start is still waiting for its answer.
    bool readsAnswered() const;
    // Runs once the last read of the start has its answer, after the
    // password it brought (if any) is in place.
    void onReadsAnswered(std::function<void()> observer) {
        m_readsAnsweredObserver = std::move(observer);
    }

    // For the uninstaller, which removes the stored settings: while the
    // option is on, asks the keyring to remove every account's entry. The
    // answers are not waited for; a failure is one Log line.
    void removeEntriesOfAccounts();

    static std::optional<std::string> keyFor(const std::string& user, const std::string& host);

private:
    struct Entry {
        std::string key;
        std::string password;

        bool operator==(const Entry&) const = default;
    };

    bool inUse() const;
    std::optional<Entry> entryOf(int account) const;
    bool keyUsedByAnAccount(const std::string& key) const;
    void read(int account, const std::string& key);
    void store(int account, const Entry& entry);
    void remove(const std::string& key);
    void stored(int account, const Entry& entry, const VaultAnswer& answer);
    void readAnswered(int account, const std::string& key, const VaultAnswer& answer);
    void takeReadPassword(int account, const std::string& key, const VaultAnswer& answer);
    void optionsChanged(const DesktopOptions& before, const DesktopOptions& after);
    void moveBackToSettings();
    // Tells the Log once a run; `unavailable` stops all further requests.
    void failed(const VaultAnswer& answer);

    KeyringPasswordParts m_parts;
    PasswordVaultPort* m_vault = nullptr;
    bool m_givenUp = false;
    bool m_failureReported = false;
    bool m_removalFailureReported = false;
    std::function<void()> m_readsAnsweredObserver;
    // What the keyring confirmed it holds, per account.
    CycleState::PerAccount<std::optional<Entry>> m_held{};
    // A store sent and not yet answered.
    CycleState::PerAccount<std::optional<Entry>> m_storing{};
    // The key a read of the start is waiting for.
    CycleState::PerAccount<std::optional<std::string>> m_reading{};
};

}  // namespace mivo

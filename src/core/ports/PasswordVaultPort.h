#pragma once
// The desktop's keeper of secrets, where account passwords can live instead
// of the settings text. Every request is answered later, through its
// callback, since the keeper is another program that may take its time (or
// ask the user to unlock it); a fake may answer at once.

#include <functional>
#include <string>

namespace mivo {

struct VaultAnswer {
    enum class Outcome {
        Done,
        // A read found nothing under the key.
        NotFound,
        // No keeper answers at all, or it stays locked: nothing more is to
        // be asked of it in this run.
        Unavailable,
        // This one request failed; others may still succeed.
        Failed,
    };
    Outcome outcome = Outcome::Done;
    // What a read found.
    std::string password;
    // Why it did not succeed, in the keeper's words.
    std::string reason;
};

class PasswordVaultPort {
public:
    using Answer = std::function<void(const VaultAnswer&)>;

    virtual ~PasswordVaultPort() = default;

    // `key` names one mailbox stably; the keeper files it under the
    // program's own name.
    virtual void readPassword(const std::string& key, Answer answer) = 0;
    virtual void storePassword(const std::string& key, const std::string& password,
                               Answer answer) = 0;
    virtual void removePassword(const std::string& key, Answer answer) = 0;
};

}  // namespace mivo

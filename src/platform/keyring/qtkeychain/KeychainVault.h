#pragma once
// The desktop's keyring on Linux through QtKeychain: the Secret Service (or
// the desktop's own wallet), asked asynchronously, so that a keyring that is
// slow or asks the user to unlock it never holds up the program's one thread.
// Nothing is connected until the first request.

#include <QObject>
#include <string>

#include "ports/PasswordVaultPort.h"

namespace QKeychain {
class Job;
}

namespace mivo {

class KeychainVault : public QObject, public PasswordVaultPort {
public:
    // The name the program's entries are filed under.
    static constexpr const char* kServiceName = "mivo";

    void readPassword(const std::string& key, Answer answer) override;
    void storePassword(const std::string& key, const std::string& password, Answer answer) override;
    void removePassword(const std::string& key, Answer answer) override;

private:
    // Starts `job`, owned by this object until it ends, and answers from it.
    void run(QKeychain::Job& job, Answer answer);
};

}  // namespace mivo

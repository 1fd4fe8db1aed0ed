#include "keyring/qtkeychain/KeychainVault.h"

#include <qt6keychain/keychain.h>

#include <QString>
#include <utility>

namespace mivo {

namespace {

VaultAnswer::Outcome outcomeOf(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError:
            return VaultAnswer::Outcome::Done;
        case QKeychain::EntryNotFound:
            return VaultAnswer::Outcome::NotFound;
        case QKeychain::CouldNotDeleteEntry:
            return VaultAnswer::Outcome::Failed;
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::OtherError:
            // No service on the bus, or a keyring that stays locked: the
            // next request would only fail the same way.
            return VaultAnswer::Outcome::Unavailable;
    }
    return VaultAnswer::Outcome::Unavailable;
}

}  // namespace

void KeychainVault::readPassword(const std::string& key, Answer answer) {
    // Owned by this object until it ends (see run()).
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kServiceName), this);
    job->setKey(QString::fromStdString(key));
    run(*job, [job, answer = std::move(answer)](VaultAnswer result) {
        if (result.outcome == VaultAnswer::Outcome::Done) {
            result.password = job->textData().toStdString();
        }
        answer(result);
    });
}

void KeychainVault::storePassword(const std::string& key, const std::string& password,
                                  Answer answer) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kServiceName), this);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(password));
    run(*job, std::move(answer));
}

void KeychainVault::removePassword(const std::string& key, Answer answer) {
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kServiceName), this);
    job->setKey(QString::fromStdString(key));
    run(*job, std::move(answer));
}

void KeychainVault::run(QKeychain::Job& job, Answer answer) {
    // The job deletes itself once it has finished; one still running when
    // this object goes is deleted with it, unanswered.
    job.setAutoDelete(true);
    job.setInsecureFallback(false);
    QObject::connect(&job, &QKeychain::Job::finished, this,
                     [answer = std::move(answer)](QKeychain::Job* finished) {
                         VaultAnswer result;
                         result.outcome = outcomeOf(finished->error());
                         if (result.outcome != VaultAnswer::Outcome::Done) {
                             result.reason = finished->errorString().toStdString();
                         }
                         answer(result);
                     });
    job.start();
}

}  // namespace mivo

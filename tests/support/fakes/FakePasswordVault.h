#pragma once
// A keyring in memory for the tests: it answers at once, or holds its answers
// until the test lets them go, and fails as a test says.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ports/DesktopOptionsPort.h"
#include "ports/PasswordVaultPort.h"

namespace mivo::test {

class FakePasswordVault : public PasswordVaultPort {
public:
    std::map<std::string, std::string> entries;
    // Every request fails this way, when set.
    std::optional<VaultAnswer::Outcome> failure;
    // Stores under these keys fail on their own.
    std::set<std::string> refusedKeys;
    // Answers wait in `held` until answerHeld().
    bool holdAnswers = false;
    std::vector<std::string> requests;  // "read KEY", "store KEY", "remove KEY"

    void readPassword(const std::string& key, Answer answer) override {
        requests.push_back("read " + key);
        answerWith(std::move(answer), [this, key] {
            const auto found = entries.find(key);
            if (found == entries.end()) {
                return VaultAnswer{VaultAnswer::Outcome::NotFound, {}, "not found"};
            }
            return VaultAnswer{VaultAnswer::Outcome::Done, found->second, {}};
        });
    }
    void storePassword(const std::string& key, const std::string& password,
                       Answer answer) override {
        requests.push_back("store " + key);
        answerWith(std::move(answer), [this, key, password] {
            if (refusedKeys.contains(key)) {
                return VaultAnswer{VaultAnswer::Outcome::Failed, {}, "refused"};
            }
            entries[key] = password;
            return VaultAnswer{};
        });
    }
    void removePassword(const std::string& key, Answer answer) override {
        requests.push_back("remove " + key);
        answerWith(std::move(answer), [this, key] {
            entries.erase(key);
            return VaultAnswer{};
        });
    }

    void answerHeld() {
        std::vector<std::function<void()>> answers = std::move(m_held);
        m_held.clear();
        for (const std::function<void()>& answer : answers) {
            answer();
        }
    }

private:
    // The keyring acts when it answers, as a real one does.
    void answerWith(Answer answer, std::function<VaultAnswer()> act) {
        auto run = [this, answer = std::move(answer), act = std::move(act)] {
            if (failure) {
                answer(VaultAnswer{*failure, {}, "no keyring here"});
            } else {
                answer(act());
            }
        };
        if (holdAnswers) {
            m_held.push_back(std::move(run));
        } else {
            run();
        }
    }

    std::vector<std::function<void()>> m_held;
};

// The desktop options file in memory.
class FakeDesktopOptions : public DesktopOptionsPort {
public:
    DesktopOptions stored;

    DesktopOptions readDesktopOptions() override { return stored; }
    std::optional<std::string> writeDesktopOptions(const DesktopOptions& options) override {
        stored = options;
        return std::nullopt;
    }
    void removeDesktopOptions() override { stored = {}; }
};

}  // namespace mivo::test

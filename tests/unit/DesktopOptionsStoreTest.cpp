// The desktop options in force: read once, written on a change, and every
// watcher told what changed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakePorts.h"
#include "desktop/DesktopOptionsStore.h"
#include "log/Log.h"

namespace mivo {
namespace {

// writes counts every attempt, failed ones too. When failure is set, it is returned and stored
// keeps the last successful write.
class OptionsInMemory : public DesktopOptionsPort {
public:
    DesktopOptions readDesktopOptions() override { return stored; }
    std::optional<std::string> writeDesktopOptions(const DesktopOptions& options) override {
        ++writes;
        if (failure) {
            return failure;
        }
        stored = options;
        return std::nullopt;
    }
    void removeDesktopOptions() override { stored = {}; }

    // Starts with notifications off, so current() reporting false proves the value came from this
    // port.
    DesktopOptions stored{.notifications = false};
    std::optional<std::string> failure;
    int writes = 0;
};

class DesktopOptionsStoreTest : public ::testing::Test {
protected:
    TextField logText{"Log"};
    bool logOpen = false;
    TextField logCopy;
    test::FakeClock clock;
    // Log keeps the fields declared above it, so they must come first in the class.
    Log log{logText, logOpen, logCopy, clock};
    OptionsInMemory file;
    DesktopOptionsStore store{log};
};

TEST_F(DesktopOptionsStoreTest, AChangeIsWrittenOnceAndEveryWatcherToldInOrder) {
    // keepIn reads the options once, and current() reflects that read from then on.
    store.keepIn(file);
    EXPECT_FALSE(store.current().notifications) << "read from the file";
    std::vector<std::string> told;
    store.onChanged([&](const DesktopOptions& before, const DesktopOptions& after) {
        std::string change = "first ";
        change += before.passwordsInKeyring ? "1->" : "0->";
        change += after.passwordsInKeyring ? '1' : '0';
        told.push_back(change);
    });
    store.onChanged(
        [&](const DesktopOptions&, const DesktopOptions&) { told.emplace_back("second"); });

    // Handing back the current options unchanged is a no-op: nothing is written and no watcher is
    // called.
    store.change(store.current());
    EXPECT_EQ(file.writes, 0) << "nothing changed";
    EXPECT_TRUE(told.empty());

    store.change({.notifications = false, .passwordsInKeyring = true});
    EXPECT_EQ(file.writes, 1);
    EXPECT_TRUE(file.stored.passwordsInKeyring);
    // Watchers run in registration order, and each receives both the old and the new options, here
    // "0->1".
    EXPECT_EQ(told, (std::vector<std::string>{"first 0->1", "second"}));
}

TEST_F(DesktopOptionsStoreTest, AFailedWriteIsLoggedAndTheChangeStillHoldsForThisRun) {
    store.keepIn(file);
    file.failure = "cannot write here";
    // The write fails, yet current() keeps the new value, and the failure text is appended to the
    // log.
    store.change({.notifications = true});
    EXPECT_TRUE(store.current().notifications);
    EXPECT_NE(log.text().find("Desktop options not saved: cannot write here"), std::string::npos)
        << log.text();
}

}  // namespace
}  // namespace mivo

// The desktop options' own file, as a user may also edit it by hand, and the
// private message bus the desktop services' tests talk over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrivateBus.h"
#include "TemporaryDirectory.h"
#include "qt/DesktopOptionsFile.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// A written value must be read back whole, and any key a file lacks takes its DesktopOptions
// default.
TEST(DesktopOptionsFileTest, WhatIsWrittenIsReadBackAndMissingKeysKeepTheirDefaults) {
    test::TemporaryDirectory home;
    DesktopOptionsFile file(home / "config/mivo/mivo.conf");
    EXPECT_EQ(file.readDesktopOptions(), DesktopOptions{}) << "no file yet";

    const DesktopOptions changed{.notifications = false, .passwordsInKeyring = true};
    // nullopt means the write succeeded; any other value is a reported problem, as the unwritable
    // case below shows.
    EXPECT_EQ(file.writeDesktopOptions(changed), std::nullopt);
    EXPECT_EQ(file.readDesktopOptions(), changed);

    struct HandWritten {
        const char* text;
        DesktopOptions read;
    };
    // The [General] header may be missing. A lone PasswordsInKeyring leaves notifications true.
    // Bytes that form no key=value line read as all defaults, just like an empty file.
    for (const HandWritten& written : {
             HandWritten{"[General]\nPasswordsInKeyring=true\n",
                         {.notifications = true, .passwordsInKeyring = true}},
             HandWritten{"Notifications=false\n", {.notifications = false}},
             HandWritten{"\x01\xff garbage without an equals sign\n", {}},
             HandWritten{"", {}},
         }) {
        // Each pass overwrites whatever the previous pass or the write above left.
        test::writeWholeFile(file.path(), written.text);
        EXPECT_EQ(file.readDesktopOptions(), written.read) << written.text;
    }
}

// The folder is removed only when the options file was the last thing in it: the notes file keeps
// it, and once the notes are gone the folder goes too.
TEST(DesktopOptionsFileTest, RemovingTakesTheFileAndOnlyAnEmptyFolder) {
    test::TemporaryDirectory home;
    const std::string folder = home / "mivo";
    DesktopOptionsFile file(folder + "/mivo.conf");
    ASSERT_EQ(file.writeDesktopOptions({}), std::nullopt);
    test::writeWholeFile(folder + "/notes", "mine");
    file.removeDesktopOptions();
    EXPECT_FALSE(fs::exists(file.path()));
    EXPECT_TRUE(fs::exists(folder + "/notes"));

    fs::remove(folder + "/notes");
    ASSERT_EQ(file.writeDesktopOptions({}), std::nullopt);
    file.removeDesktopOptions();
    EXPECT_FALSE(fs::exists(folder));
}

TEST(DesktopOptionsFileTest, AnUnwritablePlaceIsToldNotHidden) {
    test::TemporaryDirectory home;
    // A file where the folder should be.
    test::writeWholeFile(home / "mivo", "in the way");
    DesktopOptionsFile file(home / "mivo/mivo.conf");
    // The folder cannot be made over the file in its way, and that failure must come back instead
    // of nullopt.
    EXPECT_NE(file.writeDesktopOptions({.notifications = false}), std::nullopt);
}

TEST(PrivateBusTest, AStartedBusTellsAnAddressOfItsOwn) {
    // The test is skipped, not failed, where no dbus-daemon program is found.
    if (test::PrivateBus::programPath().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    const test::PrivateBus first;
    const test::PrivateBus second;
    // rfind from position 0 only matches at the start, so this checks that the address begins with
    // unix:.
    EXPECT_EQ(first.address().rfind("unix:", 0), 0U) << first.address();
    EXPECT_NE(first.address(), second.address());
}

}  // namespace
}  // namespace mivo

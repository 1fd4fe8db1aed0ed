// The uninstaller's removals on a real file system, in a private home:
// the program's files go, whatever the user keeps beside them stays, and a
// missing file or folder is passed over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SavedVariable.h"
#include "TemporaryDirectory.h"
#include "posix/SettingsFiles.h"
#include "posix/StateFile.h"
#include "posix/UserInstallation.h"
#include "qt/DesktopOptionsFile.h"
#include "uninstall/UninstallSteps.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// What an installation leaves in a home, below it.
const std::vector<std::string> kInstalled = {
    ".config/Mivo.exe/Mivo.exe/Settings",
    ".local/share/applications/Mivo/mivo.desktop",
    ".local/share/applications/Mivo/mivo uninstaller.desktop",
    ".local/share/applications/Mivo/mivo help.desktop",
    ".config/autostart/mivo.desktop",
    ".local/bin/mivo",
    ".local/bin/mivo-check",
    ".local/share/man/man1/mivo.1",
    ".local/share/man/man1/mivo-check.1",
    ".local/share/icons/hicolor/32x32/apps/mivo.png",
    ".local/share/icons/hicolor/256x256/apps/mivo.png",
    ".local/state/mivo/seen-mail",
    ".config/mivo/mivo.conf",
    ".local/share/applications/org.mivo.Mivo.desktop",
    ".local/share/metainfo/org.mivo.Mivo.metainfo.xml",
    ".local/lib/mivo/modules/libmivo-tls.so",
    ".local/lib/mivo/modules/libmivo-keyring.so",
    ".local/lib/mivo/modules/libmivo-network.so",
    // The menu entry's name in installations from before it had the id.
    ".local/share/applications/mivo.desktop",
};
// What the user keeps beside it.
const std::vector<std::string> kUsersOwn = {
    ".config/Mivo.exe/Mivo.exe/notes.txt",
    ".local/share/applications/Mivo/my-mail.desktop",
    ".config/autostart/other.desktop",
    ".local/bin/other-tool",
    ".local/bin/mivo.hlp",
    ".local/share/man/man1/other.1",
    ".local/share/icons/hicolor/32x32/apps/other.png",
    ".local/share/applications/other.desktop",
    ".local/share/metainfo/other.metainfo.xml",
    ".config/mivo/mivo.conf~",
    ".local/lib/libother.so",
};

// Every test runs with HOME set to a fresh folder below a temporary directory and the three XDG
// variables unset, so the program's paths fall back to their places below that HOME. The
// SavedVariable members are built before SetUp changes these variables.
class UninstallStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_STATE_HOME");
    }

    // Writes a one-byte file below home and makes any folders above it.
    void create(const std::string& below) const {
        fs::create_directories(fs::path(home + "/" + below).parent_path());
        test::writeWholeFile(home + "/" + below, "x");
    }
    // symlink_status does not follow links, so a link counts as present even when its target is
    // gone. The link tests rely on this to see the links themselves kept.
    bool exists(const std::string& below) const {
        return fs::exists(fs::symlink_status(home + "/" + below));
    }
    // The four steps as the uninstall window runs them, in a program whose
    // file is `runningProgram`.
    void uninstall(const std::string& runningProgram) {
        RunningFrom settings(runningProgram);
        UserInstallation installation;
        StateFile state(StateFile::desktopPath());
        UninstallSteps steps(settings, installation);
        DesktopOptionsFile desktopOptions(DesktopOptionsFile::desktopPath());
        // The state and options files are handed over before any removal runs. The first test
        // expects .local/state/mivo and .config/mivo to be gone after the four removals.
        steps.removeStateToo(state);
        steps.removeDesktopOptionsToo(desktopOptions);
        steps.removeSettings();
        steps.removeMenuGroup();
        steps.removeStartupEntry();
        steps.removeProgramFiles();
    }

    // The desktop program's settings files, run from another program file
    // than this test's.
    class RunningFrom : public SettingsFiles {
    public:
        // Uses the desktop settings folder and legacy file name, but programPath reports the given
        // file. The steps therefore treat that file as the running program, not the test binary.
        explicit RunningFrom(std::string program)
            : SettingsFiles(desktopDirectory(), kLegacyFileName), m_program(std::move(program)) {}
        std::optional<std::string> programPath() override { return m_program; }

    private:
        std::string m_program;
    };

    test::SavedVariable savedHome{"HOME"};
    test::SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    test::SavedVariable savedData{"XDG_DATA_HOME"};
    test::SavedVariable savedState{"XDG_STATE_HOME"};
    test::TemporaryDirectory temporary;
    // Built from temporary, which is declared above it and so initialised first. The folder itself
    // is not created here, so the empty-home test creates it itself.
    std::string home = temporary / "home";
};

// Folders that held only installed files go with them, .local/bin among them. The desktop's shared
// folders and the outer Mivo.exe folder stay, though nothing of the user's is in them.
TEST_F(UninstallStepsTest, AnInstallationGoesWithItsFoldersButTheSharedOnesStay) {
    for (const std::string& file : kInstalled) {
        create(file);
    }
    uninstall(home + "/.local/bin/mivo");
    std::vector<std::string> gone = kInstalled;
    gone.insert(gone.end(), {".config/Mivo.exe/Mivo.exe", ".local/share/applications/Mivo",
                             ".local/bin", ".local/state/mivo", ".config/mivo", ".local/lib/mivo"});
    for (const std::string& path : gone) {
        EXPECT_FALSE(exists(path)) << path;
    }
    // The outer settings folder, and the desktop's own folders.
    for (const char* kept : {".config/Mivo.exe", ".config/autostart", ".local/share/applications",
                             ".local/share/metainfo", ".local/state", ".local/lib"}) {
        EXPECT_TRUE(exists(kept)) << kept;
    }
}

// Files that share a folder or a name prefix with installed ones, such as .local/bin/mivo.hlp or
// .config/mivo/mivo.conf~, must stay, and so must the folders that hold them.
TEST_F(UninstallStepsTest, WhatTheUserKeepsBesideTheProgramsFilesSurvives) {
    for (const std::string& file : kInstalled) {
        create(file);
    }
    for (const std::string& file : kUsersOwn) {
        create(file);
    }
    uninstall(home + "/.local/bin/mivo");
    for (const std::string& file : kInstalled) {
        EXPECT_FALSE(exists(file)) << file;
    }
    for (const std::string& file : kUsersOwn) {
        EXPECT_TRUE(exists(file)) << file;
    }
}

// Only the regular files of the installed names go. A link is not what the
// installation put there, and a linked folder (a menu folder kept in a
// dotfiles repository, say) is neither entered nor removed.
TEST_F(UninstallStepsTest, LinksAndWhatTheyLeadToStay) {
    // The link targets live outside home, in a sibling folder inside the temporary directory.
    const std::string elsewhere = temporary / "dotfiles";
    for (const char* file : {"menu/mivo.desktop", "menu/mivo help.desktop", "bin/mivo-check"}) {
        fs::create_directories(fs::path(elsewhere + "/" + file).parent_path());
        test::writeWholeFile(elsewhere + "/" + file, "x");
    }
    create(".local/bin/mivo");
    fs::create_directories(home + "/.local/share/applications");
    // Here the whole Mivo menu folder is a link, so the installed-looking entries reached through
    // it must not be touched.
    fs::create_symlink(elsewhere + "/menu", home + "/.local/share/applications/Mivo");
    fs::create_symlink(elsewhere + "/bin/mivo-check", home + "/.local/bin/mivo-check");
    create(".config/autostart/real.desktop");
    // The autostart entry is a link to a regular file beside it; both the link and that file must
    // stay.
    fs::create_symlink(home + "/.config/autostart/real.desktop",
                       home + "/.config/autostart/mivo.desktop");

    uninstall(home + "/.local/bin/mivo");
    EXPECT_FALSE(exists(".local/bin/mivo"));
    for (const char* kept : {".local/share/applications/Mivo", ".local/bin/mivo-check",
                             ".config/autostart/mivo.desktop", ".config/autostart/real.desktop"}) {
        EXPECT_TRUE(exists(kept)) << kept;
    }
    for (const char* file : {"menu/mivo.desktop", "menu/mivo help.desktop", "bin/mivo-check"}) {
        EXPECT_TRUE(fs::exists(elsewhere + "/" + file)) << file;
    }
}

// The copy that runs is removed, not the one the settings last named.
TEST_F(UninstallStepsTest, TheRunningCopyGoesWhicheverCopySavedTheSettings) {
    create(".local/bin/mivo");
    create("src/mivo/build/src/gui/mivo");
    create(".config/Mivo.exe/Mivo.exe/Settings");
    // The settings name a build copy as EXENAME, with a CR LF line end. Only the copy passed as
    // running, .local/bin/mivo, may go.
    test::writeWholeFile(home + "/.config/Mivo.exe/Mivo.exe/Settings",
                         "EXENAME=" + home + "/src/mivo/build/src/gui/mivo\r\n");
    uninstall(home + "/.local/bin/mivo");
    EXPECT_FALSE(exists(".local/bin/mivo"));
    EXPECT_TRUE(exists("src/mivo/build/src/gui/mivo"));
}

TEST_F(UninstallStepsTest, NothingInstalledIsPassedOverAndNothingIsCreated) {
    // Only home is created, so is_empty proves that no step made a file or folder below it.
    fs::create_directories(home);
    uninstall(home + "/.local/bin/mivo");
    EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(UninstallStepsTest, AFolderNamedLikeAProgramFileIsNotRemoved) {
    // mivo-check is an installed name but here a folder, so neither it nor keep.txt may be
    // removed.
    create(".local/bin/mivo-check/keep.txt");
    uninstall(home + "/.local/bin/mivo");
    EXPECT_TRUE(exists(".local/bin/mivo-check/keep.txt"));
}

TEST_F(UninstallStepsTest, TheXdgFoldersAreWhereTheMenuStartupAndSettingsAre) {
    // XDG_DATA_HOME and XDG_CONFIG_HOME point outside HOME, so the menu folder, startup entry and
    // settings are removed there, while the same names created below HOME stay.
    const std::string data = temporary / "data";
    const std::string config = temporary / "config";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const std::string& file : kInstalled) {
        create(file);  // below HOME, where these variables say they are not
    }
    for (const std::string& file :
         {data + "/applications/Mivo/mivo.desktop", config + "/autostart/mivo.desktop",
          config + "/Mivo.exe/Mivo.exe/Settings"}) {
        fs::create_directories(fs::path(file).parent_path());
        test::writeWholeFile(file, "x");
    }
    uninstall(home + "/.local/bin/mivo");
    EXPECT_FALSE(fs::exists(data + "/applications/Mivo"));
    EXPECT_FALSE(fs::exists(config + "/autostart/mivo.desktop"));
    EXPECT_FALSE(fs::exists(config + "/Mivo.exe/Mivo.exe"));
    // The outer Mivo.exe folder stays here too, as it does in the first test.
    EXPECT_TRUE(fs::exists(config + "/Mivo.exe"));
    for (const char* kept :
         {".local/share/applications/Mivo/mivo.desktop", ".config/autostart/mivo.desktop",
          ".config/Mivo.exe/Mivo.exe/Settings"}) {
        EXPECT_TRUE(exists(kept)) << kept;
    }
}

}  // namespace
}  // namespace mivo

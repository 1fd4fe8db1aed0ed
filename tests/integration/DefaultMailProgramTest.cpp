// The desktop's default mail program, found in a temporary XDG tree of
// association lists and desktop entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TemporaryDirectory.h"
#include "posix/DefaultMailProgram.h"
#include "posix/DesktopExec.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Builds a minimal desktop entry with Type, Name and Exec. `more` is appended as it stands, so
// callers pass whole lines ending in a newline, such as Hidden=true or Terminal=true.
std::string entry(const std::string& name, const std::string& exec, const std::string& more = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more;
}

// Builds one [Default Applications] group naming the mailto handlers. `ids` goes in unchanged, so
// the cases can try a trailing semicolon, no semicolon, and a list such as
// gone.desktop;reader.desktop whose ids are tried in order.
std::string defaults(const std::string& ids) {
    return "[Default Applications]\nx-scheme-handler/mailto=" + ids + "\n";
}

TEST(DefaultMailProgramTest, TheMailtoHandlerIsFoundAsTheAssociationListsSay) {
    struct Case {
        const char* name;
        // Paths here are relative to the root. config, etc, data and usr become configHome,
        // configDirs, dataHome and dataDirs in the search folders built below.
        std::map<std::string, std::string> files;  // below the tree's root
        std::optional<DefaultMailProgram> found;
    };
    // Exec carries %u, which the expected words drop, so Reader is expected as just reader.
    const std::string reader = entry("Reader", "reader %u");
    const std::string other = entry("Other Mail", "other-mail");
    // In the subfolder case, the id kde-reader.desktop must find applications/kde/reader.desktop,
    // with the dash standing for the folder. In the terminal case, Terminal=true puts the words
    // after x-terminal-emulator -e.
    const std::vector<Case> cases = {
        {"the user's default",
         {{"config/mimeapps.list", defaults("reader.desktop;")},
          {"usr/applications/reader.desktop", reader}},
         DefaultMailProgram{"Reader", {"reader"}}},
        {"the desktop's own list before the plain one",
         {{"config/gnome-mimeapps.list", defaults("other.desktop")},
          {"config/mimeapps.list", defaults("reader.desktop")},
          {"usr/applications/reader.desktop", reader},
          {"usr/applications/other.desktop", other}},
         DefaultMailProgram{"Other Mail", {"other-mail"}}},
        {"the user's list before the system's",
         {{"etc/mimeapps.list", defaults("other.desktop")},
          {"config/mimeapps.list", defaults("reader.desktop")},
          {"usr/applications/reader.desktop", reader},
          {"usr/applications/other.desktop", other}},
         DefaultMailProgram{"Reader", {"reader"}}},
        {"the system's list where the user has none",
         {{"etc/mimeapps.list", defaults("other.desktop")},
          {"usr/applications/other.desktop", other}},
         DefaultMailProgram{"Other Mail", {"other-mail"}}},
        {"a default whose entry is missing gives way to the next",
         {{"config/mimeapps.list", defaults("gone.desktop;reader.desktop")},
          {"usr/applications/reader.desktop", reader}},
         DefaultMailProgram{"Reader", {"reader"}}},
        {"an association the user removed is passed over",
         {{"config/mimeapps.list",
           "[Removed Associations]\nx-scheme-handler/mailto=reader.desktop\n"},
          {"etc/mimeapps.list", defaults("reader.desktop")},
          {"usr/applications/mimeinfo.cache",
           "[MIME Cache]\nx-scheme-handler/mailto=reader.desktop;other.desktop;\n"},
          {"usr/applications/reader.desktop", reader},
          {"usr/applications/other.desktop", other}},
         DefaultMailProgram{"Other Mail", {"other-mail"}}},
        {"an added association without a default",
         {{"config/mimeapps.list",
           "[Added Associations]\nx-scheme-handler/mailto=reader.desktop\n"},
          {"usr/applications/reader.desktop", reader}},
         DefaultMailProgram{"Reader", {"reader"}}},
        {"the user's hidden entry hides the system's",
         {{"config/mimeapps.list", defaults("reader.desktop;other.desktop")},
          {"data/applications/reader.desktop", entry("Reader", "reader", "Hidden=true\n")},
          {"usr/applications/reader.desktop", reader},
          {"usr/applications/other.desktop", other}},
         DefaultMailProgram{"Other Mail", {"other-mail"}}},
        {"an entry in a subfolder, named with a dash",
         {{"config/mimeapps.list", defaults("kde-reader.desktop")},
          {"usr/applications/kde/reader.desktop", reader}},
         DefaultMailProgram{"Reader", {"reader"}}},
        {"a terminal program starts in the terminal",
         {{"config/mimeapps.list", defaults("text-mail.desktop")},
          {"usr/applications/text-mail.desktop",
           entry("Text Mail", "text-mail %u", "Terminal=true\n")}},
         DefaultMailProgram{"Text Mail", {"x-terminal-emulator", "-e", "text-mail"}}},
        {"an entry without a command is no program",
         {{"config/mimeapps.list", defaults("reader.desktop")},
          {"usr/applications/reader.desktop", "[Desktop Entry]\nName=Reader\n"}},
         std::nullopt},
        {"no association at all", {{"usr/applications/reader.desktop", reader}}, std::nullopt},
        {"no lists and no entries", {}, std::nullopt},
    };
    // Every case gets a fresh root, so no list or entry written for one case is seen by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryDirectory root;
        for (const auto& [path, text] : c.files) {
            // Parent folders are made first, since paths such as
            // usr/applications/kde/reader.desktop lie several levels deep.
            fs::create_directories((root.path() / path).parent_path());
            test::writeWholeFile(root.path() / path, text);
        }
        // Only the gnome desktop is named, which is what puts config/gnome-mimeapps.list ahead of
        // config/mimeapps.list in the second case. data/applications holds the user's entries that
        // shadow those under usr.
        const XdgSearchFolders folders{.configHome = root / "config",
                                       .configDirs = {root / "etc"},
                                       .dataHome = root / "data",
                                       .dataDirs = {root / "usr"},
                                       .desktops = {"gnome"}};
        EXPECT_EQ(findDefaultMailProgram(folders), c.found);
    }
}

// desktopExecWords turns an Exec value into argument words. Field codes are dropped and quoting is
// removed; input that cannot be split gives no words at all.
TEST(DefaultMailProgramTest, ExecLosesItsFieldCodesAndQuoting) {
    struct Case {
        // Raw strings keep the doubled backslashes the file itself holds, and the expected words
        // show each escape reduced to the character it protects.
        const char* exec;  // as written in the file
        Words words;
    };
    // "--file=%f" keeps --file= because only the code goes. A quoted %u vanishes, while an empty
    // quoted pair stays as an empty word. %% becomes one %, and an escaped \s splits like a blank.
    // An unclosed quote or a lone %u yields nothing.
    const Case cases[] = {
        {"reader %u", {"reader"}},
        {"reader %U --new %f %F %i %c %k", {"reader", "--new"}},
        {"reader --file=%f", {"reader", "--file="}},
        {"\"/opt/My Reader/reader\" -compose", {"/opt/My Reader/reader", "-compose"}},
        {R"(reader "say \\"hi\\"" "a\\$b")", {"reader", "say \"hi\"", "a$b"}},
        {"reader \"%u\" \"\"", {"reader", ""}},
        {"reader 100%%", {"reader", "100%"}},
        {R"(reader\sone two)", {"reader", "one", "two"}},
        {"reader \"unclosed", {}},
        {"%u", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The input is added to the failure message, since this loop sets no scoped trace.
        EXPECT_EQ(desktopExecWords(c.exec), c.words) << c.exec;
    }
}

}  // namespace
}  // namespace mivo

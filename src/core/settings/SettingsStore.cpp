/*
 * Moves every option between the stored settings text and the live state of the main window and
 * the check cycle. load clears the run-time state, then takes account 1 from the command line,
 * reads the stored text and loads each bound key from it, or falls back to the legacy settings.
 * save has the same keys compose the text and writes it only when it differs from the text known
 * to be stored. Scrambled passwords are cached per account, so an unchanged password keeps its
 * scrambled letters and an unchanged text stays equal.
 */
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cctype>

#include "settings/LegacySettingsFile.h"
#include "settings/PasswordScrambling.h"
#include "settings/SettingsText.h"
#include "text/MemoText.h"

namespace mivo {

namespace {

// Shown in Memo6 and added to SET when the port reports no stored text.
constexpr const char* kUnavailable = "Reg Settings Unavailable.";

// A value is one line; a line break typed or pasted into a field must not
// start a line of its own in the text.
std::string oneLine(std::string value) {
    // Each break character becomes its own blank, so "a\r\nb" turns into "a  b" with two blanks.
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

// Builds "key=value\r\n" per key: add("x", "1") appends "x=1\r\n". take moves the text out, so it
// is called once, at the end.
class TextBuilder {
public:
    void add(const std::string& key, const std::string& value) {
        m_text.append(key).append("=").append(oneLine(value)).append("\r\n");
    }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

}  // namespace

// m_parts is declared before m_keys, so it is already set when bindKeys uses it here.
SettingsStore::SettingsStore(SettingsParts parts) : m_parts(parts), m_keys(bindKeys()) {}

void SettingsStore::resetRunTimeState() {
    MainWindowModel& window = m_parts.window;
    window.TickCount = 0;
    window.PacketBuffer.set("");
    window.Memo2.set("0 - nothing happening");
    window.Memo4.set("");
    // Rules are numbered from 1, so SBn[0] is never reset.
    for (int rule = 1; rule <= kRuleCount; ++rule) {
        window.SBn[rule].itemIndex.set(0);
    }
}

void SettingsStore::load(const std::vector<std::string>& arguments) {
    MainWindowModel& window = m_parts.window;
    // While uninstalling, nothing is reset, initialised or loaded.
    if (window.uninstalling) {
        return;
    }
    resetRunTimeState();
    // This reset and the clearing of the per-account arrays come before the branch, so the
    // three-argument run starts clean as well.
    m_parts.transport.TcpInit();
    CycleState& cycle = m_parts.cycle;
    cycle.numonser.fill(0);
    cycle.lastNumKnown.fill(0);
    cycle.seenIds.fill(std::nullopt);
    cycle.accountError.fill(false);
    cycle.CCW.fill(false);

    // Exactly three; two or four arguments take the stored-settings path. With saveAllowed false,
    // save returns early for the whole run.
    if (arguments.size() == 3) {
        window.UserName.set(arguments[0]);
        window.UserPass.set(arguments[1]);
        window.PopServ.set(arguments[2]);
        window.saveAllowed = false;
        // Nothing else sets the minutes box in this run, so nothing would
        // put the interval in force: the timer would keep its design tick
        // of a minute, a check every 201 minutes.
        m_parts.checkTimer.applyInterval();
        return;
    }

    const StoredText stored = m_parts.port.readSettings();
    // An unreadable text is not Present either, so it also goes on to the legacy loader below.
    if (stored.state == StoredText::State::Unreadable) {
        // Starting from the defaults is better than not starting, but the
        // text that could not be read must survive this run untouched.
        m_unreadableReason = stored.reason;
        window.saveAllowed = false;
        m_parts.log.append("Settings could not be read, nothing will be saved: " + stored.reason);
    }
    const bool present = stored.state == StoredText::State::Present;
    const std::string& result = present ? stored.text : std::string(kUnavailable);
    if (present) {
        // Only a text that was read is remembered. With none, m_storedText stays empty and the
        // first save always writes.
        m_storedText = stored.text;
    }
    window.Memo6.set(result);
    // Logs SET as it was before the stored lines are added to it.
    m_parts.log.append(window.SET.get());
    window.SET.edit([&result](std::string& set) {
        for (const std::string_view line : settings::storedLines(result)) {
            memo::addLine(set, line);
        }
    });
    // The keys are read from all of SET, including any lines it held before the stored ones were
    // added.
    if (present) {
        // A copy: the lines are read while the controls' handlers run.
        loadStoredText(std::string(window.SET.get()));
    } else {
        loadLegacySettings(m_parts);
    }
}

void SettingsStore::loadStoredText(const std::string& text) {
    MainWindowModel& window = m_parts.window;
    const auto value = [&text](std::string_view key) { return settings::valueOf(text, key); };

    m_parts.advancedOptions.toggleOptionsArea();
    const std::string interval(value("TimeInterval"));
    // With "5" stored and "5" already in Edit1, setting it would change nothing, so the interval
    // is applied directly.
    if (window.Edit1.get() == interval) {
        // An unchanged text runs no change handler, yet the interval must be
        // put in force whatever minutes are stored.
        m_parts.checkTimer.applyInterval();
    } else {
        window.Edit1.set(interval);
    }
    m_parts.log.append("loading...");
    // Keys without a loader are only saved.
    for (const SettingsKey& key : m_keys) {
        if (key.load) {
            key.load(value(key.name));
        }
    }
    // The whole path is lowercased, including the folder part: "/Opt/MIVO.EXE" gives
    // "/opt/bounce.mpg". A path without "mivo.exe", or an empty one, leaves Media empty.
    if (window.Media.get().empty()) {
        std::string path = executablePath();
        std::transform(path.begin(), path.end(), path.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (const std::size_t at = path.find("mivo.exe"); at != std::string::npos) {
            window.Media.set(path.substr(0, at) + "bounce.mpg");
        }
    }
    // A text without a "version" value turns on both the taskbar button and the tray icon before
    // the presence is applied.
    if (value("version").empty()) {
        window.taskbarButton = true;
        window.trayIcon = true;
    }
    m_parts.presence.applyPresence();
}

void SettingsStore::loadPassword(int account, std::string_view scrambled) {
    // On success the pair is remembered, so a save that finds the same password returns these
    // letters unchanged. On failure the field is emptied and the cache entry is left as it was.
    if (std::optional<std::string> password = unscramblePassword(scrambled)) {
        m_parts.log.append("PTF");
        // Only the letters before a line end made the password.
        m_passwords[account] = StoredPassword{
            *password, std::string(scrambled.substr(0, scrambled.find_first_of("\r\n")))};
        m_parts.window.accountPass(account).set(*password);
    } else {
        m_parts.log.append("PTT");
        m_parts.window.accountPass(account).set("");
    }
}

std::vector<SettingsKey> SettingsStore::bindKeys() {
    // Each binding captures this, which is why the store cannot be copied or moved.
    return settingsKeys(
        m_parts.window, m_parts.cycle,
        StoreKeyValues{.programPath = [this] { return programPathForSaving(); },
                       .scrambledPassword = [this](int account) { return storedPassword(account); },
                       .loadPassword =
                           [this](int account, std::string_view scrambled) {
                               loadPassword(account, scrambled);
                           }});
}

std::string SettingsStore::executablePath() {
    return m_parts.port.programPath().value_or("");
}

std::string SettingsStore::storedPassword(int account) {
    // A password held by the keyring is saved as an empty value.
    if (m_keyring != nullptr && m_keyring->holds(account)) {
        return {};
    }
    const std::string& password = m_parts.window.accountPass(account).get();
    std::optional<StoredPassword>& remembered = m_passwords[account];
    if (remembered && remembered->password == password) {
        return remembered->scrambled;
    }
    // A changed password gets a fresh scramble drawn from the random port. If it is too long, the
    // failure is logged, nothing is cached, and the saved value is empty.
    std::optional<std::string> scrambled = scramblePassword(password, m_parts.random);
    if (!scrambled) {
        m_parts.log.append("The password of account " + std::to_string(account) +
                           " is too long to be stored.");
        return {};
    }
    remembered = StoredPassword{password, *scrambled};
    return *scrambled;
}

std::string SettingsStore::programPathForSaving() {
    // With no path, three failure lines are logged and an empty value is saved.
    const std::optional<std::string> program = m_parts.port.programPath();
    if (!program) {
        m_parts.log.append("OFailure :-(");
        m_parts.log.append("QFailure :-(");
        m_parts.log.append("CFailure :-(");
    }
    return program.value_or("");
}

std::string SettingsStore::composeText() {
    TextBuilder text;
    for (const SettingsKey& key : m_keys) {
        // Every key is saved, in m_keys order. Saving a password can update the cache, which is
        // why this is not const.
        text.add(key.name, key.save());
    }
    return text.take();
}

void SettingsStore::save() {
    MainWindowModel& window = m_parts.window;
    if (m_saving) {
        return;
    }
    // Cleared before any early exit below, so a refused or failed save reports false.
    m_lastSaveStored = false;
    if (!window.saveAllowed || window.uninstalling) {
        return;
    }
    // Set before the keyring is offered the passwords, so a save that the keyring triggers at once
    // returns at the guard above.
    m_saving = true;
    if (m_keyring != nullptr) {
        m_keyring->offerPasswords();
    }
    std::string text = composeText();
    m_saving = false;
    // SET shows the composed text even when the write below fails.
    window.SET.set(text);
    if (m_storedText == text) {
        m_lastSaveStored = true;
        return;
    }
    if (const std::optional<std::string> failure = m_parts.port.writeSettings(text)) {
        // Only the first failure in a row is logged; the success below clears the flag again.
        if (!m_writeFailureReported) {
            m_writeFailureReported = true;
            m_parts.log.append("Settings could not be saved: " + *failure);
        }
        return;
    }
    m_writeFailureReported = false;
    m_lastSaveStored = true;
    m_storedText = std::move(text);
}

}  // namespace mivo

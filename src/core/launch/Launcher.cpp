/*
 * Starts outside programs through the process port and records each outcome in the Log. RunProgram
 * and StartMailProgram both go through start, which adds a reason line for the failure codes it
 * knows. OpenWebSite tries two browser command lines in turn and shows a message box only when
 * both fail.
 */
#include "launch/Launcher.h"

#include <vector>

#include "launch/BrowserCommandLines.h"
#include "launch/CommandLineWords.h"

namespace mivo {

namespace {

// What the Log says after "CreateProcess Failed err"; other codes say nothing
// more.
const char* startFailureReason(int error) {
    // Only these three codes add a reason line; any other failing code leaves just the
    // "CreateProcess Failed err" line.
    switch (error) {
        case start_result::kPathNotFound:
            return "Path Not Found";
        case start_result::kFileNotFound:
            return "File Not Found";
        case start_result::kAccessDenied:
            return "Access Denied";
        default:
            return nullptr;
    }
}

// File names where programs have always been given never end in blanks, and
// the e-mail program's setting reaches us with three appended.
std::string withoutTrailingBlanks(std::string path) {
    // An empty or all-blank path gives npos and becomes empty. For "mail.exe   " the last
    // non-blank is at index 7, so the path keeps its first 8 characters.
    const std::size_t end = path.find_last_not_of(" \t");
    path.resize(end == std::string::npos ? 0 : end + 1);
    return path;
}

}  // namespace

Launcher::Launcher(Log& log, ProcessPort& processes, UiPort& ui)
    : m_log(log), m_processes(processes), m_ui(ui) {}

bool Launcher::RunProgram(const std::optional<std::string>& programPath,
                          const CommandLine& commandLine,
                          const std::optional<std::string>& workingDirectory) {
    std::vector<std::string> arguments;
    // An explicit path becomes the first argument and the command line supplies only the rest.
    // Otherwise programArguments gets the port's isProgram check, so it can tell where an unquoted
    // program name with blanks ends.
    if (programPath) {
        arguments.push_back(withoutTrailingBlanks(*programPath));
        for (std::string& word : commandLineWords(commandLine)) {
            arguments.push_back(std::move(word));
        }
    } else {
        arguments = programArguments(
            commandLine, [this](const std::string& name) { return m_processes.isProgram(name); });
    }
    return start(arguments, workingDirectory);
}

bool Launcher::StartMailProgram(const DefaultMailProgram& program) {
    m_log.append("Launching the default mail program: " + program.name);
    return start(program.commandWords, std::nullopt);
}

bool Launcher::start(const std::vector<std::string>& arguments,
                     const std::optional<std::string>& workingDirectory) {
    // An empty argument list never reaches the port: it is logged as File Not Found, the same as a
    // missing program.
    const int result = arguments.empty() ? start_result::kFileNotFound
                                         : m_processes.startProgram(arguments, workingDirectory);
    if (result == start_result::kStarted) {
        return true;
    }
    m_log.append("CreateProcess Failed err");
    if (const char* reason = startFailureReason(result)) {
        m_log.append(reason);
    }
    return false;
}

bool Launcher::launchBrowser(const std::string& commandLine, const char* failureLine) {
    // Two Log lines follow: first whether the line started, then the command line itself, in both
    // cases.
    const bool started = RunProgram(std::nullopt, commandLine);
    m_log.append(started ? "Successfully launched " : failureLine);
    m_log.append(commandLine);
    return started;
}

void Launcher::OpenWebSite() {
    const std::string browserCommand = limitedBrowserText(m_processes.browserCommand());
    m_log.append("proggie to launch = ");
    m_log.append(browserCommand);
    const std::string first = firstBrowserCommandLine(quotedBrowserPath(browserCommand));
    if (launchBrowser(first, "Failed to launch ")) {
        return;
    }
    // The fallback line is derived from the quoted one built above, so changing the first form
    // changes the second as well.
    const std::string second = secondBrowserCommandLine(first);
    m_log.append(":-( failed to launch, trying without \"'s : ");
    m_log.append(second);
    if (launchBrowser(second, "Failed Miserably :-( ")) {
        return;
    }
    // Reached only after both attempts failed; the message is built from the second command line,
    // the last one tried.
    m_ui.showMessageBox(std::string(kBrowserFailureTitle), browserFailureMessage(second));
}

void Launcher::OpenHelp() {
    m_ui.showHelp();
}

}  // namespace mivo

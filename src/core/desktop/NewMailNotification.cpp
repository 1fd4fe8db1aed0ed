#include "desktop/NewMailNotification.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/MemoText.h"

namespace mivo {

namespace {

// As many as a notification shows without growing past what a glance takes in.
constexpr int kShownMessages = 5;
// Characters of one sender or one line; a bubble wraps or cuts far sooner.
constexpr std::size_t kLongestText = 120;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// On one line, and short: a line break or tab from a header would break the
// body's lines apart, and a subject of a thousand characters would fill the
// screen. Cut between characters, never inside one.
std::string readable(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!isContinuationByte(c) && ++characters > kLongestText) {
            shown += kEllipsis;
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20U || byte == 0x7FU ? ' ' : c;
    }
    return shown;
}

// The number in a line that is `before` + digits + `after`.
std::optional<std::int64_t> countIn(std::string_view line, std::string_view before,
                                    std::string_view after) {
    if (line.size() <= before.size() + after.size() || !line.starts_with(before) ||
        !line.ends_with(after)) {
        return std::nullopt;
    }
    const std::string_view digits =
        line.substr(before.size(), line.size() - before.size() - after.size());
    std::int64_t count = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9' || count > (INT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        count = count * 10 + (digit - '0');
    }
    return count;
}

// One line of an account's list and the messages it stands for.
struct ListedLine {
    std::int64_t messages = 1;
    bool listsOne = false;  // a line of its own for one message
    std::string sender;     // empty where the line names none
    std::string subject;
};

ListedLine listedLine(std::string_view line) {
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        return {1, true, readable(line.substr(0, tab)), readable(line.substr(tab + 1))};
    }
    if (const auto counted = countIn(line, "", " New Emails!")) {
        return {*counted, false, {}, {}};
    }
    if (const auto unlisted = countIn(line, "... and ", " more new messages")) {
        return {*unlisted, false, {}, {}};
    }
    // A message that matched no rule, told as the list tells it.
    return {1, true, {}, readable(line)};
}

std::string bodyLine(const ListedLine& line) {
    return line.sender.empty() ? line.subject : line.sender + " - " + line.subject;
}

void addBodyLine(std::string& body, const std::string& line) {
    if (!body.empty()) {
        body += '\n';
    }
    body += line;
}

}  // namespace

DesktopNotification newMailNotification(const std::vector<std::string>& accountLists, bool urgent) {
    std::vector<ListedLine> lines;
    std::int64_t total = 0;
    for (const std::string& list : accountLists) {
        memo::forEachLine(list, [&](std::string_view text) {
            lines.push_back(listedLine(text));
            total += lines.back().messages;
        });
    }
    DesktopNotification notification;
    notification.urgent = urgent;
    if (total == 1 && lines.size() == 1 && !lines.front().sender.empty()) {
        notification.summary = lines.front().sender;
        notification.body = lines.front().subject;
        return notification;
    }
    notification.summary =
        total == 1 ? std::string("1 new message") : std::to_string(total) + " new messages";
    std::int64_t shown = 0;
    for (const ListedLine& line : lines) {
        if (shown == kShownMessages) {
            break;
        }
        if (line.listsOne) {
            addBodyLine(notification.body, bodyLine(line));
            ++shown;
        }
    }
    if (shown > 0 && total > shown) {
        addBodyLine(notification.body, "and " + std::to_string(total - shown) + " more");
    }
    return notification;
}

}  // namespace mivo

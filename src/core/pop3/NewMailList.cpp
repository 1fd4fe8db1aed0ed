/*
 * Keeps the check's new-mail list in Memo4 alongside the messages it lists. begin starts an empty
 * list, add writes one line per message up to kMaxLines and counts the rest, and close writes one
 * line for those. messagesIn reads a handed-on list back into a message count, including the list
 * that countOnly builds.
 */
#include "pop3/NewMailList.h"

#include <charconv>
#include <limits>
#include <optional>

#include "pop3/HeaderSummary.h"
#include "text/MemoText.h"

namespace mivo {

namespace {

constexpr std::string_view kMoreBefore = "... and ";
constexpr std::string_view kMoreAfter = " more new messages";
constexpr std::string_view kCountOnlyAfter = " New Emails!";
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

// The count between `before` and `after` when `line` is exactly that.
std::optional<std::int64_t> countBetween(std::string_view line, std::string_view before,
                                         std::string_view after) {
    // The size test rejects a line with nothing between the two parts, such as "... and  more new
    // messages".
    if (!line.starts_with(before) || !line.ends_with(after) ||
        line.size() <= before.size() + after.size()) {
        return std::nullopt;
    }
    const std::string_view digits =
        line.substr(before.size(), line.size() - before.size() - after.size());
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // from_chars must use every byte, so "12x" or " 12" is no count; a value out of range or below
    // zero is rejected too.
    if (error != std::errc{} || end != digits.data() + digits.size() || count < 0) {
        return std::nullopt;
    }
    return count;
}

}  // namespace

void NewMailList::forget() {
    m_begun = false;
    m_listed = 0;
    m_unlisted = 0;
    m_messages.clear();
}

void NewMailList::clear() {
    m_messages.clear();
    m_memo.set("");
}

void NewMailList::begin() {
    forget();
    m_begun = true;
    m_memo.set("");
}

void NewMailList::add(NewMessage message) {
    // Messages past kMaxLines only raise the count and stay out of m_messages, so messages()
    // matches the lines shown.
    if (m_listed >= kMaxLines) {
        ++m_unlisted;
        return;
    }
    ++m_listed;
    const std::string line = message.matchedNoRule
                                 ? "Email diddn't match any rule."
                                 : senderSubjectLine({message.sender, message.subject});
    m_memo.edit([&line](std::string& text) { memo::addLine(text, line); });
    m_messages.push_back(std::move(message));
}

void NewMailList::replace(const std::string& text) {
    m_messages.clear();
    m_memo.set(text);
}

void NewMailList::close() {
    if (m_unlisted == 0) {
        return;
    }
    std::string line(kMoreBefore);
    line += std::to_string(m_unlisted);
    line += kMoreAfter;
    // Resetting the count means a second close adds nothing.
    m_unlisted = 0;
    m_memo.edit([&line](std::string& text) { memo::addLine(text, line); });
}

std::string NewMailList::countOnly(std::int64_t count) {
    std::string text = std::to_string(count);
    text += kCountOnlyAfter;
    text += "\r\n";
    return text;
}

std::int64_t NewMailList::messagesIn(std::string_view list) {
    std::int64_t messages = 0;
    while (!list.empty()) {
        const std::size_t end = list.find("\r\n");
        const std::string_view line = list.substr(0, end);
        // A last line without CR LF still counts; empty lines between two CR LFs are skipped.
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 2);
        if (line.empty()) {
            continue;
        }
        std::int64_t lineMessages = 1;
        // For example, "a<TAB>b", "c<TAB>d" and "... and 5 more new messages" give 1 + 1 + 5 = 7,
        // while "3 New Emails!" alone gives 3.
        if (const auto more = countBetween(line, kMoreBefore, kMoreAfter)) {
            lineMessages = *more;
        } else if (const auto counted = countBetween(line, {}, kCountOnlyAfter)) {
            lineMessages = *counted;
        }
        // A sender can write a line that reads like a count; it may make the
        // count wrong, never overflow it.
        messages = lineMessages > kMaxCount - messages ? kMaxCount : messages + lineMessages;
    }
    return messages;
}

}  // namespace mivo

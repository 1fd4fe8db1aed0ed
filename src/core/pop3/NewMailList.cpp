#include "pop3/NewMailList.h"

#include "pop3/HeaderSummary.h"
#include "text/MemoText.h"

namespace mivo {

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
    const std::string line = "... and " + std::to_string(m_unlisted) + " more new messages";
    m_unlisted = 0;
    m_memo.edit([&line](std::string& text) { memo::addLine(text, line); });
}

}  // namespace mivo

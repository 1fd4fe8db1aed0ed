#pragma once
// This check's new-mail list in Memo4: one sender-subject line per new
// message, and beside it the same messages for what shows them otherwise.
// However many messages a server claims, the list keeps at most kMaxLines of
// them and counts the rest in one closing line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/Field.h"
#include "model/NewMessage.h"

namespace mivo {

class NewMailList {
public:
    static constexpr int kMaxLines = 10000;

    explicit NewMailList(TextField& memo4) : m_memo(memo4) {}

    // A new conversation: nothing of this check is in Memo4 yet.
    void forget();
    // Empties Memo4 without starting the list.
    void clear();
    // The server told the count: the list starts, empty.
    void begin();
    // One more new message: its sender-subject line, or the line that says
    // it matched no rule.
    void add(NewMessage message);
    // The whole list in one text, for a check that only counts.
    void replace(const std::string& text);
    // Adds the line for the messages past kMaxLines, once; call before the
    // list is handed on.
    void close();
    // The whole list of a check that only counts the new messages.
    static std::string countOnly(std::int64_t count);
    // How many new messages a list handed on stands for: its lines, and the
    // messages its closing line or a count-only list counts.
    static std::int64_t messagesIn(std::string_view list);

    // Whether this check has gathered any new mail.
    bool holdsMail() const { return m_begun && !m_memo.get().empty(); }
    const std::string& text() const { return m_memo.get(); }
    // The messages the list holds a line for, in its order.
    const std::vector<NewMessage>& messages() const { return m_messages; }

private:
    TextField& m_memo;
    std::vector<NewMessage> m_messages;
    bool m_begun = false;
    int m_listed = 0;
    std::int64_t m_unlisted = 0;
};

}  // namespace mivo

/*
 * Decides which rules a new message's header lines match, and whether any rule may download or
 * delete on the server. lineTestOf turns a rule's chosen field and text into a prefix and a search
 * text. matchRules runs every header line through the rules in order. A line is decoded only when
 * its prefix matched but its raw form lacks the text. rulesActOnServer reuses the same test to
 * find a usable rule with download or delete set.
 */
#include "pop3/RuleMatching.h"

#include <optional>
#include <string>

#include "text/MemoText.h"

namespace mivo {

namespace {

// A rule's field name and text are held in buffers of these sizes; what
// lies beyond takes no part in matching.
constexpr std::size_t kFieldNameLimit = 99;
constexpr std::size_t kTextLimit = 98;

struct LineTest {
    std::string_view prefix;
    std::string_view text;
};

std::optional<LineTest> lineTestOf(const MainWindowModel& window, int rule) {
    const ListField& field = window.SBn[rule];
    const int index = field.itemIndex.get();
    const std::string& text = window.En[rule].get();
    // Index 0 means no field was chosen, and an empty text would be found in any line, so either
    // case leaves the rule out.
    if (index < 1 || index >= static_cast<int>(field.items.size()) || text.empty()) {
        return std::nullopt;
    }
    // Truncating keeps matching to what the buffers hold: a 120-character text is searched for by
    // its first 98 characters only.
    const std::string_view name = std::string_view(field.items[index]).substr(0, kFieldNameLimit);
    // The name's last character is left out of the comparison.
    return LineTest{name.substr(0, name.size() - 1), std::string_view(text).substr(0, kTextLimit)};
}

// One header line, decoded only when a rule needs it and then only once.
class HeaderLine {
public:
    HeaderLine(std::string_view raw, HeaderTextDecoder& decoder) : m_raw(raw), m_decoder(decoder) {}

    bool matches(const LineTest& test) {
        if (m_raw.substr(0, test.prefix.size()) != test.prefix) {
            return false;
        }
        // The raw test comes first, so a line that matches as sent is never decoded.
        if (m_raw.find(test.text) != std::string_view::npos) {
            return true;
        }
        // The decoded text is kept, so a line tried against three rules is decoded at most once.
        if (!m_decoded) {
            m_decoded = m_decoder.decode(m_raw);
        }
        return m_decoded->find(test.text) != std::string::npos;
    }

private:
    std::string_view m_raw;
    HeaderTextDecoder& m_decoder;
    std::optional<std::string> m_decoded;
};

}  // namespace

RuleMatch matchRules(const MainWindowModel& window, std::string_view headerLines,
                     HeaderTextDecoder& decoder) {
    PerRule<std::optional<LineTest>> tests;
    for (int rule = 1; rule <= kRuleCount; ++rule) {
        tests[rule] = lineTestOf(window, rule);
    }
    RuleMatch result;
    memo::forEachLine(headerLines, [&](std::string_view raw) {
        HeaderLine line(raw, decoder);
        // The break makes each line count once, for the lowest-numbered rule it matches; a later
        // matching line overwrites result.rule.
        for (int rule = 1; rule <= kRuleCount; ++rule) {
            if (tests[rule] && line.matches(*tests[rule])) {
                result.rule = rule;
                result.matchedLines += 1;
                result.urgent = result.urgent || window.Urgentn[rule].get();
                break;
            }
        }
    });
    return result;
}

bool rulesActOnServer(const MainWindowModel& window) {
    // With rules off, nothing acts on the server, whatever the rule fields hold.
    if (!window.UseRule) {
        return false;
    }
    for (int rule = 1; rule <= 3; ++rule) {
        if (lineTestOf(window, rule) && (window.DLn[rule].get() || window.DELn[rule].get())) {
            return true;
        }
    }
    return false;
}

}  // namespace mivo

/*
 * Parses the desktop's key files into groups, each a map from key to value, and answers lookups on
 * them. read loads the file under kSizeLimit and hands the text to parse, which walks it line by
 * line and remembers the current group. rawValue and value then look a key up in a group, and
 * value also undoes the string escapes through stringValueOf. Values are stored as written, so
 * their escapes stay in place until a caller asks for them undone.
 */
#include "posix/KeyFile.h"

#include "posix/FileText.h"

namespace mivo {

namespace {

// Leading blanks are spaces and tabs, and trailing blanks may also include a carriage return, so "
// a=b\r" gives "a=b". A line of only "\r" gives empty, because last is npos and npos + 1 wraps to
// zero.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string stringValueOf(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape, so it is copied as it is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            text += raw[i];
            continue;
        }
        switch (raw[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            // Other escapes keep their backslash, so "\;" stays as written. "\\s" gives "\s",
            // because the pair is used up before the s is seen.
            default:
                text += '\\';
                text += raw[i];
        }
    }
    return text;
}

std::optional<KeyFile> KeyFile::read(const std::string& path) {
    const StoredText stored = readTextFile(path, kSizeLimit);
    if (stored.state != StoredText::State::Present) {
        return std::nullopt;
    }
    return parse(stored.text);
}

KeyFile KeyFile::parse(std::string_view text) {
    KeyFile file;
    std::map<std::string, std::string>* group = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline is consumed whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            const std::string name(line.substr(1, line.size() - 2));
            // A group written twice keeps its first place; later keys join it.
            group = &file.m_groups[name];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (group == nullptr || equals == std::string_view::npos) {
            continue;
        }
        // emplace leaves an existing key alone, so the first of a repeated key wins. Both key and
        // value are trimmed, so "Name = x" gives "Name" and "x".
        group->emplace(std::string(trimmed(line.substr(0, equals))),
                       std::string(trimmed(line.substr(equals + 1))));
    }
    return file;
}

std::optional<std::string> KeyFile::rawValue(const std::string& group,
                                             const std::string& key) const {
    const auto found = m_groups.find(group);
    if (found == m_groups.end()) {
        return std::nullopt;
    }
    const auto entry = found->second.find(key);
    if (entry == found->second.end()) {
        return std::nullopt;
    }
    return entry->second;
}

std::optional<std::string> KeyFile::value(const std::string& group, const std::string& key) const {
    std::optional<std::string> raw = rawValue(group, key);
    if (!raw) {
        return std::nullopt;
    }
    return stringValueOf(*raw);
}

}  // namespace mivo

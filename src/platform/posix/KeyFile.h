#pragma once
// The key files of the desktop's own formats (desktop entries, mimeapps.list,
// mimeinfo.cache): groups in brackets, `key=value` lines, comments. Only what
// the program reads of them; localised keys are kept as they are written.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

// A raw value with the escapes of a string value (\s \n \t \r \\) undone.
std::string stringValueOf(std::string_view raw);

class KeyFile {
public:
    // Far above any real desktop entry or association list.
    static constexpr std::size_t kSizeLimit = 1 << 20;

    // None when the file is missing, unreadable or too large.
    static std::optional<KeyFile> read(const std::string& path);
    static KeyFile parse(std::string_view text);

    // The value of `key` in `group` as a string value; none when absent.
    std::optional<std::string> value(const std::string& group, const std::string& key) const;
    // The raw text after `=`, as the Exec key needs it.
    std::optional<std::string> rawValue(const std::string& group, const std::string& key) const;

private:
    // The first occurrence of a group or key counts.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> m_groups;
};

}  // namespace mivo

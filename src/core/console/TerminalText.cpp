/*
 * Copies text byte by byte into a new string. Backslash, CR and LF get two-character escapes,
 * other C0 controls and DEL become \xHH, and a C1 control becomes two \xHH escapes, one for each
 * of its UTF-8 bytes. Every other byte, tab included, passes through unchanged.
 */
#include "console/TerminalText.h"

namespace mivo {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHexEscape(std::string& safe, unsigned char byte) {
    safe += "\\x";
    // The high nibble comes first, so byte 0x1b is written as \x1b.
    safe += kHexDigits[byte >> 4];
    safe += kHexDigits[byte & 0xf];
}

// U+0080..U+009F in UTF-8: 0xC2 followed by 0x80..0x9F.
bool startsC1Control(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xc2 &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

}  // namespace

std::string terminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            safe += "\\\\";
        } else if (c == '\r') {
            safe += "\\r";
        } else if (c == '\n') {
            safe += "\\n";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            appendHexEscape(safe, byte);
        } else if (startsC1Control(text, at)) {
            appendHexEscape(safe, byte);
            // The pre-increment uses up the pair's second byte, so the loop does not look at it
            // again.
            appendHexEscape(safe, static_cast<unsigned char>(text[++at]));
        } else {
            safe += c;
        }
    }
    return safe;
}

}  // namespace mivo

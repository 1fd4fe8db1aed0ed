// Feeds arbitrary header text to the GMime header decoder and to the summary
// built on it, checking what must hold for any input: no crash, the decoded
// text is UTF-8 (but for the NUL bytes kept from the input), and a sender
// or subject shown is one line of at most 103 characters that the
// terminal escaping leaves without a control character but tab.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/TerminalText.h"
#include "gmime/GMimeHeaderDecoder.h"
#include "pop3/HeaderFields.h"
#include "pop3/HeaderSummary.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The length of the UTF-8 sequence `lead` begins, 0 when it begins none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<unsigned char>(text[next]) & 0xc0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return count;
}

void checkShown(const std::string& field) {
    check(field.find_first_of("\r\n") == std::string::npos);
    check(characterCount(field) <= mivo::kHeaderFieldLimit);
    for (const char c : mivo::terminalSafe(field)) {
        const auto byte = static_cast<unsigned char>(c);
        check((byte >= 0x20 && byte != 0x7f) || c == '\t');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mivo::GMimeHeaderDecoder decoder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(isUtf8(decoder.decode(text)));

    // One header line, as the line cutting leaves it: no CR or LF.
    const std::string line(text.substr(0, text.find_first_of("\r\n")));
    const mivo::SenderSubject fields =
        mivo::readSenderSubject("From: " + line + "\r\nSubject: " + line + "\r\n", decoder);
    checkShown(fields.from);
    checkShown(fields.subject);
    return 0;
}

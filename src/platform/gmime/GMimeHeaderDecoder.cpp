#include "gmime/GMimeHeaderDecoder.h"

#include <dlfcn.h>
#include <gmime/gmime.h>
#include <iconv.h>

#include <optional>

namespace mivo {

namespace {

// GMime and what it brings (GIO among them) cost a start-up tens of
// milliseconds, so the library is loaded when the first header is decoded.
struct GMimeCalls {
    void (*init)();
    GMimeParserOptions* (*newOptions)();
    void (*freeOptions)(GMimeParserOptions*);
    void (*setCompliance)(GMimeParserOptions*, GMimeRfcComplianceMode);
    void (*setFallbackCharsets)(GMimeParserOptions*, const char**);
    char* (*decodeText)(GMimeParserOptions*, const char*);
    const char* (*iconvName)(const char*);
};

template <typename Function>
bool resolve(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library cannot be loaded: text is then shown as it came.
const GMimeCalls* gmime() {
    static const std::optional<GMimeCalls> calls = []() -> std::optional<GMimeCalls> {
        void* library = dlopen("libgmime-3.0.so.0", RTLD_NOW | RTLD_LOCAL);
        GMimeCalls loaded{};
        if (library == nullptr || !resolve(library, "g_mime_init", loaded.init) ||
            !resolve(library, "g_mime_parser_options_new", loaded.newOptions) ||
            !resolve(library, "g_mime_parser_options_free", loaded.freeOptions) ||
            !resolve(library, "g_mime_parser_options_set_rfc2047_compliance_mode",
                     loaded.setCompliance) ||
            !resolve(library, "g_mime_parser_options_set_fallback_charsets",
                     loaded.setFallbackCharsets) ||
            !resolve(library, "g_mime_utils_header_decode_text", loaded.decodeText) ||
            !resolve(library, "g_mime_charset_iconv_name", loaded.iconvName)) {
            return std::nullopt;
        }
        loaded.init();
        return loaded;
    }();
    return calls ? &*calls : nullptr;
}

// Longer names are no charset iconv knows, and no word GMime decodes.
constexpr std::size_t kCharsetNameLimit = 64;

// GMime's own converter stands in UTF-8 for a charset iconv does not know,
// so iconv is asked itself, under the name GMime would give it.
bool iconvKnows(const std::string& charset) {
    iconv_t converter = iconv_open("UTF-8", gmime()->iconvName(charset.c_str()));
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(converter);
    return true;
}

// An encoded word is "=?charset?B?text?=" or "=?charset?Q?text?=", the
// charset perhaps followed by "*language". Returns where the charset of the
// word whose name starts at `start` ends; npos where no whole word starts.
std::string_view::size_type charsetEnd(std::string_view text, std::string_view::size_type start) {
    const auto end = text.find('?', start);
    if (end == std::string_view::npos || end == start || end - start > kCharsetNameLimit ||
        end + 2 >= text.size() || text[end + 2] != '?' ||
        std::string_view("BbQq").find(text[end + 1]) == std::string_view::npos ||
        text.find("?=", end + 3) == std::string_view::npos) {
        return std::string_view::npos;
    }
    return end;
}

// GMime reads an encoded word in a charset iconv does not know as UTF-8,
// dropping what is not; named "unknown-8bit", which GMime reads as it reads
// raw 8-bit text, nothing is lost.
std::string withKnownCharsets(std::string_view raw) {
    std::string text;
    std::string_view::size_type done = 0;
    for (auto at = raw.find("=?"); at != std::string_view::npos; at = raw.find("=?", at + 2)) {
        const auto start = at + 2;
        const auto end = charsetEnd(raw, start);
        if (end == std::string_view::npos) {
            continue;
        }
        const std::string_view name = raw.substr(start, end - start);
        if (!iconvKnows(std::string(name.substr(0, name.find('*'))))) {
            text.append(raw.substr(done, start - done)).append("unknown-8bit");
            done = end;
        }
    }
    return text.append(raw.substr(done));
}

// One byte of raw text read as Windows-1252; "?" for the few bytes that
// stand for no character there, as GMime shows them.
std::string windows1252Character(char byte) {
    gchar* converted = g_convert(&byte, 1, "UTF-8", "WINDOWS-1252", nullptr, nullptr, nullptr);
    if (converted == nullptr) {
        return "?";
    }
    std::string character(converted);
    g_free(converted);
    return character;
}

// GMime takes some raw 8-bit words for UTF-8 that is none (the five- and
// six-byte forms of old) and passes them on as they are; what is not UTF-8
// is read as Windows-1252 here, as it would be in any other word.
std::string asUtf8(std::string_view text) {
    std::string valid;
    const gchar* end = nullptr;
    while (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
        const auto good = static_cast<std::size_t>(end - text.data());
        valid.append(text.substr(0, good)).append(windows1252Character(text[good]));
        text.remove_prefix(good + 1);
    }
    return valid.append(text);
}

}  // namespace

GMimeHeaderDecoder::GMimeHeaderDecoder() = default;
GMimeHeaderDecoder::~GMimeHeaderDecoder() = default;

void GMimeHeaderDecoder::OptionsFree::operator()(_GMimeParserOptions* options) const {
    gmime()->freeOptions(options);
}

std::string GMimeHeaderDecoder::decode(std::string_view raw) {
    const GMimeCalls* calls = gmime();
    if (calls == nullptr) {
        return std::string(raw);
    }
    if (!m_options) {
        m_options.reset(calls->newOptions());
        // Senders' mail programs often run encoded words into text or use
        // blanks inside them; read what a person would recognise.
        calls->setCompliance(m_options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
        // Raw 8-bit header bytes are tried in this order; Windows-1252 takes
        // any byte, so the last one always succeeds. GMime copies the list.
        const char* fallbackCharsets[] = {"UTF-8", "windows-1252", nullptr};
        calls->setFallbackCharsets(m_options.get(), fallbackCharsets);
    }
    // GMime reads C strings: the text on either side of a NUL byte is
    // decoded on its own and the NUL kept between them.
    std::string decoded;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = raw.find('\0', start);
        decoded += decodePiece(std::string(raw.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return decoded;
        }
        decoded += '\0';
        start = end + 1;
    }
}

std::string GMimeHeaderDecoder::decodePiece(const std::string& piece) {
    if (piece.empty()) {
        return piece;
    }
    char* text = gmime()->decodeText(m_options.get(), withKnownCharsets(piece).c_str());
    if (text == nullptr) {
        return piece;
    }
    std::string decoded = asUtf8(text);
    g_free(text);
    return decoded;
}

}  // namespace mivo

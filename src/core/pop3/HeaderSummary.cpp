/*
 * Builds a message's sender and subject from its header lines. The last From and Subject lines are
 * kept as raw views, and only those two values are decoded, put on one line and cut to the field
 * limit.
 */
#include "pop3/HeaderSummary.h"

#include <optional>

#include "pop3/HeaderFields.h"
#include "text/MemoText.h"
#include "text/SingleLine.h"

namespace mivo {

namespace {

// Decoding comes before the cut, so the limit counts decoded characters and an encoded word is
// never cut in half.
std::string shown(std::string_view raw, HeaderTextDecoder& decoder) {
    return fieldText(singleLine(decoder.decode(raw)));
}

}  // namespace

SenderSubject readSenderSubject(std::string_view headerLines, HeaderTextDecoder& decoder) {
    // Only the lines that win are decoded.
    std::optional<std::string_view> from;
    std::optional<std::string_view> subject;
    memo::forEachLine(headerLines, [&](std::string_view line) {
        if (startsWith(line, "From")) {
            from = ExtractFrom(line);
        }
        if (startsWith(line, "Subject")) {
            subject = ExtractSubject(line);
        }
    });
    // A field with no matching line keeps its default, "No From" or "No Subject".
    SenderSubject fields;
    if (from) {
        fields.from = shown(*from, decoder);
    }
    if (subject) {
        fields.subject = shown(*subject, decoder);
    }
    return fields;
}

std::string senderSubjectLine(const SenderSubject& fields) {
    return fields.from + "\t" + fields.subject;
}

}  // namespace mivo

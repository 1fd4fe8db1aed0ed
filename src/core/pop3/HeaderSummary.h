#pragma once
// The one-line summary of a new message: its sender and subject, taken from
// the header lines a TOP reply brought and decoded for a person to read.

#include <string>
#include <string_view>

#include "ports/HeaderTextDecoder.h"

namespace mivo {

struct SenderSubject {
    std::string from = "No From";
    std::string subject = "No Subject";
};

// The sender and subject of the header lines (CR LF separated) of one
// message. The last From and the last Subject line win; a header's
// continuation lines are not joined, so only its first physical line counts.
// Each is decoded, kept on one line (a decoded line break could otherwise
// pass for a line of the list or the Log) and cut to kHeaderFieldLimit.
SenderSubject readSenderSubject(std::string_view headerLines, HeaderTextDecoder& decoder);

// "From<TAB>Subject".
std::string senderSubjectLine(const SenderSubject& fields);

}  // namespace mivo

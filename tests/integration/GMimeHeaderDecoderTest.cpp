// The header decoder on the library it is built on: what a person reads for
// the encoded and 8-bit header texts mail programs send.

#include <gtest/gtest.h>

#include <string>

#include "gmime/GMimeHeaderDecoder.h"

namespace mivo {
namespace {

// Each case feeds raw header bytes to decode and compares the bytes returned. Encoded words with B
// or Q encoding, and an optional *language after the charset, come out as UTF-8. Words lacking an
// end, a known encoding or a charset come back verbatim.
TEST(GMimeHeaderDecoder, ShowsEncodedAnd8BitTextAsUtf8) {
    struct Case {
        const char* name;
        std::string raw;
        std::string decoded;
    };
    // Adjacent encoded words with only a blank between them are joined without it, so a character
    // split over two words still decodes; blanks beside plain text stay. Raw text that is not
    // valid UTF-8 is read as Windows-1252 word by word, so a valid word keeps its bytes. An
    // unknown charset's text is treated like raw text.
    const Case cases[] = {
        {"B, UTF-8", "=?UTF-8?B?UmVuw6kgRHVwb250?= <rene@example.org>",
         "Ren\xc3\xa9 Dupont <rene@example.org>"},
        {"Q, UTF-8", "=?UTF-8?Q?R=C3=A9union_demain?=", "R\xc3\xa9union demain"},
        {"Q, ISO-8859-1", "=?ISO-8859-1?Q?R=E9union_demain?=", "R\xc3\xa9union demain"},
        {"B, lower case", "=?iso-8859-1?b?Uul1bmlvbg==?=", "R\xc3\xa9union"},
        {"Windows-1252 word", "=?windows-1252?Q?=93quoted=94?=", "\xe2\x80\x9cquoted\xe2\x80\x9d"},
        {"a charset of another kind",
         "=?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"},
        {"a language after the charset", "=?UTF-8*fr?Q?caf=C3=A9?=", "caf\xc3\xa9"},
        {"adjacent words are joined", "=?UTF-8?Q?R=C3=A9?= =?UTF-8?Q?union?=", "R\xc3\xa9union"},
        {"a word split inside a character", "=?UTF-8?B?UmVu?= =?UTF-8?B?w6k=?=", "Ren\xc3\xa9"},
        {"blanks beside text stay", "Re: =?UTF-8?Q?caf=C3=A9?= ok", "Re: caf\xc3\xa9 ok"},
        {"raw UTF-8", "Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"raw Windows-1252", "\x93quoted\x94 R\xe9union",
         "\xe2\x80\x9cquoted\xe2\x80\x9d R\xc3\xa9union"},
        {"invalid UTF-8 is Windows-1252, word by word", "Caf\xc3\xa9 \xe9t\xe9 \xc3",
         "Caf\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\x83"},
        {"what only looks like old long UTF-8", "k\xf8\x92\x92\x92\x96 \x81",
         "k\xc3\xb8\xe2\x80\x99\xe2\x80\x99\xe2\x80\x99\xe2\x80\x93 ?"},
        {"an unknown charset, UTF-8 bytes", "=?X-UNKNOWN?Q?caf=C3=A9?=", "caf\xc3\xa9"},
        {"an unknown charset, 8-bit bytes", "=?X-UNKNOWN?Q?caf=E9?=", "caf\xc3\xa9"},
        {"an unknown charset with a language", "=?no-such*fr?Q?caf=E9?=", "caf\xc3\xa9"},
        {"no end", "=?UTF-8?B?UmVuw6k", "=?UTF-8?B?UmVuw6k"},
        {"no end, unknown charset", "=?X-UNKNOWN?Q?caf=E9", "=?X-UNKNOWN?Q?caf=E9"},
        {"no such encoding", "=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
        {"no charset", "=??Q?abc?=", "=??Q?abc?="},
        {"a question mark alone", "Lunch =? maybe", "Lunch =? maybe"},
        {"plain ASCII", "Meeting at 10", "Meeting at 10"},
        {"empty", "", ""},
        {"a NUL byte", std::string("a\0=?UTF-8?Q?b?=", 15), std::string("a\0b", 3)},
        // What a word decodes to is the caller's to make safe for display.
        {"decoded control characters", "=?UTF-8?Q?a=0D=0Ab=1B?=", "a\r\nb\x1b"},
    };
    // One decoder serves every case, so anything one call leaves behind would show up in a later
    // case.
    GMimeHeaderDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where a NUL byte occurs, the strings are built with explicit lengths, so the bytes after
        // it are compared too.
        EXPECT_EQ(decoder.decode(c.raw), c.decoded);
    }
}

}  // namespace
}  // namespace mivo

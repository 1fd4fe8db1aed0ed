/*
 * Tests text-reading helpers. readInteger reads a leading integer, picking its base from a prefix
 * and clamping to int's range. ExtractFrom and ExtractSubject take the rest of a header line after
 * the field name. fieldText cuts text to 103 characters, never inside a UTF-8 sequence.
 * readSenderSubject and senderSubjectLine build a summary's sender and subject through a fake
 * decoder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "FakeHeaderTextDecoder.h"
#include "pop3/HeaderFields.h"
#include "pop3/HeaderSummary.h"
#include "text/IntegerText.h"

namespace mivo {
namespace {

TEST(ReadInteger, ReadsWithAutomaticBaseAndStopsAtTheFirstMisfit) {
    struct Case {
        const char* text;
        int value;
    };
    // A leading 0 means octal, so "017" is 15 and "08" stops at the 8 and reads 0. "0x" means hex,
    // but with no hex digit after it the value is 0. Values out of range clamp to INT_MAX or
    // INT_MIN.
    const Case cases[] = {
        {"20", 20},
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"08", 0},
        {"017", 15},
        {"0x2", 2},
        {"0X1f", 31},
        {"0x", 0},
        {"0xg", 0},
        {" \t-12 apples", -12},
        {"+7", 7},
        {"3 1200", 3},
        {"- 5", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(HeaderFields, TakeTheRestOfTheLineAfterTheName) {
    struct Case {
        const char* line;
        std::string from;
        std::string subject;
    };
    // After the name, one colon and one blank are dropped when present. So "From:  two blanks"
    // keeps one blank, and "Subject quoted" gives "quoted". The name is a prefix match, not a
    // whole word: "Fromage" gives "age: x".
    const Case cases[] = {
        {"From: Ann <ann@example.org>", "Ann <ann@example.org>", ""},
        {"From:someone", "someone", ""},
        {"From someone@example.org Mon Jan  1", "someone@example.org Mon Jan  1", ""},
        {"From:  two blanks", " two blanks", ""},
        {"Fromage: x", "age: x", ""},
        {"From", "", ""},
        {"From: ", "", ""},
        {"Subject: Hello there", "", "Hello there"},
        {"Subject:tight", "", "tight"},
        {"Subject quoted", "", "quoted"},
        {"Subject-Id: x123", "", "-Id: x123"},
        {"Subject: =?utf-8?q?caf=C3=A9?=", "", "=?utf-8?q?caf=C3=A9?="},
    };
    for (const Case& c : cases) {
        const std::string line = c.line;
        // Each line goes to the extractor for the name it starts with.
        if (startsWith(line, "From")) {
            EXPECT_EQ(ExtractFrom(line), c.from) << line;
        } else {
            EXPECT_EQ(ExtractSubject(line), c.subject) << line;
        }
    }
}

TEST(HeaderFields, CutValuesAt103CharactersNeverInsideOne) {
    const std::string ascii(300, 'v');
    std::string accented;
    for (int i = 0; i < 300; ++i) {
        accented += "\xc3\xa9";  // é
    }
    // Built by appending: GCC 12 reports `"x" + accented.substr(...)` as an
    // overlapping copy (-Wrestrict) in a Release build.
    const std::string xAccented = std::string(1, 'x').append(accented);
    const std::string xAccentedCut = std::string(1, 'x').append(accented, 0, 204);
    // The cut counts characters, not bytes. 103 two-byte characters are 206 bytes, and "x" plus
    // 102 of them is 1 + 204 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {ascii, ascii.substr(0, 103)},
        {ascii.substr(0, 103), ascii.substr(0, 103)},
        {ascii.substr(0, 102), ascii.substr(0, 102)},
        {accented, accented.substr(0, 206)},
        {xAccented, xAccentedCut},
        // Bytes that are no UTF-8 (text shown as it came) count one each.
        {std::string(300, '\xe9'), std::string(103, '\xe9')},
        {"", ""},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(fieldText(text), field) << text;
    }
}

TEST(HeaderSummary, SenderAndSubjectAreShownDecodedOnOneLine) {
    const std::string longEncoded = "=?UTF-8?Q?" + std::string(150, 'q') + "?=";
    test::FakeHeaderTextDecoder decoder({
        {"=?UTF-8?B?UmVuw6kgRHVwb250?=", "Ren\xc3\xa9 Dupont"},
        {"=?UTF-8?Q?R=C3=A9union_demain?=", "R\xc3\xa9union demain"},
        {"=?UTF-8?Q?two=0D=0Alines?=", "two\r\nlines"},
        {longEncoded, std::string(100, 'd') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
    });
    struct Case {
        const char* name;
        std::string headers;
        std::string from;
        std::string subject;
    };
    // "cut once decoded" decodes to 100 letters plus four two-byte characters, 104 in all, and
    // keeps 103. A decoded CRLF becomes one blank. Missing lines give "No From" and "No Subject".
    const Case cases[] = {
        {"encoded words",
         "From: =?UTF-8?B?UmVuw6kgRHVwb250?= <rene@example.org>\r\n"
         "Subject: =?UTF-8?Q?R=C3=A9union_demain?=\r\n",
         "Ren\xc3\xa9 Dupont <rene@example.org>", "R\xc3\xa9union demain"},
        {"no such lines", "To: ann\r\n\r\n.\r\n", "No From", "No Subject"},
        {"the last line wins", "Subject: first\r\nSubject: =?UTF-8?Q?R=C3=A9union_demain?=\r\n",
         "No From", "R\xc3\xa9union demain"},
        {"a decoded line break is a blank", "Subject: =?UTF-8?Q?two=0D=0Alines?=\r\n", "No From",
         "two lines"},
        {"cut once decoded, not before", "Subject: " + longEncoded + "\r\n", "No From",
         std::string(100, 'd') + "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"plain text stays", "From: ann\r\nSubject:  two blanks\r\n", "ann", " two blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SenderSubject fields = readSenderSubject(c.headers, decoder);
        EXPECT_EQ(fields.from, c.from);
        EXPECT_EQ(fields.subject, c.subject);
        // The summary line joins sender and subject with a tab.
        EXPECT_EQ(senderSubjectLine(fields), c.from + "\t" + c.subject);
    }
}

TEST(HeaderSummary, DecodesOnlyTheLinesThatWin) {
    test::FakeHeaderTextDecoder decoder;
    // Only the last From and the last Subject line are decoded, so two decodes for the four lines.
    readSenderSubject("From: a\r\nFrom: b\r\nSubject: c\r\nSubject: d\r\nTo: e\r\n", decoder);
    EXPECT_EQ(decoder.decodes, 2);
}

}  // namespace
}  // namespace mivo

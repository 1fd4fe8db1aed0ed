/*
 * Tests rule matching over a message's header lines, and the command line that opens a downloaded
 * message. Rules are written into a MainWindowModel's per-slot field index (SBn), text (En) and
 * urgent flag (Urgentn). matchRules then returns the matched rule, how many lines matched and
 * whether any match was urgent. A fake decoder either translates listed encoded words or counts
 * how often decoding is asked for. The DownloadNames tests cover "%s" substitution, splitting into
 * arguments, temporary file names and file-number wraparound.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeHeaderTextDecoder.h"
#include "model/MainWindowModel.h"
#include "pop3/DownloadNames.h"
#include "pop3/RuleMatching.h"

namespace mivo {
namespace {

// One rule as a case writes it: its slot number, chosen field index, text, and urgent flag, which
// defaults to off.
struct RuleSetting {
    int number;
    int field;  // index into the header field list
    std::string text;
    bool urgent = false;
};

// Field indexes used by these cases. 0 picks no field, and the -1 used below means nothing chosen;
// neither ever matches.
constexpr int kNoRule = 0, kFrom = 3, kReplyTo = 5, kTo = 6, kSubject = 8, kMessageId = 10;

// A line belongs to a field when it starts with the field name minus its last letter, compared
// case-sensitively. For example, "To" becomes "T", so "Thread-Topic" counts as a To line.
TEST(RuleMatching, LinesBeginWithTheFieldAllButItsLastLetterAndHoldTheText) {
    struct Case {
        const char* name;
        std::vector<RuleSetting> rules;
        std::string headers;
        int rule;
        int matchedLines;
        bool urgent;
    };
    // In "the last one's rule wins", both lines match. The rule comes from the later Subject line
    // (1), while urgent comes from rule 2's From line, so any urgent match marks the result. In
    // "98 characters", a 100-character rule text matches a line holding only its first 98.
    const Case cases[] = {
        {"the subject holds the text",
         {{1, kSubject, "Invoice"}},
         "Subject: Invoice 42\r\n",
         1,
         1,
         false},
        {"a field ending in the name is another field",
         {{1, kSubject, "Invoice"}},
         "X-Old-Subject: Invoice\r\n",
         0,
         0,
         false},
        {"the text's case counts", {{1, kSubject, "Invoice"}}, "Subject: invoice\r\n", 0, 0, false},
        {"the name's case counts up to its last letter",
         {{1, kMessageId, "abc"}, {2, kReplyTo, "ann"}},
         "Message-ID: abc\r\nReply-To: ann\r\n",
         0,
         0,
         false},
        {"the name's last letter is not compared",
         {{1, kMessageId, "abc"}},
         "Message-iD: abc\r\n",
         1,
         1,
         false},
        {"\"To\" looks at every line beginning with T",
         {{2, kTo, "bob"}},
         "Thread-Topic: bob\r\n",
         2,
         1,
         false},
        {"a field without a text", {{1, kSubject, ""}}, "Subject: \r\n", 0, 0, false},
        {"a text without a field", {{1, kNoRule, "a"}}, "a\r\n", 0, 0, false},
        {"no field chosen", {{1, -1, "a"}}, "a\r\n", 0, 0, false},
        {"the empty line and the final dot take part",
         {{3, kTo, "."}},
         "From: a\r\n\r\nT.\r\n.\r\n",
         3,
         1,
         false},
        {"each matching line counts and the last one's rule wins",
         {{1, kSubject, "Invoice"}, {2, kFrom, "ann", true}},
         "From: ann\r\nSubject: Invoice\r\n",
         1,
         2,
         true},
        {"a line goes to the first rule it matches",
         {{1, kSubject, "Invoice"}, {2, kSubject, "Inv", true}},
         "Subject: Invoice\r\n",
         1,
         1,
         false},
        {"texts are compared up to 98 characters",
         {{1, kSubject, std::string(98, 'x') + "yz"}},
         "Subject: " + std::string(98, 'x') + "\r\n",
         1,
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowModel window;
        for (const RuleSetting& rule : c.rules) {
            // Rules go into their numbered slots, and every other slot keeps the model's defaults.
            window.SBn[rule.number].itemIndex.set(rule.field);
            window.En[rule.number].set(rule.text);
            window.Urgentn[rule.number].set(rule.urgent);
        }
        // The decoder gets no encoded forms to translate, so these cases turn on the lines as
        // sent.
        test::FakeHeaderTextDecoder undecoded;
        const RuleMatch match = matchRules(window, c.headers, undecoded);
        EXPECT_EQ(match.rule, c.rule);
        EXPECT_EQ(match.matchedLines, c.matchedLines);
        EXPECT_EQ(match.urgent, c.urgent);
    }
}

// A rule typed as people read a header matches it however it was encoded,
// and a rule written for the encoded form goes on matching.
TEST(RuleMatching, TheTextIsLookedForInTheLineAsSentAndDecoded) {
    // Plain texts, not strings: GCC 12 at -O3 takes a table of strings for
    // one read before it is written (-Wmaybe-uninitialized).
    struct TypedRule {
        int number;
        int field;
        const char* text;
    };
    struct Case {
        const char* name;
        TypedRule rule;
        const char* headers;
        int matchedLines;
    };
    // Both the decoded and the encoded text match, but only on lines of the rule's field. In the
    // last case one encoded line and one plain line both match, giving 2.
    const Case cases[] = {
        {"decoded subject",
         {1, kSubject, "R\xc3\xa9union"},
         "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\n",
         1},
        {"encoded form", {1, kSubject, "=?UTF-8?"}, "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\n", 1},
        {"decoded sender",
         {2, kFrom, "Ren\xc3\xa9 Dupont"},
         "From: =?UTF-8?Q?Ren=C3=A9_Dupont?= <rene@example.org>\r\n",
         1},
        {"the field is still the line's own",
         {1, kFrom, "R\xc3\xa9union"},
         "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\n",
         0},
        {"a text neither form holds",
         {1, kSubject, "Meeting"},
         "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\n",
         0},
        {"every matching line counts",
         {1, kSubject, "R\xc3\xa9union"},
         "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\nSubject: R\xc3\xa9union\r\n",
         2},
    };
    test::FakeHeaderTextDecoder decoder({{"=?UTF-8?B?UsOpdW5pb24=?=", "R\xc3\xa9union"},
                                         {"=?UTF-8?Q?Ren=C3=A9_Dupont?=", "Ren\xc3\xa9 Dupont"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowModel window;
        window.SBn[c.rule.number].itemIndex.set(c.rule.field);
        window.En[c.rule.number].set(c.rule.text);
        const RuleMatch match = matchRules(window, c.headers, decoder);
        // A case expects its rule number whenever some line matched, and 0 otherwise.
        EXPECT_EQ(match.rule, c.matchedLines == 0 ? 0 : c.rule.number);
        EXPECT_EQ(match.matchedLines, c.matchedLines);
    }
}

// Decoding is for lines a rule looks at and does not find its text in as sent.
TEST(RuleMatching, DecodesOnlyLinesOfARulesFieldThatDoNotMatchAsSent) {
    MainWindowModel window;
    window.SBn[1].itemIndex.set(kSubject);
    window.En[1].set("Invoice");
    window.SBn[2].itemIndex.set(kSubject);
    window.En[2].set("Bill");
    test::FakeHeaderTextDecoder decoder;
    // The From line is no rule's field, and "Subject: Invoice" matches as sent. "Subject: other"
    // fails both rules and is decoded once, not once per rule. The empty line and the dot are not
    // Subject lines.
    matchRules(window, "From: ann\r\nSubject: Invoice\r\nSubject: other\r\n\r\n.\r\n", decoder);
    EXPECT_EQ(decoder.decodes, 1);
}

// A program text is the user's, never a format: whatever it holds, the
// command line is the text with its first "%s" named.
TEST(DownloadNames, TheProgramTextNamesTheFileAtItsFirstPercentS) {
    struct Case {
        const char* text;
        const char* command;
    };
    // Only the first real "%s" is replaced, and "%%" becomes "%". So in "%%s %s" the later "%s" is
    // the one named, while "%n%d%x" and a trailing "%" pass through as written.
    const Case cases[] = {
        {"viewer %s", "viewer /temp/Mivo12.txt"},
        {"viewer", "viewer"},
        {"a %s b %s", "a /temp/Mivo12.txt b %s"},
        {"%n%d%x %s", "%n%d%x /temp/Mivo12.txt"},
        {"100%% %s", "100% /temp/Mivo12.txt"},
        {"%%s %s", "%s /temp/Mivo12.txt"},
        {"ends in %", "ends in %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(programCommandLine(c.text, "/temp/Mivo12.txt").text(), c.command);
    }
    // A "%" in the file's name is no conversion either.
    EXPECT_EQ(programCommandLine("v %s", temporaryFileName("/temp/%s%n", 3)).text(),
              "v /temp/%s%n/Mivo3.txt");
    // Only the first 399 characters of a program text are used.
    EXPECT_EQ(programCommandLine(std::string(398, 'a') + "%s", "F").text(),
              std::string(398, 'a') + "%");
}

// The file's name is one argument of the program whatever its folder is
// called: blanks and quotes in it neither split it nor group anything.
TEST(DownloadNames, TheFileNamedIsAlwaysOneArgument) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* directory;
        Words arguments;
    };
    // The file name stays one argument even with blanks or a quote in its folder. Quotes written
    // in the program text still group words, and a second "%s" stays literal.
    const Case cases[] = {
        {"viewer %s", "/home/me/My Mail", {"viewer", "/home/me/My Mail/Mivo7.txt"}},
        {"viewer %s -x", "/tmp/a\"b", {"viewer", "/tmp/a\"b/Mivo7.txt", "-x"}},
        {"viewer \"%s\"", "/tmp/two  blanks", {"viewer", "/tmp/two  blanks/Mivo7.txt"}},
        {"viewer --file=%s", "/tmp/x \"y\"", {"viewer", "--file=/tmp/x \"y\"/Mivo7.txt"}},
        {"\"/opt/My Viewer/view\" \"--title=a b\" %s",
         "/tmp",
         {"/opt/My Viewer/view", "--title=a b", "/tmp/Mivo7.txt"}},
        {"viewer %s %s", "/t t", {"viewer", "/t t/Mivo7.txt", "%s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The words are split from the finished command line, so quoting has to survive
        // substitution of the file name.
        EXPECT_EQ(commandLineWords(programCommandLine(c.text, temporaryFileName(c.directory, 7))),
                  c.arguments);
    }
}

TEST(DownloadNames, FileNumbersWrapAroundInsteadOfOverflowing) {
    EXPECT_EQ(nextFileNumber(11), 12);
    // Incrementing INT32_MAX wraps to INT32_MIN instead of overflowing, and the name then carries
    // the minus sign.
    EXPECT_EQ(nextFileNumber(INT32_MAX), INT32_MIN);
    EXPECT_EQ(temporaryFileName("/temp", INT32_MIN), "/temp/Mivo-2147483648.txt");
}

}  // namespace
}  // namespace mivo

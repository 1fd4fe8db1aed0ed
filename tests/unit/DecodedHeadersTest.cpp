// Senders and subjects as a person reads them: decoded wherever new mail is
// shown, and matched by rules in either form.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "FakeHeaderTextDecoder.h"

namespace mivo {
namespace {

using test::Mailbox;

// These two encoded forms are the only strings the fake decoder knows, so any other header text
// reaches the program exactly as the server sent it.
const std::string kEncodedFrom = "=?UTF-8?B?UmVuw6kgRHVwb250?=";
const std::string kEncodedSubject = "=?UTF-8?Q?R=C3=A9union_demain?=";
// The expected From text decodes only the display name and keeps the angle-bracket address as
// sent, as the encodedHeaders() message carries it.
const std::string kSender = "Ren\xc3\xa9 Dupont <rene@example.org>";
const std::string kSubject = "R\xc3\xa9union demain";

class DecodedHeaders : public test::CheckFixture {
protected:
    DecodedHeaders() {
        // The decoder is attached before any checkNow(), so the first cycle's headers already pass
        // through it.
        program.decodeHeadersWith(decoder);
        setAccount(1, "bob", "pw", "127.0.0.1");
        window.CheckBox1.set(false);
    }

    static std::string encodedHeaders() {
        return "From: " + kEncodedFrom + " <rene@example.org>\r\nSubject: " + kEncodedSubject +
               "\r\n";
    }

    // Matches by substring, so a log text still counts when the list is only part of one appended
    // text.
    bool anyLogLineHolds(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    // Declared in the fixture, so it is built before the constructor body hands it to the program.
    test::FakeHeaderTextDecoder decoder{
        {{kEncodedFrom, "Ren\xc3\xa9 Dupont"}, {kEncodedSubject, kSubject}}};
};

TEST_F(DecodedHeaders, TheNewMailWindowAndTheLogSummaryShowThemDecoded) {
    Mailbox box;
    box.stat = "+OK 2 99";
    box.headers = {encodedHeaders(), "From: ann\r\nSubject: plain\r\n"};
    checkNow();
    serve(box);
    // Each message becomes "sender TAB subject CRLF": the encoded message shows decoded, and the
    // plain one stays as sent.
    const std::string list = kSender + "\t" + kSubject + "\r\nann\tplain\r\n";
    // The window text opens with an indented account@host line stamped with the fixture's fixed
    // time, followed by the same list.
    EXPECT_EQ(program.newMailWindow().Memo1.get(),
              "    bob@127.0.0.1  Wed Jan 03 09:05:07 2001\r\n" + list);
    EXPECT_TRUE(anyLogLineHolds(list));
    EXPECT_EQ(accounts.Memon[1].get(), list);

    // Announcements keep mailbox order and carry the decoded text in both fields.
    const std::vector<NewMessage>& announced = cycle.announced;
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].account, 1);
    EXPECT_EQ(announced[0].sender, kSender);
    EXPECT_EQ(announced[0].subject, kSubject);
    EXPECT_EQ(announced[1].sender, "ann");
    EXPECT_EQ(announced[1].subject, "plain");
}

TEST_F(DecodedHeaders, RulesMatchTheDecodedTextAndTheEncodedOne) {
    window.UseRule = true;
    window.NoticeAll = true;
    // Rule 1 searches the Subject for decoded text, so it can match only if rules see the decoded
    // subject.
    window.SBn[1].itemIndex.set(8);  // Subject
    window.En[1].set("R\xc3\xa9union");
    window.Urgentn[1].set(true);
    window.SBn[2].itemIndex.set(3);  // From
    // Rule 2 searches the From header for the encoded-word prefix, so it can match only if rules
    // also see the raw header.
    window.En[2].set("=?UTF-8?B?");
    Mailbox box;
    box.stat = "+OK 3 99";
    // The first message can match only rule 1, the second only rule 2, and the third neither.
    box.headers = {"Subject: " + kEncodedSubject + "\r\n", "From: " + kEncodedFrom + "\r\n",
                   "Subject: other\r\n"};
    checkNow();
    serve(box);
    // Absent headers show as "No From" or "No Subject". Because NoticeAll is on, the unmatched
    // third message appears only as the no-rule line.
    EXPECT_EQ(accounts.Memon[1].get(), "No From\t" + kSubject +
                                           "\r\nRen\xc3\xa9 Dupont\tNo Subject\r\n"
                                           "Email diddn't match any rule.\r\n");
    const std::vector<NewMessage>& announced = cycle.announced;
    ASSERT_EQ(announced.size(), 3u);
    // Only rule 1 is marked urgent, so the second message matched a rule without becoming urgent.
    EXPECT_TRUE(announced[0].urgent);
    EXPECT_FALSE(announced[1].urgent);
    EXPECT_FALSE(announced[1].matchedNoRule);
    EXPECT_TRUE(announced[2].matchedNoRule);
    // An urgent match raises the urgent notice window.
    EXPECT_TRUE(ui.isWindowVisible(WindowId::UrgentNotice));
}

// The window only grows while it is open; what a cycle announces is its own.
TEST_F(DecodedHeaders, EachCycleAnnouncesOnlyWhatItFound) {
    Mailbox box;
    box.stat = "+OK 1 99";
    box.headers = {encodedHeaders()};
    checkNow();
    serve(box);
    ASSERT_EQ(cycle.announced.size(), 1u);

    // The first message stays in the mailbox, and the second cycle should count only the appended
    // one as new.
    box.stat = "+OK 2 99";
    box.headers.push_back("From: ann\r\nSubject: later\r\n");
    checkNow();
    serve(box);
    ASSERT_EQ(cycle.announced.size(), 1u);
    EXPECT_EQ(cycle.announced[0].subject, "later");

    // A third cycle with the same mailbox finds nothing new, so it announces nothing.
    checkNow();
    serve(box);
    EXPECT_TRUE(cycle.announced.empty());
}

}  // namespace
}  // namespace mivo

/*
 * Drives the new-mail window through its Qt widgets on the fixture's fake timers and processes.
 * The tests check its layout at creation, how the list scrolls to the newest summary, the picture
 * animation, the limits on resizing, re-centring on activation, and what Done and the close box
 * leave behind. Controls are looked up by object name, and a missing one throws, so a renamed
 * widget fails the test with its name. The animation moves only when animationTick fires the fake
 * timer, never by real time. Tests that need an open window first call announceThreeMessages,
 * which fills the model and then shows the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "MailAnimation.h"
#include "ProgramFixture.h"
#include "WindowSetup.h"

namespace mivo::test {
namespace {

class NewMailWindowGui : public ProgramFixture {
protected:
    // The window comes from the fixture's ProgramWindows, built in SetUp, so every call within one
    // test returns the same widget.
    TForm1& form() { return windows->newMailWindow(); }
    template <typename Control>
    Control& child(const QString& name) {
        // findChild searches the whole widget tree by object name; a missing control throws, and
        // gtest reports that as a failure of the running test.
        Control* found = form().findChild<Control*>(name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name.toStdString());
        }
        return *found;
    }
    // Pictures are named Image1 up to Image<kImageCount>, counting from one.
    QLabel& image(int number) { return child<QLabel>(QStringLiteral("Image%1").arg(number)); }
    QPlainTextEdit& memo1() { return child<QPlainTextEdit>(QStringLiteral("Memo1")); }
    // Returns the numbers of the pictures now visible, in ascending order; the animation tests
    // expect it to be empty or to hold exactly one number.
    std::vector<int> visibleImages() {
        std::vector<int> shown;
        for (int number = 1; number <= NewMailWindowModel::kImageCount; ++number) {
            if (image(number).isVisible()) {
                shown.push_back(number);
            }
        }
        return shown;
    }
    // Fires the fake animation timer once, running whatever handler the window bound to it.
    void animationTick() { parts.timers.tick(TimerId::NewMailAnimation); }
    void activate() {
        // sendEvent delivers the event synchronously, so the window's activation handling has
        // finished when activate returns.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&form(), &activation);
    }
    // Expected top-left corner of a window with this client size, centred on the fake screen using
    // the outer frame size: half the spare room each way, so a 1024-wide screen and a 310-wide
    // frame give x = 357.
    QPoint centreFor(QSize client) {
        const ScreenSize screen = parts.ui.screenSize();
        const QSize outer = outerSizeFor(client);
        return {(screen.width - outer.width()) / 2, (screen.height - outer.height()) / 2};
    }
    // What the end of a check does with three new messages.
    void announceThreeMessages() {
        model().NewMailOpen = true;
        // Two summaries, each an indented header line followed by one tab-separated sender and
        // subject line per message, all ending in CRLF.
        parts.program.newMailWindow().Memo1.set(
            "    alice@127.0.0.1  Wed Jan 03 09:05:07 2001\r\n"
            "Bob Smith <bob@example.org>\tLunch on Friday?\r\n"
            "Carol <carol@example.org>\tQuarterly figures, second draft\r\n"
            "    team@127.0.0.2  Wed Jan 03 09:05:07 2001\r\n"
            "Dave <dave@example.org>\tBuild is green again\r\n");
        // Shown through the program's behaviour object rather than QWidget::show; the other tests
        // rely on this to enable Launch and start the animation.
        parts.program.newMailWindowBehaviour().Show();
    }
};

TEST_F(NewMailWindowGui, LayoutAtCreation) {
    EXPECT_EQ(form().windowTitle(), "You Have New Mail!!");
    EXPECT_TRUE(form().windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
    // The widget's size is the client size derived from TForm1's outer size, not the outer size
    // itself.
    EXPECT_EQ(form().size(), clientSizeFor(TForm1::outerSize()));

    // The list starts at x = 120 and is 121 narrower and 2 shorter than the window; the resize
    // test checks the same rule at other sizes.
    EXPECT_EQ(memo1().geometry(), QRect(120, 0, form().width() - 121, form().height() - 2));
    EXPECT_TRUE(memo1().isReadOnly());
    EXPECT_EQ(memo1().lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo1().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo1().palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(memo1().font().pixelSize(), 11);

    QPushButton& done = child<QPushButton>(QStringLiteral("Done"));
    QPushButton& launch = child<QPushButton>(QStringLiteral("Launch"));
    EXPECT_EQ(done.geometry(), QRect(21, 79, 77, 22));
    EXPECT_EQ(done.text(), "Done");
    EXPECT_EQ(launch.geometry(), QRect(21, 104, 77, 22));
    EXPECT_EQ(launch.text(), "Launch Email");
    // No e-mail program is known before the settings are loaded.
    EXPECT_FALSE(launch.isEnabled());

    QCheckBox& bring = child<QCheckBox>(QStringLiteral("bringAppToFront"));
    EXPECT_TRUE(bring.isChecked());
    EXPECT_TRUE(bring.isHidden());
    // All pictures share one 60x60 slot and start hidden; the animation shows them there one at a
    // time.
    for (int number = 1; number <= NewMailWindowModel::kImageCount; ++number) {
        EXPECT_EQ(image(number).geometry(), QRect(30, 15, 60, 60)) << number;
        EXPECT_TRUE(image(number).isHidden()) << number;
    }
    EXPECT_EQ(child<QAction>(QStringLiteral("TavrelLTD1")).text(), "Tavrel LTD");
}

// A check's summary as the end of a check writes it: a header, then a line
// per message.
std::string summaryOf(const char* account, int messages, const std::string& subject = "Hello") {
    // For two messages this yields three lines: the header with a fixed timestamp, then "Sender 1
    // <sender@localhost>", a tab and the subject, then the same for Sender 2.
    std::string summary = std::string("    ") + account + "  Wed Jan 03 09:05:07 2001\r\n";
    for (int i = 1; i <= messages; ++i) {
        // Appended piece by piece: GCC 12 reports `"Sender " + std::to_string(i)`
        // as an overlapping copy (-Wrestrict) in a Release build.
        summary += "Sender ";
        summary += std::to_string(i);
        summary += " <sender@localhost>\t";
        summary += subject;
        summary += "\r\n";
    }
    return summary;
}

TEST_F(NewMailWindowGui, OpensAtTheNewestHeaderAndScrollsLongLinesSideways) {
    NewMailWindowModel& window = parts.program.newMailWindow();
    QScrollBar& down = *memo1().verticalScrollBar();
    const std::string first = summaryOf("alice@127.0.0.1", 20);
    // newestSummaryStart is a character offset into Memo1's text; the window scrolls so that the
    // line holding it is at the top, and offset 0 gives scroll value 0.
    window.newestSummaryStart = 0;
    window.Memo1.set(first);
    parts.program.newMailWindowBehaviour().Show();
    ASSERT_GT(down.maximum(), 0) << "the list must be longer than the window";
    EXPECT_EQ(down.value(), 0) << "the header is out of sight";

    // A later check's summary, added while the window is open, comes into
    // view from its own header.
    window.Memo1.edit([&](std::string& text) {
        // The offset is taken before appending, so it points at the new summary's header.
        window.newestSummaryStart = text.size();
        text += summaryOf("team@127.0.0.2", 20);
    });
    EXPECT_EQ(down.value(), 21);

    QScrollBar& sideways = *memo1().horizontalScrollBar();
    // Every line so far fits the viewport, so there is no horizontal range yet.
    EXPECT_EQ(sideways.maximum(), 0);
    window.Memo1.edit([&](std::string& text) {
        window.newestSummaryStart = text.size();
        // Forty 'x' characters plus text make one line wider than the viewport, and with NoWrap
        // that line creates a horizontal scroll range.
        text += summaryOf("bob@127.0.0.3", 1, std::string(40, 'x') + " the end of a long subject");
    });
    EXPECT_GT(sideways.maximum(), 0);
    EXPECT_TRUE(sideways.isVisible());
    sideways.setValue(sideways.maximum());
    // lastBlock is the empty block after the final CRLF, so previous() is the long message line.
    const QString last = memo1().document()->lastBlock().previous().text();
    EXPECT_TRUE(last.endsWith("the end of a long subject"));
    // The viewport width plus the full scroll range must cover the line's pixel width, so
    // scrolling to the end brings its last characters into view.
    EXPECT_GE(memo1().viewport()->width() + sideways.maximum(),
              memo1().fontMetrics().horizontalAdvance(last))
        << "the end stays out of reach";
    form().grab().save(screenshotPath("new-mail-window-long-line.png"));
}

TEST_F(NewMailWindowGui, TheThirtyEightPicturesAreAllDifferent) {
    announceThreeMessages();
    std::vector<QImage> frames;
    for (int number = 1; number <= NewMailWindowModel::kImageCount; ++number) {
        // The timer is ticked before each read, so Image n is read after n ticks, when it is the
        // picture being shown.
        animationTick();
        frames.push_back(image(number).pixmap().toImage());
        // Each pixmap keeps a 60x60 logical size and carries the label's device pixel ratio, so
        // the frame is drawn for the screen rather than scaled up.
        ASSERT_EQ(frames.back().deviceIndependentSize(), QSizeF(60, 60));
        ASSERT_EQ(frames.back().devicePixelRatio(), image(number).devicePixelRatioF());
    }
    // Each pair is compared once: for 38 frames that is 38*37/2 = 703 comparisons.
    for (std::size_t a = 0; a < frames.size(); ++a) {
        for (std::size_t b = a + 1; b < frames.size(); ++b) {
            EXPECT_NE(frames[a], frames[b]) << "Image" << a + 1 << " and Image" << b + 1;
        }
    }
    // A sheet of the whole round for a person to look at.
    QImage sheet(10 * 64 + 4, 4 * 64 + 4, QImage::Format_RGB32);
    sheet.fill(form().palette().color(QPalette::Window));
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        painter.drawImage(4 + static_cast<int>(i % 10) * 64, 4 + static_cast<int>(i / 10) * 64,
                          frames[i]);
    }
    // Painting is ended before the image is saved.
    painter.end();
    sheet.save(screenshotPath("new-mail-animation.png"));
}

TEST_F(NewMailWindowGui, ShowsOnePictureATimeAndStartsAgainAtTheFirstWhenShownAgain) {
    // Naming an e-mail program before the window is shown is what makes Launch enabled.
    model().EmailProgram.set("thunderbird");
    announceThreeMessages();
    ASSERT_TRUE(form().isVisible());
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("Launch")).isEnabled());
    EXPECT_TRUE(memo1().toPlainText().contains("Lunch on Friday?"));
    EXPECT_EQ(visibleImages(), std::vector<int>{});
    // Thirty ticks show Image1 to Image30 in turn, exactly one at a time, with screenshots taken
    // at frames 1, 10, 20 and 30.
    for (int number = 1; number <= 30; ++number) {
        animationTick();
        ASSERT_EQ(visibleImages(), std::vector<int>{number});
        if (number == 1 || number % 10 == 0) {
            const std::string name = "new-mail-window-frame" + std::to_string(number) + ".png";
            form().grab().save(screenshotPath(name.c_str()));
        }
    }
    // Hiding the widget stops the animation timer, and showing it again starts over at Image1
    // instead of going on at 31.
    form().hide();
    EXPECT_FALSE(parts.timers.timers[TimerId::NewMailAnimation].enabled);
    parts.program.newMailWindowBehaviour().Show();
    EXPECT_EQ(visibleImages(), std::vector<int>{});
    animationTick();
    EXPECT_EQ(visibleImages(), std::vector<int>{1});
}

TEST_F(NewMailWindowGui, ResizingKeepsRoomForTheButtonsAndTheListFillsTheRest) {
    struct Case {
        bool numberOnly;
        QSize requested;
        QSize fitted;
    };
    // The minimum height is 133, and the minimum width is 139 unless only the number of messages
    // is shown: 300x50 becomes 300x133, 100x200 becomes 139x200, and with the number only, 100x50
    // becomes 100x133.
    const Case cases[] = {
        {false, QSize(600, 300), QSize(600, 300)},
        {false, QSize(300, 50), QSize(300, 133)},
        {false, QSize(100, 200), QSize(139, 200)},
        // Told only the number of messages, the window may be narrow.
        {true, QSize(100, 50), QSize(100, 133)},
    };
    announceThreeMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.numberOnly << " " << c.requested.width() << "x" << c.requested.height());
        // Set before each resize, because the minimum width depends on it.
        model().NewMLevelNumber.set(c.numberOnly);
        form().resize(c.requested);
        EXPECT_EQ(form().size(), c.fitted);
        // At a width of 100 the list would be -21 wide, so it is clamped to 0; otherwise it is the
        // window width minus 121.
        EXPECT_EQ(memo1().geometry(),
                  QRect(120, 0, std::max(0, c.fitted.width() - 121), c.fitted.height() - 2));
    }
}

TEST_F(NewMailWindowGui, ActivationBringsTheWindowBackToTheMiddleWithLaunchReadyAgain) {
    model().EmailProgram.set("C:\\Mail\\mail.exe");
    announceThreeMessages();
    QPushButton& launch = child<QPushButton>(QStringLiteral("Launch"));
    // With the fake process result 2, the click reports failure on the button itself.
    parts.processes.results = {2};
    QTest::mouseClick(&launch, Qt::LeftButton);
    EXPECT_EQ(launch.text(), "Launch Failed");

    // Moved off centre at a new size, the window is centred again on activation using its current
    // size, and the button text is reset.
    form().resize(300, 200);
    form().move(5, 5);
    activate();
    EXPECT_EQ(form().pos(), centreFor(QSize(300, 200)));
    EXPECT_EQ(launch.text(), "Launch Email");
    // Activation reads EmailProgram again, and an empty one disables Launch.
    model().EmailProgram.set("");
    activate();
    EXPECT_FALSE(launch.isEnabled());
}

TEST_F(NewMailWindowGui, DoneForgetsTheListsButTheCloseBoxKeepsThem) {
    AccountsDialogModel& accounts = parts.program.accountsDialog();
    // Both ways hide the window, clear NewMailOpen and stop the animation; only Done empties the
    // account's list, which is refilled at the start of each round so its clearing can be seen.
    for (const bool viaDone : {true, false}) {
        SCOPED_TRACE(viaDone ? "Done" : "close box");
        accounts.Memon[2].set("Dave <dave@example.org>\tBuild is green again\r\n");
        announceThreeMessages();
        if (viaDone) {
            QTest::mouseClick(&child<QPushButton>(QStringLiteral("Done")), Qt::LeftButton);
        } else {
            // close() returns true when the close event is accepted.
            EXPECT_TRUE(form().close());
        }
        EXPECT_FALSE(form().isVisible());
        EXPECT_FALSE(model().NewMailOpen);
        EXPECT_FALSE(parts.timers.timers[TimerId::NewMailAnimation].enabled);
        EXPECT_EQ(accounts.Memon[2].get().empty(), viaDone);
    }
}

}  // namespace
}  // namespace mivo::test

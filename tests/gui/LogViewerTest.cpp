/*
 * These tests check the log viewer window: its layout, how it follows the program's Log while it
 * is open, its Clear Log File button, and how it shows a truncated Log. The Log keeps CR LF line
 * ends and the viewer shows them as plain line breaks; asShown makes that conversion so the two
 * texts can be compared. showLog reaches the viewer the same way the advanced options dialog's
 * Show Log does.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ProgramFixture.h"

namespace mivo::test {
namespace {

class LogViewerWindow : public ProgramFixture {
protected:
    TLogViewer& viewer() { return windows->logViewer(); }
    QPlainTextEdit& logCopy() { return *viewer().findChild<QPlainTextEdit*>("LogCopy"); }
    QPushButton& clear() { return *viewer().findChild<QPushButton*>("Clear"); }
    Log& log() { return parts.program.log(); }
    // The advanced options dialog's "Show Log".
    void showLog() { parts.program.logViewerBehaviour().ShowLog(); }
    // What a person sees: the Log with its CR LF as line breaks.
    static QString asShown(const std::string& text) {
        return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // A view too short to scroll has both value and maximum at 0, so a maximum above zero is
    // required before the view counts as at its end.
    bool atEnd() {
        const QScrollBar& bar = *logCopy().verticalScrollBar();
        return bar.maximum() > 0 && bar.value() == bar.maximum();
    }
};

TEST_F(LogViewerWindow, TheTextFillsTheWindowUnderClearLogFileAtItsTopEdge) {
    EXPECT_EQ(viewer().windowTitle(), "LogViewer");
    EXPECT_TRUE(logCopy().isReadOnly());
    EXPECT_EQ(logCopy().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(clear().text(), "Clear Log File");
    // The button's written size of 89 by 17 grows with the process's layout scale; scaled applies
    // that scale.
    EXPECT_EQ(clear().size(), scaled(QSize(89, 17)));
    // The caption's advance plus 6 pixels must fit within the button's width.
    EXPECT_LE(clear().fontMetrics().horizontalAdvance(clear().text()) + 6, clear().width())
        << "caption clipped";

    // Opened, a line of a conversation fits on one line, a screenful of
    // them one under another.
    viewer().show();
    const QFontMetrics metrics = logCopy().fontMetrics();
    const QString line =
        QStringLiteral("+OK POP3 server ready <1896.697170952@localhost>  (12:34:56)");
    EXPECT_GE(logCopy().viewport()->width(), metrics.horizontalAdvance(line));
    // The viewport must hold at least 15 lines in the font's line spacing.
    EXPECT_GE(logCopy().viewport()->height(), 15 * metrics.lineSpacing());

    // The layout is checked at the opened size and at two smaller sizes, the last 120 by 80, where
    // the text must still sit under the button and reach the window's bottom edge.
    for (const QSize size : {viewer().size(), QSize(400, 300), QSize(120, 80)}) {
        viewer().resize(size);
        EXPECT_EQ(clear().y(), 0);
        EXPECT_EQ(logCopy().x(), 0);
        EXPECT_EQ(logCopy().width(), viewer().width());
        EXPECT_EQ(logCopy().geometry().bottom(), viewer().rect().bottom());
        EXPECT_FALSE(clear().geometry().intersects(logCopy().geometry()))
            << "over the text at " << size.width() << " x " << size.height();
    }
}

TEST_F(LogViewerWindow, FollowsTheLogAtItsEndUntilClosedAndShowLogBringsEverythingIn) {
    log().append("Timer Activated!!");
    showLog();
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(logCopy().toPlainText(), asShown(log().text()));
    // Sixty more lines are more than the view can hold, so it scrolls and can be checked for
    // sitting at its end.
    for (int i = 1; i <= 60; ++i) {
        log().append("line " + std::to_string(i));
    }
    EXPECT_EQ(logCopy().toPlainText(), asShown(log().text()));
    EXPECT_TRUE(atEnd());
    viewer().grab().save(screenshotPath("log-viewer.png"));

    // Someone reading older lines is not pulled away from them.
    QScrollBar& bar = *logCopy().verticalScrollBar();
    // Moving the scroll bar off its maximum stands for a reader looking at older lines; the append
    // must add text without moving the scroll bar.
    bar.setValue(3);
    log().append("while reading");
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(logCopy().toPlainText(), asShown(log().text()));

    EXPECT_TRUE(viewer().close());
    EXPECT_FALSE(model().logViewerOpen);
    // A closed viewer is not updated; showLog then loads the whole Log again and scrolls to its
    // end.
    log().append("after closing");
    EXPECT_FALSE(logCopy().toPlainText().contains("after closing"));
    showLog();
    EXPECT_EQ(logCopy().toPlainText(), asShown(log().text()));
    EXPECT_TRUE(atEnd());
}

TEST_F(LogViewerWindow, ClearLogFileLeavesTheSameSingleLineInTheLogAndTheViewer) {
    for (int i = 0; i < 30; ++i) {
        log().append("old line");
    }
    showLog();
    QTest::mouseClick(&clear(), Qt::LeftButton);
    // Clearing leaves one line in the Log ending in CR LF, and the viewer shows the same line
    // ending in a plain line break.
    EXPECT_EQ(log().text(), "Log is cleared.\r\n");
    EXPECT_EQ(logCopy().toPlainText(), "Log is cleared.\n");
    log().append("next");
    EXPECT_EQ(logCopy().toPlainText(), "Log is cleared.\nnext\n");
}

TEST_F(LogViewerWindow, ATruncatedLogIsShownAsItIsNow) {
    showLog();
    // The 16000-character append makes the Log truncate itself; the viewer shows the Log's new
    // text, which starts with the truncation notice.
    log().append(std::string(16000, 'x'));
    EXPECT_TRUE(logCopy().toPlainText().startsWith("The Log was truncated on "));
    EXPECT_EQ(logCopy().toPlainText(), asShown(log().text()));
}

}  // namespace
}  // namespace mivo::test

// Every window, whatever the screen's scale and the desktop's font: each
// caption fits its control, no control lies over another, none reaches past
// the window's edge. The test binary also runs on a screen scaled by two and
// with a large desktop font (tests/gui/CMakeLists.txt), and leaves a picture
// of each window from every run.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>
#include <string>
#include <vector>

#include "HelpWindow.h"
#include "ProgramFixture.h"

namespace mivo::test {
namespace {

std::string nameOf(const QWidget& widget) {
    return widget.objectName().toStdString() + " (" + widget.metaObject()->className() + ")";
}

// A plain frame is decoration (a divider, a bevel around stripes): what
// lies inside it is the point.
bool isDecoration(const QWidget& widget) {
    return widget.metaObject() == &QFrame::staticMetaObject;
}

// Where a label's words are drawn, or the whole label when it shows a
// picture: the words may share their box's empty corners with another
// control, as in the written layout.
QRect occupiedArea(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (label == nullptr || label->text().isEmpty()) {
        return widget.geometry();
    }
    const int flags =
        static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->fontMetrics()
        .boundingRect(label->contentsRect(), flags, label->text())
        .translated(label->pos());
}

// The part of a button its caption is drawn in.
QRect captionArea(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
    }
    return button.style()->subElementRect(element, &option, &button);
}

void expectCaptionFits(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget);
        label != nullptr && !label->text().isEmpty()) {
        const QRect words = occupiedArea(*label).translated(-label->pos());
        EXPECT_TRUE(label->rect().contains(words))
            << nameOf(widget) << ": \"" << label->text().toStdString() << "\" needs "
            << words.width() << " x " << words.height() << ", has " << label->width() << " x "
            << label->height();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget);
        button != nullptr && !button->text().isEmpty()) {
        // The ink, not the advance: a full stop's room to the next letter
        // may go.
        const QFontMetrics metrics = button->fontMetrics();
        const QRect area = captionArea(*button);
        EXPECT_LE(metrics.tightBoundingRect(button->text()).right() + 1, area.width())
            << nameOf(widget) << ": \"" << button->text().toStdString() << "\" cut";
        EXPECT_LE(metrics.ascent() + metrics.descent(), button->height())
            << nameOf(widget) << ": \"" << button->text().toStdString() << "\" cut";
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget); group != nullptr) {
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width())
            << nameOf(widget);
    }
}

// The controls directly on `parent` that can be seen, and those of the
// group boxes among them, each list checked on its own.
void expectFits(const QWidget& window, const QWidget& parent) {
    std::vector<const QWidget*> shown;
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->isVisibleTo(&window) ||
            isDecoration(*widget)) {
            continue;
        }
        shown.push_back(widget);
        expectCaptionFits(*widget);
        EXPECT_TRUE(parent.rect().contains(widget->geometry()))
            << nameOf(*widget) << " reaches past the edge of " << nameOf(parent);
        if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
            expectFits(window, *widget);
        }
    }
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            EXPECT_FALSE(occupiedArea(*shown[a]).intersects(occupiedArea(*shown[b])))
                << nameOf(*shown[a]) << " and " << nameOf(*shown[b]) << " overlap in "
                << nameOf(window);
        }
    }
}

class WindowFit : public ProgramFixture {
protected:
    struct Case {
        const char* picture;
        std::function<QWidget&(WindowFit&)> bringUp;
    };
    static std::vector<Case> cases();
};

std::vector<WindowFit::Case> WindowFit::cases() {
    return {
        {"window-main.png",
         [](WindowFit& t) -> QWidget& {
             t.ubo().show();
             return t.ubo();
         }},
        {"window-accounts.png",
         [](WindowFit& t) -> QWidget& {
             AccountsDialogModel& accounts = t.parts.program.accountsDialog();
             accounts.Errors.set("(1)Enter Password\r\n");
             t.parts.program.accountsDialogBehaviour().Show();
             return t.windows->accountsDialog();
         }},
        {"window-advanced-options.png",
         [](WindowFit& t) -> QWidget& {
             t.windows->advancedOptions().show();
             return t.windows->advancedOptions();
         }},
        {"window-log-viewer.png",
         [](WindowFit& t) -> QWidget& {
             t.parts.program.log().append("+OK POP3 server ready");
             t.parts.program.logViewerBehaviour().ShowLog();
             return t.windows->logViewer();
         }},
        {"window-new-mail.png",
         [](WindowFit& t) -> QWidget& {
             t.model().EmailProgram.set("thunderbird");
             t.parts.program.newMailWindow().Memo1.set(
                 "    ann@localhost  Wed Jan 03 09:05:07 2001\r\nbob\tLunch on Friday?\r\n");
             t.parts.program.newMailWindowBehaviour().Show();
             t.parts.timers.tick(TimerId::NewMailAnimation);
             return t.windows->newMailWindow();
         }},
        {"window-urgent-notice.png",
         [](WindowFit& t) -> QWidget& {
             t.parts.program.urgentNoticeBehaviour().Show();
             t.parts.program.urgentNotice().Button1Visible.set(true);
             return t.windows->urgentNotice();
         }},
        {"window-directory-chooser.png",
         [](WindowFit& t) -> QWidget& {
             t.windows->directoryChooser().show();
             return t.windows->directoryChooser();
         }},
        {"window-uninstall.png",
         [](WindowFit& t) -> QWidget& {
             t.parts.program.uninstallWindow().DONEVisible.set(true);
             t.windows->uninstallWindow().show();
             return t.windows->uninstallWindow();
         }},
        {"window-help.png",
         [](WindowFit& t) -> QWidget& {
             t.ubo().show();
             t.parts.ui.showHelp();
             return *t.parts.ui.helpWindow();
         }},
    };
}

TEST_F(WindowFit, EveryCaptionFitsAndNoControlLiesOverAnother) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.picture);
        QWidget& window = c.bringUp(*this);
        ASSERT_TRUE(window.isVisible());
        // Scroll bars come and go from posted events, as in the program.
        QCoreApplication::processEvents();
        expectFits(window, window);
        window.grab().save(screenshotPath(c.picture));
        window.hide();
    }
}

}  // namespace
}  // namespace mivo::test

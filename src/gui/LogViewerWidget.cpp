// TLogViewer, the log viewer.
#include "LogViewerWidget.h"

#include <QHideEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>

#include "MemoBinding.h"
#include "QtUi.h"
#include "WindowSetup.h"

namespace mivo {

namespace {
constexpr int kClearWidth = 89;
constexpr int kClearHeight = 17;
constexpr int kClearGap = 2;
}  // namespace

TLogViewer::TLogViewer(Program& program, QtUi& ui)
    : QWidget(nullptr, Qt::Window), m_handlers(program.logViewerBehaviour()) {
    setUpWindow(*this, "LogViewer", "LogViewer", outerSize());
    m_logCopy.setObjectName(QStringLiteral("LogCopy"));
    m_logCopy.setReadOnly(true);
    m_logCopy.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_clear.setObjectName(QStringLiteral("Clear"));
    m_clear.setText(QStringLiteral("Clear Log File"));
    bindMemo(m_logCopy, program.logViewer().LogCopy);
    LogViewer& handlers = m_handlers;
    connect(&m_clear, &QPushButton::clicked, this, [&handlers] { handlers.ClearClick(); });
    layOut();
    // Creation step: centre on the screen.
    centreOnScreen(*this, outerSize(), ui);
}

QSize TLogViewer::outerSize() {
    // Wide enough for a Log line of a conversation, a screenful of them
    // high: the 249 x 228 of old showed a few words of each line.
    return QSize(560, 380);
}

void TLogViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opened afresh, the viewer shows the newest lines, wherever its reader
    // had scrolled to when it was closed; from there it follows the end.
    if (!event->spontaneous()) {
        QScrollBar& bar = *m_logCopy.verticalScrollBar();
        bar.setValue(bar.maximum());
    }
}

void TLogViewer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising is the window system's hide; only the window's own counts.
    if (!event->spontaneous()) {
        m_handlers.FormHide();
    }
}

void TLogViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TLogViewer::layOut() {
    // The button has the top edge to itself, at its right where the eye
    // looks for it; laid over the text it hid the ends of the first lines.
    const int scrollBarWidth = m_logCopy.verticalScrollBar()->sizeHint().width();
    const int right = width() - m_logCopy.frameWidth() - scrollBarWidth;
    m_clear.setGeometry(std::max(0, right - scaled(kClearWidth)), 0, scaled(kClearWidth),
                        scaled(kClearHeight));
    const int textTop = scaled(kClearHeight + kClearGap);
    m_logCopy.setGeometry(0, textTop, width(), std::max(0, height() - textTop));
}

}  // namespace mivo

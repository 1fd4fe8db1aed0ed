/*
 * Builds a help window in which a text browser fills everything under a row of Contents, Back and
 * Forward buttons. The buttons drive the browser's history, and the browser's backwardAvailable
 * and forwardAvailable signals enable Back and Forward, so their state follows the history. Pages
 * come from the qrc help resources and are styled with a default style sheet whose sizes go
 * through the layout scale. Each page change puts the page's title into the window's caption, and
 * showContents loads the contents page and brings the window forward.
 */
#include "HelpWindow.h"

#include <QFont>
#include <QResizeEvent>
#include <QTextDocument>
#include <algorithm>

#include "WindowSetup.h"

namespace mivo {

namespace {

constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 4;
// The pages begin under the button row with a margin above and below it: 23 + 2 × 4 = 31 layout
// pixels.
constexpr int kPagesTop = kButtonHeight + 2 * kMargin;

// The panel's 11-pixel face suits captions, not pages of reading.
constexpr int kTextPixelSize = 13;

constexpr int kPageMargin = 12;
// The headings' sizes grow with the text's.
QString pageStyle() {
    return QStringLiteral(
               "h1 { font-size: %1px; color: #1f3f7f; }"
               "h2 { font-size: %2px; color: #1f3f7f; margin-top: %3px; }"
               "table { border-collapse: collapse; border-color: #b8c0d0; }"
               "td, th { border-width: 1px; border-style: solid; border-color: #b8c0d0; }"
               "th { background-color: #e4e8f0; text-align: left; }"
               "code, pre { font-family: monospace; }")
        .arg(scaled(20))
        .arg(scaled(16))
        .arg(scaled(14));
}

void setUpButton(QPushButton& button, const char* name, const char* caption, int left) {
    // The button gets its position and size in layout pixels through place, all in one row at the
    // top margin.
    place(button, QString::fromLatin1(name), left, kMargin, kButtonWidth, kButtonHeight);
    button.setText(QString::fromLatin1(caption));
}

}  // namespace

HelpWindow::HelpWindow(const UiPort& ui) : QWidget(nullptr, Qt::Window) {
    setUpWindow(*this, "Help", "Mivo Help", outerSize());
    setUpButton(m_contents, "Contents", "Contents", kMargin);
    // Each button starts one margin after the previous one, giving lefts of 4, 78 and 152.
    setUpButton(m_back, "Back", "Back", 2 * kMargin + kButtonWidth);
    setUpButton(m_forward, "Forward", "Forward", 3 * kMargin + 2 * kButtonWidth);
    // Back and Forward start disabled, since there is no history yet; the availability signals
    // connected below turn them on.
    m_back.setEnabled(false);
    m_forward.setEnabled(false);

    m_pages.setObjectName(QStringLiteral("Pages"));
    QFont text = m_pages.font();
    text.setPixelSize(scaled(kTextPixelSize));
    m_pages.setFont(text);
    m_pages.document()->setDocumentMargin(scaled(kPageMargin));
    m_pages.document()->setDefaultStyleSheet(pageStyle());
    // Every link leads to another page of the help; nothing leaves it.
    m_pages.setOpenExternalLinks(false);

    connect(&m_contents, &QPushButton::clicked, this,
            [this] { m_pages.setSource(contentsPage()); });
    connect(&m_back, &QPushButton::clicked, &m_pages, &QTextBrowser::backward);
    connect(&m_forward, &QPushButton::clicked, &m_pages, &QTextBrowser::forward);
    connect(&m_pages, &QTextBrowser::backwardAvailable, &m_back, &QPushButton::setEnabled);
    connect(&m_pages, &QTextBrowser::forwardAvailable, &m_forward, &QPushButton::setEnabled);
    // The caption follows each page change, including those made by links and by Back and Forward.
    connect(&m_pages, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(QStringLiteral("Mivo Help - ") + m_pages.documentTitle()); });

    layOut();
    centreOnScreen(*this, outerSize(), ui);
}

QUrl HelpWindow::contentsPage() {
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

QSize HelpWindow::outerSize() {
    return QSize(640, 560);
}

// Setting the source on each call returns to the contents even if the window was left on another
// page; raise and activateWindow bring an already open window in front.
void HelpWindow::showContents() {
    m_pages.setSource(contentsPage());
    show();
    raise();
    activateWindow();
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void HelpWindow::layOut() {
    const int pagesTop = scaled(kPagesTop);
    // The max keeps the height from going negative when the window is shorter than the button row.
    m_pages.setGeometry(0, pagesTop, width(), std::max(0, height() - pagesTop));
}

}  // namespace mivo

/*
 * These tests drive the help window that the program under the fixture builds, and a test without
 * the fixture checks the help pages themselves. The fixture tests open the window over the main
 * window on a first start and from the Help button, walk its history with Back, Forward and
 * Contents, and check that a browser that will not start is reported in a message box with no
 * parent. The page test reads every page in the help resources, following links breadth-first from
 * the contents page. linksOf parses each page through QTextDocument, so links and anchors are
 * exactly what Qt's rich-text reader finds.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "HelpWindow.h"
#include "ProgramFixture.h"
#include "ProgramRun.h"

namespace mivo::test {
namespace {

class HelpPages : public ProgramFixture {
protected:
    HelpWindow* help() { return parts.ui.helpWindow(); }
    // Each lookup is by object name and dereferenced unchecked, so the names must match the ones
    // HelpWindow gives its children.
    QTextBrowser& pages() { return *help()->findChild<QTextBrowser*>("Pages"); }
    QPushButton& button(const char* name) { return *help()->findChild<QPushButton*>(name); }
    // Clicks a button of the main window, found by the fixture's control lookup, not one of the
    // help window's own.
    void click(const char* mainWindowButton) {
        QTest::mouseClick(&control<QPushButton>(mainWindowButton), Qt::LeftButton);
    }
};

// Every link of a page, and every anchor it offers to links from elsewhere.
struct PageLinks {
    QList<QUrl> links;
    QSet<QString> anchors;
};

// A page that cannot be opened only records a failed expectation; readAll then yields nothing, so
// the page gives no links and no anchors.
PageLinks linksOf(const QString& page) {
    QFile file(page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    PageLinks found;
    // A fragment is a run of one character format, so a link split across formats appears once per
    // run in links; the caller's reached set makes repeats harmless.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.anchorHref().isEmpty()) {
                found.links.append(QUrl(format.anchorHref()));
            }
            for (const QString& name : format.anchorNames()) {
                found.anchors.insert(name);
            }
        }
    }
    return found;
}

TEST_F(HelpPages, AFirstStartAndTheHelpButtonOpenTheContents) {
    // No settings yet: the start-up asked for the help for the new user. It
    // opens when the main window has come up, over it, not under it.
    ASSERT_NE(help(), nullptr);
    EXPECT_FALSE(help()->isVisible());
    showMainWindow(ubo(), parts.ui);
    EXPECT_TRUE(help()->isVisible());
    // Activation arrives through the event loop, so qWaitFor keeps processing events until the
    // help window is active or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == help(); }));
    EXPECT_EQ(pages().source(), HelpWindow::contentsPage());

    // Leaving the contents page first shows that the Help button goes back to the contents rather
    // than just re-showing the last page read.
    pages().setSource(QUrl(QStringLiteral("qrc:/help/accounts.html")));
    help()->hide();
    click("Help");
    EXPECT_TRUE(help()->isVisible());
    EXPECT_EQ(pages().source(), HelpWindow::contentsPage());
    EXPECT_EQ(help()->windowTitle(), "Mivo Help - Contents");
    EXPECT_TRUE(pages().toPlainText().contains("Getting started"));
    EXPECT_EQ(model().Log.get().find("help"), std::string::npos) << "nothing is logged";
    help()->grab().save(screenshotPath("help-contents.png"));
}

TEST_F(HelpPages, BackAndForwardRetraceTheReadersSteps) {
    showMainWindow(ubo(), parts.ui);
    // Back starts disabled because the contents page is the first entry in the history.
    EXPECT_FALSE(button("Back").isEnabled());
    pages().setSource(QUrl(QStringLiteral("qrc:/help/advanced-options.html")));
    EXPECT_EQ(help()->windowTitle(), "Mivo Help - Advanced Options");
    help()->grab().save(screenshotPath("help-advanced-options.png"));

    QTest::mouseClick(&button("Back"), Qt::LeftButton);
    EXPECT_EQ(pages().source(), HelpWindow::contentsPage());
    ASSERT_TRUE(button("Forward").isEnabled());
    QTest::mouseClick(&button("Forward"), Qt::LeftButton);
    EXPECT_EQ(pages().source().fileName(), "advanced-options.html");
    QTest::mouseClick(&button("Contents"), Qt::LeftButton);
    EXPECT_EQ(pages().source(), HelpWindow::contentsPage());
}

TEST(HelpPageLinks, EveryLinkLeadsToAPageOrPlaceAndEveryPageCanBeReached) {
    // The leading colon makes QDir read Qt's compiled-in resources, not the file system.
    const QDir folder(QStringLiteral(":/help"));
    QSet<QString> pageNames;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        pageNames.insert(name);
    }
    ASSERT_TRUE(pageNames.contains(HelpWindow::contentsPage().fileName()));

    // Starting from the contents page, each page enters reached once and is queued once, so each
    // page's links are read once and cycles between pages end.
    QSet<QString> reached{HelpWindow::contentsPage().fileName()};
    QList<QString> toRead{HelpWindow::contentsPage().fileName()};
    while (!toRead.isEmpty()) {
        const QString page = toRead.takeFirst();
        for (const QUrl& link : linksOf(folder.filePath(page)).links) {
            SCOPED_TRACE(page.toStdString() + " -> " + link.toString().toStdString());
            ASSERT_TRUE(link.isRelative()) << "a link out of the help";
            // A link holding only a fragment, such as "#top", has an empty path and points into
            // the page it is on, so the target is that page.
            const QString target = link.path().isEmpty() ? page : link.path();
            ASSERT_TRUE(pageNames.contains(target)) << "no such page";
            if (link.hasFragment()) {
                // The target page is parsed again for its anchors, which also covers a fragment
                // that points into the same page.
                EXPECT_TRUE(linksOf(folder.filePath(target)).anchors.contains(link.fragment()))
                    << "no such place on the page";
            }
            if (!reached.contains(target)) {
                reached.insert(target);
                toRead.append(target);
            }
        }
    }
    // Equal sets mean that every .html file in the folder was reached from the contents page by
    // some chain of links.
    EXPECT_EQ(reached, pageNames) << "a page no link leads to";
}

TEST_F(HelpPages, ABrowserThatCannotStartIsReportedInABoxOfItsOwn) {
    // The command template has the browser path and %1, which is the placeholder the address
    // fills, each in double quotes.
    parts.processes.browser = "\"/opt/web/browse\" \"%1\"";
    parts.processes.results = {2, 2};
    click("WebLaunch");

    QMessageBox* box = nullptr;
    // The box has no parent, so it is found among the top-level widgets; the last visible
    // QMessageBox in the list is kept.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMessageBox*>(window);
            candidate && window->isVisible()) {
            box = candidate;
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowTitle(), "Your browser is not working");
    // The quotes of the template are gone and %1 has become the program's address, set between a
    // backtick and an apostrophe.
    EXPECT_EQ(box->text(),
              "I could not launch your web browser with the command ` /opt/web/browse "
              "http://www.mivo.example.org/ '.");
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    // The click has returned: the box waits on its own.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box->grab().save(screenshotPath("browser-not-working.png"));
    // Cancel is pressed on the box itself because nothing is waiting on it in a modal loop.
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
}

}  // namespace
}  // namespace mivo::test

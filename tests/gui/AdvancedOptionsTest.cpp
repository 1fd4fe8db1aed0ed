// The advanced options dialog through its widgets: layout, clicks, the
// ways it closes and its file dialogs.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ProgramFixture.h"

namespace mivo::test {
namespace {

// Push buttons are clicked at their centre; other buttons at x=6, mid-height, e.g. (6, 10) for one
// 21 pixels high, so the click toggles them however wide the caption is.
void clickButton(QAbstractButton& button) {
    // Check boxes and radio buttons take clicks on their indicator.
    const QPoint at = qobject_cast<QPushButton*>(&button) != nullptr
                          ? button.rect().center()
                          : QPoint(6, button.height() / 2);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, at);
}

// Picks through the popup the way a user does, clicking the row's centre in the list's viewport,
// so the box reacts as to a real choice rather than to setCurrentIndex.
void pickEntry(QComboBox& box, int index) {
    box.showPopup();
    QAbstractItemView& list = *box.view();
    const QRect entry = list.visualRect(list.model()->index(index, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
}

// Fixture for the advanced options dialog; find looks controls up by object name inside the dialog
// and throws, so a renamed control fails the test under its name instead of crashing on null.
class AdvancedOptionsWindow : public ProgramFixture {
protected:
    TAdvancedOptions& dialog() { return windows->advancedOptions(); }
    AdvancedOptionsModel& options() { return parts.program.advancedOptions(); }

    template <typename Control>
    Control& find(const QString& name) {
        Control* found = dialog().findChild<Control*>(name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name.toStdString());
        }
        return *found;
    }

    // Opens the dialog with the main window's Button5; the ASSERT only returns from open, so the
    // calling test carries on after a failure.
    void open() {
        clickButton(control<QPushButton>("Button5"));
        ASSERT_TRUE(dialog().isVisible());
    }
};

// How far the caption's ink reaches inside a check box or radio button.
int captionInkRight(QAbstractButton& button) {
    // Builds the style option the way the button paints itself, asks the style for the caption's
    // area, and adds the text's tight ink width to that area's left edge.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    const QRect contents = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, &button);
    return contents.left() + button.fontMetrics().tightBoundingRect(button.text()).right();
}

struct Caption {
    const char* name;
    const char* text;
};
// Each control with the caption it must show; the two empty texts belong to line edits, whose text
// is not compared, only their height.
const Caption kCaptions[] = {
    {"Label2", "When new email arrives:"},
    {"ShowAll", "Ignore rules, show all emails"},
    {"UseRule", "Use rules"},
    {"Label3", "Level of Detail on New Mail Window"},
    {"NewMLevelNumber", "Number of email"},
    {"RadioButton1", "From and Subject"},
    {"StartMinimized", "Start Mivo in Minimized Mode."},
    {"Label5", "Show in"},
    {"Taskbartray", "Taskbar tray"},
    {"Taskbarbutton", "Taskbar button"},
    {"Label6", "Email program:"},
    {"EmailProgram", ""},
    {"Browse", "Browse"},
    {"Label1",
     "Add notification to the New Message window if the text (left) is found in the field "
     "(right)."},
    {"Label4", "U\nR\nG\nE\nN\nT"},
    {"Label7", "DL"},
    {"Label8", "DEL"},
    {"Label10", "Program to run, append %s for tmp downloaded filename"},
    {"NoticeAll", "If none match, show notice of new email"},
    {"Label9", "Temp Directory(Downloads):"},
    {"TEMPDIR", ""},
    {"Button2", "Browse"},
    {"Button1", "Show Log"},
    {"OK", "OK"},
    {"Cancel", "Cancel"},
};

// Checks the fixed 474×246 window without resize, minimise or maximise, then, once the dialog is
// shown and its geometry is final, that every caption fits and no placed control overlaps another
// or leaves the window.
TEST_F(AdvancedOptionsWindow, EveryControlShowsItsWholeCaptionInsideTheWindowWithoutOverlap) {
    EXPECT_EQ(dialog().size(), QSize(474, 246));
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize());
    EXPECT_EQ(dialog().windowTitle(), "Advanced Options");
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowMaximizeButtonHint);
    open();

    std::vector<QWidget*> placed;
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE(c.name);
        QWidget& widget = find<QWidget>(QString::fromLatin1(c.name));
        placed.push_back(&widget);
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            EXPECT_EQ(label->text(), c.text);
            // The text is laid out word-wrapped in the contents rect; text needing more lines than
            // fit grows the box past the rect and fails containment.
            const QRect ink = label->fontMetrics().boundingRect(
                label->contentsRect(), label->alignment() | Qt::TextWordWrap, label->text());
            EXPECT_TRUE(label->contentsRect().contains(ink)) << "caption clipped";
        } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
            EXPECT_EQ(edit->height(), 21);
        } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
            EXPECT_EQ(button->text(), c.text);
            // Allows 6 pixels beside the text: a caption 60 pixels wide needs a button at least 66
            // wide.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width())
                << "caption clipped";
        } else if (auto* box = qobject_cast<QAbstractButton*>(&widget)) {
            EXPECT_EQ(box->text(), c.text);
            EXPECT_LT(captionInkRight(*box), box->width()) << "caption clipped";
        }
    }
    // Adds the seven controls of each rule row, named by column plus rule number, e.g. Edit2, to
    // the overlap check.
    for (int rule = 1; rule <= kRuleCount; ++rule) {
        for (const char* column :
             {"Urgent", "Edit", "SelectBox", "DL", "DEL", "RunFile", "Browse"}) {
            placed.push_back(&find<QWidget>(QString::fromLatin1(column) + QString::number(rule)));
        }
    }
    const QRect client = dialog().rect();
    // Every pair is compared in both orders, skipping a widget against itself; each rect is mapped
    // into dialog coordinates, as controls may sit inside nested containers.
    for (QWidget* a : placed) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->isVisible());
        const QRect area(a->mapTo(&dialog(), QPoint(0, 0)), a->size());
        EXPECT_TRUE(client.contains(area)) << "outside the window";
        for (QWidget* b : placed) {
            const QRect other(b->mapTo(&dialog(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(a == b || !area.intersects(other)) << b->objectName().toStdString();
        }
    }
    // The media file's row is kept but never offered.
    for (const char* hidden : {"Label11", "Media", "Browse5"}) {
        EXPECT_FALSE(find<QWidget>(QString::fromLatin1(hidden)).isVisible()) << hidden;
    }
    // The vertical URGENT heading of Label4 is drawn in red.
    EXPECT_EQ(find<QLabel>("Label4").palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Each rule's field list is read-only, holds the 14 header field names in order, and opens tall
// enough to show them all: the viewport must be at least 14 times the first row's height, with no
// scroll bar.
TEST_F(AdvancedOptionsWindow, RuleFieldListsOfferTheFourteenHeaderFieldsAllAtOnce) {
    open();
    for (int rule = 1; rule <= kRuleCount; ++rule) {
        SCOPED_TRACE(rule);
        QComboBox& box = find<QComboBox>(QStringLiteral("SelectBox%1").arg(rule));
        EXPECT_FALSE(box.isEditable());
        ASSERT_EQ(box.count(), 14);
        for (int index = 0; index < 14; ++index) {
            EXPECT_EQ(box.itemText(index).toStdString(), kHeaderFieldNames.at(index));
        }
        EXPECT_EQ(box.currentIndex(), 0);  // the start-up leaves every rule at "no rule"
        // The scroll bar's visibility is only meaningful while the popup is shown, so it is opened
        // and closed again for each rule.
        box.showPopup();
        EXPECT_FALSE(box.view()->verticalScrollBar()->isVisible());
        EXPECT_GE(box.view()->viewport()->height(), 14 * box.view()->sizeHintForRow(0));
        box.hidePopup();
    }
}

// Picking a field switches the dialog to Use rules, the number-only detail level switches back to
// Show all, and OK writes every edit into the model.
TEST_F(AdvancedOptionsWindow, ClicksFollowTheRulesOfTheDialogAndOKTakesThemBack) {
    open();
    QRadioButton& showAll = find<QRadioButton>("ShowAll");
    QRadioButton& useRule = find<QRadioButton>("UseRule");
    ASSERT_TRUE(showAll.isChecked());

    // Picking a field in rule 2 selects the rule mode as a side effect.
    pickEntry(find<QComboBox>("SelectBox2"), 3);  // "From"
    EXPECT_EQ(find<QComboBox>("SelectBox2").currentText(), "From");
    EXPECT_TRUE(useRule.isChecked());
    EXPECT_FALSE(showAll.isChecked());

    // The number-only detail level forces Ignore rules back on and leaves From and Subject
    // unchecked.
    clickButton(find<QRadioButton>("NewMLevelNumber"));
    EXPECT_TRUE(showAll.isChecked());
    EXPECT_FALSE(useRule.isChecked());
    EXPECT_FALSE(find<QRadioButton>("RadioButton1").isChecked());
    clickButton(showAll);  // a selected radio button stays selected
    EXPECT_TRUE(showAll.isChecked());

    clickButton(useRule);
    QTest::keyClicks(&find<QLineEdit>("Edit2"), "invoice");
    clickButton(find<QCheckBox>("DEL2"));
    QTest::keyClicks(&find<QLineEdit>("EmailProgram"), "mutt");
    // The click clears the tray choice, which after OK leaves trayIcon false.
    clickButton(find<QCheckBox>("Taskbartray"));
    clickButton(find<QPushButton>("OK"));

    EXPECT_FALSE(dialog().isVisible());
    // The main window's button gets back its caption, leading space included, once the dialog
    // closes.
    EXPECT_EQ(control<QPushButton>("Button5").text(), " Adv. Options");
    // The model indexes rules from 1: En[2] and SBn[2] belong to the second row.
    EXPECT_EQ(model().En[2].get(), "invoice");
    EXPECT_EQ(model().SBn[2].itemIndex.get(), 3);
    EXPECT_TRUE(model().DELn[2].get());
    EXPECT_TRUE(model().UseRule);
    EXPECT_TRUE(model().NewMLevelNumber.get());
    EXPECT_EQ(model().EmailProgram.get(), "mutt");
    EXPECT_FALSE(model().trayIcon);
}

// Escape acts as Cancel: the typed " -x" is dropped and the open flag clears; the window's close
// box instead keeps the edit, as OK does.
TEST_F(AdvancedOptionsWindow, EscapePressesCancelAndTheCloseBoxAppliesLikeOK) {
    model().EmailProgram.set("mutt");
    open();
    QLineEdit& emailProgram = find<QLineEdit>("EmailProgram");
    emailProgram.setFocus();
    QTest::keyClick(&emailProgram, Qt::Key_End);
    QTest::keyClicks(&emailProgram, " -x");
    QTest::keyClick(&emailProgram, Qt::Key_Escape);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(model().EmailProgram.get(), "mutt");
    EXPECT_FALSE(model().advancedOptionsOpen);

    // The field shows "mutt" again, as Cancel restored it, so End plus " -x" gives "mutt -x".
    open();
    QTest::keyClick(&emailProgram, Qt::Key_End);
    QTest::keyClicks(&emailProgram, " -x");
    // close() returning true means the dialog does not refuse to close.
    EXPECT_TRUE(dialog().close());
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(model().EmailProgram.get(), "mutt -x");
    EXPECT_EQ(control<QPushButton>("Button5").text(), " Adv. Options");
}

// Show Log opens the log viewer holding a copy of the program's log; the Browse beside the temp
// directory opens the directory chooser.
TEST_F(AdvancedOptionsWindow, ShowLogAndTheDirectoryBrowseOpenTheirWindows) {
    open();
    clickButton(find<QPushButton>("Button1"));
    EXPECT_TRUE(windows->logViewer().isVisible());
    EXPECT_TRUE(model().logViewerOpen);
    EXPECT_EQ(parts.program.logViewer().LogCopy.get(), parts.program.log().text());
    clickButton(find<QPushButton>("Button2"));
    EXPECT_TRUE(windows->directoryChooser().isVisible());
}

// Fills every rule with sample values, turns rule mode on and saves a picture of the opened
// dialog; `rules` has three entries, one per rule index.
TEST_F(AdvancedOptionsWindow, PictureWithRulesFilledIn) {
    const struct {
        const char* text;
        int field;
        bool urgent, download, remove;
        const char* program;
    } rules[] = {{"Jane Boss", 3, true, true, false, "/usr/bin/notify-send %s"},
                 {"invoice", 8, false, true, true, "/usr/local/bin/file-invoice %s"},
                 {"", 0, false, false, false, ""}};
    for (int rule = 1; rule <= kRuleCount; ++rule) {
        const auto& r = rules[rule - 1];
        model().En[rule].set(r.text);
        model().SBn[rule].itemIndex.set(r.field);
        model().Urgentn[rule].set(r.urgent);
        model().DLn[rule].set(r.download);
        model().DELn[rule].set(r.remove);
        model().RunFilen[rule].set(r.program);
    }
    model().UseRule = true;
    model().EmailProgram.set("/usr/bin/thunderbird");
    open();
    EXPECT_TRUE(find<QRadioButton>("UseRule").isChecked());
    // Field index 3 shows as From.
    EXPECT_EQ(find<QComboBox>("SelectBox1").currentText(), "From");
    EXPECT_EQ(find<QLineEdit>("TEMPDIR").text(), "/home/me/.cache/mivo");
    dialog().grab().save(screenshotPath("advanced-options.png"));
}

// Runs `act` on the file dialog once it is up, and closes it if `act` did not.
void whenFileDialogOpens(std::function<void(QFileDialog&)> act) {
    // The zero-delay timer fires once the event loop turns, which is inside the modal loop the
    // click starts, so the dialog is then the active modal widget. Rejecting a dialog that `act`
    // left open lets the click return instead of blocking the test.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (fileDialog == nullptr) {
            ADD_FAILURE() << "no file dialog";
            return;
        }
        act(*fileDialog);
        if (fileDialog->isVisible()) {
            fileDialog->reject();
        }
    });
}

// Presses Open in Qt's own widget-based file dialog, found by its object name; the button must be
// enabled, which needs a valid selection.
void pressOpen(QFileDialog& fileDialog) {
    auto* buttons = fileDialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->click();
}

// Names listed under the view's current root; the list stays empty until the directory has loaded,
// which is why callers wait for it to fill.
QStringList listedNames(QFileDialog& fileDialog) {
    auto* list = fileDialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (list == nullptr) {
        return names;
    }
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        names << list->model()->index(row, 0, root).data().toString();
    }
    return names;
}

// The dialog must open in the field's directory with the program's name filled in and list only
// the executable file; Open writes the full path back into RunFile1.
TEST_F(AdvancedOptionsWindow, ProgramBrowseListsExecutablesFromTheFieldsDirectory) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString program = directory.filePath(QStringLiteral("process-mail"));
    for (const QString& name : {program, directory.filePath(QStringLiteral("notes.txt"))}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only process-mail gets execute permission; notes.txt is left without it, so the listing must
    // leave it out.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    model().RunFilen[1].set(program.toStdString());
    open();

    whenFileDialogOpens([&](QFileDialog& fileDialog) {
        EXPECT_EQ(fileDialog.windowTitle(), "Please Select a program to process the email");
        EXPECT_EQ(fileDialog.nameFilters(), QStringList{"Executable files (*)"});
        EXPECT_TRUE(fileDialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(fileDialog.directory().absolutePath(), directory.path());
        EXPECT_EQ(fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  "process-mail");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listedNames(fileDialog).isEmpty(); }));
        EXPECT_EQ(listedNames(fileDialog), QStringList{"process-mail"});
        fileDialog.grab().save(screenshotPath("advanced-options-browse.png"));
        pressOpen(fileDialog);
    });
    clickButton(find<QPushButton>("Browse1"));
    EXPECT_EQ(find<QLineEdit>("RunFile1").text(), program);

    // A field naming no directory that exists starts at home; Cancel keeps
    // the field's text.
    struct Start {
        const char* field;
        const char* fileName;
    };
    // A field with no directory part, or naming a directory that does not exist, opens at home;
    // the file name is the field's last path part, so "notify-send %s" stays whole.
    for (const Start& start : {Start{"notify-send %s", "notify-send %s"},
                               Start{"/no/such/directory/notify-send", "notify-send"}}) {
        SCOPED_TRACE(start.field);
        options().RunFilen[2].set(start.field);
        whenFileDialogOpens([&](QFileDialog& fileDialog) {
            EXPECT_EQ(fileDialog.directory().absolutePath(), QDir::homePath());
            EXPECT_EQ(fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                      start.fileName);
            fileDialog.reject();
        });
        clickButton(find<QPushButton>("Browse2"));
        EXPECT_EQ(options().RunFilen[2].get(), start.field);
    }
}

// The media row is hidden, so its Browse is run through the behaviour's Browse5Click; the filter
// lists every file, and bounce.mpg, which is not executable, appears.
TEST_F(AdvancedOptionsWindow, MediaBrowseListsEveryFile) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString sound = directory.filePath(QStringLiteral("bounce.mpg"));
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open();
    options().Media.set(sound.toStdString());
    whenFileDialogOpens([&](QFileDialog& fileDialog) {
        EXPECT_EQ(fileDialog.windowTitle(),
                  "Please choose an media file to be played when new mail arrives.");
        EXPECT_EQ(fileDialog.nameFilters(), QStringList{"Media Player Files (all types) (*)"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listedNames(fileDialog).isEmpty(); }));
        EXPECT_EQ(listedNames(fileDialog), QStringList{"bounce.mpg"});
        pressOpen(fileDialog);
    });
    parts.program.advancedOptionsBehaviour().Browse5Click();
    EXPECT_EQ(options().Media.get(), sound.toStdString());
}

// "Desktop options" opens its own dialog over the advanced options; OK puts
// the choices in force and Cancel leaves them as they were.
TEST_F(AdvancedOptionsWindow, DesktopOptionsAreChosenInTheirOwnDialog) {
    // The Desktop options button must not overlap any visible direct child of the dialog.
    open();
    QPushButton& button = find<QPushButton>("DesktopOptions");
    EXPECT_EQ(button.text(), "Desktop options");
    for (QWidget* other : dialog().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != &button && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(button.geometry()))
                << other->objectName().toStdString();
        }
    }
    // The first pass cancels and the second accepts; each starts with notifications on, since
    // Cancel changes nothing, so afterwards notifications equal !pressOk and the keyring choice
    // equals pressOk.
    for (const bool pressOk : {false, true}) {
        QTimer::singleShot(0, [pressOk] {
            auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (options == nullptr || options->objectName() != "DesktopOptions") {
                ADD_FAILURE() << "no desktop options dialog";
                return;
            }
            EXPECT_TRUE(options->findChild<QCheckBox*>("Notifications")->isChecked());
            options->findChild<QCheckBox*>("Notifications")->setChecked(false);
            options->findChild<QCheckBox*>("PasswordsInKeyring")->setChecked(true);
            if (pressOk) {
                options->grab().save(screenshotPath("desktop-options.png"));
                options->accept();
            } else {
                options->reject();
            }
        });
        clickButton(button);
        const DesktopOptions inForce = parts.program.desktopOptions().current();
        EXPECT_EQ(inForce.notifications, !pressOk);
        EXPECT_EQ(inForce.passwordsInKeyring, pressOk);
    }
}

}  // namespace
}  // namespace mivo::test

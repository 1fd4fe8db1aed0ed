// TForm2, the directory chooser.
#include "DirectoryChooserWidget.h"

#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "FieldBinding.h"
#include "WindowSetup.h"
#include "posix/WritableRoots.h"

namespace mivo {

namespace {

// Client pixels: the lists on the left, the buttons in a column at the right.
constexpr int kMargin = 8;
constexpr int kGap = 9;
constexpr int kDriveHeight = 22;
// The list starts below the drive box and a 6-pixel gap, 8 + 22 + 6 = 36 layout pixels, and the OK
// button's top shares that line.
constexpr int kListTop = kMargin + kDriveHeight + 6;
constexpr int kLabelHeight = 16;
constexpr int kOkWidth = 49;
constexpr int kOkHeight = 50;
constexpr int kCancelHeight = 25;

// Whether `folder` is `root` or lies under it.
bool isWithin(const QString& folder, const QString& root) {
    // The added slash keeps a sibling such as /home2 from counting as under /home, while "/" holds
    // every folder.
    return root == QLatin1String("/") || folder == root ||
           folder.startsWith(root + QLatin1Char('/'));
}

}  // namespace

TForm2::TForm2(Program& program)
    : QWidget(nullptr, Qt::Window),
      m_handlers(program.directoryChooserBehaviour()),
      m_label1Text(program.directoryChooser().Label1) {
    setUpWindow(*this, "Form2", "Clunky Dir Select", outerSize());
    m_driveComboBox1.setObjectName(QStringLiteral("DriveComboBox1"));
    m_directoryListBox1.setObjectName(QStringLiteral("DirectoryListBox1"));
    m_label1.setObjectName(QStringLiteral("Label1"));
    m_ok.setObjectName(QStringLiteral("OK"));
    m_ok.setText(QStringLiteral("OK"));
    m_cancel.setObjectName(QStringLiteral("Cancel"));
    m_cancel.setText(QStringLiteral("Cancel"));
    // Focus moves drive box, folder list, OK, Cancel, the order of the lists on the left before
    // the buttons at the right.
    setTabOrder(&m_driveComboBox1, &m_directoryListBox1);
    setTabOrder(&m_directoryListBox1, &m_ok);
    setTabOrder(&m_ok, &m_cancel);

    // Each change of the list's folder, whether made by the user or by setCurrentFolder, writes
    // the label's field and moves the drive box to the drive that holds the folder.
    connect(&m_directoryListBox1, &FolderListBox::currentFolderChanged, this,
            [this](const QString& folder) {
                m_label1Text.set(toStdString(folder));
                selectDriveOf(folder);
            });
    // The label shows the folder list's folder, however it got there.
    auto showLabel1 = [guard = QPointer<ElidedLabel>(&m_label1), &field = m_label1Text] {
        // The field's callback can outlive the label, so the guard turns the update into nothing
        // once the label is gone.
        if (guard) {
            guard->setFullText(toQString(field.get()));
        }
    };
    // Run once now so the label shows the field's value before any change fires.
    showLabel1();
    m_label1Text.onChange(showLabel1);
    // The item data, not the shown text, holds the root path that the folder list is sent to.
    connect(&m_driveComboBox1, &QComboBox::activated, this, [this](int index) {
        m_directoryListBox1.setCurrentFolder(m_driveComboBox1.itemData(index).toString());
    });
    // The lambdas capture the handlers object itself, so each click goes straight to the core's
    // directory chooser.
    DirectoryChooser& handlers = m_handlers;
    connect(&m_ok, &QPushButton::clicked, this, [&handlers] { handlers.OKClick(); });
    connect(&m_cancel, &QPushButton::clicked, this, [&handlers] { handlers.CancelClick(); });

    // The controls get their geometry for the design size here; resizeEvent repeats this for every
    // later size.
    layOut();
    // The drives and folders are listed when the window is shown (their
    // icons alone would cost a program that never opens it megabytes).
    m_directoryListBox1.setCurrentFolder(QDir::currentPath());
    // No creation step of its own: the window stays at its design position.
    move(278, 162);
}

QSize TForm2::outerSize() {
    return QSize(286, 245);
}

// Rebuilds the drive box from the writable roots and keeps the previously chosen root selected if
// it is still listed. If it has gone, findData gives -1 and max turns that into the first entry.
// On the first fill nothing was chosen, so the combo keeps whatever index adding items gave it.
void TForm2::fillDriveList() {
    const QString chosen = m_driveComboBox1.currentData().toString();
    const QString home = QDir::homePath();
    m_driveComboBox1.clear();
    for (const std::string& root : writableRoots(home.toStdString())) {
        const QString path = toQString(root);
        // The home folder gets a home icon, "/" a hard-disk icon and any other writable root a
        // removable-drive icon.
        const QStyle::StandardPixmap icon = path == home                 ? QStyle::SP_DirHomeIcon
                                            : path == QLatin1String("/") ? QStyle::SP_DriveHDIcon
                                                                         : QStyle::SP_DriveFDIcon;
        m_driveComboBox1.addItem(style()->standardIcon(icon), path, path);
    }
    if (!chosen.isEmpty()) {
        m_driveComboBox1.setCurrentIndex(std::max(0, m_driveComboBox1.findData(chosen)));
    }
}

void TForm2::selectDriveOf(const QString& folder) {
    // The innermost listed drive that holds the folder.
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < m_driveComboBox1.count(); ++i) {
        const QString root = m_driveComboBox1.itemData(i).toString();
        if (isWithin(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    m_driveComboBox1.setCurrentIndex(best);
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Drives come and go between showings (a stick plugged in); the folder
    // stays where it was.
    if (!event->spontaneous()) {
        // Only a show made by the program refills the list, not one the window system sends on
        // restore. selectDriveOf must follow, because clearing and refilling the combo lost the
        // selection for the current folder.
        fillDriveList();
        selectDriveOf(m_directoryListBox1.currentFolder());
    }
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier is handled as a click on Cancel, so it runs the same CancelClick
    // handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel.click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::layOut() {
    // Everything is derived from the window's current size, so the lists stretch and the buttons
    // stay at the right edge. At scale 1 and a width of 286, the buttons start at 286 - 8 - 49 =
    // 229 and the lists are 229 - 9 - 8 = 212 wide.
    const int margin = scaled(kMargin);
    const int okWidth = scaled(kOkWidth);
    const int listTop = scaled(kListTop);
    const int buttonsLeft = width() - margin - okWidth;
    // The max keeps a positive width when the window is narrower than the buttons and margins.
    const int listWidth = std::max(1, buttonsLeft - scaled(kGap) - margin);
    const int labelTop = height() - margin - scaled(kLabelHeight);
    m_driveComboBox1.setGeometry(margin, margin, listWidth, scaled(kDriveHeight));
    m_directoryListBox1.setGeometry(margin, listTop, listWidth,
                                    std::max(1, labelTop - scaled(4) - listTop));
    m_label1.setGeometry(margin, labelTop, listWidth, scaled(kLabelHeight));
    m_ok.setGeometry(buttonsLeft, listTop, okWidth, scaled(kOkHeight));
    // Cancel sits 6 layout pixels below OK, at 36 + 50 + 6 = 92, scaled as one sum.
    m_cancel.setGeometry(buttonsLeft, scaled(kListTop + kOkHeight + 6), okWidth,
                         scaled(kCancelHeight));
}

}  // namespace mivo

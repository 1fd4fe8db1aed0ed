/*
 * Turns the layouts' outer sizes into scaled client sizes and back, puts named controls at their
 * scaled layout geometry, and centres windows on the screen size the UiPort reports. clientSizeFor
 * subtracts the frame and title bar, then scales; outerSizeFor adds them back unscaled, so
 * centring measures a window as its scaled client area plus the frame.
 */
#include "WindowSetup.h"

#include "LayoutScale.h"
#include "model/MainWindowModel.h"
#include "windows/Placement.h"

namespace mivo {

namespace {

void centreOnScreenAt(QWidget& window, QSize outerPixels, const UiPort& ui) {
    const WindowOrigin origin =
        centredOn(ui.screenSize(), outerPixels.width(), outerPixels.height());
    window.move(origin.left, origin.top);
}

}  // namespace

QSize clientSizeFor(QSize outerSize) {
    // max(1, ...) keeps a layout smaller than its frame from giving a zero or negative size.
    return scaled(
        QSize(std::max(1, outerSize.width() - layout::kFrameWidth),
              std::max(1, outerSize.height() - layout::kFrameWidth - layout::kTitleBarHeight)));
}

QSize outerSizeFor(QSize clientSize) {
    return {clientSize.width() + layout::kFrameWidth,
            clientSize.height() + layout::kFrameWidth + layout::kTitleBarHeight};
}

void setUpWindow(QWidget& window, const char* name, const char* caption, QSize outerSize) {
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(QString::fromLatin1(caption));
    window.resize(clientSizeFor(outerSize));
}

void place(QWidget& control, const QString& name, int left, int top, int width, int height) {
    control.setObjectName(name);
    control.setGeometry(scaled(QRect(left, top, width, height)));
}

void placeLabel(QLabel& label, const QString& name, const QString& caption, int left, int top) {
    label.setObjectName(name);
    label.setText(caption);
    // The size comes from the font in window pixels; only the position is scaled.
    label.adjustSize();
    label.move(scaled(left), scaled(top));
}

void centreOnScreen(QWidget& window, QSize outerSize, const UiPort& ui) {
    // Going to the client size and back gives the outer size the window has once setUpWindow has
    // resized it.
    centreOnScreenAt(window, outerSizeFor(clientSizeFor(outerSize)), ui);
}

void centreOnScreen(QWidget& window, const UiPort& ui) {
    centreOnScreenAt(window, outerSizeFor(window.size()), ui);
}

}  // namespace mivo

#pragma once
// The windows are laid out in pixels for the program's 11-pixel font. A
// desktop whose font is larger than usual gets that font, and every written
// position and size grown by the same factor, so captions still fit.

#include <QRect>
#include <QSize>

namespace mivo {

// The font the written layout was measured for.
inline constexpr int kLayoutFontPixels = 11;

// 1 for a desktop font up to the usual size; above it, the desktop font's
// size over the usual one, rounded so that the program's font is a whole
// number of pixels. `desktopFontPixels` is the desktop font's height in
// the screen's logical pixels.
double layoutScaleForDesktopFont(double desktopFontPixels);

// Set once by the application, before any window is built.
void setLayoutScale(double factor);
double layoutScale();

// From the written layout's pixels to the window's, and back.
int scaled(int layoutPixels);
QSize scaled(QSize layoutSize);
QRect scaled(const QRect& layoutRect);
int unscaled(int pixels);

}  // namespace mivo

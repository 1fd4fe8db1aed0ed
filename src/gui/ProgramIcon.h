#pragma once
// The program's 32 x 32 picture, an envelope with a new-mail dot: shown on
// the main window, used as the window icon and as the tray icon.

#include <QIcon>
#include <QImage>
#include <QString>

namespace mivo {

// Drawn pixel by pixel, so it is the same crisp picture everywhere.
QImage programIconImage();
// The picture `size` pixels square: whole multiples of the drawing keep its
// pixels square and crisp; other sizes are smoothed.
QImage programIconImage(int size);
// Drawn for the size and device pixel ratio each use asks for, so a screen
// scaled by two shows twice the pixels rather than the 32 blown up.
QIcon programIcon();

// The picture for a screen of `scale` device pixels to a pixel: each pixel
// a square of them, and a non-empty `count` drawn at the device's own
// resolution in a badge over the dot, so that it stays sharp.
QImage programIconWithCount(int scale, const QString& count);
// The picture with `count`, for screens of one, two and three device pixels
// to a pixel.
QIcon programIcon(const QString& count);

}  // namespace mivo

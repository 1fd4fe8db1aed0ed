#pragma once
// The program's 32 x 32 picture, an envelope with a new-mail dot: shown on
// the main window, used as the window icon and as the tray icon.

#include <QIcon>
#include <QImage>
#include <QString>

namespace mivo {

// Drawn pixel by pixel, so it is the same crisp picture everywhere.
QImage programIconImage();
QIcon programIcon();

// The picture for a screen of `scale` device pixels to a pixel: each pixel
// a square of them, and a non-empty `count` drawn at the device's own
// resolution in a badge over the dot, so that it stays sharp.
QImage programIconImage(int scale, const QString& count);
// The picture with `count`, for screens of one, two and three device pixels
// to a pixel.
QIcon programIcon(const QString& count);

}  // namespace mivo

#pragma once
// The program's 32 x 32 picture, an envelope with a new-mail dot: shown on
// the main window, used as the window icon and as the tray icon.

#include <QIcon>
#include <QImage>

namespace mivo {

// Drawn pixel by pixel, so it is the same crisp picture everywhere.
QImage programIconImage();
// The picture `size` pixels square: whole multiples of the drawing keep its
// pixels square and crisp; other sizes are smoothed.
QImage programIconImage(int size);
// Drawn for the size and device pixel ratio each use asks for, so a screen
// scaled by two shows twice the pixels rather than the 32 blown up.
QIcon programIcon();

}  // namespace mivo

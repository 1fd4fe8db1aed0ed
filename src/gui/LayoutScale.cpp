#include "LayoutScale.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {

// 11 points at 96 dots per inch: the largest font a desktop sets out of the
// box. A user who chose a larger one wants larger text.
constexpr double kUsualDesktopFontPixels = 11.0 * 96.0 / 72.0;

double g_factor = 1.0;

}  // namespace

double layoutScaleForDesktopFont(double desktopFontPixels) {
    if (!(desktopFontPixels > kUsualDesktopFontPixels)) {
        return 1.0;
    }
    const double fontPixels =
        std::round(kLayoutFontPixels * desktopFontPixels / kUsualDesktopFontPixels);
    return std::max(1.0, fontPixels / kLayoutFontPixels);
}

void setLayoutScale(double factor) {
    g_factor = std::max(1.0, factor);
}

double layoutScale() {
    return g_factor;
}

int scaled(int layoutPixels) {
    return static_cast<int>(std::lround(layoutPixels * g_factor));
}

QSize scaled(QSize layoutSize) {
    return {scaled(layoutSize.width()), scaled(layoutSize.height())};
}

QRect scaled(const QRect& layoutRect) {
    // Edges are scaled, not sizes, so that controls that meet in the
    // layout still meet.
    const int left = scaled(layoutRect.left());
    const int top = scaled(layoutRect.top());
    return {left, top, scaled(layoutRect.left() + layoutRect.width()) - left,
            scaled(layoutRect.top() + layoutRect.height()) - top};
}

int unscaled(int pixels) {
    return static_cast<int>(std::lround(pixels / g_factor));
}

}  // namespace mivo

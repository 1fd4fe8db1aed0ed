// The program's icon and the new-mail pictures are drawn for the screen's
// device pixel ratio: a screen scaled by two gets twice the pixels, never
// the small picture blown up and blurred.

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <string>

#include "MailAnimation.h"
#include "ProgramIcon.h"

namespace mivo::test {
namespace {

QImage argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(SharpPictures, TheProgramIconHasAPixelForEveryDevicePixel) {
    const QImage drawn = argb(programIconImage());
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    struct Case {
        int size;
        qreal ratio;
    };
    const Case cases[] = {{32, 1}, {32, 2}, {32, 3}, {16, 2}, {64, 1}, {24, 2}, {48, 1}};
    const QIcon icon = programIcon();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + std::to_string(c.ratio));
        const QPixmap pixmap = icon.pixmap(QSize(c.size, c.size), c.ratio);
        const int side = static_cast<int>(c.size * c.ratio);
        ASSERT_EQ(pixmap.size(), QSize(side, side));
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(c.size, c.size));
        const QImage image = argb(pixmap.toImage());
        if (side % 32 == 0) {
            // Whole multiples: each drawn pixel becomes a square block.
            const int block = side / 32;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    ASSERT_EQ(image.pixel(x, y), drawn.pixel(x / block, y / block))
                        << "at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SharpPictures, TheNewMailPicturesAreDrawnAtTheDevicePixelRatio) {
    for (const int number : {1, 20, 38}) {
        const QImage plain = mailAnimationFrame(number);
        ASSERT_EQ(plain.size(), QSize(60, 60));
        const QImage doubled = mailAnimationFrame(number, 2);
        ASSERT_EQ(doubled.size(), QSize(120, 120));
        EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(60, 60));
        // Drawn afresh, not the small one enlarged: finer than any
        // enlargement of it.
        const QImage enlarged = plain.scaled(120, 120);
        EXPECT_NE(doubled.convertToFormat(QImage::Format_RGB32),
                  enlarged.convertToFormat(QImage::Format_RGB32));
        // The same picture: shrunk back, close to the plain one.
        const QImage shrunk =
            doubled.scaled(60, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int far = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const QColor a = plain.pixelColor(x, y);
                const QColor b = shrunk.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    120) {
                    ++far;
                }
            }
        }
        EXPECT_LT(far, 60 * 60 / 20) << "frame " << number;
    }
}

}  // namespace
}  // namespace mivo::test

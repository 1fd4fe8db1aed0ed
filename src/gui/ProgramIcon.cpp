#include "ProgramIcon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace mivo {

namespace {

constexpr int kSize = 32;
constexpr QRgb kOutline = qRgb(0x20, 0x3a, 0x6b);
constexpr QRgb kPaper = qRgb(0xfb, 0xf8, 0xee);
constexpr QRgb kFlap = qRgb(0xe6, 0xdd, 0xc4);
constexpr QRgb kFold = qRgb(0xb4, 0xa8, 0x88);
constexpr QRgb kBadge = qRgb(0xd9, 0x2d, 0x20);
constexpr QRgb kBadgeRim = qRgb(0xff, 0xff, 0xff);

// A round badge drawn by distance from the centre pixel, so its edge is the
// same on every renderer.
void drawBadge(QImage& image, int centreX, int centreY) {
    for (int y = centreY - 6; y <= centreY + 6; ++y) {
        for (int x = centreX - 6; x <= centreX + 6; ++x) {
            const int dx = x - centreX;
            const int dy = y - centreY;
            const int squared = dx * dx + dy * dy;
            if (!image.valid(x, y)) {
                continue;
            }
            if (squared <= 20) {
                image.setPixel(x, y, kBadge);
            } else if (squared <= 32) {
                image.setPixel(x, y, kBadgeRim);
            }
        }
    }
    // A glint on the badge.
    image.setPixel(centreX - 1, centreY - 2, qRgb(0xf4, 0x8a, 0x80));
}

// The count's badge in the top right corner, over the dot: as high as the
// envelope leaves room for above its flap, as wide as the count needs.
void drawCountBadge(QImage& image, int scale, const QString& count) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(count);
    constexpr qreal kHeight = 15.0;
    const qreal width = std::max(kHeight, textWidth + 6.0);
    const QRectF badge(kSize - width, 0.0, width, kHeight);

    QPainterPath outline;
    outline.addRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), kHeight / 2, kHeight / 2);
    painter.setPen(QPen(QColor(kBadgeRim), 1.0));
    painter.setBrush(QColor(kBadge));
    painter.drawPath(outline);
    painter.setPen(QColor(kBadgeRim));
    painter.drawText(badge, Qt::AlignCenter, count);
}

}  // namespace

QImage programIconImage() {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);

        // The envelope's paper and its closed flap.
        const QRect body(1, 9, 30, 20);
        painter.fillRect(body, QColor(kPaper));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(kFlap));
        painter.drawPolygon(
            QPolygon({QPoint(2, 10), QPoint(29, 10), QPoint(16, 20), QPoint(15, 20)}));

        // The folds from the lower corners, then the flap's edges.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(kFold), 0));
        painter.drawLine(2, 27, 11, 19);
        painter.drawLine(29, 27, 20, 19);
        painter.setPen(QPen(QColor(kOutline), 0));
        painter.drawLine(1, 9, 15, 20);
        painter.drawLine(30, 9, 16, 20);
        painter.drawRect(body.adjusted(0, 0, -1, -1));
    }
    drawBadge(image, 25, 6);
    return image;
}

QImage programIconImage(int size) {
    const QImage picture = programIconImage();
    if (size == kSize) {
        return picture;
    }
    const Qt::TransformationMode mode =
        size % kSize == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
    return picture.scaled(size, size, Qt::KeepAspectRatio, mode);
}

namespace {

// Nothing is held: the few pictures a window system asks for are drawn
// when asked, which costs less than a set of them kept for the whole run.
class ProgramIconEngine : public QIconEngine {
public:
    // `size` is in device pixels: QIcon asks for the logical size times the
    // screen's ratio, and marks the ratio on what it gets.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) {
            return {};
        }
        return QPixmap::fromImage(programIconImage(side));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        const QSize pixels(static_cast<int>(std::lround(rect.width() * scale)),
                           static_cast<int>(std::lround(rect.height() * scale)));
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32),
                QSize(48, 48), QSize(64, 64), QSize(128, 128)};
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QString key() const override { return QStringLiteral("mivo-program-icon"); }

    QIconEngine* clone() const override { return std::make_unique<ProgramIconEngine>().release(); }
};

}  // namespace

QIcon programIcon() {
    // The icon owns its engine.
    return QIcon(std::make_unique<ProgramIconEngine>().release());
}

QImage programIconWithCount(int scale, const QString& count) {
    QImage image =
        programIconImage()
            .scaled(kSize * scale, kSize * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!count.isEmpty()) {
        drawCountBadge(image, scale, count);
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon programIcon(const QString& count) {
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        icon.addPixmap(QPixmap::fromImage(programIconWithCount(scale, count)));
    }
    return icon;
}

}  // namespace mivo

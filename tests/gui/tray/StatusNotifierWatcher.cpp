#include "StatusNotifierWatcher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QMutexLocker>
#include <QVariantMap>
#include <chrono>

#include "EventLoopWait.h"

namespace mivo::test {

namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// One (iiay) of the item's icon pixmaps: width, height and ARGB32 pixels in
// network byte order.
QImage readPixmap(const QDBusArgument& argument) {
    int width = 0;
    int height = 0;
    QByteArray bytes;
    argument.beginStructure();
    argument >> width >> height >> bytes;
    argument.endStructure();
    QImage image(width, height, QImage::Format_ARGB32);
    // A size QImage cannot make, or a byte count other than width times height times four, gives
    // an empty image instead of reading past the data. A 22 by 22 pixmap needs 1936 bytes.
    if (image.isNull() || bytes.size() != qsizetype{width} * height * 4) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel in A, R, G, B order, so byte 0 is alpha and bytes 1 to 3 are
            // red, green and blue.
            const auto at = static_cast<qsizetype>((y * width + x) * 4);
            const auto byte = [&](int offset) { return static_cast<uchar>(bytes[at + offset]); };
            image.setPixel(x, y, qRgba(byte(1), byte(2), byte(3), byte(0)));
        }
    }
    return image;
}

std::vector<QImage> readPixmaps(const QDBusArgument& argument) {
    std::vector<QImage> images;
    argument.beginArray();
    // One image per structure until the array ends. A malformed entry still takes a place, as a
    // null image.
    while (!argument.atEnd()) {
        images.push_back(readPixmap(argument));
    }
    argument.endArray();
    return images;
}

}  // namespace

bool StatusNotifierWatcher::start(const QString& address) {
    // The thread runs and the object moves to it before the export, so calls from the bus are
    // delivered on that thread.
    m_thread.start();
    moveToThread(&m_thread);
    m_connection = QDBusConnection::connectToBus(address, QStringLiteral("mivo-test-watcher"));
    // Each step only when the one before succeeded: no export without a connection, and no name
    // without the export.
    return m_connection.isConnected() &&
           m_connection.registerObject(
               QStringLiteral("/StatusNotifierWatcher"), this,
               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
           m_connection.registerService(kWatcherName);
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    // Ends the thread's event loop and waits for it before the members go away.
    m_thread.quit();
    m_thread.wait();
}

QStringList StatusNotifierWatcher::registeredStatusNotifierItems() const {
    const QMutexLocker locker(&m_itemsLock);
    return m_items;
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    const QMutexLocker locker(&m_itemsLock);
    // Duplicates are kept, so an item that registers twice shows up twice in the list.
    m_items.append(service);
}

// Ignored: isStatusNotifierHostRegistered answers true whatever registers.
void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {}

std::optional<StatusNotifierItemView> StatusNotifierWatcher::read(const QString& service) {
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        service, QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll.setArguments({kItemInterface});
    const QDBusPendingCall call = m_connection.asyncCall(getAll);
    // Runs the event loop for up to ten seconds while the reply is pending.
    if (!runEventLoopUntil([&] { return call.isFinished(); }, std::chrono::seconds(10)) ||
        call.isError()) {
        return std::nullopt;
    }
    const QVariantMap properties = QDBusPendingReply<QVariantMap>(call).value();
    StatusNotifierItemView view;
    view.status = properties.value(QStringLiteral("Status")).toString();
    view.iconName = properties.value(QStringLiteral("IconName")).toString();
    view.iconPixmaps =
        readPixmaps(qvariant_cast<QDBusArgument>(properties.value(QStringLiteral("IconPixmap"))));
    // (s a(iiay) s s): icon name, pixmaps, title, text.
    const auto toolTip = qvariant_cast<QDBusArgument>(properties.value(QStringLiteral("ToolTip")));
    QString toolTipIcon;
    toolTip.beginStructure();
    toolTip >> toolTipIcon;
    // The tooltip's own pixmaps are read only to step past them to the title and text.
    readPixmaps(toolTip);
    toolTip >> view.toolTipTitle >> view.toolTipText;
    toolTip.endStructure();
    return view;
}

}  // namespace mivo::test

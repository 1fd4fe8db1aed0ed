#pragma once
// A stand-in for the desktop's status notifier watcher on a private session
// bus: it takes the watcher's name, says a host shows the items, and records
// each item that registers. It answers on a thread of its own, since Qt asks
// it questions and waits for the answers on the program's thread. It reads
// an item's properties the way a host does, over the bus, without blocking
// the thread the item answers on.

#include <QDBusConnection>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>
#include <vector>

namespace mivo::test {

// What a host shows of an item.
struct StatusNotifierItemView {
    QString status;
    QString iconName;
    std::vector<QImage> iconPixmaps;  // every size the item offers
    QString toolTipTitle;
    QString toolTipText;
};

class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)

public:
    // Connects to the bus at `address` on a connection of its own and takes
    // the watcher's name there; false when either fails.
    bool start(const QString& address);
    ~StatusNotifierWatcher() override;

    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredStatusNotifierItems() const;

    // The properties of the item registered as `service`, as it answers
    // them; nothing when it does not answer in time.
    std::optional<StatusNotifierItemView> read(const QString& service);

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

private:
    QThread m_thread;
    QDBusConnection m_connection{QString()};
    mutable QMutex m_itemsLock;
    QStringList m_items;
};

}  // namespace mivo::test

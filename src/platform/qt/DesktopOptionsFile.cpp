#include "qt/DesktopOptionsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include "posix/UserFolders.h"

namespace mivo {

namespace {

const QString kNotifications = QStringLiteral("Notifications");
const QString kPasswordsInKeyring = QStringLiteral("PasswordsInKeyring");

}  // namespace

std::string DesktopOptionsFile::desktopPath() {
    return configHome().value_or("/.config") + "/mivo/mivo.conf";
}

DesktopOptions DesktopOptionsFile::readDesktopOptions() {
    DesktopOptions options;
    const QSettings file(QString::fromStdString(m_path), QSettings::IniFormat);
    options.notifications = file.value(kNotifications, options.notifications).toBool();
    options.passwordsInKeyring =
        file.value(kPasswordsInKeyring, options.passwordsInKeyring).toBool();
    return options;
}

std::optional<std::string> DesktopOptionsFile::writeDesktopOptions(const DesktopOptions& options) {
    // QSettings makes the folder, and writes through a temporary file
    // renamed over the old one.
    QSettings file(QString::fromStdString(m_path), QSettings::IniFormat);
    file.setValue(kNotifications, options.notifications);
    file.setValue(kPasswordsInKeyring, options.passwordsInKeyring);
    file.sync();
    switch (file.status()) {
        case QSettings::NoError:
            return std::nullopt;
        case QSettings::AccessError:
            return "cannot write " + m_path;
        case QSettings::FormatError:
            return m_path + " is not an options file";
    }
    return "cannot write " + m_path;
}

void DesktopOptionsFile::removeDesktopOptions() {
    const QFileInfo file(QString::fromStdString(m_path));
    // A link is removed as a link, never what it points to.
    QFile::remove(file.filePath());
    // rmdir removes only an empty folder, so whatever else a user keeps
    // there stays.
    QDir().rmdir(file.absolutePath());
}

}  // namespace mivo

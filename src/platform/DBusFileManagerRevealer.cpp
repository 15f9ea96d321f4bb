#include "DBusFileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

DBusFileManagerRevealer::DBusFileManagerRevealer(FolderOpener openFolder, QDBusConnection bus,
                                                 int timeoutMilliseconds)
    : m_openFolder(std::move(openFolder)), m_bus(std::move(bus)), m_timeoutMilliseconds(timeoutMilliseconds)
{
}

void DBusFileManagerRevealer::reveal(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).path();
    const FolderOpener openFolder = m_openFolder;
    auto fallBack = [openFolder, folder] {
        if (openFolder)
            openFolder(folder);
    };

    if (!m_bus.isConnected()) {
        fallBack();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMilliseconds));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallBack](QDBusPendingCallWatcher *done) {
                         if (done->isError())
                             fallBack();
                         done->deleteLater();
                     });
}

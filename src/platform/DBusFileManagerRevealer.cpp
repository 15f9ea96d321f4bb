#include "DBusFileManagerRevealer.h"

#include "PlatformLogging.h"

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

void DBusFileManagerRevealer::reveal(const QString &filePath, FailureHandler onFailure)
{
    const QString folder = QFileInfo(filePath).path();
    auto fallBack = [openFolder = m_openFolder, folder,
                     onFailure = std::move(onFailure)](const QString &why) {
        if (openFolder && openFolder(folder))
            return;
        qCWarning(lcPlatform, "Neither the file manager nor a folder opener showed %s: %s",
                  qUtf8Printable(folder), qUtf8Printable(why));
        if (onFailure)
            onFailure(why);
    };

    if (!m_bus.isConnected()) {
        const QDBusError error = m_bus.lastError();
        fallBack(error.isValid() ? error.message() : QStringLiteral("Not connected to D-Bus server"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMilliseconds));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallBack = std::move(fallBack)](QDBusPendingCallWatcher *done) {
                         if (done->isError())
                             fallBack(done->error().message());
                         done->deleteLater();
                     });
}

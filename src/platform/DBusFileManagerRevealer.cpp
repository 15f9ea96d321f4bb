/*
 * Asks the session bus's file manager to show a file and falls back to opening the parent folder.
 * Both ways of failing, no bus connection and an error reply, end in the same closure, which calls
 * the failure handler only when the folder could not be opened either.
 */
#include "DBusFileManagerRevealer.h"

#include "PlatformLogging.h"
#include "SystemErrorText.h"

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
    // The user is told what the bus error means; its own text goes to the log.
    auto fallBack = [openFolder = m_openFolder, folder,
                     onFailure = std::move(onFailure)](const QDBusError &error) {
        if (openFolder && openFolder(folder))
            return;
        qCWarning(lcPlatform, "Neither the file manager nor a folder opener showed %s: %s %s",
                  qUtf8Printable(folder), qUtf8Printable(error.name()), qUtf8Printable(error.message()));
        if (onFailure)
            onFailure(SystemErrorText::forDBusError(error));
    };

    // Without a connection the fallback, and possibly the failure handler, runs before reveal()
    // returns; otherwise it runs later from the event loop.
    if (!m_bus.isConnected()) {
        fallBack(m_bus.lastError());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, left empty here; full encoding turns a
    // space into %20.
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMilliseconds));
    // The closure holds its own copies and never touches this object, so a late reply or timeout
    // can still be handled after the revealer is gone.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallBack = std::move(fallBack)](QDBusPendingCallWatcher *done) {
                         if (done->isError())
                             fallBack(done->error());
                         done->deleteLater();
                     });
}

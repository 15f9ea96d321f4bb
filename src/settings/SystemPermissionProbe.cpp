/*
 * Answers both permission questions in one snapshot without blocking the caller. snapshot() starts
 * a free coroutine that first awaits the folder check on the worker and then asks the notification
 * centre. The two static status functions turn the raw answers, a file-system check and an
 * authorization status, into the shared granted, denied or unknown.
 */
#include "SystemPermissionProbe.h"

#include "SerialExecutor.h"

#include <QCoroFuture>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Free coroutine: every parameter is held by value in its frame, so nothing dies at a suspension.
QCoro::Task<PermissionStatusSnapshot>
permissionProbeSnapshot(std::shared_ptr<SerialExecutor> worker,
                        std::shared_ptr<NotificationAuthorizationCenter> center, QString protectedFolder)
{
    PermissionStatusSnapshot snapshot;
    // The lambda copies the folder name, so the worker thread reads its own string.
    QFuture<PermissionStatus> folderCheck = worker->run(
        [protectedFolder] { return SystemPermissionProbe::fullDiskAccessStatus(protectedFolder); });
    snapshot.fullDiskAccess = co_await folderCheck;
    // The centre is asked only after the folder check has finished, so the two queries run one
    // after the other.
    QCoro::Task<PermissionStatus> notificationQuery = SystemPermissionProbe::notificationStatus(center);
    snapshot.notifications = co_await notificationQuery;
    co_return snapshot;
}

} // namespace

QString SystemPermissionProbe::defaultProtectedFolder()
{
    return QStringLiteral("/Library/Application Support/com.apple.TCC");
}

SystemPermissionProbe::SystemPermissionProbe(std::shared_ptr<NotificationAuthorizationCenter> center,
                                             QString protectedFolder)
    : m_center(std::move(center)), m_protectedFolder(std::move(protectedFolder)),
      m_worker(std::make_shared<SerialExecutor>(QStringLiteral("SystemPermissionProbe")))
{
}

PermissionStatus SystemPermissionProbe::fullDiskAccessStatus(const QString &protectedFolder)
{
    // The C calls below need the path as bytes in the file system's encoding.
    const QByteArray path = QFile::encodeName(protectedFolder);
    // The keyword struct is required, because the function stat() has the same name as the type.
    struct stat facts
    {
    };
    // Existence is tested first so that a missing folder is not reported as denied. A stat() that
    // fails for another reason, such as a parent folder that may not be searched, also gives
    // unknown.
    if (path.isEmpty() || ::stat(path.constData(), &facts) != 0)
        return PermissionStatus::unknown;
    // AT_EACCESS checks as the effective identity, the one that would open the folder; plain access()
    // would answer for the real user instead.
    return ::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0 ? PermissionStatus::granted
                                                                          : PermissionStatus::denied;
}

PermissionStatus SystemPermissionProbe::permissionStatus(NotificationAuthorizationStatus status)
{
    switch (status) {
    case NotificationAuthorizationStatus::notDetermined:
    case NotificationAuthorizationStatus::denied:
        return PermissionStatus::denied;
    case NotificationAuthorizationStatus::authorized:
    // Provisional and ephemeral authorizations count as granted, like a full one.
    case NotificationAuthorizationStatus::provisional:
    case NotificationAuthorizationStatus::ephemeral:
        return PermissionStatus::granted;
    case NotificationAuthorizationStatus::other:
        return PermissionStatus::unknown;
    }
    return PermissionStatus::unknown;
}

// The coroutine takes the pointer by value, so its frame keeps the centre alive while the answer
// is pending. The centre is used without a check and must not be null.
QCoro::Task<PermissionStatus>
SystemPermissionProbe::notificationStatus(std::shared_ptr<NotificationAuthorizationCenter> center)
{
    QCoro::Task<NotificationAuthorizationStatus> query = center->authorizationStatus();
    co_return permissionStatus(co_await query);
}

QCoro::Task<PermissionStatusSnapshot> SystemPermissionProbe::snapshot()
{
    // This is a plain function that passes copies of the members on, so the running coroutine
    // never refers to the probe itself.
    return permissionProbeSnapshot(m_worker, m_center, m_protectedFolder);
}

#pragma once

#include "NotificationAuthorizationCenter.h"
#include "PermissionStatusProbing.h"

#include <QString>

#include <memory>

class SerialExecutor;

// The live permission query. Full Disk Access is read from one protected folder: missing gives
// unknown, readable by this process gives granted, present but unreadable gives denied; nothing is
// opened, listed or created. The notification permission is the notification centre's answer; a
// permission never asked for counts as denied. The folder check runs on a worker thread of the probe;
// the centre is asked on the UI thread, where a query starts and resumes. A query in flight keeps
// what it needs alive, so the probe may go away meanwhile.
class SystemPermissionProbe final : public PermissionStatusProbing
{
public:
    static QString defaultProtectedFolder();

    explicit SystemPermissionProbe(std::shared_ptr<NotificationAuthorizationCenter> center,
                                   QString protectedFolder = defaultProtectedFolder());

    // Synchronous, any thread. Readability is checked with the effective (file-system) identity.
    static PermissionStatus fullDiskAccessStatus(const QString &protectedFolder);
    static QCoro::Task<PermissionStatus>
    notificationStatus(std::shared_ptr<NotificationAuthorizationCenter> center);
    static PermissionStatus permissionStatus(NotificationAuthorizationStatus status);

    QCoro::Task<PermissionStatusSnapshot> snapshot() override;

private:
    std::shared_ptr<NotificationAuthorizationCenter> m_center;
    QString m_protectedFolder;
    std::shared_ptr<SerialExecutor> m_worker;
};

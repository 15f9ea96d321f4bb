/*
 * Checks how the real probe reads the two permissions. Full disk access is derived from trying a
 * folder, so a fixture builds a readable and a closed one, and the direct check runs through
 * UnprivilegedCall. Notification permission comes from an injected center that also counts how
 * often it was asked. The snapshot tests start the coroutine, keep its answer in shared storage
 * and wait for it in the event loop.
 */
#include "SystemPermissionProbe.h"
#include "InjectedNotificationAuthorizationCenter.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A temporary folder an ordinary user may pass through, holding a readable and an unreadable folder.
class ProtectedFolderFixture
{
public:
    ProtectedFolderFixture()
    {
        // QTemporaryDir creates its folder for the owner alone. Execute permission for others lets
        // another user reach the folders inside without listing this one. The owner keeps write
        // permission, which the two mkdir calls below need.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ExeOther);
        QDir(m_dir.path()).mkdir(QStringLiteral("readable"));
        QFile::setPermissions(readable(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
        QDir(m_dir.path()).mkdir(QStringLiteral("closed"));
        // No permission bits at all, so an ordinary user cannot list the folder, not even as its
        // owner.
        QFile::setPermissions(closed(), QFileDevice::Permissions());
    }

    // The body of a destructor runs before the members are destroyed, so the closed folder is
    // opened again before m_dir removes the tree.
    ~ProtectedFolderFixture()
    {
        QFile::setPermissions(closed(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString readable() const { return m_dir.path() + u"/readable"; }
    QString closed() const { return m_dir.path() + u"/closed"; }
    // This path is never created, so it stands for a system without the protected folder.
    QString missing() const { return m_dir.path() + u"/missing"; }

private:
    QTemporaryDir m_dir;
};

// Both parameters are held by value in the coroutine frame. The shared answer stays valid if the
// query finishes only after the waiting function has given up.
QCoro::Task<> permissionProbeKeep(QCoro::Task<PermissionStatusSnapshot> query,
                                  std::shared_ptr<std::optional<PermissionStatusSnapshot>> answer)
{
    *answer = co_await query;
}

PermissionStatusSnapshot permissionProbeAnswer(SystemPermissionProbe &probe)
{
    auto answer = std::make_shared<std::optional<PermissionStatusSnapshot>>();
    // The task is kept in a variable for the whole wait rather than dropped at the end of the
    // statement.
    QCoro::Task<> keeping = permissionProbeKeep(probe.snapshot(), answer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 10000));
    // After a timeout this yields a snapshot with both statuses unknown, next to the failed
    // expectation above.
    return answer->value_or(PermissionStatusSnapshot{});
}

} // namespace

TEST(SystemPermissionProbe, ReadsFullDiskAccessFromTheProtectedFolderAsAnOrdinaryUser)
{
    ProtectedFolderFixture folders;
    struct Row
    {
        QString path;
        PermissionStatus status;
    };
    // A folder that does not exist proves nothing about the permission, so it gives unknown and
    // not denied. The same holds for a path that was never set.
    const Row rows[]{
        {folders.missing(), PermissionStatus::unknown},
        {folders.readable(), PermissionStatus::granted},
        {folders.closed(), PermissionStatus::denied},
        {QString(), PermissionStatus::unknown},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // The start value differs from three of the four expected ones, so a call that never ran
        // would not pass unnoticed.
        PermissionStatus status = PermissionStatus::granted;
        // The superuser is not held back by permission bits and would find the closed folder
        // readable, so the check needs an ordinary user.
        UnprivilegedCall::run([&] { status = SystemPermissionProbe::fullDiskAccessStatus(row.path); });
        EXPECT_EQ(status, row.status);
    }
}

TEST(SystemPermissionProbe, MapsEveryNotificationAuthorizationStatus)
{
    ProtectedFolderFixture folders;
    // Not yet asked counts as denied, since no reminder can be shown until the user agrees.
    // Provisional and ephemeral permission both count as granted, and a status outside the known
    // ones becomes unknown.
    const std::pair<NotificationAuthorizationStatus, PermissionStatus> rows[]{
        {NotificationAuthorizationStatus::notDetermined, PermissionStatus::denied},
        {NotificationAuthorizationStatus::denied, PermissionStatus::denied},
        {NotificationAuthorizationStatus::authorized, PermissionStatus::granted},
        {NotificationAuthorizationStatus::provisional, PermissionStatus::granted},
        {NotificationAuthorizationStatus::ephemeral, PermissionStatus::granted},
        {NotificationAuthorizationStatus::other, PermissionStatus::unknown},
    };
    for (const auto &[systemStatus, expected] : rows) {
        SCOPED_TRACE(int(systemStatus));
        auto center = std::make_shared<InjectedNotificationAuthorizationCenter>(systemStatus);
        // The missing folder fixes the disk half at unknown, so the rows differ in the
        // notification half alone.
        SystemPermissionProbe probe(center, folders.missing());
        const PermissionStatusSnapshot answer = permissionProbeAnswer(probe);
        EXPECT_EQ(answer, (PermissionStatusSnapshot{PermissionStatus::unknown, expected}));
        // Only asked, never requested.
        EXPECT_EQ(center->statusQuestions(), 1);
        EXPECT_EQ(center->requests(), 0);
    }
}

TEST(SystemPermissionProbe, AnswersBothKindsInOneSnapshot)
{
    ProtectedFolderFixture folders;
    auto center =
        std::make_shared<InjectedNotificationAuthorizationCenter>(NotificationAuthorizationStatus::denied);
    SystemPermissionProbe probe(center, folders.readable());
    // The two halves have different expected values, so swapping them in the snapshot would fail.
    EXPECT_EQ(permissionProbeAnswer(probe),
              (PermissionStatusSnapshot{PermissionStatus::granted, PermissionStatus::denied}));
}

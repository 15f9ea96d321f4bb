#include "DBusFileManagerRevealer.h"

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's file manager on a private bus and records what it is asked to show.
class RecordingFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shownItems;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shownItems.append(uris);
    }
};

class DBusFileManagerRevealerTest : public ::testing::Test
{
protected:
    QDBusConnection connect(const QString &name) { return m_bus.connect(name); }

    PrivateSessionBus m_bus;
};

TEST_F(DBusFileManagerRevealerTest, AsksTheFileManagerToShowTheFileAndOpensNoFolder)
{
    QDBusConnection service = connect(QStringLiteral("file-manager"));
    RecordingFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QStringList openedFolders;
    QDBusConnection application = connect(QStringLiteral("application"));
    DBusFileManagerRevealer revealer([&](const QString &folder) { openedFolders.append(folder); },
                                     application);
    revealer.reveal(QStringLiteral("/home/u/Library/Caches/a b/data#1.cache"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownItems.isEmpty(); }, 10000));
    EXPECT_EQ(fileManager.shownItems.first(),
              QStringList{QStringLiteral("file:///home/u/Library/Caches/a%20b/data%231.cache")});
    // Replies of one peer arrive in order: once a later call has returned, the reveal's reply is in.
    QDBusMessage later = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    later << QStringList() << QString();
    QDBusPendingCall laterCall = application.asyncCall(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laterCall.isFinished(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(openedFolders.isEmpty());
}

TEST_F(DBusFileManagerRevealerTest, OpensTheParentFolderWhenNoFileManagerAnswers)
{
    QStringList openedFolders;
    DBusFileManagerRevealer withoutFileManager([&](const QString &folder) { openedFolders.append(folder); },
                                               connect(QStringLiteral("application")));
    withoutFileManager.reveal(QStringLiteral("/home/u/Library/Caches/app/data.cache"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openedFolders.isEmpty(); }, 10000));
    EXPECT_EQ(openedFolders, QStringList{QStringLiteral("/home/u/Library/Caches/app")});

    DBusFileManagerRevealer withoutBus([&](const QString &folder) { openedFolders.append(folder); },
                                       QDBusConnection(QStringLiteral("never-connected")));
    withoutBus.reveal(QStringLiteral("/home/u/Downloads/setup.dmg"));
    EXPECT_EQ(openedFolders.last(), QStringLiteral("/home/u/Downloads"));
}

} // namespace

#include "DBusFileManagerRevealerTest.moc"

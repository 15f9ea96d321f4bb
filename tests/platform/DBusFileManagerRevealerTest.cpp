/*
 * Checks the order in which DBusFileManagerRevealer tries to show a file: the desktop's file
 * manager over D-Bus, then a given function that opens the parent folder, and last a callback that
 * receives the reason for the failure. Each test has a private bus of its own, so whether a file
 * manager exists is up to the test. Calls over the bus are asynchronous, so the tests run the
 * event loop until a result is recorded or ten seconds have passed.
 */
#include "DBusFileManagerRevealer.h"
#include "PrivateSessionBus.h"
#include "SystemErrorText.h"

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
    // The slot's name and argument types form the D-Bus method that callers see, a string array
    // followed by a string, so changing either would leave the revealer's call unanswered.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shownItems.append(uris);
    }
};

class DBusFileManagerRevealerTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a bus.
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()); }

    QDBusConnection connect(const QString &name)
    {
        QDBusConnection bus = m_bus.connect(name);
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        return bus;
    }

    PrivateSessionBus m_bus;
};

TEST_F(DBusFileManagerRevealerTest, AsksTheFileManagerToShowTheFileAndOpensNoFolder)
{
    QDBusConnection service = connect(QStringLiteral("file-manager"));
    RecordingFileManager fileManager;
    // The object is registered before the service name, so a caller that sees the name also finds
    // the object.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QStringList openedFolders;
    const auto openFolder = [&](const QString &folder) {
        openedFolders.append(folder);
        return true;
    };
    QDBusConnection application = connect(QStringLiteral("application"));
    DBusFileManagerRevealer revealer(openFolder, application);
    QStringList failures;
    revealer.reveal(QStringLiteral("/home/u/Library/Caches/a b/data#1.cache"),
                    [&](const QString &why) { failures.append(why); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownItems.isEmpty(); }, 10000));
    // The space is written as %20 and the # as %23. A bare # would start the URI's fragment and
    // cut the path off after "data".
    EXPECT_EQ(fileManager.shownItems.first(),
              QStringList{QStringLiteral("file:///home/u/Library/Caches/a%20b/data%231.cache")});
    // Replies of one peer arrive in order: once a later call has returned, the reveal's reply is in.
    QDBusMessage later = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    later << QStringList() << QString();
    // The call must not block: the recording file manager lives in this same thread and can only
    // answer while the event loop runs.
    QDBusPendingCall laterCall = application.asyncCall(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laterCall.isFinished(); }, 10000));
    // Delivers what is still queued, so a wrongly opened folder or a reported failure would show
    // up in the lists below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(openedFolders.isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(DBusFileManagerRevealerTest, OpensTheParentFolderWhenNoFileManagerAnswers)
{
    QStringList openedFolders;
    const auto openFolder = [&](const QString &folder) {
        openedFolders.append(folder);
        return true;
    };
    DBusFileManagerRevealer withoutFileManager(openFolder, connect(QStringLiteral("application")));
    withoutFileManager.reveal(QStringLiteral("/home/u/Library/Caches/app/data.cache"), {});
    // Nobody owns the file manager's name on this bus, so the call fails and the folder opener is
    // used. That happens only once the error reply has arrived, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openedFolders.isEmpty(); }, 10000));
    EXPECT_EQ(openedFolders, QStringList{QStringLiteral("/home/u/Library/Caches/app")});

    DBusFileManagerRevealer withoutBus(openFolder, QDBusConnection(QStringLiteral("never-connected")));
    withoutBus.reveal(QStringLiteral("/home/u/Downloads/setup.dmg"), {});
    // Without a connection the folder is opened before reveal returns, so no wait is needed. The
    // list already holds the first revealer's folder, which is why the last entry is checked.
    EXPECT_EQ(openedFolders.last(), QStringLiteral("/home/u/Downloads"));
}

TEST_F(DBusFileManagerRevealerTest, ReportsWhatTheBusErrorMeansWhenNeitherTheFileManagerNorAnOpenerShowsIt)
{
    struct Case
    {
        const char *name;
        DBusFileManagerRevealer::FolderOpener opener;
    };
    int refusals = 0;
    const Case cases[] = {
        {"no folder opener", {}},
        {"an opener that refuses",
         [&](const QString &) {
             ++refusals;
             return false;
         }},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own connection name, application-1 and then
        // application-2.
        DBusFileManagerRevealer revealer(c.opener, connect(QStringLiteral("application-%1").arg(++index)));
        QStringList failures;
        revealer.reveal(QStringLiteral("/home/u/Library/Caches/app/data.cache"),
                        [&](const QString &why) { failures.append(why); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 10000));
        EXPECT_EQ(failures.size(), 1);
        // The bus's own English text ("… was not provided by any .service files") stays in the log.
        EXPECT_EQ(failures.first(), SystemErrorText::forDBusErrorName(u"org.freedesktop.DBus.Error.ServiceUnknown"_qs))
            << failures.first().toStdString();
    }
    // Only the second case has an opener, and it is asked once: a refusal is not tried again.
    EXPECT_EQ(refusals, 1);

    QStringList failures;
    DBusFileManagerRevealer withoutBus({}, QDBusConnection(QStringLiteral("never-connected")));
    withoutBus.reveal(QStringLiteral("/home/u/Downloads/setup.dmg"), [&](const QString &why) { failures.append(why); });
    // The failure is reported during the call itself, and asserting the size first keeps first()
    // from reading an empty list.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(), SystemErrorText::forDBusErrorName(u"org.freedesktop.DBus.Error.Disconnected"_qs));
}

} // namespace

#include "DBusFileManagerRevealerTest.moc"

#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "InjectedApplicationActivation.h"
#include "InjectedSystemSettingsOpener.h"
#include "OpenDescriptors.h"
#include "PrivateSessionBus.h"
#include "SystemHealthDashboardViewModel.h"
#include "UniqueFileDescriptor.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// One internet socket of the network namespace: the table that lists it ("tcp", "tcp6", "udp",
// "udp6") and its line there, with local and remote address, state and owner.
struct InternetSocket
{
    QString table;
    QString line;
};

// The inodes of this process's open sockets, from their "socket:[inode]" descriptor links.
QSet<QByteArray> ownSocketInodes()
{
    QSet<QByteArray> inodes;
    for (const QByteArray &link : openDescriptorTargets()) {
        if (link.startsWith("socket:[") && link.endsWith(']'))
            inodes.insert(link.mid(8, link.size() - 9));
    }
    return inodes;
}

// Every socket of this process that the kernel lists as a TCP or UDP endpoint, over IPv4 or IPv6.
QList<InternetSocket> ownInternetSockets()
{
    const QSet<QByteArray> own = ownSocketInodes();
    QList<InternetSocket> found;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        QFile file(u"/proc/net/"_qs + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly))
            continue; // No such table: the kernel was built without that protocol.
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The first line names the columns; the inode is the tenth.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() > 9 && own.contains(fields[9]))
                found.append({QLatin1String(table), QString::fromLatin1(lines[i].simplified())});
        }
    }
    return found;
}

std::string describe(const QList<InternetSocket> &sockets)
{
    QStringList lines;
    for (const InternetSocket &socket : sockets)
        lines << socket.table + u": " + socket.line;
    return lines.join(u'\n').toStdString();
}

// A socket bound to the loopback address of `family` on a port the kernel chooses, listening when
// it is a stream; invalid when the system offers no such socket.
UniqueFileDescriptor loopbackSocket(int family, int type)
{
    UniqueFileDescriptor socket(::socket(family, type | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return {};
    int bound = -1;
    if (family == AF_INET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = ::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        bound = ::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    if (bound != 0 || (type == SOCK_STREAM && ::listen(socket.get(), 1) != 0))
        return {};
    return socket;
}

// The application with a session bus of the test's own and the activation and settings opener as
// doubles, so that nothing of the desktop the tests run on is reached.
class InternetSocketEndToEndTest : public ApplicationWindowFixture
{
protected:
    MireluneApp::PlatformServices platformServices() override
    {
        MireluneApp::PlatformServices services;
        services.sessionBus = [this] { return m_bus.connect(u"internet-socket-e2e-session"_qs); };
        services.activation = std::make_shared<InjectedApplicationActivation>();
        services.settingsOpener = std::make_shared<InjectedSystemSettingsOpener>(false);
        return services;
    }

    // Asks the main window for `section` and waits until its page has replaced the one shown.
    void showSection(AppSection section)
    {
        QQuickItem *loader = item("detailLoader");
        ASSERT_NE(loader, nullptr);
        const auto shown = [loader] { return loader->property("item").value<QQuickItem *>(); };
        QQuickItem *before = shown();
        m_app->navigation()->request(section);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() && shown() != before; }, 20000))
            << AppSections::storedForm(section).toStdString();
    }

    PrivateSessionBus m_bus;
};

} // namespace

// The check below sees every kind of internet socket this process holds, and only while it is open.
TEST(OwnInternetSockets, SeesLoopbackSocketsOfEachTableWhileTheyAreOpen)
{
    const struct
    {
        int family;
        int type;
        const char *table;
    } cases[] = {{AF_INET, SOCK_STREAM, "tcp"},
                 {AF_INET6, SOCK_STREAM, "tcp6"},
                 {AF_INET, SOCK_DGRAM, "udp"},
                 {AF_INET6, SOCK_DGRAM, "udp6"}};
    ASSERT_EQ(ownInternetSockets().size(), 0) << describe(ownInternetSockets());
    int checked = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        UniqueFileDescriptor socket = loopbackSocket(c.family, c.type);
        if (!socket.isValid()) {
            // A system without IPv6 has no loopback to bind to; IPv4 must be there.
            ASSERT_EQ(c.family, AF_INET6);
            continue;
        }
        const QList<InternetSocket> found = ownInternetSockets();
        ASSERT_EQ(found.size(), 1) << describe(found);
        EXPECT_EQ(found.front().table, QLatin1String(c.table));
        socket.reset();
        EXPECT_EQ(ownInternetSockets().size(), 0);
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

// The running application holds no internet socket: through every section, a cleanup scan, a health
// sample and the About, settings and tray windows, none of its sockets is a TCP or UDP endpoint.
TEST_F(InternetSocketEndToEndTest, TheRunningApplicationOwnsNoInternetSocket)
{
    ASSERT_TRUE(waitForItem("dashboardView"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->healthDashboard()->sample().has_value(); }, 20000));
    EXPECT_EQ(ownInternetSockets().size(), 0) << describe(ownInternetSockets());

    scanToResults();
    showSection(AppSection::uninstaller);
    showSection(AppSection::settings);
    showSection(AppSection::overview);
    for (const char *identifier : {"about", "settings", "menuBarPanel"})
        m_app->openWindow(QString::fromLatin1(identifier));
    for (QWindow *shown : QGuiApplication::topLevelWindows()) {
        if (shown->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown)) << shown->title().toStdString();
        }
    }
    ASSERT_TRUE(waitForItem("dashboardView"));

    EXPECT_EQ(ownInternetSockets().size(), 0) << describe(ownInternetSockets());
}

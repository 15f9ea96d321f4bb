/*
 * Takes file chooser calls from a D-Bus client, records them for the test and lets the test decide
 * when to answer. OpenFile and SaveFile share one path: openRequest stores the arguments, decodes
 * the file types and puts a Request on the bus at `handle`, which the caller gets back. respond()
 * sends its signal from that same path, so it needs a call before it.
 */
#include "FakeFileChooserPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

class FakeFileChooserPortal::Request : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    explicit Request(FakeFileChooserPortal &portal) : m_portal(portal) {}

public Q_SLOTS:
    // Only counts: the request stays on the bus, and respond() can still answer it.
    void Close() { ++m_portal.closeCount; }

private:
    FakeFileChooserPortal &m_portal;
};

FakeFileChooserPortal::FakeFileChooserPortal(PrivateSessionBus &bus, uint version)
    : m_bus(bus), m_connection(bus.connect(QStringLiteral("fileChooserPortal"))), m_version(version)
{
    // The object goes up before the name is claimed, so a client that sees the name appear finds
    // the object there.
    EXPECT_TRUE(
        m_connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    EXPECT_TRUE(m_connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
}

FakeFileChooserPortal::~FakeFileChooserPortal()
{
    m_bus.disconnect(QStringLiteral("fileChooserPortal"));
}

namespace {

// Reads must follow the D-Bus shape (sa(us)). The argument is const because QDBusArgument's const
// overloads read, while the others write. The entries (0, "*.png") and (1, "image/png") become
// "*.png" and "mime:image/png".
FakeFileChooserPortal::FileType readFileType(const QDBusArgument &argument)
{
    FakeFileChooserPortal::FileType type;
    argument.beginStructure();
    argument >> type.name;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint kind = 0;
        QString pattern;
        argument.beginStructure();
        argument >> kind >> pattern;
        argument.endStructure();
        type.patterns.append(kind == 0 ? pattern : QString(u"mime:" + pattern));
    }
    argument.endArray();
    argument.endStructure();
    return type;
}

} // namespace

QDBusObjectPath FakeFileChooserPortal::OpenFile(const QString &, const QString &title,
                                                const QVariantMap &options)
{
    return openRequest(QStringLiteral("OpenFile"), title, options);
}

QDBusObjectPath FakeFileChooserPortal::SaveFile(const QString &, const QString &title,
                                                const QVariantMap &options)
{
    return openRequest(QStringLiteral("SaveFile"), title, options);
}

QDBusObjectPath FakeFileChooserPortal::openRequest(const QString &method, const QString &title,
                                                   const QVariantMap &options)
{
    ++openCount;
    this->method = method;
    this->title = title;
    this->options = options;
    // Either filter option may be absent, so what an earlier call left is cleared first.
    filters.clear();
    filtersSignature.clear();
    currentFilter.reset();
    if (options.contains(QStringLiteral("filters"))) {
        const auto argument = options.value(QStringLiteral("filters")).value<QDBusArgument>();
        // Taken before beginArray, while the cursor still stands on the whole array.
        filtersSignature = argument.currentSignature();
        argument.beginArray();
        while (!argument.atEnd())
            filters.append(readFileType(argument));
        argument.endArray();
    }
    if (options.contains(QStringLiteral("current_filter")))
        currentFilter = readFileType(options.value(QStringLiteral("current_filter")).value<QDBusArgument>());
    // Caller ":1.42" with token "t1" gets a path ending in "request/1_42/t1", which it can work
    // out before calling. message() holds only while a D-Bus call is being handled.
    QString sender = message().service().mid(1);
    sender.replace(u'.', u'_');
    handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    if (m_request)
        m_connection.unregisterObject(handle);
    m_request = std::make_unique<Request>(*this);
    EXPECT_TRUE(m_connection.registerObject(handle, m_request.get(), QDBusConnection::ExportAllSlots));
    return QDBusObjectPath(handle);
}

void FakeFileChooserPortal::respond(uint response, const QStringList &uris)
{
    QDBusMessage answer = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                     QStringLiteral("Response"));
    // Sent even when empty, so that the signal's signature stays ua{sv}.
    QVariantMap results;
    if (response == 0)
        results.insert(QStringLiteral("uris"), uris);
    answer << response << results;
    EXPECT_TRUE(m_connection.send(answer));
    m_connection.unregisterObject(handle);
}

#include "FakeFileChooserPortal.moc"

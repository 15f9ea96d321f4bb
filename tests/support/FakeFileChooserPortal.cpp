#include "FakeFileChooserPortal.h"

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
    void Close() { ++m_portal.closeCount; }

private:
    FakeFileChooserPortal &m_portal;
};

FakeFileChooserPortal::FakeFileChooserPortal(PrivateSessionBus &bus, uint version)
    : m_bus(bus), m_connection(bus.connect(QStringLiteral("fileChooserPortal"))), m_version(version)
{
    EXPECT_TRUE(
        m_connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    EXPECT_TRUE(m_connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
}

FakeFileChooserPortal::~FakeFileChooserPortal()
{
    m_bus.disconnect(QStringLiteral("fileChooserPortal"));
}

QDBusObjectPath FakeFileChooserPortal::OpenFile(const QString &, const QString &title,
                                                const QVariantMap &options)
{
    ++openCount;
    this->title = title;
    this->options = options;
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
    QVariantMap results;
    if (response == 0)
        results.insert(QStringLiteral("uris"), uris);
    answer << response << results;
    EXPECT_TRUE(m_connection.send(answer));
    m_connection.unregisterObject(handle);
}

#include "FakeFileChooserPortal.moc"

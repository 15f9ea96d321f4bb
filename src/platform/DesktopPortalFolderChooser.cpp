#include "DesktopPortalFolderChooser.h"

#include "PlatformLogging.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>

namespace {

const QString chooserService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString chooserPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The first version whose OpenFile takes `directory`.
constexpr uint foldersVersion = 3;
// A portal that is there answers its calls at once (its dialog answers later, by signal); one that
// is started on demand may take a moment.
constexpr int callTimeoutMilliseconds = 10000;

// The sender part of a request's object path: the unique name without its colon, dots as underscores.
QString senderPart(const QString &uniqueName)
{
    QString part = uniqueName;
    if (part.startsWith(u':'))
        part.remove(0, 1);
    return part.replace(u'.', u'_');
}

QVariant unwrappedVariant(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopPortalFolderChooser::DesktopPortalFolderChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

DesktopPortalFolderChooser::~DesktopPortalFolderChooser()
{
    if (m_open && !m_handle.isEmpty())
        m_bus.asyncCall(QDBusMessage::createMethodCall(chooserService, m_handle, requestInterface,
                                                       QStringLiteral("Close")));
    unfollowRequest();
}

void DesktopPortalFolderChooser::choose(const QString &title, const QString &acceptLabel)
{
    close();
    m_open = true;
    const quint64 request = ++m_request;
    if (!m_bus.isConnected()) {
        finish({Outcome::unavailable, {}});
        return;
    }
    QDBusMessage version = QDBusMessage::createMethodCall(chooserService, chooserPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    version << chooserInterface << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(version, callTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request, title, acceptLabel](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                if (request != m_request || !m_open)
                    return;
                const QDBusMessage reply = done->reply();
                const uint found = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                       ? unwrappedVariant(reply.arguments().constFirst()).toUInt()
                                       : 0;
                if (found < foldersVersion) {
                    qCInfo(lcPlatform, "The desktop portal offers no folder chooser (version %u: %s).", found,
                           qUtf8Printable(reply.errorMessage()));
                    finish({Outcome::unavailable, {}});
                    return;
                }
                askForFolders(request, title, acceptLabel);
            });
}

void DesktopPortalFolderChooser::askForFolders(quint64 request, const QString &title,
                                               const QString &acceptLabel)
{
    // The request's path is known before the call, so its answer cannot arrive unheard.
    const QString token = QStringLiteral("mirelune%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    followRequest(
        QStringLiteral("%1/request/%2/%3").arg(chooserPath, senderPart(m_bus.baseService()), token));

    QVariantMap options{
        {QStringLiteral("handle_token"), token}, {QStringLiteral("accept_label"), acceptLabel},
        {QStringLiteral("modal"), true},         {QStringLiteral("multiple"), true},
        {QStringLiteral("directory"), true},
    };
    QDBusMessage open = QDBusMessage::createMethodCall(chooserService, chooserPath, chooserInterface,
                                                       QStringLiteral("OpenFile"));
    open << parentWindow() << title << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(open, callTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                if (request != m_request || !m_open)
                    return;
                const QDBusMessage reply = done->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    qCInfo(lcPlatform, "The desktop portal's folder chooser did not open (%s).",
                           qUtf8Printable(reply.errorMessage()));
                    finish({Outcome::unavailable, {}});
                    return;
                }
                // An older portal may put the request elsewhere than asked.
                const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
                if (!handle.isEmpty() && handle != m_handle)
                    followRequest(handle);
            });
}

void DesktopPortalFolderChooser::followRequest(const QString &handle)
{
    unfollowRequest();
    m_handle = handle;
    // QDBusConnection offers no functor form for bus signals; the slot is named once, here.
    m_bus.connect(chooserService, m_handle, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void DesktopPortalFolderChooser::unfollowRequest()
{
    if (m_handle.isEmpty())
        return;
    m_bus.disconnect(chooserService, m_handle, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_handle.clear();
}

void DesktopPortalFolderChooser::onResponse(uint response, const QVariantMap &results)
{
    if (!m_open)
        return;
    Answer answer;
    // 0 is a confirmed choice; 1 the user's cancel, 2 any other end: nothing is chosen then.
    if (response == 0) {
        answer.outcome = Outcome::chosen;
        for (const QString &uri : unwrappedVariant(results.value(QStringLiteral("uris"))).toStringList()) {
            const QUrl url(uri, QUrl::StrictMode);
            if (url.isValid() && url.isLocalFile())
                answer.urls.append(url);
        }
    }
    finish(answer);
}

void DesktopPortalFolderChooser::close()
{
    if (!m_open)
        return;
    if (!m_handle.isEmpty())
        m_bus.asyncCall(QDBusMessage::createMethodCall(chooserService, m_handle, requestInterface,
                                                       QStringLiteral("Close")));
    finish({Outcome::cancelled, {}});
}

void DesktopPortalFolderChooser::finish(const Answer &answer)
{
    unfollowRequest();
    m_open = false;
    ++m_request;
    Q_EMIT answered(answer);
}

QString DesktopPortalFolderChooser::parentWindow() const
{
    // On X11 the portal can keep its dialog above ours; elsewhere it is shown on its own.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QWindow *window = QGuiApplication::focusWindow();
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    return {};
}

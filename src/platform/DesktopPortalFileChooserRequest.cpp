/*
 * Runs one portal dialog in steps on the event loop: ask() queries the version, call() subscribes
 * to the request's path and opens the dialog, and onResponse() turns the signal into an answer.
 * These steps, and close(), end in finish(), which drops the subscription and emits `answered`.
 * m_open and the counter m_request are shared by all steps: a late reply whose number no longer
 * matches is ignored.
 */
#include "DesktopPortalFileChooserRequest.h"

#include "DesktopPortal.h"
#include "PlatformLogging.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>

namespace {

const QString fileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString portalRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// A portal that is there answers its calls at once (its dialog answers later, by signal); one that
// is started on demand may take a moment.
constexpr int portalCallTimeoutMilliseconds = 10000;

// The sender part of a request's object path: the unique name without its colon, dots as underscores.
QString requestSenderPart(const QString &uniqueName)
{
    QString part = uniqueName;
    if (part.startsWith(u':'))
        part.remove(0, 1);
    return part.replace(u'.', u'_');
}

// A property's value arrives wrapped in a QDBusVariant; the loop removes each layer, and a plain
// value passes through unchanged.
QVariant unwrappedPortalVariant(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopPortalFileChooserRequest::DesktopPortalFileChooserRequest(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

DesktopPortalFileChooserRequest::~DesktopPortalFileChooserRequest()
{
    // Closes the dialog directly instead of through close(), so `answered` is not emitted from a
    // half-destroyed object.
    if (m_open)
        closePortalDialog();
    unfollowRequest();
}

void DesktopPortalFileChooserRequest::ask(const QString &method, uint minimumVersion, const QString &title,
                                          const QVariantMap &options)
{
    // An open dialog is reported as cancelled from inside this call, before the new one starts.
    close();
    m_open = true;
    // The first ask gets number 1. If it is closed, finish() raises the counter to 2, and a
    // version reply still carrying 1 is dropped.
    const quint64 request = ++m_request;
    // Without a bus the answer is emitted before ask() returns, so the receiver has to be
    // connected beforehand.
    if (!m_bus.isConnected()) {
        finish({Outcome::unavailable, {}});
        return;
    }
    QDBusMessage version = QDBusMessage::createMethodCall(
        DesktopPortal::service(), DesktopPortal::path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << fileChooserInterface << QStringLiteral("version");
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(version, portalCallTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request, method, minimumVersion, title, options](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                if (request != m_request || !m_open)
                    return;
                const QDBusMessage reply = done->reply();
                // An error, a timeout or an empty reply counts as version 0, which fails any
                // minimum of 1 or more.
                const uint found = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                       ? unwrappedPortalVariant(reply.arguments().constFirst()).toUInt()
                                       : 0;
                if (found < minimumVersion) {
                    qCInfo(lcPlatform, "The desktop portal offers no file chooser for %s (version %u: %s).",
                           qUtf8Printable(method), found, qUtf8Printable(reply.errorMessage()));
                    finish({Outcome::unavailable, {}});
                    return;
                }
                call(request, method, title, options);
            });
}

void DesktopPortalFileChooserRequest::call(quint64 request, const QString &method, const QString &title,
                                           QVariantMap options)
{
    // The request's path is known before the call, so its answer cannot arrive unheard.
    const QString token = QStringLiteral("mirelune%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    // With the sender ":1.42" the path ends in "/request/1_42/" and the token. The token is a
    // fixed word plus hexadecimal digits, so it is a valid path element.
    followRequest(
        QStringLiteral("%1/request/%2/%3").arg(DesktopPortal::path(), requestSenderPart(m_bus.baseService()), token));
    options.insert(QStringLiteral("handle_token"), token);

    QDBusMessage open =
        QDBusMessage::createMethodCall(DesktopPortal::service(), DesktopPortal::path(), fileChooserInterface, method);
    open << parentWindow() << title << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(open, portalCallTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request, method](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                // The Response may come before this reply; finish() has then moved the counter on,
                // and the handle must not be followed again.
                if (request != m_request || !m_open)
                    return;
                const QDBusMessage reply = done->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    qCInfo(lcPlatform, "The desktop portal's %s did not open (%s).", qUtf8Printable(method),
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

void DesktopPortalFileChooserRequest::followRequest(const QString &handle)
{
    // One path is followed at a time; without this, the match on the earlier path would stay
    // behind.
    unfollowRequest();
    m_handle = handle;
    // QDBusConnection offers no functor form for bus signals; the slot is named once, here.
    m_bus.connect(DesktopPortal::service(), m_handle, portalRequestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void DesktopPortalFileChooserRequest::unfollowRequest()
{
    if (m_handle.isEmpty())
        return;
    m_bus.disconnect(DesktopPortal::service(), m_handle, portalRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_handle.clear();
}

void DesktopPortalFileChooserRequest::closePortalDialog()
{
    // The handle is empty while only the version is being asked for, when there is no dialog to
    // close.
    if (!m_handle.isEmpty())
        m_bus.asyncCall(QDBusMessage::createMethodCall(DesktopPortal::service(), m_handle, portalRequestInterface,
                                                       QStringLiteral("Close")));
}

void DesktopPortalFileChooserRequest::onResponse(uint response, const QVariantMap &results)
{
    // A Response already on its way when the dialog was closed must not produce a second answer.
    if (!m_open)
        return;
    Answer answer;
    switch (response) {
    case 0:
        answer.outcome = Outcome::chosen;
        // Missing `uris` give an empty list, and the outcome is still `chosen`.
        answer.uris = unwrappedPortalVariant(results.value(QStringLiteral("uris"))).toStringList();
        break;
    case 1:
        answer.outcome = Outcome::cancelled;
        break;
    default:
        answer.outcome = Outcome::ended;
        break;
    }
    finish(answer);
}

void DesktopPortalFileChooserRequest::close()
{
    if (!m_open)
        return;
    // Has to come before finish(), which clears the handle that the Close call is sent to.
    closePortalDialog();
    finish({Outcome::cancelled, {}});
}

// Resets all state before emitting, so a receiver may call ask() again from its slot. Raising the
// counter makes replies still pending stale.
void DesktopPortalFileChooserRequest::finish(const Answer &answer)
{
    unfollowRequest();
    m_open = false;
    ++m_request;
    Q_EMIT answered(answer);
}

QString DesktopPortalFileChooserRequest::parentWindow() const
{
    // On X11 the portal can keep its dialog above ours; elsewhere it is shown on its own.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QWindow *window = QGuiApplication::focusWindow();
    // The portal wants the window id in hexadecimal: id 255 gives "x11:ff". An empty string means
    // no parent window.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    return {};
}

/*
 * Follows the desktop's animation switch over the session bus and keeps its inverse as one flag.
 * The constructor subscribes to changes and then starts one asynchronous read; the reply and later
 * signals both end in applyAnimationSetting(), which unwraps the value and emits only when the
 * flag turns. Without a bus connection neither is set up and the flag stays false.
 */
#include "DesktopReduceMotion.h"

#include "DesktopPortal.h"
#include "PlatformLogging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
// The portal answers at once or not at all; a missing portal must not hold the setting up.
constexpr int readTimeoutMilliseconds = 1000;

// Read answers with the value wrapped once more in a variant; unwraps every layer.
QVariant unwrapped(QVariant value)
{
    // Each pass takes off one layer: a Boolean wrapped in two variants takes two passes.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // A value Qt has not demarshalled yet arrives as a QDBusArgument; only one holding a variant
    // is opened here, and any other type is returned as it is for the caller to refuse.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType)
            return unwrapped(QVariant::fromValue(qdbus_cast<QDBusVariant>(argument)));
    }
    return value;
}

} // namespace

DesktopReduceMotion::DesktopReduceMotion(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // QDBusConnection offers no functor form for bus signals; the slot is named once, here.
    m_bus.connect(DesktopPortal::service(), DesktopPortal::path(), settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QDBusMessage)));
    // The read goes out after the subscription, so a change made between the two is still heard.
    QDBusMessage read =
        QDBusMessage::createMethodCall(DesktopPortal::service(), DesktopPortal::path(), settingsInterface, QStringLiteral("Read"));
    read << interfaceNamespace << animationsKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, readTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        // The watcher is also a child of this object, so if the object goes first, the watcher
        // goes with it and this handler never runs.
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCInfo(lcPlatform,
                   "The desktop's animation setting is not available (%s); motion stays as it is.",
                   qUtf8Printable(reply.errorMessage()));
            return;
        }
        applyAnimationSetting(reply.arguments().constFirst());
    });
}

void DesktopReduceMotion::onSettingChanged(const QDBusMessage &change)
{
    const QVariantList arguments = change.arguments();
    // SettingChanged reports every setting of the portal, so both namespace and key must match
    // before the value is looked at.
    if (arguments.size() == 3 && arguments[0].toString() == interfaceNamespace &&
        arguments[1].toString() == animationsKey)
        applyAnimationSetting(arguments[2]);
}

void DesktopReduceMotion::applyAnimationSetting(const QVariant &value)
{
    const QVariant setting = unwrapped(value);
    if (setting.userType() != QMetaType::Bool)
        return;
    const bool reduce = !setting.toBool();
    // With animations on, the first read gives false, which equals the initial flag, so nothing is
    // emitted; switching them off gives true and one signal.
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged(reduce);
}

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// Whether the desktop asks for reduced motion: the inverse of its animation switch
// (org.gnome.desktop.interface enable-animations), read through the desktop portal's Settings
// interface on the session bus when this object is made and followed through the portal's
// SettingChanged signal. Off until the portal answers; stays as it is when nothing answers or a value
// is not a Boolean. The read is awaited on the event loop; nothing blocks. Confined to the UI thread.
class DesktopReduceMotion final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopReduceMotion(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject *parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }

Q_SIGNALS:
    void reduceMotionChanged(bool reduceMotion);

private Q_SLOTS:
    // The portal's SettingChanged(namespace, key, value).
    void onSettingChanged(const QDBusMessage &change);

private:
    void applyAnimationSetting(const QVariant &value);

    QDBusConnection m_bus;
    bool m_reduceMotion = false;
};

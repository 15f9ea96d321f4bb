/*
 * Puts the application's item in the desktop tray and turns clicks and menu choices into signals,
 * leaving each action to whoever is connected. Which host serves the tray decides, at
 * construction, whether the menu is attached to the icon or a context click is reported instead.
 */
#include "TrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(const QString &iconPath, QObject *parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>()), m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_icon->setIcon(QIcon(iconPath));
    m_icon->setToolTip(tr("Mire Lune"));
    m_menu->addAction(tr("关于 Mire Lune"), this, &TrayIcon::aboutRequested);
    m_menu->addAction(tr("设置…"), this, &TrayIcon::settingsRequested);
    m_menu->addSeparator();
    m_menu->addAction(tr("退出 Mire Lune"), this, &TrayIcon::quitRequested);
    // Asked once and captured by value below, so attaching the menu and reporting context clicks
    // stay opposites; a watcher that registers later changes neither.
    const bool hostMenu = hostShowsMenus();
    if (hostMenu)
        m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this, hostMenu](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT panelToggleRequested();
                else if (reason == QSystemTrayIcon::Context && !hostMenu)
                    Q_EMIT menuRequested();
            });
    m_icon->show();
}

// Defaulted here because unique_ptr needs the complete QMenu and QSystemTrayIcon, which the header
// only forward-declares. Members die in reverse order, so the icon goes before the menu it points
// to but does not own.
TrayIcon::~TrayIcon() = default;

bool TrayIcon::hostShowsMenus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
}

bool TrayIcon::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QRect TrayIcon::geometry() const
{
    return m_icon->geometry();
}

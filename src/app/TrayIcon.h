#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The application's tray item: a left click toggles the health panel; its menu stands in for the
// application menu (About, Settings, Quit). A tray host that shows menus itself (a StatusNotifierItem
// host, over DBusMenu) is given the menu; for one that does not (an XEmbed tray, which would show it
// as a popup outside the accessibility tree) a context click asks for the application's own menu
// window instead. Absent when the desktop has no tray.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit TrayIcon(const QString &iconPath, QObject *parent = nullptr);
    ~TrayIcon() override;

    static bool isAvailable();
    // Whether the tray is served by a StatusNotifierItem host, which shows the item's menu itself.
    static bool hostShowsMenus();
    // Where the tray item sits on screen, when the desktop tells.
    QRect geometry() const;

Q_SIGNALS:
    void panelToggleRequested();
    void aboutRequested();
    void settingsRequested();
    void quitRequested();
    // The tray host draws no menu: the application shows its own.
    void menuRequested();

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

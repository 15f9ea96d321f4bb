#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The application's tray item: a left click toggles the health panel; its menu stands in for the
// application menu (About, Settings, Quit). Absent when the desktop has no tray.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit TrayIcon(const QString &iconPath, QObject *parent = nullptr);
    ~TrayIcon() override;

    static bool isAvailable();
    // Where the tray item sits on screen, when the desktop tells.
    QRect geometry() const;

Q_SIGNALS:
    void panelToggleRequested();
    void aboutRequested();
    void settingsRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

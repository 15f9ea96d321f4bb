#pragma once

#include "DesktopPortalFolderChooser.h"
#include "SpaceAnalysisDirectoryChoosing.h"

#include <QDBusConnection>
#include <QObject>
#include <QPromise>

#include <optional>

// The live directory chooser, which picks several folders in one choice. It asks the desktop
// portal's folder chooser first (DesktopPortalFolderChooser); where no portal answers, it raises
// directoriesRequested() and the page shows the style kit's own chooser (C++ opens no dialog), titled
// `title`, with `message` above its folder list and `acceptLabel` on its accept button, calling
// answerChosen() with the ticked folders or answerCancelled(). While the portal's dialog is open,
// `portalOpen` is true and the page shows `message` itself, since the portal's dialog has no room
// for it. A chosen link comes back as the link itself.
//
// One request is open at a time: a new request, or the chooser's destruction, answers an open one
// as cancelled. Created by the composition root; confined to the UI thread.
class NativeSpaceAnalysisDirectoryChooser final : public QObject, public SpaceAnalysisDirectoryChoosing
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    Q_PROPERTY(bool isChoosing READ isChoosing NOTIFY isChoosingChanged)
    Q_PROPERTY(bool portalOpen READ isPortalOpen NOTIFY isChoosingChanged)

public:
    // `bus` is where the desktop portal is asked for; a bus that is not connected means no portal.
    explicit NativeSpaceAnalysisDirectoryChooser(QDBusConnection bus = QDBusConnection::sessionBus(),
                                                 QObject *parent = nullptr);
    ~NativeSpaceAnalysisDirectoryChooser() override;

    QFuture<SpaceAnalysisDirectoryChoice> chooseDirectories() override;

    static QString title();
    static QString message();
    static QString acceptLabel();
    bool isChoosing() const { return m_pending.has_value(); }
    bool isPortalOpen() const { return m_pending.has_value() && m_portal->isOpen(); }

    // The page's answers to the open request; without one they do nothing.
    Q_INVOKABLE void answerChosen(const QList<QUrl> &urls);
    Q_INVOKABLE void answerCancelled();

Q_SIGNALS:
    // No portal answered: the page shows its own folder chooser.
    void directoriesRequested();
    void isChoosingChanged();

private:
    void portalAnswered(const DesktopPortalFolderChooser::Answer &answer);
    void answer(const SpaceAnalysisDirectoryChoice &choice);

    DesktopPortalFolderChooser *m_portal;
    std::optional<QPromise<SpaceAnalysisDirectoryChoice>> m_pending;
};

#pragma once

#include "SpaceAnalysisDirectoryChoosing.h"

#include <QObject>
#include <QPromise>

#include <optional>

// The live directory chooser: the desktop's folder dialog, shown by the space-analysis page. C++
// opens no dialog itself, so a request is raised as directoriesRequested(); the page answers it
// with a QtQuick.Dialogs FolderDialog titled `title`, whose accept button reads `acceptLabel`,
// with the options ReadOnly and DontResolveSymlinks (a chosen link comes back as the link itself),
// calling answerChosen() with the chosen folders on accept and answerCancelled() on reject. The
// dialog of this Qt picks one folder; a list is taken all the same.
//
// One request is open at a time: a new request, or the chooser's destruction, answers an open one
// as cancelled. Created by the composition root; confined to the UI thread.
class NativeSpaceAnalysisDirectoryChooser final : public QObject, public SpaceAnalysisDirectoryChoosing
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    Q_PROPERTY(bool isChoosing READ isChoosing NOTIFY isChoosingChanged)

public:
    explicit NativeSpaceAnalysisDirectoryChooser(QObject *parent = nullptr);
    ~NativeSpaceAnalysisDirectoryChooser() override;

    QFuture<SpaceAnalysisDirectoryChoice> chooseDirectories() override;

    static QString title();
    static QString acceptLabel();
    bool isChoosing() const { return m_pending.has_value(); }

    // The page's answers to the open request; without one they do nothing.
    Q_INVOKABLE void answerChosen(const QList<QUrl> &urls);
    Q_INVOKABLE void answerCancelled();

Q_SIGNALS:
    // The page shows the folder dialog.
    void directoriesRequested();
    void isChoosingChanged();

private:
    void answer(const SpaceAnalysisDirectoryChoice &choice);

    std::optional<QPromise<SpaceAnalysisDirectoryChoice>> m_pending;
};

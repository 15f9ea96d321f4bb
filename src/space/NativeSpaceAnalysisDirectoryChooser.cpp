/*
 * Each folder request becomes one future, settled once. chooseDirectories() parks a promise in
 * m_pending and asks the portal; the reply arrives through portalAnswered() or, when the portal is
 * unavailable, from the page through answerChosen() or answerCancelled(). Those replies meet in
 * answer(), which does nothing once m_pending is empty, so a late or second reply is harmless.
 */
#include "NativeSpaceAnalysisDirectoryChooser.h"

#include <QCoreApplication>

NativeSpaceAnalysisDirectoryChooser::NativeSpaceAnalysisDirectoryChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_portal(new DesktopPortalFolderChooser(std::move(bus), this))
{
    connect(m_portal, &DesktopPortalFolderChooser::answered, this,
            &NativeSpaceAnalysisDirectoryChooser::portalAnswered);
}

NativeSpaceAnalysisDirectoryChooser::~NativeSpaceAnalysisDirectoryChooser()
{
    // The portal's own answer would come too late.
    disconnect(m_portal, nullptr, this, nullptr);
    // Settled here rather than through answer(), so no signal leaves a half-destroyed object. A
    // QPromise destroyed unfinished would cancel its future and leave it without a result.
    if (m_pending) {
        m_pending->addResult(SpaceAnalysisDirectoryChoice::cancelled());
        m_pending->finish();
    }
}

QString NativeSpaceAnalysisDirectoryChooser::title()
{
    return QCoreApplication::translate("NativeSpaceAnalysisDirectoryChooser", "选择空间分析范围");
}

QString NativeSpaceAnalysisDirectoryChooser::message()
{
    return QCoreApplication::translate("NativeSpaceAnalysisDirectoryChooser",
                                       "选择一个或多个目录；本轮只保存范围，不会开始扫描。");
}

QString NativeSpaceAnalysisDirectoryChooser::acceptLabel()
{
    return QCoreApplication::translate("NativeSpaceAnalysisDirectoryChooser", "加入范围");
}

QFuture<SpaceAnalysisDirectoryChoice> NativeSpaceAnalysisDirectoryChooser::chooseDirectories()
{
    // Must come before emplace(), which would destroy an open promise without giving it a result.
    answer(SpaceAnalysisDirectoryChoice::cancelled());
    m_pending.emplace();
    m_pending->start();
    // Taken before choose(), because an immediate reply empties m_pending.
    QFuture<SpaceAnalysisDirectoryChoice> future = m_pending->future();
    m_portal->choose(title(), acceptLabel());
    // The portal may have answered at once (none on the bus).
    if (m_pending)
        Q_EMIT isChoosingChanged();
    return future;
}

void NativeSpaceAnalysisDirectoryChooser::portalAnswered(
    const DesktopPortalFolderChooser::Answer &portalAnswer)
{
    switch (portalAnswer.outcome) {
    case DesktopPortalFolderChooser::Outcome::chosen:
        answer(SpaceAnalysisDirectoryChoice::chosen(portalAnswer.urls));
        return;
    case DesktopPortalFolderChooser::Outcome::cancelled:
        answer(SpaceAnalysisDirectoryChoice::cancelled());
        return;
    case DesktopPortalFolderChooser::Outcome::unavailable:
        // The promise stays open for the page to answer. isChoosing remains true; the signal is
        // for portalOpen, which shares it.
        if (m_pending) {
            Q_EMIT isChoosingChanged();
            Q_EMIT directoriesRequested();
        }
        return;
    }
}

void NativeSpaceAnalysisDirectoryChooser::answerChosen(const QList<QUrl> &urls)
{
    answer(SpaceAnalysisDirectoryChoice::chosen(urls));
}

void NativeSpaceAnalysisDirectoryChooser::answerCancelled()
{
    answer(SpaceAnalysisDirectoryChoice::cancelled());
}

void NativeSpaceAnalysisDirectoryChooser::answer(const SpaceAnalysisDirectoryChoice &choice)
{
    if (!m_pending)
        return;
    // Emptied before the promise finishes, so a continuation that starts a new request finds the
    // slot free and its promise is not touched here.
    QPromise<SpaceAnalysisDirectoryChoice> promise = std::move(*m_pending);
    m_pending.reset();
    // No request of the portal outlives the answer.
    m_portal->close();
    promise.addResult(choice);
    promise.finish();
    Q_EMIT isChoosingChanged();
}

#include "NativeSpaceAnalysisDirectoryChooser.h"

#include <QCoreApplication>

NativeSpaceAnalysisDirectoryChooser::NativeSpaceAnalysisDirectoryChooser(QObject *parent) : QObject(parent) {}

NativeSpaceAnalysisDirectoryChooser::~NativeSpaceAnalysisDirectoryChooser()
{
    if (m_pending) {
        m_pending->addResult(SpaceAnalysisDirectoryChoice::cancelled());
        m_pending->finish();
    }
}

QString NativeSpaceAnalysisDirectoryChooser::title()
{
    return QCoreApplication::translate("NativeSpaceAnalysisDirectoryChooser", "选择空间分析范围");
}

QString NativeSpaceAnalysisDirectoryChooser::acceptLabel()
{
    return QCoreApplication::translate("NativeSpaceAnalysisDirectoryChooser", "加入范围");
}

QFuture<SpaceAnalysisDirectoryChoice> NativeSpaceAnalysisDirectoryChooser::chooseDirectories()
{
    answer(SpaceAnalysisDirectoryChoice::cancelled());
    m_pending.emplace();
    m_pending->start();
    QFuture<SpaceAnalysisDirectoryChoice> future = m_pending->future();
    Q_EMIT isChoosingChanged();
    Q_EMIT directoriesRequested();
    return future;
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
    QPromise<SpaceAnalysisDirectoryChoice> promise = std::move(*m_pending);
    m_pending.reset();
    promise.addResult(choice);
    promise.finish();
    Q_EMIT isChoosingChanged();
}

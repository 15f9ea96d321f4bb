/*
 * Routes both kinds of move through answer(), which records the path, runs the hook and then
 * decides the result. One mutex guards all the state and is released while the hook runs.
 */
#include "InjectedTrashMover.h"

std::expected<void, SystemError> InjectedTrashMover::moveEntryToTrash(int, const QByteArray &,
                                                                      const QString &originalPath,
                                                                      const TrashEntryIdentity &)
{
    return answer(originalPath);
}

std::expected<void, SystemError> InjectedTrashMover::moveToTrash(const QString &path)
{
    return answer(path);
}

void InjectedTrashMover::setFailure(const QString &originalPath, const SystemError &error)
{
    const QMutexLocker locker(&m_lock);
    m_failures.insert(originalPath, error);
}

void InjectedTrashMover::setBeforeMove(std::function<void(const QString &)> hook)
{
    const QMutexLocker locker(&m_lock);
    m_beforeMove = std::move(hook);
}

QList<QString> InjectedTrashMover::requestedPaths() const
{
    const QMutexLocker locker(&m_lock);
    return m_requested;
}

QList<QString> InjectedTrashMover::movedPaths() const
{
    const QMutexLocker locker(&m_lock);
    return m_moved;
}

std::expected<void, SystemError> InjectedTrashMover::answer(const QString &originalPath)
{
    std::function<void(const QString &)> hook;
    {
        const QMutexLocker locker(&m_lock);
        m_requested.append(originalPath);
        // Copied under the lock, so that setBeforeMove() on another thread cannot replace the
        // function while it runs.
        hook = m_beforeMove;
    }
    // QMutex is not recursive, so a hook that calls setFailure() or requestedPaths() would
    // deadlock if the lock were still held.
    if (hook)
        hook(originalPath);
    // The failure is looked up after the hook, so one set by the hook applies to this very move.
    const QMutexLocker locker(&m_lock);
    const auto failure = m_failures.constFind(originalPath);
    if (failure != m_failures.cend())
        return std::unexpected(*failure);
    m_moved.append(originalPath);
    return {};
}

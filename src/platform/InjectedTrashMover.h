#pragma once

#include "TrashMoving.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <functional>

// A TrashMoving for tests that touches no file: it records the original path of every move it is
// asked for and answers with success, or with the error set for that path. A hook runs before each
// answer (a test can cancel a run "while an item moves"). Thread-safe; the hook runs on the caller's
// thread without the lock held.
class InjectedTrashMover final : public TrashMoving
{
public:
    std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                      const QString &originalPath,
                                                      const TrashEntryIdentity &expected) override;
    std::expected<void, SystemError> moveToTrash(const QString &path) override;

    void setFailure(const QString &originalPath, const SystemError &error);
    void setBeforeMove(std::function<void(const QString &originalPath)> hook);

    // Every path that was asked for, in order, failed or not.
    QList<QString> requestedPaths() const;
    // The paths whose move was answered with success, in order.
    QList<QString> movedPaths() const;

private:
    std::expected<void, SystemError> answer(const QString &originalPath);

    mutable QMutex m_lock;
    QHash<QString, SystemError> m_failures;
    std::function<void(const QString &)> m_beforeMove;
    QList<QString> m_requested;
    QList<QString> m_moved;
};

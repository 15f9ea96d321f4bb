/*
 * Passes requests to show the Trash to a TrashOpening and keeps the latest failure text,
 * signalling when that text changes.
 */
#include "TrashOpener.h"

#include "WorkspaceTrashOpener.h"

TrashOpener::TrashOpener(QObject *parent) : QObject(parent) {}

void TrashOpener::setOpener(std::shared_ptr<TrashOpening> opener)
{
    m_opener = std::move(opener);
}

bool TrashOpener::openTrash()
{
    // Created at the first request; setting a null opener brings this default back.
    if (!m_opener)
        m_opener = std::make_shared<WorkspaceTrashOpener>();
    const bool accepted = m_opener->openTrash();
    const QString failure = accepted ? QString() : m_opener->failureText();
    if (failure != m_failureText) {
        m_failureText = failure;
        Q_EMIT failureTextChanged();
    }
    return accepted;
}

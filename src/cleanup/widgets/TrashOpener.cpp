#include "TrashOpener.h"

#include "WorkspaceTrashOpener.h"

TrashOpener::TrashOpener(QObject *parent) : QObject(parent) {}

void TrashOpener::setOpener(std::shared_ptr<TrashOpening> opener)
{
    m_opener = std::move(opener);
}

bool TrashOpener::openTrash()
{
    if (!m_opener)
        m_opener = std::make_shared<WorkspaceTrashOpener>();
    return m_opener->openTrash();
}

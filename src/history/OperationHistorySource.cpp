/*
 * Takes shared ownership of both services, so they live at least as long as this object.
 */
#include "OperationHistorySource.h"

OperationHistorySource::OperationHistorySource(std::shared_ptr<OperationHistoryReading> store,
                                               std::shared_ptr<TrashOpening> trashOpener, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_trashOpener(std::move(trashOpener))
{
}

#pragma once

#include "OperationHistoryReading.h"
#include "TrashOpening.h"

#include <QObject>
#include <QtQmlIntegration>

#include <memory>

// What a history page is built from: the application's one history store, as a reader, and the
// Trash opener. Made by the composition root (or a test) and handed to each new page; it only
// carries the two references. UI thread.
class OperationHistorySource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application.")

public:
    OperationHistorySource(std::shared_ptr<OperationHistoryReading> store, std::shared_ptr<TrashOpening> trashOpener,
                           QObject *parent = nullptr);

    const std::shared_ptr<OperationHistoryReading> &store() const { return m_store; }
    const std::shared_ptr<TrashOpening> &trashOpener() const { return m_trashOpener; }

private:
    std::shared_ptr<OperationHistoryReading> m_store;
    std::shared_ptr<TrashOpening> m_trashOpener;
};

#pragma once

#include "TrashOpening.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Lets a QML screen ask for the Trash to be shown. Uses a WorkspaceTrashOpener unless another
// TrashOpening was set (a test's double, or the opener a page was built with). UI thread.
class TrashOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TrashOpener(QObject *parent = nullptr);

    void setOpener(std::shared_ptr<TrashOpening> opener);

    // True when the request was accepted.
    Q_INVOKABLE bool openTrash();

private:
    std::shared_ptr<TrashOpening> m_opener;
};

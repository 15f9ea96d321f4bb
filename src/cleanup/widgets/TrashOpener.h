#pragma once

#include "TrashOpening.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Lets a QML screen ask for the Trash to be shown. Uses a WorkspaceTrashOpener unless another
// TrashOpening was set (a test's double, or the opener a page was built with). A refused request
// leaves `failureText` for the screen to show until the next request succeeds. UI thread.
class TrashOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)

public:
    explicit TrashOpener(QObject *parent = nullptr);

    void setOpener(std::shared_ptr<TrashOpening> opener);

    QString failureText() const { return m_failureText; }

    // True when the request was accepted.
    Q_INVOKABLE bool openTrash();

Q_SIGNALS:
    void failureTextChanged();

private:
    std::shared_ptr<TrashOpening> m_opener;
    QString m_failureText;
};

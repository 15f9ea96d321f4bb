#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The uninstall evidence sheet's reading of one evidence source: its title and sections. UI thread.
class UninstallEvidenceSheetPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit UninstallEvidenceSheetPresenter(QObject *parent = nullptr);
};

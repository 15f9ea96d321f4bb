#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The presentation rules of the cleanable-items page that QML asks for directly: the scan
// introduction's four places and the scan progress card's reading of a progress record. Holds no
// state; UI thread.
class CleanupScreenTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // ScanIntroductionScope::values().
    Q_INVOKABLE static QVariantList introductionScopes();
    // ScanProgressText::value() of a progress record in the view model's published form.
    Q_INVOKABLE static QVariantMap scanProgress(const QVariantMap &progress);
};

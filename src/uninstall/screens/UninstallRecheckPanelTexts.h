#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The post-uninstall recheck panel's presentation rules offered to QML. Holds no state; UI thread.
class UninstallRecheckPanelTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `report` is an UninstallRecheckReport or nothing; `receiptMovedBytes` a number or nothing
    // (undefined or null). Gives {state ("hidden", "offered", "running" or "result"), subjectLine,
    // rows: [{kind, text, symbol, tone, accessibilityLabel, lines, note}], foundBytesSentence}.
    Q_INVOKABLE static QVariantMap panel(bool canRunRecheck, bool isRunning, const QVariant &report,
                                         const QVariant &receiptMovedBytes);
};

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The presentation rules of the uninstall progress, completion and status cards, offered to QML:
// each call turns what a card was given into the texts, symbols and tones it shows. Holds no
// state; UI thread.
class UninstallCardTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {currentPath, countLine, fraction, percentText, movedBytesText, failureCountText} of an
    // UninstallProgress; anything else reads as the idle progress.
    Q_INVOKABLE static QVariantMap progress(const QVariant &progress);
    // {applicationMoved, symbol, title, detail, tone, historyWarningLine, offersReturn} of an
    // ExecutionReceipt; anything else reads as an empty receipt.
    Q_INVOKABLE static QVariantMap completion(const QVariant &receipt, const QString &applicationName,
                                              const QString &historySaveWarning);
    // {title, message, symbol, tone, actionTitle} of the cancelled scan, or of the failed one when
    // `cancelled` is false.
    Q_INVOKABLE static QVariantMap statusCard(bool cancelled, const QString &failureMessage);
};

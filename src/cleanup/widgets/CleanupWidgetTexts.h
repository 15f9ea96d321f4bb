#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The presentation rules of the shared cleanup widgets, offered to QML: each call turns the values a
// widget was given into the texts, symbols and tones it shows. Holds no state; UI thread.
class CleanupWidgetTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The eyebrow of a page header in capitals (Latin letters change; Chinese stays as it is).
    Q_INVOKABLE static QString eyebrowText(const QString &eyebrow);
    // {text, symbol, tone} of a cleanup risk given by its stored word; an unknown word gives an
    // empty text, which hides the badge.
    Q_INVOKABLE static QVariantMap riskBadge(const QString &storedRisk);
    Q_INVOKABLE static QString fileSizeText(qint64 allocatedBytes);
    // The date line of a found file; empty when `modifiedAt` holds no date.
    Q_INVOKABLE static QString fileModifiedText(const QVariant &modifiedAt);
    // {countLine, fraction, percentText, movedBytesText, failureCountText} of a cleanup in progress.
    Q_INVOKABLE static QVariantMap progress(qint64 completedCount, qint64 totalCount, qint64 movedBytes,
                                            qint64 failureCount);
    // The description of an ExecutionReceiptBuildError; a text (a stored description) is shown as it
    // is.
    Q_INVOKABLE static QString receiptBuildErrorDescription(const QVariant &error);
};

#pragma once

#include "IgnoreListLoadState.h"
#include "IgnoreListStatusBannerText.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The ignore-list status banner's texts for QML: the host passes the list's load state as its stored
// word ("loading", "ready" or "failed"; an unknown word reads as loading, which keeps execution
// paused), the failure message and the count of hidden items; the banner binds to the symbol, tone,
// title and message. Created by each banner; UI thread.
class IgnoreListStatusBannerPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString loadState READ loadState WRITE setLoadState NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage WRITE setFailureMessage NOTIFY changed)
    Q_PROPERTY(qint64 ignoredCount READ ignoredCount WRITE setIgnoredCount NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    using QObject::QObject;

    QString loadState() const { return m_loadState; }
    void setLoadState(const QString &loadState);
    QString failureMessage() const { return m_failureMessage; }
    void setFailureMessage(const QString &message);
    qint64 ignoredCount() const { return m_ignoredCount; }
    void setIgnoredCount(qint64 count);

    QString symbol() const { return text().symbol; }
    QString tone() const { return text().tone; }
    QString title() const { return text().title; }
    QString message() const { return text().message; }

Q_SIGNALS:
    void changed();

private:
    IgnoreListLoadState state() const;
    IgnoreListStatusBannerText text() const;

    QString m_loadState = QStringLiteral("loading");
    QString m_failureMessage;
    qint64 m_ignoredCount = 0;
};

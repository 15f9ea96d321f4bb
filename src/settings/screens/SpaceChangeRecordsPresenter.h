#pragma once

#include "SpaceChangeHistoryStore.h"
#include "SpaceChangeStoreCondition.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The space-change records card of the settings page: the count and condition lines, when the clear
// button may be pressed, and the clear flow with its confirmation and failure notice. It follows the
// store's records and condition as they change; the confirmation and failure flags belong to the page
// instance and start cleared. Made by the card; UI thread only.
class SpaceChangeRecordsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpaceChangeHistoryStore *history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY recordsChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY recordsChanged)
    Q_PROPERTY(QString conditionText READ conditionText NOTIFY recordsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY recordsChanged)
    Q_PROPERTY(QString clearAccessibleValue READ clearAccessibleValue NOTIFY recordsChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY recordsChanged)
    Q_PROPERTY(bool showsConfirmation READ showsConfirmation NOTIFY showsConfirmationChanged)
    Q_PROPERTY(bool clearFailed READ clearFailed NOTIFY clearFailedChanged)

public:
    explicit SpaceChangeRecordsPresenter(QObject *parent = nullptr);

    // What the card shows for a store condition; empty for `ready`, which shows no line.
    static QString conditionText(SpaceChangeStoreCondition condition);
    static QString countLine(qint64 count);
    static QString clearAccessibleValue(qint64 count);
    static QString confirmationTitle(qint64 count);
    // Nothing to clear only when the store holds no record and is sound; a damaged store can always
    // be cleared, even with no record loaded.
    static bool canClear(qint64 count, SpaceChangeStoreCondition condition);

    SpaceChangeHistoryStore *history() const { return m_history; }
    void setHistory(SpaceChangeHistoryStore *history);
    int recordCount() const;
    QString countLine() const { return countLine(recordCount()); }
    QString conditionText() const;
    bool canClear() const;
    QString clearAccessibleValue() const { return clearAccessibleValue(recordCount()); }
    QString confirmationTitle() const { return confirmationTitle(recordCount()); }
    bool showsConfirmation() const { return m_showsConfirmation; }
    bool clearFailed() const { return m_clearFailed; }

    // The clear button: hides an earlier failure notice, then asks for the confirmation.
    Q_INVOKABLE void requestClear();
    // The confirmation's destructive answer: empties the history; a failure shows the notice and
    // changes nothing else.
    Q_INVOKABLE void confirmClear();
    // The confirmation closed by its cancel action or Escape.
    Q_INVOKABLE void dismissConfirmation();

Q_SIGNALS:
    void historyChanged();
    void recordsChanged();
    void showsConfirmationChanged();
    void clearFailedChanged();

private:
    void setShowsConfirmation(bool shows);
    void setClearFailed(bool failed);

    QPointer<SpaceChangeHistoryStore> m_history;
    bool m_showsConfirmation = false;
    bool m_clearFailed = false;
};

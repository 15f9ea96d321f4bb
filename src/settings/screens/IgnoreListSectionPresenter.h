#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class IgnoreListStore;

// The settings page's ignore-list card for QML: follows the app-wide ignore list it is given and
// publishes the load state, the grouped rows (see IgnoreListSectionText), the clear-all confirmation's
// message and the save alert. The card's buttons go straight to the list. Without a list, or given an
// object that is not one, it reads as loading with no rules. Created by each card; UI thread.
class IgnoreListSectionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *ignoreList READ ignoreListObject WRITE setIgnoreList NOTIFY ignoreListChanged)
    // "loading", "ready" or "failed".
    Q_PROPERTY(QString loadState READ loadState NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
    // The loading line, naming the folder of the rule file.
    Q_PROPERTY(QString loadingMessage READ loadingMessage CONSTANT)
    // Whether the list holds any rule, whatever its load state.
    Q_PROPERTY(bool hasRules READ hasRules NOTIFY changed)
    // Each {group, title, countText, rules: [{id, displayName, typeTitle, exactMatchDescription,
    // symbol, createdLine, withdrawLabel}]}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QString clearConfirmationMessage READ clearConfirmationMessage NOTIFY changed)
    Q_PROPERTY(bool showsSaveAlert READ showsSaveAlert NOTIFY changed)
    Q_PROPERTY(QString saveAlertMessage READ saveAlertMessage NOTIFY changed)

public:
    using QObject::QObject;

    QObject *ignoreListObject() const;
    void setIgnoreList(QObject *ignoreList);

    QString loadState() const;
    QString failureMessage() const;
    QString loadingMessage() const;
    bool hasRules() const;
    QVariantList groups() const;
    QString clearConfirmationMessage() const;
    bool showsSaveAlert() const;
    QString saveAlertMessage() const;

Q_SIGNALS:
    void ignoreListChanged();
    void changed();

private:
    QPointer<IgnoreListStore> m_ignoreList;
};

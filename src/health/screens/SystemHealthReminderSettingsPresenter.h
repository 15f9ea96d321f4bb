#pragma once

#include "NotificationAuthorizationDecision.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthReminderKind.h"
#include "SystemHealthReminderPreferences.h"
#include "SystemNotificationDelivery.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the reminder settings section reads of the shared health model and the notification delivery:
// which reminder kinds are on (the switches show the stored preference, never their own position),
// whether the notice on refused notifications stands, and the trend block's texts built from the
// number of stored trend points. The texts are pure static functions that tests reach directly.
// Created by the section; UI thread only. It writes the model only through clearTrends().
class SystemHealthReminderSettingsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        SystemHealthDashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(SystemNotificationDelivery *delivery READ delivery WRITE setDelivery NOTIFY deliveryChanged)
    // Stored words of the enabled kinds, in the fixed order.
    Q_PROPERTY(QStringList enabledKinds READ enabledKinds NOTIFY preferencesChanged)
    Q_PROPERTY(bool showsDeniedRestrictionNotice READ showsDeniedRestrictionNotice NOTIFY noticeChanged)
    Q_PROPERTY(qint64 trendPointTotal READ trendPointTotal NOTIFY trendsChanged)
    Q_PROPERTY(QString trendSummary READ trendSummary NOTIFY trendsChanged)
    Q_PROPERTY(QString storageSentence READ storageSentence NOTIFY trendsChanged)
    Q_PROPERTY(QString storageAccessibleValue READ storageAccessibleValue NOTIFY trendsChanged)
    Q_PROPERTY(QString clearAccessibleValue READ clearAccessibleValue NOTIFY trendsChanged)
    // One map per kind in the fixed order: "kind", "title", "detail", "accessibleName" and
    // "accessibleHint".
    Q_PROPERTY(QVariantList kindRows READ kindRows CONSTANT)

public:
    explicit SystemHealthReminderSettingsPresenter(QObject *parent = nullptr);

    SystemHealthDashboardViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(SystemHealthDashboardViewModel *viewModel);
    SystemNotificationDelivery *delivery() const { return m_delivery; }
    void setDelivery(SystemNotificationDelivery *delivery);

    QStringList enabledKinds() const;
    bool showsDeniedRestrictionNotice() const;
    qint64 trendPointTotal() const;
    QString trendSummary() const { return trendSummary(trendPointTotal()); }
    QString storageSentence() const;
    QString storageAccessibleValue() const { return storageAccessibleValue(trendPointTotal()); }
    QString clearAccessibleValue() const { return clearAccessibleValue(trendPointTotal()); }
    static QVariantList kindRows();

    // Asks the model to empty the trends (after the user confirmed).
    Q_INVOKABLE void clearTrends();
    // "已开启" or "已关闭".
    Q_INVOKABLE static QString switchAccessibleValue(bool enabled);

    // True when notifications were refused and at least one kind is on.
    static bool showsDeniedRestrictionNotice(NotificationAuthorizationDecision decision,
                                             const SystemHealthReminderPreferences &preferences);
    // The total with the locale's grouping, then " 个采样点，不写入任何网络端点".
    static QString trendSummary(qint64 total);
    // Where the trend data is kept and how many points it holds.
    static QString storageSentence(const QString &location, qint64 total);
    static QString storageAccessibleValue(qint64 total);
    // "将清空 " … " 个采样点", or "当前没有采样点" when there is none.
    static QString clearAccessibleValue(qint64 total);

Q_SIGNALS:
    void viewModelChanged();
    void deliveryChanged();
    void preferencesChanged();
    void noticeChanged();
    void trendsChanged();

private:
    void reconnect();

    QPointer<SystemHealthDashboardViewModel> m_viewModel;
    QPointer<SystemNotificationDelivery> m_delivery;
    QList<QMetaObject::Connection> m_connections;
};

#pragma once

#include "NotificationAuthorizationDecision.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthReminderGateTexts.h"
#include "SystemHealthReminderKind.h"
#include "SystemHealthReminderSettingsServices.h"
#include "SystemNotificationDelivery.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The permission gate of the reminder settings: turning a reminder on never happens silently. The
// last known notification decision, refreshed first, decides whether the kind is enabled at once,
// after a permission request, or only after the user confirms an in-app-only reminder in an alert.
// Turning a reminder off asks nothing. While `shown` it re-checks the decision once and again at every
// return to the application; the alert it names (`gateDialog`) lives only as long as the gate.
// Owned by the reminder settings section; UI thread only. A flow whose gate has gone stops at its
// next await.
class SystemHealthReminderGate : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(
        SystemHealthDashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(SystemNotificationDelivery *delivery READ delivery WRITE setDelivery NOTIFY deliveryChanged)
    Q_PROPERTY(
        SystemHealthReminderSettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    // The kind's stored word, empty when none.
    Q_PROPERTY(QString pendingKind READ pendingKindWord NOTIFY pendingKindChanged)
    // The alert's stored word, empty while no alert is shown.
    Q_PROPERTY(QString gateDialog READ gateDialogWord NOTIFY gateDialogChanged)
    Q_PROPERTY(QString gateTitle READ gateTitle NOTIFY gateDialogChanged)
    Q_PROPERTY(QString gateMessage READ gateMessage NOTIFY gateDialogChanged)
    // One map per button, in order: "text" and "action" (a SystemHealthReminderGateAction word).
    Q_PROPERTY(QVariantList gateButtons READ gateButtons NOTIFY gateDialogChanged)
    // What the section says when no settings program opened the notifications panel; empty until
    // then and after a later press that opened it.
    Q_PROPERTY(QString settingsFailureText READ settingsFailureText NOTIFY settingsFailureTextChanged)

public:
    // How long the flow waits after a permission request before it reads the answer.
    static constexpr double requestSettleSeconds = 0.35;

    explicit SystemHealthReminderGate(QObject *parent = nullptr);
    ~SystemHealthReminderGate() override;

    SystemHealthDashboardViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(SystemHealthDashboardViewModel *viewModel);
    SystemNotificationDelivery *delivery() const { return m_delivery; }
    void setDelivery(SystemNotificationDelivery *delivery);
    SystemHealthReminderSettingsServices *services() const { return m_services; }
    void setServices(SystemHealthReminderSettingsServices *services);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    std::optional<SystemHealthReminderKind> pendingKind() const { return m_pendingKind; }
    std::optional<SystemHealthReminderGateDialog> gateDialog() const { return m_gateDialog; }
    QString pendingKindWord() const;
    QString gateDialogWord() const;
    QString gateTitle() const;
    QString gateMessage() const;
    QVariantList gateButtons() const;

    // Made by QML, the first re-check waits until every property is in place.
    void classBegin() override;
    void componentComplete() override;

    // A switch flipped to `on` for the kind.
    void handleReminderToggle(bool on, SystemHealthReminderKind kind);
    Q_INVOKABLE void handleReminderToggle(bool on, const QString &kind);
    // A gate button pressed; every button also closes the alert.
    void perform(SystemHealthReminderGateAction action);
    Q_INVOKABLE void perform(const QString &action);
    // The alert closed by any means.
    Q_INVOKABLE void closeGate();
    // Enables the pending kind, if any, and forgets it.
    void commitPendingReminder();
    Q_INVOKABLE void openNotificationSettings();
    QString settingsFailureText() const { return m_settingsFailureText; }
    // Refreshes the notification decision, then the host's permission status.
    QCoro::Task<> refreshNotificationState();

Q_SIGNALS:
    void viewModelChanged();
    void deliveryChanged();
    void servicesChanged();
    void shownChanged();
    void pendingKindChanged();
    void gateDialogChanged();
    void settingsFailureTextChanged();

private:
    QCoro::Task<> runToggleOn(SystemHealthReminderKind kind);
    QCoro::Task<> runPermissionRequest();
    // With a showing, the permission refresh is left out once that showing has ended.
    QCoro::Task<> runRefresh(std::optional<quint64> showing);
    void setPendingKind(std::optional<SystemHealthReminderKind> kind);
    void setGateDialog(std::optional<SystemHealthReminderGateDialog> dialog);
    void followActivation();

    QPointer<SystemHealthDashboardViewModel> m_viewModel;
    QPointer<SystemNotificationDelivery> m_delivery;
    QPointer<SystemHealthReminderSettingsServices> m_services;
    bool m_shown = false;
    bool m_complete = true;
    // Counts showings, so that the refresh of a showing that has ended applies nothing.
    quint64 m_showing = 0;
    std::optional<SystemHealthReminderKind> m_pendingKind;
    QString m_settingsFailureText;
    std::optional<SystemHealthReminderGateDialog> m_gateDialog;
    QMetaObject::Connection m_activationConnection;
};

/*
 * Puts a notification permission check in front of turning a reminder on. Switching on records the
 * kind as pending and asks the delivery for a decision: a grant writes to the model, anything else
 * opens a dialog and leaves the kind pending. The dialog's buttons come back through perform,
 * which can request permission, open the settings or commit the pending kind. Apart from that,
 * permissions are refreshed when the gate is shown and when the application becomes active
 * meanwhile. The coroutines can outlast the gate, so they check that it still exists before using
 * it after a wait.
 */
#include "SystemHealthReminderGate.h"

#include "DesktopActionFailure.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemNotificationDelivery.h"

#include <QVariantMap>

namespace {

using GateDialog = SystemHealthReminderGateDialog;

// The alert for a decision that is not a grant; `notDetermined` reads differently once a request was
// made.
GateDialog reminderGateDialogFor(NotificationAuthorizationDecision decision, bool afterRequest)
{
    switch (decision) {
    case NotificationAuthorizationDecision::notDetermined:
        return afterRequest ? GateDialog::undecidedAfterRequest : GateDialog::beforeRequest;
    case NotificationAuthorizationDecision::denied:
        return GateDialog::deniedRestriction;
    case NotificationAuthorizationDecision::granted:
    case NotificationAuthorizationDecision::unknown:
        // Callers handle a grant before coming here, so in practice this is the path for an
        // unknown decision.
        break;
    }
    return GateDialog::unconfirmed;
}

} // namespace

SystemHealthReminderGate::SystemHealthReminderGate(QObject *parent) : QObject(parent) {}

SystemHealthReminderGate::~SystemHealthReminderGate() = default;

void SystemHealthReminderGate::setViewModel(SystemHealthDashboardViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    Q_EMIT viewModelChanged();
}

void SystemHealthReminderGate::setDelivery(SystemNotificationDelivery *delivery)
{
    if (m_delivery == delivery)
        return;
    m_delivery = delivery;
    Q_EMIT deliveryChanged();
}

void SystemHealthReminderGate::setServices(SystemHealthReminderSettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // The activation source belongs to the services, so replacing them means moving the connection
    // too.
    followActivation();
    Q_EMIT servicesChanged();
}

void SystemHealthReminderGate::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // The counter moves on both showing and hiding, so a refresh holding an older number can tell
    // that its showing is over, even if the gate has been shown again since.
    ++m_showing;
    followActivation();
    // While QML is still setting properties the delivery and services may not be there yet;
    // componentComplete then starts the refresh instead.
    if (shown && m_complete)
        runRefresh(m_showing);
    Q_EMIT shownChanged();
}

void SystemHealthReminderGate::classBegin()
{
    m_complete = false;
}

void SystemHealthReminderGate::componentComplete()
{
    m_complete = true;
    if (m_shown)
        runRefresh(m_showing);
}

void SystemHealthReminderGate::followActivation()
{
    // Disconnecting first keeps repeated calls from stacking connections, which would run several
    // refreshes per activation. It also ends the following when the gate is hidden or has no
    // services.
    QObject::disconnect(m_activationConnection);
    ApplicationActivation *activation = m_services ? m_services->activation() : nullptr;
    if (m_shown && activation)
        m_activationConnection = connect(activation, &ApplicationActivation::becameActive, this,
                                         [this] { refreshNotificationState(); });
}

QString SystemHealthReminderGate::pendingKindWord() const
{
    return m_pendingKind ? storedForm(*m_pendingKind) : QString();
}

QString SystemHealthReminderGate::gateDialogWord() const
{
    return m_gateDialog ? storedForm(*m_gateDialog) : QString();
}

QString SystemHealthReminderGate::gateTitle() const
{
    return SystemHealthReminderGateTexts::title(m_gateDialog);
}

QString SystemHealthReminderGate::gateMessage() const
{
    return SystemHealthReminderGateTexts::message(m_gateDialog);
}

QVariantList SystemHealthReminderGate::gateButtons() const
{
    QVariantList buttons;
    for (const SystemHealthReminderGateButton &button : SystemHealthReminderGateTexts::buttons(m_gateDialog))
        buttons.append(QVariantMap{{QStringLiteral("text"), button.text},
                                   {QStringLiteral("action"), storedForm(button.action)}});
    return buttons;
}

void SystemHealthReminderGate::handleReminderToggle(bool on, SystemHealthReminderKind kind)
{
    // Turning off needs no permission, so it goes straight to the model and leaves the pending
    // kind alone.
    if (!on) {
        if (m_viewModel)
            m_viewModel->setReminderEnabled(false, kind);
        return;
    }
    setPendingKind(kind);
    runToggleOn(kind);
}

void SystemHealthReminderGate::handleReminderToggle(bool on, const QString &kind)
{
    // A word that matches no kind is ignored.
    if (const std::optional<SystemHealthReminderKind> known = fromStoredForm<SystemHealthReminderKind>(kind))
        handleReminderToggle(on, *known);
}

void SystemHealthReminderGate::perform(SystemHealthReminderGateAction action)
{
    // The dialog is closed before the action runs. A request that ends in the same dialog
    // therefore counts as a change and is announced again; otherwise setGateDialog would see equal
    // values and stay silent.
    setGateDialog(std::nullopt);
    switch (action) {
    case SystemHealthReminderGateAction::requestPermission:
        runPermissionRequest();
        return;
    case SystemHealthReminderGateAction::openNotificationSettings:
        openNotificationSettings();
        return;
    case SystemHealthReminderGateAction::commitPendingReminder:
        commitPendingReminder();
        return;
    case SystemHealthReminderGateAction::cancel:
        return;
    }
}

void SystemHealthReminderGate::perform(const QString &action)
{
    // An unknown word does nothing at all, so the dialog stays open.
    if (const std::optional<SystemHealthReminderGateAction> known =
            fromStoredForm<SystemHealthReminderGateAction>(action))
        perform(*known);
}

void SystemHealthReminderGate::closeGate()
{
    // Only the dialog goes; the pending kind is kept, as it is after a cancel.
    setGateDialog(std::nullopt);
}

void SystemHealthReminderGate::commitPendingReminder()
{
    // Does not ask for the decision again; the caller has settled that. The pending kind is
    // cleared even if nothing could be enabled.
    if (m_pendingKind && m_viewModel)
        m_viewModel->setReminderEnabled(true, *m_pendingKind);
    setPendingKind(std::nullopt);
}

void SystemHealthReminderGate::openNotificationSettings()
{
    if (!m_services)
        return;
    // Success gives an empty text, which also clears the message of an earlier failed attempt.
    const QString failure =
        m_services->openNotificationSettings() ? QString() : DesktopActionFailure::notificationSettingsNotOpened();
    if (failure == m_settingsFailureText)
        return;
    m_settingsFailureText = failure;
    Q_EMIT settingsFailureTextChanged();
}

QCoro::Task<> SystemHealthReminderGate::refreshNotificationState()
{
    // Passes no showing number, so hiding the gate does not stop a refresh started this way.
    return runRefresh(std::nullopt);
}

QCoro::Task<> SystemHealthReminderGate::runRefresh(std::optional<quint64> showing)
{
    // The guarded pointer turns null if the gate is destroyed during the wait. It has to be tested
    // first, because reading m_showing or m_services would otherwise touch a dead object.
    QPointer<SystemHealthReminderGate> self(this);
    if (m_delivery)
        co_await m_delivery->refreshDecision();
    // The showing it was started for has ended: the rest of the refresh is cancelled with it.
    if (!self || (showing && m_showing != *showing) || !m_services)
        co_return;
    co_await m_services->refreshPermissions();
}

QCoro::Task<> SystemHealthReminderGate::runToggleOn(SystemHealthReminderKind kind)
{
    QPointer<SystemHealthReminderGate> self(this);
    // Without a delivery nothing can be confirmed.
    NotificationAuthorizationDecision decision = NotificationAuthorizationDecision::unknown;
    if (m_delivery)
        decision = co_await m_delivery->refreshDecision();
    if (!self)
        co_return;
    if (decision != NotificationAuthorizationDecision::granted) {
        // The pending kind is left set here, so that a later grant or the dialog's commit button
        // knows which reminder to turn on.
        setGateDialog(reminderGateDialogFor(decision, false));
        co_return;
    }
    if (m_viewModel)
        m_viewModel->setReminderEnabled(true, kind);
    setPendingKind(std::nullopt);
}

QCoro::Task<> SystemHealthReminderGate::runPermissionRequest()
{
    QPointer<SystemHealthReminderGate> self(this);
    NotificationAuthorizationDecision decision = NotificationAuthorizationDecision::unknown;
    if (m_delivery)
        decision = co_await m_delivery->requestAuthorization();
    if (!self)
        co_return;
    // The answer from the request is kept in a local while the permissions are refreshed and the
    // settling wait passes; only then is it acted on. The services are tested anew after each wait
    // because they may have changed meanwhile.
    if (m_services)
        co_await m_services->refreshPermissions();
    if (!self)
        co_return;
    if (m_services)
        co_await m_services->settle(requestSettleSeconds);
    if (!self)
        co_return;
    // The second argument marks the request as made, so a decision that is still open leads to a
    // different dialog than the first check did.
    if (decision == NotificationAuthorizationDecision::granted)
        commitPendingReminder();
    else
        setGateDialog(reminderGateDialogFor(decision, true));
}

void SystemHealthReminderGate::setPendingKind(std::optional<SystemHealthReminderKind> kind)
{
    // Notifying only on a real change keeps QML bindings from being evaluated again for nothing.
    if (m_pendingKind == kind)
        return;
    m_pendingKind = kind;
    Q_EMIT pendingKindChanged();
}

void SystemHealthReminderGate::setGateDialog(std::optional<SystemHealthReminderGateDialog> dialog)
{
    if (m_gateDialog == dialog)
        return;
    m_gateDialog = dialog;
    Q_EMIT gateDialogChanged();
}

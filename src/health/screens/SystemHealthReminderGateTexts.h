#pragma once

#include "StoredWords.h"

#include <QList>
#include <QString>

#include <optional>

// Which permission-gate alert the reminder settings show while a reminder waits to be turned on.
enum class SystemHealthReminderGateDialog
{
    // Permission never decided; the application may ask.
    beforeRequest,
    // The user refused permission in the system.
    deniedRestriction,
    // The permission state cannot be determined.
    unconfirmed,
    // A request was made but the system still records no decision.
    undecidedAfterRequest
};

template <> struct StoredWords<SystemHealthReminderGateDialog>
{
    static constexpr StoredWord<SystemHealthReminderGateDialog> table[]{
        {SystemHealthReminderGateDialog::beforeRequest, u"beforeRequest"},
        {SystemHealthReminderGateDialog::deniedRestriction, u"deniedRestriction"},
        {SystemHealthReminderGateDialog::unconfirmed, u"unconfirmed"},
        {SystemHealthReminderGateDialog::undecidedAfterRequest, u"undecidedAfterRequest"},
    };
};

// What a button of the gate does.
enum class SystemHealthReminderGateAction
{
    requestPermission,
    openNotificationSettings,
    commitPendingReminder,
    // Only closes the alert; the reminder stays off.
    cancel
};

template <> struct StoredWords<SystemHealthReminderGateAction>
{
    static constexpr StoredWord<SystemHealthReminderGateAction> table[]{
        {SystemHealthReminderGateAction::requestPermission, u"requestPermission"},
        {SystemHealthReminderGateAction::openNotificationSettings, u"openNotificationSettings"},
        {SystemHealthReminderGateAction::commitPendingReminder, u"commitPendingReminder"},
        {SystemHealthReminderGateAction::cancel, u"cancel"},
    };
};

struct SystemHealthReminderGateButton
{
    QString text;
    SystemHealthReminderGateAction action = SystemHealthReminderGateAction::cancel;

    bool operator==(const SystemHealthReminderGateButton &) const = default;
};

// The gate's title, message and buttons for each alert; none gives empty texts and no button. Pure;
// any thread.
namespace SystemHealthReminderGateTexts {

using Dialog = std::optional<SystemHealthReminderGateDialog>;

QString title(Dialog dialog);
// Why the permission is needed, what it is for and what happens without it, one line each; every
// alert but the first opens with a sentence on the state and an empty line.
QString message(Dialog dialog);
// In order; the last is the cancel button "暂不开启".
QList<SystemHealthReminderGateButton> buttons(Dialog dialog);

} // namespace SystemHealthReminderGateTexts

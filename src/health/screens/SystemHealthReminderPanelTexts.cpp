/*
 * Turns reminders into maps of finished display strings for QML and formats the line that counts
 * the enabled kinds. Visible and accessible wording are composed together from the same reminder,
 * so the two cannot drift apart.
 */
#include "SystemHealthReminderPanelTexts.h"

#include "DisplayNumber.h"
#include "StoredWords.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <iterator>

namespace {

QString reminderPanelText(const char *text)
{
    return QCoreApplication::translate("SystemHealthReminderPanelTexts", text);
}

} // namespace

QVariantList SystemHealthReminderPanelTexts::toVariantList(const QList<SystemHealthReminder> &reminders)
{
    QVariantList list;
    list.reserve(reminders.size());
    for (const SystemHealthReminder &reminder : reminders) {
        const QString targetTitle = HealthToolTargets::title(reminder.target);
        // The accessible value fills both places in one arg() call: chained calls would let a "%2"
        // inside the message be replaced by the target title.
        list.append(QVariantMap{
            {QStringLiteral("kind"), reminder.identity()},
            {QStringLiteral("title"), reminder.title},
            {QStringLiteral("message"), reminder.message},
            {QStringLiteral("targetLine"), reminderPanelText("落点：%1").arg(targetTitle)},
            {QStringLiteral("accessibleName"), reminderPanelText("提醒 %1").arg(reminder.title)},
            {QStringLiteral("accessibleValue"),
             reminderPanelText("%1 落点 %2").arg(reminder.message, targetTitle)},
            {QStringLiteral("dismissAccessibleName"), reminderPanelText("忽略提醒 %1").arg(reminder.title)},
        });
    }
    return list;
}

QString SystemHealthReminderPanelTexts::enabledLine(int enabledKindCount)
{
    // The total is the length of the stored-word table, so it grows with a new entry. With two of
    // four kinds on, the line reads "已开启 2 / 4 类".
    const auto kindCount = qint64(std::size(StoredWords<SystemHealthReminderKind>::table));
    return reminderPanelText("已开启 %1 / %2 类")
        .arg(DisplayNumber::groupedInteger(enabledKindCount), DisplayNumber::groupedInteger(kindCount));
}

SystemHealthReminderPanelTexts *SystemHealthReminderPanelTexts::create(QQmlEngine *, QJSEngine *)
{
    // Created without a parent because the QML engine takes ownership of the singleton its factory
    // returns.
    return new SystemHealthReminderPanelTexts;
}

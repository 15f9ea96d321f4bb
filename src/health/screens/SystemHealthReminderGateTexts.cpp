/*
 * Builds the wording and the buttons of the permission alert from nothing but the dialog value,
 * keeping no state between calls. Title, message and buttons are chosen by separate switches over
 * the same enumeration, so a new alert needs a case in each of them, the state sentence included.
 * The message puts that sentence before an explanation shared by the alerts, while each button
 * pairs a translated label with the action it stands for. Texts are looked up on every call, so
 * they follow the translator installed at that moment.
 */
#include "SystemHealthReminderGateTexts.h"

#include <QCoreApplication>

namespace SystemHealthReminderGateTexts {

namespace {

// The first argument of translate() is the context under which a catalogue files these strings;
// changing it detaches existing translations, and the source text is then returned as it stands.
QString reminderGateText(const char *text)
{
    return QCoreApplication::translate("SystemHealthReminderGateTexts", text);
}

QString reminderGateExplanation()
{
    const QString line = QStringLiteral("%1%2");
    // The three lines are joined by two line breaks with none at the end. Each label and its
    // sentence go through one two-argument arg() call, so a percent mark in the label is not
    // substituted again.
    return QStringList{
        line.arg(reminderGateText("为什么需要："), reminderGateText("系统健康提醒需要在合适的时候通知您。")),
        line.arg(reminderGateText("用来做什么："),
                 reminderGateText("只用于在磁盘紧张、持续高负载、内存压力或电量偏低时提醒您。")),
        line.arg(reminderGateText("不做会怎样："),
                 reminderGateText("不授权也能正常使用：提醒不会弹出，但证据卡与趋势仍然照常更新。"))}
        .join(u'\n');
}

QString reminderGateStateSentence(SystemHealthReminderGateDialog dialog)
{
    // Having no default lets the compiler warn when an enumerator has no case; the return after
    // the switch covers values outside the enumeration.
    switch (dialog) {
    case SystemHealthReminderGateDialog::beforeRequest:
        // Empty tells message() to show the explanation alone, without a leading blank line.
        return {};
    case SystemHealthReminderGateDialog::deniedRestriction:
        return reminderGateText(
            "您此前在系统层面选择了拒绝，本应用不能再次弹出系统申请窗口。可以打开系统设置开启通知；"
            "在那之前，提醒只会显示在本应用内。");
    case SystemHealthReminderGateDialog::unconfirmed:
        return reminderGateText(
            "这台电脑上没有应答的通知服务，无法弹出系统通知；开启的提醒仍会显示在本应用内，其余功能不受影响。"
            "本次不申请、不跳转系统设置。");
    case SystemHealthReminderGateDialog::undecidedAfterRequest:
        return reminderGateText(
            "系统没有记录到您的选择（尚未决定）。本次不会自动再次申请，也不会打开系统设置；"
            "可稍后再次开启提醒重新申请。");
    }
    return {};
}

} // namespace

QString title(Dialog dialog)
{
    if (!dialog)
        return {};
    switch (*dialog) {
    case SystemHealthReminderGateDialog::beforeRequest:
        return reminderGateText("开启提醒并申请通知权限");
    case SystemHealthReminderGateDialog::deniedRestriction:
        return reminderGateText("通知权限已被拒绝");
    case SystemHealthReminderGateDialog::unconfirmed:
        return reminderGateText("无法确认通知授权状态");
    case SystemHealthReminderGateDialog::undecidedAfterRequest:
        return reminderGateText("尚未完成通知授权");
    }
    return {};
}

QString message(Dialog dialog)
{
    if (!dialog)
        return {};
    const QString sentence = reminderGateStateSentence(*dialog);
    if (sentence.isEmpty())
        return reminderGateExplanation();
    return QStringLiteral("%1\n\n%2").arg(sentence, reminderGateExplanation());
}

QList<SystemHealthReminderGateButton> buttons(Dialog dialog)
{
    if (!dialog)
        return {};
    using Action = SystemHealthReminderGateAction;
    // Built once and placed last in each list below, so the way out keeps its position whether an
    // alert has two buttons or three.
    const SystemHealthReminderGateButton cancel{reminderGateText("暂不开启"), Action::cancel};
    switch (*dialog) {
    case SystemHealthReminderGateDialog::beforeRequest:
        return {{reminderGateText("申请通知权限并开启"), Action::requestPermission}, cancel};
    case SystemHealthReminderGateDialog::deniedRestriction:
        return {{reminderGateText("打开系统设置"), Action::openNotificationSettings},
                {reminderGateText("仍要开启（只在本应用内提醒）"), Action::commitPendingReminder},
                cancel};
    case SystemHealthReminderGateDialog::unconfirmed:
        return {{reminderGateText("仍要开启"), Action::commitPendingReminder}, cancel};
    case SystemHealthReminderGateDialog::undecidedAfterRequest:
        return {{reminderGateText("仍要开启（只在本应用内提醒）"), Action::commitPendingReminder}, cancel};
    }
    return {};
}

} // namespace SystemHealthReminderGateTexts

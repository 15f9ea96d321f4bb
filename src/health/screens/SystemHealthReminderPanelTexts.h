#pragma once

#include "SystemHealthReminder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Every text of the dashboard's reminder panel. The functions are pure; QML reaches them through the
// singleton. Any thread for the functions; the singleton lives on the UI thread.
class SystemHealthReminderPanelTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The reminders as SystemHealthReminderPanel takes them, in the same order: one map per reminder
    // with "kind" (its stored word), "title", "message", "targetLine", "accessibleName",
    // "accessibleValue" and "dismissAccessibleName".
    static QVariantList toVariantList(const QList<SystemHealthReminder> &reminders);

    // "已开启 ", the count, " / 4 类".
    Q_INVOKABLE static QString enabledLine(int enabledKindCount);

    static SystemHealthReminderPanelTexts *create(class QQmlEngine *, class QJSEngine *);
};

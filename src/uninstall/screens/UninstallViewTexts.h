#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Counts, and sentences with inserted values, that the uninstaller's views build from their inputs,
// offered to QML. Holds no state; UI thread.
class UninstallViewTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The label of the application browser's coverage notice for `unreadCount` unread locations.
    Q_INVOKABLE static QString scanCoverageNoticeTitle(qint64 unreadCount);
    // A count in the locale's integer format, group separators included.
    Q_INVOKABLE static QString count(qint64 value);
};

#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The footprint panel's presentation rules offered to QML. Holds no state; UI thread.
class AppFootprintPanelTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // For an AppFootprintReport, or for none (anything else): {hasReport, badgeText, badgeTone,
    // conclusion, showsTiers, tierRows: [{title, symbol, value, countText, accessibilityValue}],
    // totalText, totalIsWarning, totalAccessibilityValue, dedupNote, dedupLines, gapLines}. An absent
    // value or count line is an empty text.
    Q_INVOKABLE static QVariantMap panel(const QVariant &report);
};

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Marks a control that changes settings or data the moment it is pressed (a reset, a move to the
// Trash, a clear, an uninstall, a confirmation's acting button): a screen sets
// `FocusSafety.actsAtOnce: true` where it declares the control. The keyboard is never placed on a
// marked control for the user (FocusPlacement): a window, sheet, alert or page opens on its first
// control that only moves, opens, selects or types, and a control that goes away hands the focus
// to such a one. Tab and a click still reach it. UI thread only.
class FocusSafety : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusSafety is an attached property")
    QML_ATTACHED(FocusSafety)
    Q_PROPERTY(bool actsAtOnce READ actsAtOnce WRITE setActsAtOnce NOTIFY actsAtOnceChanged FINAL)

public:
    using QObject::QObject;

    static FocusSafety *qmlAttachedProperties(QObject *object);

    bool actsAtOnce() const { return m_actsAtOnce; }
    void setActsAtOnce(bool actsAtOnce);

    // Whether the screen marks `item` as a control that acts at once.
    static bool actsAtOnce(const QQuickItem *item);

Q_SIGNALS:
    void actsAtOnceChanged();

private:
    bool m_actsAtOnce = false;
};

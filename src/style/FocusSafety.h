#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Which controls change something the moment a key reaches them. Some are such by what they are: a
// switch, check box or any checkable button flips on Space, an option group's choice, a slider, a
// spin box or a combo box moves with the arrow keys. Buttons that act at once (a reset, a move to the
// Trash, a clear, an uninstall, a rescan that discards results, a select-all over a hand-made
// selection, a confirmation's acting button) are marked by the screen that declares them with
// `FocusSafety.actsAtOnce: true`. The keyboard is never placed on either kind for the user
// (FocusPlacement): a window, sheet, alert or page opens on its first control that only moves, opens
// or types, and a control that goes away hands the focus to such a one. Tab and a click still reach
// them. UI thread only.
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
    // Whether a press, Space or an arrow key on `item` changes a state: a marked button, or a control
    // that holds a value of its own (checkable buttons, sliders, spin boxes, combo boxes, dials).
    static bool changesStateWhenPressed(const QQuickItem *item);

Q_SIGNALS:
    void actsAtOnceChanged();

private:
    bool m_actsAtOnce = false;
};

/*
 * Tells whether a control changes a state when pressed, from the mark its screen attaches to it or
 * else from its kind. Kinds are tested by class name through the meta-object, so types derived
 * from the named controls count as well.
 */
#include "FocusSafety.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

FocusSafety *FocusSafety::qmlAttachedProperties(QObject *object)
{
    return new FocusSafety(object);
}

void FocusSafety::setActsAtOnce(bool actsAtOnce)
{
    if (m_actsAtOnce == actsAtOnce)
        return;
    m_actsAtOnce = actsAtOnce;
    Q_EMIT actsAtOnceChanged();
}

bool FocusSafety::actsAtOnce(const QQuickItem *item)
{
    // Passing false looks the attached object up without creating one, so asking about an unmarked
    // item leaves nothing behind.
    const auto *marker = item ? qobject_cast<FocusSafety *>(qmlAttachedPropertiesObject<FocusSafety>(item, false))
                              : nullptr;
    return marker && marker->actsAtOnce();
}

bool FocusSafety::changesStateWhenPressed(const QQuickItem *item)
{
    if (!item)
        return false;
    if (actsAtOnce(item))
        return true;
    // Switches, check boxes, option buttons and checkable buttons all are checkable abstract buttons.
    if (item->inherits("QQuickAbstractButton") && item->property("checkable").toBool())
        return true;
    for (const char *valueControl :
         {"QQuickSlider", "QQuickRangeSlider", "QQuickSpinBox", "QQuickComboBox", "QQuickDial", "QQuickTumbler"}) {
        if (item->inherits(valueControl))
            return true;
    }
    return false;
}

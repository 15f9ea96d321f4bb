/*
 * Sets and reads a mark kept in an attached object whose parent is the marked item.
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
    // Passing false looks the attached object up without creating one, so an unmarked item reads
    // as false.
    const auto *marker = item ? qobject_cast<FocusSafety *>(qmlAttachedPropertiesObject<FocusSafety>(item, false))
                              : nullptr;
    return marker && marker->actsAtOnce();
}

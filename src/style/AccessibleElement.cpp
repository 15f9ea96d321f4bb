#include "AccessibleElement.h"

#include <QQuickItem>
#include <qqml.h>

AccessibleElement *AccessibleElement::qmlAttachedProperties(QObject *object)
{
    return new AccessibleElement(object);
}

void AccessibleElement::setCombined(bool combined)
{
    if (m_combined == combined)
        return;
    m_combined = combined;
    Q_EMIT combinedChanged();
}

bool AccessibleElement::isCombined(const QQuickItem *item)
{
    const auto *marker =
        qobject_cast<AccessibleElement *>(qmlAttachedPropertiesObject<AccessibleElement>(item, false));
    return marker && marker->combined();
}

QQuickItem *AccessibleElement::combinedAround(const QQuickItem *item)
{
    for (QQuickItem *around = item ? item->parentItem() : nullptr; around; around = around->parentItem()) {
        if (isCombined(around))
            return around;
    }
    return nullptr;
}

bool AccessibleElement::says(const QString &reading, const QString &words)
{
    const QString simplified = reading.simplified();
    const auto isBoundary = [&](qsizetype at) {
        return at < 0 || at >= simplified.size() || simplified.at(at).isSpace() ||
               simplified.at(at).isPunct();
    };
    if (words.isEmpty())
        return false;
    for (qsizetype at = simplified.indexOf(words); at >= 0; at = simplified.indexOf(words, at + 1)) {
        if (isBoundary(at - 1) && isBoundary(at + words.size()))
            return true;
    }
    return false;
}

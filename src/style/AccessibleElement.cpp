/*
 * Keeps the mark in an attached object, looks for it on an item or its ancestors, and matches
 * words against a reading at word boundaries.
 */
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
    // Passing false looks the attached object up without creating one, so asking about an unmarked
    // item adds nothing to it.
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

namespace {

// Whether a word may end between `before` and `after`: anywhere but between two letters or digits of a
// script written with spaces between its words. Chinese and Japanese characters are words' ends
// themselves.
bool accessibleElementWordEnd(QChar before, QChar after)
{
    const auto joins = [](QChar c) {
        const QChar::Script script = c.script();
        return c.isLetterOrNumber() && script != QChar::Script_Han && script != QChar::Script_Hiragana &&
               script != QChar::Script_Katakana;
    };
    // One side that does not join is enough: a word may end between "3" and "项", but not between
    // "1" and "2".
    return !joins(before) || !joins(after);
}

} // namespace

bool AccessibleElement::says(const QString &reading, const QString &words)
{
    const QString simplified = reading.simplified();
    // An empty string would be found at 0 and has no front() or back() to test.
    if (words.isEmpty())
        return false;
    // A later occurrence may fit where an earlier one does not: for "1 KB" in "11 KB，1 KB", the
    // match at 1 fails between two digits and the one at 6 succeeds.
    for (qsizetype at = simplified.indexOf(words); at >= 0; at = simplified.indexOf(words, at + 1)) {
        const qsizetype end = at + words.size();
        if ((at == 0 || accessibleElementWordEnd(simplified.at(at - 1), words.front())) &&
            (end == simplified.size() || accessibleElementWordEnd(words.back(), simplified.at(end))))
            return true;
    }
    return false;
}

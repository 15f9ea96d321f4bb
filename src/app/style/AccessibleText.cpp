/*
 * Joins two pieces of text into one phrase with full-width punctuation, leaving the mark out when
 * the piece it would set off is empty.
 */
#include "AccessibleText.h"

QString AccessibleText::targeted(const QString &label, const QString &target)
{
    if (target.isEmpty())
        return label;
    return QStringLiteral("%1：%2").arg(label, target);
}

QString AccessibleText::joined(const QString &first, const QString &second)
{
    // This also keeps back() below from being called on an empty string.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    static const QString sentenceEnds = QStringLiteral("。！？!?");
    if (sentenceEnds.contains(first.back()))
        return first + second;
    return first + u'，' + second;
}

AccessibleText *AccessibleText::create(QQmlEngine *, QJSEngine *)
{
    return new AccessibleText;
}

/*
 * Builds readings from labels and parts, joined with full-width Chinese punctuation.
 */
#include "AccessibleText.h"

QString AccessibleText::targeted(const QString &label, const QString &target)
{
    if (target.isEmpty())
        return label;
    // The two-argument arg() fills both places in one pass, so a "%2" inside `label` stays as it
    // is.
    return QStringLiteral("%1：%2").arg(label, target);
}

QString AccessibleText::joined(const QStringList &parts)
{
    static const QString sentenceEnds = QStringLiteral("。！？!?");
    QString reading;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        // The last character so far decides: "A", "B。", "C" become "A，B。C".
        if (!reading.isEmpty() && !sentenceEnds.contains(reading.back()))
            reading += u'，';
        reading += part;
    }
    return reading;
}

AccessibleText *AccessibleText::create(QQmlEngine *, QJSEngine *)
{
    return new AccessibleText;
}

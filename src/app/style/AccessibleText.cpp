#include "AccessibleText.h"

QString AccessibleText::targeted(const QString &label, const QString &target)
{
    if (target.isEmpty())
        return label;
    return QStringLiteral("%1：%2").arg(label, target);
}

AccessibleText *AccessibleText::create(QQmlEngine *, QJSEngine *)
{
    return new AccessibleText;
}

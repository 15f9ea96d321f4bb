#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWindow>

// The texts of `expected` that a screen reader cannot find in the window: none of the names and
// descriptions reachable from the window's accessible interface contains them.
inline QStringList missingFromTree(QWindow *window, const QStringList &expected)
{
    QStringList texts;
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *iface = pending.takeFirst();
        if (!iface || iface->state().invisible)
            continue;
        for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
            if (!iface->text(kind).isEmpty())
                texts.append(iface->text(kind));
        }
        for (int index = 0; index < iface->childCount(); ++index)
            pending.append(iface->child(index));
    }
    QStringList missing;
    for (const QString &text : expected) {
        if (std::none_of(texts.cbegin(), texts.cend(), [&](const QString &read) { return read.contains(text); }))
            missing.append(text);
    }
    return missing;
}

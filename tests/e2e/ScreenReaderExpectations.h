#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQuickItem>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWindow>

#include <algorithm>

// The visible texts under `root` that a sighted user reads, symbols aside; styled texts as the words
// they show.
inline QStringList readableTexts(QQuickItem *root)
{
    QStringList texts;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *current = pending.takeFirst();
        if (!current->isVisible() || current->opacity() <= 0)
            continue;
        const bool isText = current->inherits("QQuickText") || current->inherits("QQuickTextEdit");
        const bool isSymbol = QByteArrayView(current->metaObject()->className()).startsWith("SymbolImage");
        const bool styled = current->property("textFormat").toInt() == 4; // Text.StyledText
        const QString text = styled ? QTextDocumentFragment::fromHtml(current->property("text").toString()).toPlainText()
                                    : current->property("text").toString();
        if (isText && !isSymbol && !text.trimmed().isEmpty())
            texts.append(text);
        pending.append(current->childItems());
    }
    return texts;
}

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

/*
 * Answers questions about a single Qt Quick item from its class name, its children and its dynamic
 * properties, which spares the code Qt's private headers. The functions keep no state and read the
 * item as it is at the call. The item itself must not be null; spansRow() accepts a null list
 * item.
 */
#include "AccessibleItem.h"

#include <QQuickItem>
#include <QTextDocumentFragment>

namespace AccessibleItem {

bool shows(const QQuickItem *item)
{
    // isVisible() already counts hidden ancestors, but opacity is the item's own, so a walk has to
    // stop at a faded item to leave out what it holds.
    return item->isVisible() && item->opacity() > 0;
}

QString label(const QQuickItem *item, const QString &name)
{
    const QString objectName = item->objectName().isEmpty() ? QString() : u" \"" + item->objectName() + u'"';
    return QString::fromLatin1(item->metaObject()->className()) + objectName +
           (name.isEmpty() ? QString() : u" (" + name + u')');
}

bool takesClicks(const QQuickItem *item)
{
    // Handlers are plain object children and mouse areas are child items, so both lists are
    // searched, one level deep.
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickMouseArea") && child->isEnabled() && child->isVisible())
            return true;
    }
    return false;
}

const QObject *attached(const QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool ignores(const QQuickItem *item)
{
    const QObject *properties = attached(item);
    return properties && properties->property("ignored").toBool();
}

bool exposes(const QQuickItem *item)
{
    return attached(item) && !ignores(item);
}

bool named(const QQuickItem *item)
{
    const QObject *properties = attached(item);
    const QString name = properties ? properties->property("name").toString() : QString();
    return !name.isEmpty() && name != item->property("text").toString();
}

bool isSymbol(const QQuickItem *item)
{
    // A type written in QML gets a generated suffix on its class name, so only the beginning is
    // compared.
    return QByteArrayView(item->metaObject()->className()).startsWith("SymbolImage");
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
           item->inherits("QQuickTextInput");
}

QString shownText(const QQuickItem *item)
{
    QString text = item->property("text").toString();
    constexpr int plainTextFormat = 0; // Text.PlainText
    // An item without a textFormat property converts to 0 and is taken as plain text.
    if (item->property("textFormat").toInt() != plainTextFormat && Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.simplified();
}

bool spansRow(const QQuickItem *item, const QQuickItem *listItem)
{
    // In a list 300 wide, an item 260 wide spans the row and one 200 wide does not.
    return listItem && item->width() >= 0.8 * listItem->width();
}

bool readsAsText(const QQuickItem *item, QAccessible::Role role)
{
    return role == QAccessible::StaticText || role == QAccessible::Heading ||
           ((item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) &&
            role != QAccessible::EditableText);
}

} // namespace AccessibleItem

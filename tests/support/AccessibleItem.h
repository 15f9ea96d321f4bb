#pragma once

#include <QAccessible>
#include <QString>

class QObject;
class QQuickItem;

// What one item of a screen is to a screen reader, as the walks of a screen (AccessibleTree) take it:
// whether it shows, reacts to clicks, is reached as an element of its own, and the text it shows.
namespace AccessibleItem {

bool shows(const QQuickItem *item);
// The item's class, object name and, when given, the name it is read by: how a problem names it.
QString label(const QQuickItem *item, const QString &name);
// An item that reacts to clicks through a tap handler or a mouse area of its own.
bool takesClicks(const QQuickItem *item);
// The item's Accessible attached object, or nullptr while the screen and the application set none.
const QObject *attached(const QQuickItem *item);
// Whether the item says, through its Accessible attached object, that assistive technology skips it.
bool ignores(const QQuickItem *item);
// Whether assistive technology finds the item in the tree: it has an Accessible attached object that
// does not ignore it.
bool exposes(const QQuickItem *item);
// Whether the screen names the item for assistive technology otherwise than by the text it shows.
bool named(const QQuickItem *item);
// A symbol drawn from the icon font, which assistive technology never reads.
bool isSymbol(const QQuickItem *item);
bool isText(const QQuickItem *item);
// The text an item shows, as plain text on one line.
QString shownText(const QQuickItem *item);
// A click area that spans the row of a list, rather than a control inside the row.
bool spansRow(const QQuickItem *item, const QQuickItem *listItem);
// Whether assistive technology reaches the item as a text of its own: a text item, or an item that
// reads as a static text or heading.
bool readsAsText(const QQuickItem *item, QAccessible::Role role);

} // namespace AccessibleItem

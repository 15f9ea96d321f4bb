#include "TextAccessibility.h"

#include "AccessibleElement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>
#include <qqml.h>

#include <memory>

namespace {

// Marks an item whose children this object already follows.
constexpr const char *textAccessibilityWatched = "_mireluneTextAccessibilityWatched";

// The type of Qt Quick's Accessible attached object, learnt once from an item that uses it.
const QMetaObject *textAccessibilityAttachedType(QQuickItem *anyItem)
{
    static const QMetaObject *type = nullptr;
    if (type)
        return type;
    QQmlEngine *engine = qmlEngine(anyItem);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nItem { Accessible.ignored: true }", QUrl());
    std::unique_ptr<QObject> probe(component.create());
    if (!probe)
        return nullptr;
    for (const QObject *child : probe->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            type = child->metaObject();
    }
    return type;
}

QObject *textAccessibilityAttached(QQuickItem *item, bool create)
{
    const QMetaObject *type = textAccessibilityAttachedType(item);
    if (!type)
        return nullptr;
    return qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, type), create);
}

QString textAccessibilityWords(const QQuickItem *text)
{
    QString words = text->property("text").toString();
    enum { plainTextFormat = 0 };
    if (text->property("textFormat").toInt() != plainTextFormat && Qt::mightBeRichText(words))
        words = QTextDocumentFragment::fromHtml(words).toPlainText();
    return words.simplified();
}

// A label inside a button is read in the button's name, not on its own; a list row reads what it
// holds.
bool textAccessibilityIsButtonLabel(const QQuickItem *text)
{
    for (const QQuickItem *item = text->parentItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickAbstractButton"))
            return !item->inherits("QQuickItemDelegate");
    }
    return false;
}

bool textAccessibilityIsReadOnlyArea(const QQuickItem *item)
{
    return item->inherits("QQuickTextEdit") && item->property("readOnly").toBool();
}

// An item other than a text that the screen has made read as one: a static text (a badge) or a
// heading.
bool textAccessibilityReadsAsText(QQuickItem *item)
{
    const QObject *attached = textAccessibilityAttached(item, false);
    const int role = attached ? attached->property("role").toInt() : QAccessible::NoRole;
    return role == QAccessible::StaticText || role == QAccessible::Heading;
}

// Whether a text of some kind: a Text, a read-only text area, or an item that reads as one.
bool textAccessibilityIsTextLike(QQuickItem *item)
{
    return item->inherits("QQuickText") || textAccessibilityIsReadOnlyArea(item) ||
           textAccessibilityReadsAsText(item);
}

// The Accessible attached objects of the items around `text`, nearest first.
QList<QObject *> textAccessibilityAttachedAround(QQuickItem *text)
{
    QList<QObject *> around;
    for (QQuickItem *item = text->parentItem(); item; item = item->parentItem()) {
        if (QObject *attached = textAccessibilityAttached(item, false))
            around.append(attached);
    }
    return around;
}

} // namespace

void TextAccessibility::install()
{
    auto *application = QCoreApplication::instance();
    Q_ASSERT(application);
    static QPointer<TextAccessibility> installed;
    if (installed)
        return;
    installed = new TextAccessibility(application);
    QAccessible::installActivationObserver(installed);
    application->installEventFilter(installed);
    if (QAccessible::isActive())
        installed->accessibilityActiveChanged(true);
}

// Goes with the application; Qt keeps its observers in a list of its own, so this one leaves it.
TextAccessibility::~TextAccessibility()
{
    QAccessible::removeActivationObserver(this);
}

void TextAccessibility::accessibilityActiveChanged(bool active)
{
    m_active = active;
    if (!active)
        return;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            walk(quick->contentItem());
    }
}

bool TextAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_active) {
        if (auto *window = qobject_cast<QQuickWindow *>(watched))
            walk(window->contentItem());
    }
    return false;
}

void TextAccessibility::walk(QQuickItem *item)
{
    if (!item)
        return;
    if (!item->property(textAccessibilityWatched).toBool())
        watch(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->property(textAccessibilityWatched).toBool())
            walk(child);
    }
}

void TextAccessibility::watch(QQuickItem *item)
{
    item->setProperty(textAccessibilityWatched, true);
    // Items added later (a page loaded, a row built, a popup opened) are taken as they come.
    connect(item, &QQuickItem::childrenChanged, this, [this, item] { walk(item); });
    if (textAccessibilityIsButtonLabel(item))
        return;
    if (textAccessibilityIsTextLike(item)) {
        makeReadable(item);
        return;
    }
    // A role bound in the screen may arrive after the item is placed: a badge or heading is read
    // once it says it is one.
    if (QObject *attached = textAccessibilityAttached(item, false))
        connect(attached, SIGNAL(roleChanged()), this, SLOT(takeRole()));
}

void TextAccessibility::takeRole()
{
    QObject *attached = sender();
    auto *item = attached ? qobject_cast<QQuickItem *>(attached->parent()) : nullptr;
    if (!item || !textAccessibilityIsTextLike(item))
        return;
    disconnect(attached, SIGNAL(roleChanged()), this, SLOT(takeRole()));
    makeReadable(item);
}

void TextAccessibility::makeReadable(QQuickItem *text)
{
    QObject *attached = textAccessibilityAttached(text, false);
    const bool ownAttached = attached == nullptr;
    // What the screen says stays: a name of its own, or leaving the text out. A name that is only the
    // words shown is followed like any other.
    const bool isText = text->inherits("QQuickText") || textAccessibilityIsReadOnlyArea(text);
    const QString name = attached ? attached->property("name").toString().simplified() : QString();
    if (attached && attached->property("ignored").toBool())
        return;
    const bool namesText = isText && (name.isEmpty() || name == textAccessibilityWords(text));
    if (!attached)
        attached = textAccessibilityAttached(text, true);
    if (!attached)
        return;
    // A read-only text area gets no role of its own and so no text to read: it reads as the static
    // text it is.
    if (textAccessibilityIsReadOnlyArea(text) && attached->property("role").toInt() == QAccessible::NoRole)
        attached->setProperty("role", int(QAccessible::StaticText));
    auto *follower = new TextAccessibleName(text, attached, namesText, ownAttached);
    if (isText) {
        // A Text says what it shows now; a text area only that it changed.
        const char *changed = text->metaObject()->indexOfSignal("textChanged(QString)") >= 0
                                  ? SIGNAL(textChanged(QString))
                                  : SIGNAL(textChanged());
        connect(text, changed, follower, SLOT(follow()));
    }
    // The screen's own name may arrive after the text is placed (a binding still to run).
    connect(attached, SIGNAL(nameChanged()), follower, SLOT(follow()));
    // What the elements around read, and whether one of them is read as one, can change after the
    // text is placed (a row's name bound to data that arrives later).
    for (QObject *around : textAccessibilityAttachedAround(text)) {
        connect(around, SIGNAL(nameChanged()), follower, SLOT(follow()));
        connect(around, SIGNAL(descriptionChanged()), follower, SLOT(follow()));
        connect(around, SIGNAL(ignoredChanged()), follower, SLOT(follow()));
    }
    for (QQuickItem *item = text->parentItem(); item; item = item->parentItem()) {
        if (auto *marker = qobject_cast<AccessibleElement *>(
                qmlAttachedPropertiesObject<AccessibleElement>(item, false)))
            connect(marker, &AccessibleElement::combinedChanged, follower, &TextAccessibleName::follow);
    }
    follower->follow();
}

TextAccessibleName::TextAccessibleName(QQuickItem *text, QObject *attached, bool namesText,
                                       bool decidesIgnored)
    : QObject(attached), m_text(text), m_attached(attached), m_namesText(namesText),
      m_decidesIgnored(decidesIgnored)
{
}

void TextAccessibleName::follow()
{
    if (!m_text || !m_attached)
        return;
    const QString name = m_attached->property("name").toString().simplified();
    // A name neither empty nor the one given here is the screen's: it stays.
    if (m_namesText && !name.isEmpty() && name != m_named && name != textAccessibilityWords(m_text))
        m_namesText = false;
    const QString words = m_namesText ? textAccessibilityWords(m_text) : name;
    if (m_namesText) {
        m_named = words;
        m_attached->setProperty("name", words);
    }
    if (readAround(words)) {
        if (!m_leftOut)
            m_ignoredBefore = m_attached->property("ignored").toBool();
        m_leftOut = true;
        m_attached->setProperty("ignored", true);
        return;
    }
    if (m_leftOut) {
        m_leftOut = false;
        m_attached->setProperty("ignored", m_ignoredBefore);
    }
    if (m_decidesIgnored)
        m_attached->setProperty("ignored", words.isEmpty());
}

bool TextAccessibleName::readAround(const QString &words) const
{
    if (AccessibleElement::combinedAround(m_text))
        return true;
    if (words.isEmpty())
        return false;
    for (const QObject *around : textAccessibilityAttachedAround(m_text)) {
        if (around->property("ignored").toBool())
            continue;
        for (const char *reading : {"name", "description"}) {
            if (AccessibleElement::says(around->property(reading).toString(), words))
                return true;
        }
    }
    return false;
}

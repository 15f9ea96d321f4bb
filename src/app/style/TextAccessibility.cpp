#include "TextAccessibility.h"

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
    if ((item->inherits("QQuickText") || textAccessibilityIsReadOnlyArea(item)) &&
        !textAccessibilityIsButtonLabel(item))
        makeReadable(item);
}

void TextAccessibility::makeReadable(QQuickItem *text)
{
    QObject *attached = textAccessibilityAttached(text, false);
    const bool ownAttached = attached == nullptr;
    if (attached && (attached->property("ignored").toBool() || !attached->property("name").toString().isEmpty()))
        return;
    if (!attached)
        attached = textAccessibilityAttached(text, true);
    if (!attached)
        return;
    // A read-only text area gets no role of its own and so no text to read: it reads as the static
    // text it is.
    if (textAccessibilityIsReadOnlyArea(text) && attached->property("role").toInt() == QAccessible::NoRole)
        attached->setProperty("role", int(QAccessible::StaticText));
    auto *name = new TextAccessibleName(text, attached, ownAttached);
    // A Text says what it shows now; a text area only that it changed.
    const char *changed = text->metaObject()->indexOfSignal("textChanged(QString)") >= 0
                              ? SIGNAL(textChanged(QString))
                              : SIGNAL(textChanged());
    connect(text, changed, name, SLOT(follow()));
    name->follow();
}

TextAccessibleName::TextAccessibleName(QQuickItem *text, QObject *attached, bool decidesIgnored)
    : QObject(attached), m_text(text), m_attached(attached), m_decidesIgnored(decidesIgnored)
{
}

void TextAccessibleName::follow()
{
    if (!m_text || !m_attached)
        return;
    const QString words = textAccessibilityWords(m_text);
    m_attached->setProperty("name", words);
    if (m_decidesIgnored)
        m_attached->setProperty("ignored", words.isEmpty());
}

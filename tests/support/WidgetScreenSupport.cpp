/*
 * Checks and finds texts in a Qt Quick item tree. Both helpers use one walk that visits an object
 * before its children, following visual children; an object that is no item is visited alone.
 */
#include "WidgetScreenSupport.h"

#include <QDir>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace WidgetScreenSupport {

namespace {

bool isTextItem(const QObject *object)
{
    // The whole inheritance chain is compared by name, so a type derived from Text in QML counts
    // as well.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QByteArray className = meta->className();
        if (className == "QQuickText" || className == "QQuickTextEdit")
            return true;
    }
    return false;
}

template <typename Visit>
void walk(QObject *object, const Visit &visit)
{
    if (!object)
        return;
    visit(object);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            walk(child, visit);
    }
}

} // namespace

void expectOnlyPlainText(QObject *root)
{
    walk(root, [](QObject *object) {
        if (isTextItem(object)) {
            // Zero is the value of PlainText; automatic detection would also be refused.
            EXPECT_EQ(object->property("textFormat").toInt(), 0)
                << "rich text allowed in " << object->metaObject()->className() << ": "
                << object->property("text").toString().toStdString();
        }
    });
}

QObject *findText(QObject *root, const QString &text)
{
    QObject *found = nullptr;
    walk(root, [&](QObject *object) {
        // The walk cannot stop early, so the first match is kept by ignoring later ones.
        if (!found && isTextItem(object) && object->property("text").toString() == text)
            found = object;
    });
    return found;
}

} // namespace WidgetScreenSupport

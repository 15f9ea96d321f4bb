/*
 * Writes down what Qt Quick windows show as plain text, so that pictures can be compared without
 * their pixels. Asking for a picture's path makes its folder and, when a folder was chosen through
 * the environment, also describes the windows shown at that moment beside the future picture. The
 * description walks each visible window's item tree from parent to child, and the helpers turn
 * each item into a class, an area and a line. Ask for the path only once the window shows what the
 * picture will hold.
 */
#include "TestPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstring>

namespace {

// The first class of the item that C++ defines: QML type names carry numbers that depend on the
// order in which types were loaded.
QString testPictureItemClass(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    // A class made from QML has "_QML" in its name, such as Button_QMLTYPE_12, and is climbed past
    // until a plain C++ name is reached.
    while (meta->superClass() && std::strstr(meta->className(), "_QML"))
        meta = meta->superClass();
    return QString::fromLatin1(meta->className());
}

// Text inputs are no QQuickControl and so are named apart; the Tab test adds home-made items that
// the keyboard can reach.
bool testPictureItemIsControl(const QQuickItem *item)
{
    return item->inherits("QQuickControl") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit") || item->activeFocusOnTab();
}

// Where the item draws in the window's pixels, written as "[x,y wxh]": a text item's laid-out text,
// wherever its alignment puts it, any other item's whole area.
QString testPictureItemArea(const QQuickItem *item)
{
    const qreal ratio = item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    // The aligned rectangle grows outwards to whole pixels: at ratio 1, x from 10.5 to 30.75
    // becomes x 10 and width 21.
    const QRect area = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
    return u"[%1,%2 %3x%4]"_qs.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

void testPictureDescribeItem(const QQuickItem *item, QStringList &lines)
{
    // Returning here leaves out the children too, since a hidden or fully transparent item hides
    // all it holds.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const bool isText =
        item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    const QString text = item->property("text").toString();
    if (testPictureItemIsControl(item)) {
        // All values go into one arg call, so a "%1" inside the item's own text is not replaced in
        // turn.
        lines.append(u"control %1 %2 \"%3\"%4"_qs.arg(testPictureItemArea(item), testPictureItemClass(item), text,
                                                      item->isEnabled() ? QString() : u" disabled"_qs));
    } else if (isText && !text.isEmpty()) {
        lines.append(u"text %1 \"%2\""_qs.arg(testPictureItemArea(item), text));
    }
    for (const QQuickItem *child : item->childItems())
        testPictureDescribeItem(child, lines);
}

} // namespace

QString TestPictures::describeShownWindows()
{
    QStringList lines;
    QString renderer = u"none"_qs;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        // The first visible window with a renderer decides; later ones do not change the name.
        if (renderer == u"none" && quick->rendererInterface())
            renderer = QString::number(int(quick->rendererInterface()->graphicsApi()));
        lines.append(u"window %1x%2"_qs.arg(quick->width()).arg(quick->height()));
        testPictureDescribeItem(quick->contentItem(), lines);
    }
    // The first line names the graphics API that drew (QSGRendererInterface::GraphicsApi).
    lines.prepend(u"renderer "_qs + renderer);
    return lines.join(u'\n') + u'\n';
}

QString testPicturePath(const QString &fileName)
{
    return TestPictures::path(QCoreApplication::applicationDirPath() + u"/screens"_qs, fileName);
}

QString TestPictures::path(const QString &defaultFolder, const QString &fileName)
{
    const QString chosen = qEnvironmentVariable("MIRELUNE_TEST_PICTURE_DIR");
    const QString folder = chosen.isEmpty() ? defaultFolder : chosen;
    QDir().mkpath(folder);
    const QString picture = folder + u'/' + fileName;
    if (!chosen.isEmpty()) {
        QFile description(picture + u".screen.txt"_qs);
        if (description.open(QIODevice::WriteOnly | QIODevice::Truncate))
            description.write(describeShownWindows().toUtf8());
    }
    return picture;
}

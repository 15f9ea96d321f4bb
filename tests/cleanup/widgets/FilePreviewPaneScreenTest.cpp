/*
 * Loads one QML pane three times, each time in a fresh harness, and checks which of its parts are
 * visible for a text, an image and a summary. The cases start from the same name, size and kind
 * strings and add their own "kind" value with its content. Within a case the pane is created
 * first, then its items are looked up by object name and read through their properties. The text
 * case also clicks the close button, and the image case compares a pixel of the rendered window.
 */
#include "QmlTestHarness.h"
#include "WidgetScreenSupport.h"
#include "TestPictures.h"

#include <QImage>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetScreenSupport;

namespace {

const QByteArray paneScreen = R"(
import Mirelune.Cleanup.Widgets
FilePreviewPane { width: 520; height: 380 }
)";

// Width and height differ so that swapped dimensions would fail the size check. The single opaque
// colour lets one pixel stand for the whole picture, whatever scale it is drawn at.
QImage previewPanePicture()
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// False means either hidden or not found. isVisible() also takes the ancestors into account, so an
// item inside a hidden parent counts as not shown.
bool isShown(QObject *root, const char *objectName)
{
    QQuickItem *item = QmlTestHarness::findItem(root, QString::fromLatin1(objectName));
    return item && item->isVisible();
}

TEST(FilePreviewPaneScreenTest, ShowsThePictureTheTextAsPlainTextOrOnlyTheSummary)
{
    const QVariantMap common{{u"fileName"_qs, u"<i>notes</i>.log"_qs},
                             {u"sizeText"_qs, u"0.01 GB"_qs},
                             {u"kindText"_qs, u"纯文本文档"_qs}};
    {
        QmlTestHarness harness;
        QVariantMap text = common;
        text.insert({{u"kind"_qs, u"text"_qs},
                     {u"text"_qs, u"<b>not bold</b>\n第二行"_qs},
                     {u"note"_qs, u"文件较大，这里只显示开头 64 KiB 的内容。"_qs}});
        QObject *root = harness.create(paneScreen, text, QSize(520, 380));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
        EXPECT_TRUE(isShown(root, "filePreviewText"));
        // The property returns the raw string whether or not the item would render markup, so this
        // only proves that the tags and the line break arrive unchanged.
        EXPECT_EQ(QmlTestHarness::findItem(root, u"filePreviewText"_qs)->property("text").toString(),
                  u"<b>not bold</b>\n第二行");
        EXPECT_TRUE(isShown(root, "filePreviewNote"));
        EXPECT_FALSE(isShown(root, "filePreviewImage"));
        EXPECT_FALSE(isShown(root, "filePreviewNoContent"));
        // The facts line joins kindText and sizeText, in that order, with a middle dot.
        EXPECT_EQ(QmlTestHarness::findItem(root, u"filePreviewFacts"_qs)->property("text").toString(),
                  u"纯文本文档 · 0.01 GB");
        expectOnlyPlainText(root);
        // The pane is translucent; the application shows it on its dark surfaces.
        harness.window()->setColor(QColor::fromRgbF(0.025f, 0.035f, 0.09f));
        harness.window()->grabWindow().save(testPicturePath(u"file-preview-text.png"_qs));

        // The signal is looked up by its signature at run time, and the spy has to exist before
        // the click because it records only later emissions.
        QSignalSpy closing(root,
                           root->metaObject()->method(root->metaObject()->indexOfSignal("closeRequested()")));
        QQuickItem *close = QmlTestHarness::findItem(root, u"filePreviewClose"_qs);
        ASSERT_NE(close, nullptr);
        // mouseClick expects window coordinates, so the button's centre is mapped out of its own
        // coordinate system first.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        EXPECT_EQ(closing.count(), 1);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
    {
        QmlTestHarness harness;
        QVariantMap image = common;
        image.insert({{u"kind"_qs, u"image"_qs}, {u"picture"_qs, previewPanePicture()}});
        QObject *root = harness.create(paneScreen, image, QSize(520, 380));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
        QQuickItem *picture = QmlTestHarness::findItem(root, u"filePreviewImage"_qs);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->property("imageSize").toSize(), QSize(40, 24));
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(isShown(root, "filePreviewText"));
        EXPECT_FALSE(isShown(root, "filePreviewNoContent"));
        EXPECT_FALSE(isShown(root, "filePreviewNote"));
        // The picture is drawn as handed over, nothing decoded here.
        const QImage shown = harness.window()->grabWindow();
        // The scene position serves directly as a pixel position in the grabbed image, which
        // matches at a device pixel ratio of 1.
        const QPointF centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
        EXPECT_EQ(shown.pixelColor(centre.toPoint()), QColor(Qt::darkCyan));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
    {
        QmlTestHarness harness;
        QVariantMap summary = common;
        // Text is supplied on purpose: the kind, not the presence of text, must decide what
        // appears.
        summary.insert({{u"kind"_qs, u"summary"_qs}, {u"text"_qs, u"never shown"_qs}});
        QObject *root = harness.create(paneScreen, summary, QSize(520, 380));
        // Only item properties are read in this case, so it does not wait for the window to be
        // exposed.
        EXPECT_TRUE(isShown(root, "filePreviewNoContent"));
        EXPECT_FALSE(isShown(root, "filePreviewText"));
        EXPECT_FALSE(isShown(root, "filePreviewImage"));
        EXPECT_EQ(QmlTestHarness::findItem(root, u"filePreviewName"_qs)->property("text").toString(),
                  u"<i>notes</i>.log");
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

} // namespace

/*
 * Checks how an application bundle's icon is found and decoded, first by calling
 * ApplicationIconReader directly and then through the ApplicationIcon QML view. Both tests build
 * the same fake bundles in a temporary folder, with icons that are valid, misplaced, linked,
 * oversized or unreadable. The valid icons are solid colours, so one sampled pixel tells which
 * file was decoded. The IconBundles object must outlive the reads, since its folder is removed
 * with it.
 */
#include "ApplicationIconReader.h"
#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "QmlTestHarness.h"
#include "UninstallScreenTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray pngOf(QColor colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// ICNS stores its lengths as four big-endian bytes, whatever the host order: 300 becomes 00 00 01
// 2C.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// An ICNS file with one 128-pixel entry holding PNG data, as current icon files have.
QByteArray icnsOf(QColor colour)
{
    const QByteArray png = pngOf(colour, 128);
    // Each length counts its own 8-byte header, four bytes of tag and four of length. With a PNG
    // of 300 bytes the entry says 308 and the file around it 316.
    const QByteArray entry = QByteArray("ic07") + bigEndian(quint32(8 + png.size())) + png;
    return QByteArray("icns") + bigEndian(quint32(8 + entry.size())) + entry;
}

// Bundles under a temporary folder, one per case of the icon's place.
class IconBundles
{
public:
    IconBundles()
    {
        // The name has no extension while the file is AppIcon.icns, so the reader has to supply
        // .icns itself.
        bundle(u"Icns.app"_qs, u"AppIcon"_qs);
        tree.file(u"Icns.app/Contents/Resources/AppIcon.icns"_qs, icnsOf(Qt::red));
        bundle(u"Png.app"_qs, u"Icon.png"_qs);
        tree.file(u"Png.app/Contents/Resources/Icon.png"_qs, pngOf(Qt::blue, 64));
        // The green icon is present but the reader test expects none, so taking a file just
        // because it sits in Resources would fail.
        FakeApplicationBuilder(tree, u"Plain.app"_qs).standardInfo(u"com.example.plain"_qs);
        tree.file(u"Plain.app/Contents/Resources/AppIcon.icns"_qs, icnsOf(Qt::green));
        bundle(u"Pipe.app"_qs, u"AppIcon"_qs);
        tree.directory(u"Pipe.app/Contents/Resources"_qs);
        // An ordinary open of a pipe for reading blocks until a writer appears, and none does
        // here, so a reader that skipped the file type check would hang.
        EXPECT_EQ(
            ::mkfifo(QFile::encodeName(path(u"Pipe.app/Contents/Resources/AppIcon.icns"_qs)).constData(),
                     0644),
            0);
        bundle(u"Zero.app"_qs, u"AppIcon.icns"_qs);
        // /dev/zero has no end, so reading through this link until the end would not finish.
        tree.symlink(u"Zero.app/Contents/Resources/AppIcon.icns"_qs, u"/dev/zero"_qs);
        bundle(u"Linked.app"_qs, u"AppIcon"_qs);
        // Here the link is the Resources folder, not the icon, and it leads to the valid red icon
        // of Icns.app. Expecting none shows that a link higher up the path is refused too.
        tree.symlink(u"Linked.app/Contents/Resources"_qs, path(u"Icns.app/Contents/Resources"_qs));
        bundle(u"Escape.app"_qs, u"../Info.plist"_qs);
        bundle(u"Large.app"_qs, u"AppIcon"_qs);
        // One byte over the limit, the smallest size that has to be refused.
        tree.allocatedFile(u"Large.app/Contents/Resources/AppIcon.icns"_qs,
                           ApplicationIconReader::byteLimit + 1);
        bundle(u"Garbage.app"_qs, u"AppIcon"_qs);
        tree.file(u"Garbage.app/Contents/Resources/AppIcon.icns"_qs, QByteArray("icns not really"));
    }

    QString path(const QString &relative) const { return tree.path(relative); }

    QTemporaryDir dir;
    // Must stay declared after dir: members are initialised in declaration order, and this
    // initialiser calls dir.path().
    FileTreeBuilder tree{dir.path()};

private:
    FakeApplicationBuilder bundle(const QString &name, const QString &iconFile)
    {
        FakeApplicationBuilder builder(tree, name);
        builder.info(
            {{u"CFBundleIdentifier"_qs, u"com.example.icon"_qs}, {u"CFBundleIconFile"_qs, iconFile}});
        return builder;
    }
};

} // namespace

TEST(ApplicationIconTest, ReaderDecodesOnlyTheRegularIconFileTheBundleNames)
{
    IconBundles bundles;
    struct Case
    {
        const char *bundle;
        std::optional<QColor> colour;
    };
    const Case cases[]{
        {"Icns.app", QColor(Qt::red)}, {"Png.app", QColor(Qt::blue)}, {"Plain.app", std::nullopt},
        {"Pipe.app", std::nullopt},    {"Zero.app", std::nullopt},    {"Linked.app", std::nullopt},
        {"Escape.app", std::nullopt},  {"Large.app", std::nullopt},   {"Garbage.app", std::nullopt},
        {"Missing.app", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bundle);
        const std::optional<QImage> icon =
            ApplicationIconReader::read(bundles.path(QString::fromLatin1(c.bundle)), QSize(64, 64));
        // Has to be an ASSERT: it ends the test on a mismatch, so c.colour holds a value whenever
        // icon does below.
        ASSERT_EQ(icon.has_value(), c.colour.has_value());
        if (icon) {
            EXPECT_EQ(icon->size(), QSize(64, 64));
            EXPECT_EQ(icon->pixelColor(32, 32).rgb(), c.colour->rgb());
        }
    }
}

// The icon shows for a bundle that has one; the generic symbol stays for one without, and for one
// whose icon is a named pipe or a link to a device, without the read hanging.
TEST(ApplicationIconTest, IconViewShowsTheIconOrTheGenericSymbol)
{
    IconBundles bundles;
    QmlTestHarness harness;
    QObject *screen =
        harness.create(R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    property alias icons: icons
    property var paths: []
    color: AppTheme.obsidian
    Row {
        id: icons
        spacing: 16
        Repeater {
            model: paths
            ApplicationIcon { required property string modelData; path: modelData; size: 64 }
        }
    }
}
)",
                       {{u"paths"_qs, QStringList{bundles.path(u"Icns.app"_qs), bundles.path(u"Png.app"_qs),
                                                  bundles.path(u"Plain.app"_qs), bundles.path(u"Pipe.app"_qs),
                                                  bundles.path(u"Zero.app"_qs)}}},
                       QSize(420, 100));
    ASSERT_NE(screen, nullptr);
    auto *row = screen->property("icons").value<QQuickItem *>();
    QList<QQuickItem *> icons;
    for (QQuickItem *child : row->childItems()) {
        // The Repeater is itself a child item of the Row, so without this filter the list would
        // hold six items instead of five.
        if (child->property("showsIcon").isValid())
            icons.append(child);
    }
    ASSERT_EQ(icons.size(), 5);
    const auto loaded = [](QQuickItem *icon) { return !icon->property("loading").toBool(); };
    // Loading may still be under way after create, so the checks below must wait; qWaitFor keeps
    // the event loop running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ranges::all_of(icons, loaded); }));
    const QList<bool> expected{true, true, false, false, false};
    for (qsizetype index = 0; index < icons.size(); ++index) {
        EXPECT_EQ(icons[index]->property("showsIcon").toBool(), expected[index]) << index;
        EXPECT_EQ(QmlTestHarness::findItem(icons[index], u"applicationIconSymbol"_qs)->isVisible(),
                  !expected[index]);
    }
    UninstallScreenTestSupport::savePicture(harness, u"application-icons.png"_qs);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

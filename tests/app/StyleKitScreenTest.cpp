/*
 * Loads Mirelune QML components in a test window and checks what they expose and how they are
 * drawn. Each test that needs a scene builds its own harness, creates the QML from an inline
 * source and finds items through root properties or object names. Some tests then compare
 * properties, others grab the window and sample single pixels. The accessibility switches live in
 * one shared instance, so a test that changes them has to put them back.
 */
#include "AccessibilityPreferences.h"
#include "AppSection.h"
#include "Symbols.h"

#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Puts both accessibility switches back when a test ends.
struct AccessibilityReset
{
    // Runs on every way out of the test, an ASSERT that returns early included. It sets both
    // switches to false rather than to the values they had before.
    ~AccessibilityReset()
    {
        AccessibilityPreferences::instance()->setReduceMotion(false);
        AccessibilityPreferences::instance()->setReduceTransparency(false);
    }
};

// The aliases on the root let the test reach the two items with root->property(). The index 9 is
// chosen to lie past position 5, where the reveal delay stops growing.
const QByteArray kitScreen = R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
Item {
    property alias disclosure: disclosure
    property alias reveal: reveal
    AuroraBackground { anchors.fill: parent }
    ColumnLayout {
        CardSurface { Text { text: "卡片"; textFormat: Text.PlainText } }
        LiquidGlassSurface { radius: 11; padding: 16; tint: AppTheme.accent; Text { text: "玻璃" } }
        LiquidGlassGroup { spacing: 8; Text { text: "组" } }
        GlassHoverEffect { Text { text: "悬停" } }
        InformationDisclosure {
            id: disclosure
            title: "说明"; summary: "摘要"
            Text { text: "完整内容" }
        }
        CleanupRevealModifier { id: reveal; index: 9; Text { text: "块" } }
        SymbolImage { name: "internaldrive" }
    }
}
)";

} // namespace

TEST(StyleKit, EveryComponentLoadsOffscreenInBothAccessibilityStates)
{
    AccessibilityReset reset;
    // Both switches change together: one pass with both off, one with both on. They are set before
    // the harness is built, so the components are created under the state being tested.
    for (bool reduced : {false, true}) {
        AccessibilityPreferences::instance()->setReduceMotion(reduced);
        AccessibilityPreferences::instance()->setReduceTransparency(reduced);
        QmlTestHarness harness;
        QObject *root = harness.create(kitScreen);
        ASSERT_TRUE(root);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));

        auto *disclosure = root->property("disclosure").value<QQuickItem *>();
        ASSERT_TRUE(disclosure);
        EXPECT_FALSE(disclosure->property("isExpanded").toBool());

        // A block past position 5 waits exactly as long as position 5; none under Reduce Motion.
        auto *reveal = root->property("reveal").value<QQuickItem *>();
        // The same 175 is expected in both passes, whatever the switches say.
        EXPECT_EQ(reveal->property("revealDelay").toInt(), 175);
        // Revealing fades in the first child item, so its opacity is what to watch. The wait ends
        // as soon as it reaches 1.0 and fails after 3000 ms.
        reveal->setProperty("isRevealed", true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reveal->childItems().first()->opacity() == 1.0; }, 3000));
        // Checked last, so that warnings raised by the reveal count as well as those from loading.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

TEST(StyleKit, TheDisclosureHintSaysWhatPressingDoesAfterTheSummary)
{
    QmlTestHarness harness;
    QObject *root = harness.create(R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
ColumnLayout {
    InformationDisclosure { objectName: "withSummary"; title: "说明"; summary: "摘要"; Text { text: "内容" } }
    InformationDisclosure { objectName: "titleOnly"; title: "说明二"; Text { text: "内容二" } }
}
)");
    ASSERT_TRUE(root);
    // The order of the rows matters, since both rows of a block use the same item: the collapsed
    // state is read first, then the header is pressed for the expanded one. With a summary the
    // description is the summary, a comma and the action; without one it is the action alone.
    const struct
    {
        const char *block;
        bool expanded;
        const char16_t *description;
    } rows[] = {
        {"withSummary", false, u"摘要，展开查看完整说明"},
        {"withSummary", true, u"摘要，收起完整说明"},
        {"titleOnly", false, u"展开查看完整说明"},
        {"titleOnly", true, u"收起完整说明"},
    };
    for (const auto &row : rows) {
        QQuickItem *block = QmlTestHarness::findItem(root, QString::fromLatin1(row.block));
        ASSERT_TRUE(block) << row.block;
        QQuickItem *header = QmlTestHarness::findItem(block, QStringLiteral("disclosureHeader"));
        ASSERT_TRUE(header) << row.block;
        // Pressed only when the state differs, because a press toggles. For "withSummary" the
        // first row needs no press and the second needs one. The signal is invoked by name, so no
        // mouse event or position is involved.
        if (header->property("expanded").toBool() != row.expanded)
            QMetaObject::invokeMethod(header, "clicked");
        ASSERT_EQ(block->property("isExpanded").toBool(), row.expanded) << row.block;
        // The header's Accessible attached object.
        QObject *attached = nullptr;
        // The attached object is found among the header's children by its class name, which avoids
        // including Qt's private header for the type.
        for (QObject *child : header->children())
            attached = child->inherits("QQuickAccessibleAttached") ? child : attached;
        ASSERT_TRUE(attached) << row.block;
        EXPECT_EQ(attached->property("description").toString(), QString::fromUtf16(row.description))
            << row.block << " expanded " << row.expanded;
    }
}

TEST(StyleKit, EverySectionSymbolHasAGlyphInTheEmbeddedFont)
{
    // The font has to be registered first, or the family would not be listed by QFontDatabase.
    Symbols::registerFont();
    EXPECT_TRUE(QFontDatabase::families().contains(Symbols::fontFamily()));
    for (AppSection section : AppSections::all())
        EXPECT_TRUE(Symbols::isKnown(AppSections::symbolName(section))) << AppSections::symbolName(section).toStdString();
    // This name is checked on its own, apart from the names that the sections supply.
    EXPECT_TRUE(Symbols::isKnown(QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")));
    // An unknown name does not give an empty glyph but falls back to fiber_manual_record.
    EXPECT_EQ(Symbols::glyph(QStringLiteral("no.such.symbol")), u"fiber_manual_record");
}

// A stroked line keeps its whole stroke, round caps included, although its points touch the edges of
// the area they are given in, and it lies where its points say.
TEST(StyleKit, AStrokedPolylineDrawsItsWholeStrokeAroundItsPoints)
{
    QmlTestHarness harness;
    // The area starts at 20,20, so the points lie at 20,20, 120,20 and 120,60 in the window. The
    // stroke of 10 reaches 5 to each side of them, outside the area; the negative margins enlarge
    // the item by its overhang to make room for that.
    const QByteArray source = R"(
import QtQuick
import Mirelune.Style
Rectangle {
    color: "black"
    Item {
        x: 20; y: 20; width: 100; height: 40
        StrokedPolyline {
            anchors.fill: parent
            anchors.margins: -overhang
            strokeColor: "white"
            strokeWidth: 10
            points: [Qt.point(0, 0), Qt.point(100, 0), Qt.point(100, 40)]
        }
    }
}
)";
    ASSERT_NE(harness.create(source, {}, QSize(160, 100)), nullptr);
    // Gives the window time to draw before it is grabbed.
    QTest::qWait(50);
    const QImage image = harness.window()->grabWindow();
    // White on black with a high threshold: a half-covered pixel at the stroke's edge may count as
    // dark, so the samples keep clear of the edge.
    const auto lit = [&](int x, int y) { return qGray(image.pixel(x, y)) > 200; };
    // The first segment runs along y 20 and covers about 15 to 25, so 16 is lit and 27 is not. The
    // second runs along x 120, so 124 is lit. The caps reach 5 past the end points, which lights
    // 16,20 and 120,63.
    const struct
    {
        int x;
        int y;
        bool drawn;
    } pixels[] = {
        {70, 20, true},   // on the first segment
        {70, 16, true},   // half the stroke above it, outside the points' area
        {70, 27, false},  // beyond the stroke
        {16, 20, true},   // the round cap before the first point
        {124, 50, true},  // half the stroke right of the second segment
        {120, 63, true},  // the round cap below the last point
        {60, 40, false},  // inside the corner, away from the line
    };
    for (const auto &pixel : pixels)
        EXPECT_EQ(lit(pixel.x, pixel.y), pixel.drawn) << pixel.x << "," << pixel.y;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

// A disabled button of every style, the accent-filled ones included, stands on the plain plate, dimmed:
// it looks like no enabled button, and like the other disabled ones.
TEST(StyleKit, ADisabledButtonOfEveryStyleLooksDisabledNotReady)
{
    QmlTestHarness harness;
    // With three columns each row holds one comparison: a filled button enabled, the same one
    // disabled, and a plain disabled one. The menu row has the health button as its plain one.
    const QByteArray source = R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings
import Mirelune.Health
Rectangle {
    color: AppTheme.obsidian
    GridLayout {
        x: 20; y: 20
        columns: 3
        columnSpacing: 16; rowSpacing: 16
        SymbolButton { objectName: "symbolProminent"; text: "快速预览"; symbol: "eye"; prominent: true }
        SymbolButton { objectName: "symbolProminentDisabled"; text: "快速预览"; symbol: "eye"; prominent: true; enabled: false }
        SymbolButton { objectName: "symbolPlainDisabled"; text: "快速预览"; symbol: "eye"; enabled: false }
        SettingsButton { objectName: "settingsProminent"; text: "开始使用"; look: "prominent" }
        SettingsButton { objectName: "settingsProminentDisabled"; text: "开始使用"; look: "prominent"; enabled: false }
        SettingsButton { objectName: "settingsPlainDisabled"; text: "开始使用"; enabled: false }
        MenuPanelButton { objectName: "menuFilled"; text: "查看可清理项目"; filled: true; textColor: AppTheme.obsidian }
        MenuPanelButton { objectName: "menuFilledDisabled"; text: "查看可清理项目"; filled: true; textColor: AppTheme.obsidian; enabled: false }
        HealthSymbolButton { objectName: "healthDisabled"; text: "清空趋势数据"; enabled: false }
    }
}
)";
    QObject *root = harness.create(source, {}, QSize(640, 200));
    ASSERT_NE(root, nullptr);
    QTest::qWait(50);
    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    // Saved before the comparisons, so the picture can be looked at when one of them fails.
    EXPECT_TRUE(image.save(testPicturePath(u"StyleKitDisabledButtons.png"_qs)));
    // The colour of a button's plate, a few points in from its left edge, halfway down.
    const auto plate = [&](const char *name) {
        // EXPECT with a return by hand, because ASSERT returns no value and cannot be used in a
        // lambda that returns a colour.
        QQuickItem *button = QmlTestHarness::findItem(root, QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        if (!button)
            return QColor();
        // Scene positions are in logical units and the image in device pixels, hence the factor.
        // For a button at 20,20 that is 30 high, the point is 25,35, which at a ratio of 2 is
        // pixel 50,70.
        const QPointF at = button->mapToScene(QPointF(5, button->height() / 2));
        return QColor(image.pixel((at * image.devicePixelRatio()).toPoint()));
    };
    // The sum of the differences of the three channels, from 0 for equal colours to 765 for black
    // against white.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const struct
    {
        const char *enabled;
        const char *disabled;
        const char *plainDisabled;
    } styles[] = {
        {"symbolProminent", "symbolProminentDisabled", "symbolPlainDisabled"},
        {"settingsProminent", "settingsProminentDisabled", "settingsPlainDisabled"},
        {"menuFilled", "menuFilledDisabled", "healthDisabled"},
    };
    for (const auto &style : styles) {
        const QColor ready = plate(style.enabled);
        const QColor disabled = plate(style.disabled);
        // The two limits work together: the disabled plate must be far from the enabled one and
        // close to the plain disabled one. A difference of 7 in each channel adds up to 21 and
        // passes the second limit; 8 in each makes 24 and fails.
        EXPECT_GT(distance(ready, disabled), 150) << style.disabled << " wears the accent fill: " << disabled.name().toStdString();
        EXPECT_LT(distance(disabled, plate(style.plainDisabled)), 24)
            << style.disabled << " " << disabled.name().toStdString() << " against "
            << plate(style.plainDisabled).name().toStdString();
    }
    // The plate colours alone do not show that the button as a whole is dimmed, so the opacity of
    // the item is checked too.
    for (const char *name : {"symbolProminentDisabled", "settingsProminentDisabled", "menuFilledDisabled", "healthDisabled"})
        EXPECT_LT(QmlTestHarness::findItem(root, QString::fromLatin1(name))->opacity(), 0.5) << name;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

#include "AccessibilityPreferences.h"
#include "AppSection.h"
#include "Symbols.h"

#include "QmlTestHarness.h"

#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Puts both accessibility switches back when a test ends.
struct AccessibilityReset
{
    ~AccessibilityReset()
    {
        AccessibilityPreferences::instance()->setReduceMotion(false);
        AccessibilityPreferences::instance()->setReduceTransparency(false);
    }
};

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
        EXPECT_EQ(reveal->property("revealDelay").toInt(), 175);
        reveal->setProperty("isRevealed", true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reveal->childItems().first()->opacity() == 1.0; }, 3000));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

TEST(StyleKit, EverySectionSymbolHasAGlyphInTheEmbeddedFont)
{
    Symbols::registerFont();
    EXPECT_TRUE(QFontDatabase::families().contains(Symbols::fontFamily()));
    for (AppSection section : AppSections::all())
        EXPECT_TRUE(Symbols::isKnown(AppSections::symbolName(section))) << AppSections::symbolName(section).toStdString();
    EXPECT_TRUE(Symbols::isKnown(QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")));
    EXPECT_EQ(Symbols::glyph(QStringLiteral("no.such.symbol")), u"fiber_manual_record");
}

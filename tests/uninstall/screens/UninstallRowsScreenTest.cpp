/*
 * Checks the rows for leftovers and background items, first as plain text maps and then as
 * controls on a screen. UninstallItemRowText turns fixtures into maps, which are compared directly
 * and also given to the QML rows. On the screen the rows only report wishes: a click on the tick
 * box adds to requests, an evidence button raises evidenceOpenings, and the test plays the owner
 * who sets ticked. The screen test runs as one sequence, so its later counts include the earlier
 * clicks.
 */
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "Symbols.h"
#include "TestPictures.h"
#include "ControlAccessibleInterface.h"
#include "TextAccessibility.h"
#include "UninstallEvidenceFixtures.h"
#include "UninstallItemRowText.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;
using namespace UninstallScreenTestSupport;

namespace {

// isSelected follows ticked, and selectionAction records the wish without touching ticked, so the
// test alone decides whether a tick is granted. requests is replaced through concat, because
// changing the array in place would not notify bindings. Both evidence actions raise the same
// counter.
const QByteArray rowsScreen = R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    property alias residueRow: residueRow
    property alias insideRow: insideRow
    property alias outsideRow: outsideRow
    property var residue
    property var inside
    property var outside
    property bool ticked: false
    property var requests: []
    property int evidenceOpenings: 0
    color: AppTheme.obsidian
    ColumnLayout {
        x: 24; y: 24; width: 520
        spacing: 10
        ResidueRow {
            id: residueRow
            Layout.fillWidth: true
            residue: parent.parent.residue
            isSelected: parent.parent.ticked
            selectionAction: function(selected) { parent.parent.requests = parent.parent.requests.concat([selected]) }
            evidenceAction: function() { parent.parent.evidenceOpenings += 1 }
        }
        AssociationRow { id: insideRow; Layout.fillWidth: true; item: parent.parent.inside }
        AssociationRow { id: outsideRow; Layout.fillWidth: true; item: parent.parent.outside
                         evidenceAction: function() { parent.parent.evidenceOpenings += 1 } }
    }
}
)";

TEST(UninstallRowsTest, EveryKindHasItsOwnKnownSymbol)
{
    struct ResidueCase
    {
        AppResidueKind kind;
        const char *symbol;
    } residues[]{
        {AppResidueKind::cache, "externaldrive.badge.timemachine"},
        {AppResidueKind::logs, "doc.text"},
        {AppResidueKind::preferences, "slider.horizontal.3"},
        {AppResidueKind::savedState, "clock.arrow.circlepath"},
        {AppResidueKind::applicationSupport, "folder.badge.gearshape"},
        {AppResidueKind::container, "shippingbox"},
        {AppResidueKind::httpStorage, "network"},
        {AppResidueKind::webKit, "safari"},
        {AppResidueKind::applicationScripts, "applescript"},
    };
    // Ties the table to the enum: a kind added to AppResidueKind fails here until it has a row
    // with its symbol. The association table below is tied to its enum in the same way.
    ASSERT_EQ(std::size(residues), std::size_t(allCases<AppResidueKind>().size()));
    for (const ResidueCase &test : residues) {
        EXPECT_EQ(UninstallItemRowText::residueSymbol(test.kind), QLatin1String(test.symbol));
        // A separate check from the mapping: a misspelt name could agree between table and code
        // and still be unknown to Symbols.
        EXPECT_TRUE(Symbols::isKnown(QLatin1String(test.symbol))) << test.symbol;
    }
    struct AssociationCase
    {
        AppAssociationKind kind;
        const char *symbol;
    } associations[]{
        {AppAssociationKind::embeddedLoginItem, "rectangle.stack.badge.play"},
        {AppAssociationKind::userLaunchAgent, "person.crop.circle.badge.clock"},
        {AppAssociationKind::systemLaunchAgent, "gearshape.2"},
        {AppAssociationKind::systemLaunchDaemon, "bolt.horizontal.circle"},
        {AppAssociationKind::privilegedHelper, "lock.shield"},
        {AppAssociationKind::packageReceipt, "doc.badge.gearshape"},
    };
    ASSERT_EQ(std::size(associations), std::size_t(allCases<AppAssociationKind>().size()));
    for (const AssociationCase &test : associations) {
        EXPECT_EQ(UninstallItemRowText::associationSymbol(test.kind), QLatin1String(test.symbol));
        EXPECT_TRUE(Symbols::isKnown(QLatin1String(test.symbol))) << test.symbol;
    }
}

// The kind's name is worked into the tick and evidence labels, so that several rows on one screen
// can be told apart by their labels alone.
TEST(UninstallRowsTest, RowTextsNameTheKindInEveryLabel)
{
    ChineseLocale chinese;
    const QVariantMap leftover = UninstallItemRowText::residueRow(residue(AppResidueKind::preferences));
    EXPECT_EQ(leftover.value(QStringLiteral("kindName")), u"偏好设置"_qs);
    EXPECT_EQ(leftover.value(QStringLiteral("tickLabel")), u"选择 偏好设置 残留"_qs);
    EXPECT_EQ(leftover.value(QStringLiteral("evidenceLabel")), u"查看 偏好设置 残留证据"_qs);
    // Sizes are in gigabytes even below one.
    EXPECT_EQ(leftover.value(QStringLiteral("sizeText")), u"0.12 GB"_qs);

    // The flag passed to association decides placement, tone and relationship: true stands for an
    // item inside the application bundle, which moves with it, and false for one outside, which is
    // only listed for checking.
    const QVariantMap inside =
        UninstallItemRowText::associationRow(association(true, AppAssociationKind::privilegedHelper));
    const QVariantMap outside = UninstallItemRowText::associationRow(association(false));
    EXPECT_EQ(inside.value(QStringLiteral("placement")), u"随 APP 移动"_qs);
    EXPECT_EQ(inside.value(QStringLiteral("placementTone")), u"healthy"_qs);
    EXPECT_EQ(inside.value(QStringLiteral("evidenceLabel")), u"查看 特权辅助工具 关联证据"_qs);
    EXPECT_EQ(inside.value(QStringLiteral("relationship")), u"位于应用包内部"_qs);
    EXPECT_EQ(outside.value(QStringLiteral("placement")), u"仅供核对"_qs);
    EXPECT_EQ(outside.value(QStringLiteral("placementTone")), u"accent"_qs);
    EXPECT_EQ(outside.value(QStringLiteral("relationship")), u"配置标签与 Bundle Identifier 精确同源"_qs);
}

TEST(UninstallRowsScreenTest, TheTickBoxOnlyAsksAndTheEvidenceButtonLeavesTheSelection)
{
    ChineseLocale chinese;
    // Assistive technology is read as the application sets it up.
    ControlAccessibleInterface::install();
    TextAccessibility::install();
    QmlTestHarness harness;
    AppResidueCandidate leftover = residue();
    // A path of 201 characters, 160 of them an unbroken run of x, is far too long for one line in
    // a column 520 wide. The wrapping check below relies on this.
    leftover.path = u"/home/u/Library/Caches/"_qs + QString(160, u'x') + u"/com.example.notes"_qs;
    QObject *screen = harness.create(
        rowsScreen,
        {{QStringLiteral("residue"), UninstallItemRowText::residueRow(leftover)},
         {QStringLiteral("inside"),
          UninstallItemRowText::associationRow(association(true, AppAssociationKind::embeddedLoginItem))},
         {QStringLiteral("outside"), UninstallItemRowText::associationRow(association(false))}},
        QSize(568, 560));
    ASSERT_NE(screen, nullptr);
    QQuickItem *row = screen->property("residueRow").value<QQuickItem *>();
    QQuickItem *tickBox = child(row, "residueTickBox");
    // The test has to stop here if the box is missing, because the next line reads a property
    // through this pointer.
    ASSERT_NE(tickBox, nullptr);
    EXPECT_EQ(tickBox->property("checkState").toInt(), int(Qt::Unchecked));
    // Comes before the tree is collected, so that the nodes searched below are there to be found.
    AccessibleTree::activate();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(harness.window()->contentItem());
    EXPECT_NE(AccessibleTree::find(nodes, u"选择 缓存 残留"_qs, QAccessible::CheckBox), nullptr);
    EXPECT_NE(AccessibleTree::find(nodes, u"查看 缓存 残留证据"_qs, QAccessible::Button), nullptr);
    // The inside row was given no evidenceAction, yet its button must still be present under its
    // own label.
    EXPECT_NE(AccessibleTree::find(nodes, u"查看 内嵌登录项 关联证据"_qs, QAccessible::Button), nullptr);
    EXPECT_TRUE(AccessibleTree::problems(harness.window()->contentItem()).isEmpty())
        << AccessibleTree::problems(harness.window()->contentItem()).join(u'\n').toStdString();

    // A click asks for the tick; refused (the owner leaves `ticked` alone), the box stays clear.
    click(harness, tickBox);
    // Exactly one request, carrying true: the click asks for the opposite of the state shown.
    EXPECT_EQ(screen->property("requests").toList(), QVariantList{true});
    EXPECT_EQ(tickBox->property("checkState").toInt(), int(Qt::Unchecked));
    // Granted, the owner ticks it; a second click asks to clear it.
    screen->setProperty("ticked", true);
    EXPECT_EQ(tickBox->property("checkState").toInt(), int(Qt::Checked));
    click(harness, tickBox);
    EXPECT_EQ(screen->property("requests").toList(), (QVariantList{true, false}));
    // The box is still ticked after asking to be cleared, since ticked has not been changed. This
    // is the same rule as for the refused tick, seen from the other side.
    EXPECT_EQ(tickBox->property("checkState").toInt(), int(Qt::Checked));

    // Opening the evidence asks for nothing else.
    click(harness, child(row, "residueEvidenceButton"));
    // Uses the outside row, the background item on this screen that was given an evidenceAction.
    // Together with the leftover's button this makes 2 openings.
    click(harness, child(screen->property("outsideRow").value<QQuickItem *>(), "associationEvidenceButton"));
    EXPECT_EQ(screen->property("evidenceOpenings").toInt(), 2);
    // Still the two requests from the tick box, so neither evidence button changed or asked to
    // change the selection.
    EXPECT_EQ(screen->property("requests").toList().size(), 2);

    // The long path wraps over several lines instead of being cut.
    QQuickItem *path = child(row, "residuePath");
    // Height is compared with the label's own line height, so the check does not depend on one
    // font size. More than two line heights means that the path did wrap.
    EXPECT_GT(path->height(), 2 * path->property("lineHeight").toReal());
    EXPECT_EQ(path->property("text").toString(), leftover.path);

    // Background items have no tick box; their badge tells where they go.
    QQuickItem *inside = screen->property("insideRow").value<QQuickItem *>();
    QQuickItem *outside = screen->property("outsideRow").value<QQuickItem *>();
    // child gives a null pointer when no item has the name, which is how the missing tick box is
    // shown.
    EXPECT_EQ(child(inside, "residueTickBox"), nullptr);
    EXPECT_EQ(child(inside, "associationPlacement")->property("text").toString(), u"随 APP 移动");
    EXPECT_EQ(child(outside, "associationPlacement")->property("text").toString(), u"仅供核对");
    // Compares the two colours with each other and not with fixed values, so the theme can change
    // as long as the two placements stay distinct.
    EXPECT_NE(child(inside, "associationPlacement")->property("color"),
              child(outside, "associationPlacement")->property("color"));

    WidgetScreenSupport::expectOnlyPlainText(screen);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    // The picture is written for people to look at. Only the saving is checked; it is not compared
    // with a stored image.
    const QString picture = testPicturePath(QStringLiteral("uninstall-rows.png"));
    EXPECT_TRUE(harness.window()->grabWindow().save(picture)) << picture.toStdString();
}

} // namespace

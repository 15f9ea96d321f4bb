/*
 * Shows the three uninstall cards in a real window and checks what a user sees and can click.
 * makeCard loads one card into a shared QML screen; a test then sets the card's properties, reads
 * child items back by name, saves a picture and clicks buttons while QSignalSpy counts the
 * signals. Bindings update as soon as a property is set, so values can be read on the next line.
 * Table rows get a new harness each, so no card state or QML warning carries over. The last test
 * checks symbol names without a screen.
 */
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "Symbols.h"
#include "TestPictures.h"
#include "UninstallProgress.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace UninstallScreenTestSupport;
using namespace WidgetScreenSupport;

namespace {

// Each card on the app's background, inside the margins the section screen gives it.
const QByteArray cardScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Item {
    id: screen
    property alias card: loader.item
    property string source
    property bool cancelled
    property string failure
    function themeColor(name) { return AppTheme[name] }
    AuroraBackground { anchors.fill: parent }
    Loader { id: loader; x: 32; y: 32; width: parent.width - 64; sourceComponent: cards[parent.source] }
    readonly property var cards: ({ "progress": progress, "completion": completion, "status": status })
    Component { id: progress; UninstallProgressCard {} }
    Component { id: completion; UninstallCompletionCard {} }
    Component {
        id: status
        // Filled as the section screen fills it: from the status texts, the failure text verbatim.
        UninstallerStatusCard {
            readonly property var texts: UninstallCardTexts.statusCard(screen.cancelled, screen.failure)
            title: texts.title
            message: texts.message
            symbol: texts.symbol
            tint: AppTheme[texts.tone]
            actionTitle: texts.actionTitle
        }
    }
}
)";

// Loads the card whose key in cardScreen's table equals source: progress, completion or status.
// The returned item is the Loader's content, not the screen root. Null means that the QML failed
// to load or the window was not exposed in time, so callers assert on the result before using it.
QQuickItem *makeCard(QmlTestHarness &harness, const char *source, QSize size, QVariantMap properties = {})
{
    // Inserted last, so it replaces a source entry that a caller may have put in properties.
    properties.insert(QStringLiteral("source"), QString::fromLatin1(source));
    QObject *root = harness.create(cardScreen, properties, size);
    // Clicks and pictures need a window that is on screen, so wait until it is exposed.
    if (!root || !QTest::qWaitForWindowExposed(harness.window()))
        return nullptr;
    // A Loader works synchronously by default, so its item already exists once create has
    // returned.
    return root->property("card").value<QQuickItem *>();
}

using S = ExecutionReceiptItemStatus;

} // namespace

TEST(UninstallProgressCardScreen, IdleThenTwoOfThreeWithAStopThatOnlySignals)
{
    ChineseLocale locale;
    QmlTestHarness harness;
    QQuickItem *card = makeCard(harness, "progress", QSize(760, 420));
    ASSERT_TRUE(card);
    card->setProperty("progress", QVariant::fromValue(UninstallProgress::idle()));
    EXPECT_EQ(child(card, "uninstallProgressBar")->property("value").toDouble(), 0.0);
    EXPECT_EQ(card->property("accessibleValue").toString(), u"0%");
    EXPECT_EQ(child(card, "uninstallProgressCountLine")->property("text").toString(), u"已处理 0 / 0 项");
    EXPECT_EQ(child(card, "uninstallCurrentPath")->property("text").toString(), u"准备卸载");
    savePicture(harness, u"UninstallProgressCard-idle.png"_qs);

    // The path contains bold tags, which must appear as written and not as formatting. 800'000'000
    // bytes is under a gigabyte and still reads 0.8 GB.
    card->setProperty("progress",
                      QVariant::fromValue(UninstallProgress{
                          u"/home/u/Library/Caches/<b>com.example.Fixture</b>"_qs, 2, 3, 800'000'000, 1}));
    EXPECT_DOUBLE_EQ(child(card, "uninstallProgressBar")->property("value").toDouble(), 2.0 / 3.0);
    EXPECT_EQ(card->property("accessibleValue").toString(), u"66%");
    EXPECT_EQ(child(card, "uninstallProgressCountLine")->property("text").toString(), u"已处理 2 / 3 项");
    EXPECT_EQ(child(card, "uninstallMovedBytes")->property("value").toString(), u"0.8 GB");
    EXPECT_EQ(child(card, "uninstallFailureCount")->property("value").toString(), u"1");
    savePicture(harness, u"UninstallProgressCard-2of3.png"_qs);

    // The card is a QML type, so its signal is looked up by name with the string-based SIGNAL
    // form. The spy must exist before the click, or the emission is missed.
    QSignalSpy cancel(card, SIGNAL(cancelAction()));
    QQuickItem *stop = child(card, "uninstallProgressStop");
    EXPECT_TRUE(stop->isEnabled());
    click(harness, stop);
    EXPECT_EQ(cancel.size(), 1);
    // The card asks nothing and keeps showing the same progress until the model publishes more.
    EXPECT_EQ(card->property("accessibleValue").toString(), u"66%");
    expectOnlyPlainText(card);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(UninstallCompletionCardScreen, ReturnIsOfferedOnlyWhileTheBundleStayed)
{
    ChineseLocale locale;
    struct Row
    {
        const char *picture;
        ExecutionReceipt receipt;
        const char16_t *title;
        const char *tone;
        bool offersReturn;
    };
    // The first item decides the title and the return button, while later items can change the
    // tint. In the stopped row the bundle has already moved, so no return is offered although the
    // run did not finish.
    const Row rows[]{
        {"UninstallCompletionCard-allMoved.png", uninstallReceipt({S::succeeded, S::succeeded, S::succeeded}),
         u"Fixture 已移到废纸篓", "healthy", false},
        {"UninstallCompletionCard-bundleKept.png",
         uninstallReceipt({S::skipped, S::notExecuted, S::notExecuted}), u"应用本体已保留", "warning", true},
        {"UninstallCompletionCard-leftoverFailed.png",
         uninstallReceipt({S::succeeded, S::failed, S::succeeded}), u"Fixture 已移到废纸篓", "danger", false},
        {"UninstallCompletionCard-stopped.png",
         uninstallReceipt({S::succeeded, S::aborted, S::notExecuted}, true), u"Fixture 已移到废纸篓",
         "warning", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.picture);
        QmlTestHarness harness;
        QQuickItem *card = makeCard(harness, "completion", QSize(900, 1000));
        ASSERT_TRUE(card);
        card->setProperty("applicationName", u"Fixture"_qs);
        card->setProperty("receipt", QVariant::fromValue(row.receipt));
        EXPECT_EQ(child(card, "uninstallCompletionTitle")->property("text").toString(),
                  QString::fromUtf16(row.title));
        QVariant expectedTint;
        // From the card, the first parent is the Loader and the second is the screen root, which
        // defines themeColor; wrapping the Loader in another item would break this. An untyped QML
        // function takes and returns QVariant, so both argument macros must use that type.
        QMetaObject::invokeMethod(card->parentItem()->parentItem(), "themeColor",
                                  Q_RETURN_ARG(QVariant, expectedTint),
                                  Q_ARG(QVariant, QString::fromLatin1(row.tone)));
        // Comparing with the theme's own colour keeps this check valid when the palette changes.
        EXPECT_EQ(card->property("tint").value<QColor>(), expectedTint.value<QColor>());
        EXPECT_EQ(child(card, "uninstallCompletionReturn")->isVisible(), row.offersReturn);
        EXPECT_TRUE(child(card, "uninstallCompletionRescan")->isVisible());
        // Hidden because historySaveWarning was not set; the card after the loop sets it.
        EXPECT_FALSE(child(card, "uninstallCompletionHistoryWarning")->isVisible());
        savePicture(harness, QString::fromLatin1(row.picture));

        QSignalSpy rescan(card, SIGNAL(rescanAction()));
        QSignalSpy back(card, SIGNAL(returnAction()));
        click(harness, child(card, "uninstallCompletionRescan"));
        // With the bundle moved the button is hidden and cannot be clicked. The count of
        // returnAction must then be zero, which also shows that the rescan button does not emit
        // it.
        if (row.offersReturn)
            click(harness, child(card, "uninstallCompletionReturn"));
        EXPECT_EQ(rescan.size(), 1);
        EXPECT_EQ(back.size(), row.offersReturn ? 1 : 0);
        expectOnlyPlainText(card);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }

    // A run that could not be recorded still shows its receipt, with the warning line.
    QmlTestHarness harness;
    QQuickItem *card = makeCard(harness, "completion", QSize(900, 1000));
    ASSERT_TRUE(card);
    // applicationName is left unset on this card, so the title falls back to the general word for
    // an application.
    card->setProperty("receipt", QVariant::fromValue(uninstallReceipt({S::succeeded})));
    card->setProperty("historySaveWarning", u"磁盘已满（/home/u/<i>x</i>）"_qs);
    EXPECT_TRUE(child(card, "uninstallCompletionHistoryWarning")->isVisible());
    EXPECT_TRUE(findText(card, u"处理已完成，但本地记录保存失败：磁盘已满（/home/u/<i>x</i>）"_qs));
    EXPECT_EQ(child(card, "uninstallCompletionTitle")->property("text").toString(), u"应用 已移到废纸篓");
    EXPECT_TRUE(child(card, "uninstallCompletionReceipt")->isVisible());
    expectOnlyPlainText(card);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(UninstallerStatusCardScreen, CancelledAndFailedScansOfferTheirOneAction)
{
    struct Row
    {
        const char *picture;
        bool cancelled;
        const char16_t *title;
        const char16_t *action;
    };
    const Row rows[]{
        {"UninstallerStatusCard-cancelled.png", true, u"应用扫描已取消", u"重新扫描"},
        {"UninstallerStatusCard-failed.png", false, u"应用扫描未完成", u"重试"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.picture);
        QmlTestHarness harness;
        // The failure text is passed in both rows, so the first row also shows that cancelled
        // wins: its message is the fixed one and the failure is not displayed.
        QQuickItem *card = makeCard(harness, "status", QSize(760, 260),
                                    {{u"cancelled"_qs, row.cancelled},
                                     {u"failure"_qs, u"无法读取 /Applications：<b>权限不足</b>"_qs}});
        ASSERT_TRUE(card);
        EXPECT_EQ(child(card, "uninstallerStatusTitle")->property("text").toString(),
                  QString::fromUtf16(row.title));
        QQuickItem *action = child(card, "uninstallerStatusAction");
        EXPECT_EQ(action->property("text").toString(), QString::fromUtf16(row.action));
        EXPECT_EQ(child(card, "uninstallerStatusMessage")->property("text").toString(),
                  row.cancelled ? u"没有移动或修改任何应用与文件。"_qs
                                : u"无法读取 /Applications：<b>权限不足</b>"_qs);
        savePicture(harness, QString::fromLatin1(row.picture));
        // The signal belongs to the card, while the click goes to the button inside it, so this
        // checks that the card passes the click on.
        QSignalSpy spy(card, SIGNAL(action()));
        click(harness, action);
        EXPECT_EQ(spy.size(), 1);
        expectOnlyPlainText(card);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

// The names are listed by hand and not collected from the cards, so a symbol newly used by a card
// or panel needs its own line here to be covered.
TEST(UninstallCardSymbols, EverySymbolTheCardsAndPanelsUseIsInTheTable)
{
    const char *symbols[]{
        "stop.fill",
        "trash.fill",
        "exclamationmark.shield",
        "arrow.uturn.backward.circle",
        "checkmark.circle.fill",
        "exclamationmark.triangle.fill",
        "exclamationmark.triangle",
        "arrow.backward",
        "arrow.clockwise",
        "xmark.circle.fill",
        "circle.grid.2x2",
        "shippingbox",
        "folder.badge.gearshape",
        "eye",
        "questionmark.square.dashed",
        "magnifyingglass.circle",
        "exclamationmark.shield.fill",
        "checkmark.circle",
    };
    // EXPECT lets the loop go on after a failure, and the streamed name tells which symbol is
    // unknown.
    for (const char *symbol : symbols)
        EXPECT_TRUE(Symbols::isKnown(QString::fromLatin1(symbol))) << symbol;
}

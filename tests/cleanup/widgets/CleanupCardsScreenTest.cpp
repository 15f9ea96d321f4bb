/*
 * Shows the receipt summary, failure, progress and completion cards in windows of their own, sets
 * their properties from C++ and checks the texts, states and signals that follow. Receipts come
 * from ready-made fixtures, and clicks are observed through signal spies or an injected trash
 * opener. The default locale and the Reduce Motion preference are shared by the whole process, so
 * a test that needs one sets it before creating its screen and resets it at the end. Where
 * something is animated, the tests wait for its end value.
 */
#include "AccessibilityPreferences.h"
#include "StandardLocations.h"
#include "ExecutionReceiptBuildError.h"
#include "InjectedTrashOpener.h"
#include "QmlTestHarness.h"
#include "ReceiptFixtures.h"
#include "TrashOpener.h"
#include "WidgetScreenSupport.h"
#include "TestPictures.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetScreenSupport;

namespace {

// Turns motion back on when the scope ends, a failed ASSERT included, so that later tests do not
// run without their animations.
struct ReduceMotionReset
{
    ~ReduceMotionReset() { AccessibilityPreferences::instance()->setReduceMotion(false); }
};

// The fixed width of 760 decides the column count: four cells of 160 take 640 and leave 120 for
// spacing, while five would need 800. The content height follows the view, as a long receipt does
// not fit the window.
const QByteArray summaryScreen = R"(
import QtQuick
import Mirelune.Cleanup.Widgets
Flickable {
    id: screen
    property alias view: view
    property var receipt
    contentHeight: view.implicitHeight
    ExecutionReceiptSummaryView { id: view; width: 760; receipt: screen.receipt }
}
)";

// The card's receipt and warning are bound to the root, so a test can change either there and the
// card follows without being created again.
const QByteArray completionScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Cleanup.Widgets
Item {
    property alias card: card
    property var receipt
    property string warning
    AuroraBackground { anchors.fill: parent }
    CleanupCompletionCard {
        id: card
        x: 32; y: 32
        width: parent.width - 64
        receipt: parent.receipt
        historySaveWarning: parent.warning
    }
}
)";

QQuickItem *child(QObject *root, const char *name)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(name));
}

// Reads the counts in child order, so callers can compare them as one joined string. Children
// without a count are skipped, since a grid's child items can include helpers such as a Repeater.
QStringList statusCounts(QQuickItem *view)
{
    QStringList counts;
    QQuickItem *grid = child(view, "receiptStatusGrid");
    for (QQuickItem *cell : grid->childItems()) {
        if (QQuickItem *count = child(cell, "receiptStatusCount"))
            counts << count->property("text").toString();
    }
    return counts;
}

// Counts the children that carry an `item` property; reading a property that an object lacks gives
// an invalid QVariant, which keeps helper items out.
int itemRowCount(QQuickItem *view)
{
    int rows = 0;
    for (QQuickItem *item : child(view, "receiptItemList")->childItems())
        rows += item->property("item").isValid() ? 1 : 0;
    return rows;
}

} // namespace

TEST(ExecutionReceiptScreens, SummaryShowsEachFixtureWithAllStatusesAndEveryRow)
{
    struct Case
    {
        const char *name;
        ExecutionReceipt receipt;
        // The five counts in status order, joined by "|".
        const char16_t *counts;
        // The counts add up to the rows: mixed has 1 + 1 + 1 + 0 + 1 = 4 and aborted 1 + 0 + 0 + 1
        // + 2 = 4.
        int rows;
    };
    const Case cases[]{
        {"empty", ReceiptFixtures::empty(), u"0|0|0|0|0", 0},
        {"all moved", ReceiptFixtures::allMoved(), u"3|0|0|0|0", 3},
        {"mixed", ReceiptFixtures::mixed(), u"1|1|1|0|1", 4},
        {"aborted", ReceiptFixtures::aborted(), u"1|0|0|1|2", 4},
        {"large", ReceiptFixtures::large(1234), u"1,234|0|0|0|0", 1234},
    };
    // Set before a view is created, because the expected 1,234 needs a group separator, which the
    // C locale leaves out.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new harness for each receipt keeps the warnings and the window of one case out of the
        // next.
        QmlTestHarness harness;
        QObject *root = harness.create(summaryScreen, {{QStringLiteral("receipt"), QVariant::fromValue(testCase.receipt)}},
                                       QSize(800, 900));
        ASSERT_TRUE(root);
        auto *view = root->property("view").value<QQuickItem *>();
        EXPECT_EQ(statusCounts(view).join(u'|'), QString::fromUtf16(testCase.counts));
        EXPECT_EQ(itemRowCount(view), testCase.rows);
        EXPECT_FALSE(child(view, "receiptMetadata")->isVisible());
        if (testCase.rows == 0) {
            EXPECT_EQ(child(view, "receiptExpectedCapacity")->property("value").toString(), u"0 KB");
        }
        // Four cells of at least 160 points and their spacing fit on a line of 760.
        EXPECT_EQ(child(view, "receiptStatusGrid")->property("columns").toInt(), 4);
        expectOnlyPlainText(root);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

TEST(ExecutionReceiptScreens, MetadataOpensOnTapAndFailureCardOffersOneButton)
{
    QmlTestHarness harness;
    QObject *root = harness.create(summaryScreen, {{QStringLiteral("receipt"), QVariant::fromValue(ReceiptFixtures::aborted())}},
                                   QSize(800, 900));
    ASSERT_TRUE(root);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    auto *view = root->property("view").value<QQuickItem *>();
    QQuickItem *toggle = child(view, "receiptMetadataToggle");
    // The point (8, 6) is in the toggle's own coordinates, just inside its top left corner, and
    // has to be mapped to the window first.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(8, 6)).toPoint());
    // Read without a wait, so the section has to become visible within the click itself and not at
    // the end of an animation.
    EXPECT_TRUE(child(view, "receiptMetadata")->isVisible());
    EXPECT_TRUE(findText(view, QStringLiteral("是")));
    EXPECT_TRUE(findText(view, QStringLiteral("6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();

    QmlTestHarness failureHarness;
    // The tags in this identifier stand for input that a rich-text item would interpret instead of
    // showing.
    const auto error = ExecutionReceiptBuildError::unknownExecutionResult(QStringLiteral("<b>item</b>"));
    QObject *failure = failureHarness.create("import Mirelune.Cleanup.Widgets\nExecutionReceiptFailureView { primaryTitle: \"重新扫描\" }\n",
                                             {{QStringLiteral("error"), QVariant::fromValue(error)}}, QSize(700, 420));
    ASSERT_TRUE(failure);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(failureHarness.window()));
    EXPECT_EQ(child(failure, "receiptFailureDescription")->property("text").toString(), error.description());
    // The card is known here only as a QObject, with no member function to name, so the spy uses
    // the string form. It must exist before the click, as it counts only what is emitted from then
    // on.
    QSignalSpy primary(failure, SIGNAL(primaryAction()));
    QQuickItem *button = child(failure, "receiptFailureAction");
    EXPECT_EQ(button->property("text").toString(), u"重新扫描");
    QTest::mouseClick(failureHarness.window(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(primary.size(), 1);
    expectOnlyPlainText(failure);
    EXPECT_TRUE(failureHarness.warnings().isEmpty()) << failureHarness.warnings().join(u'\n').toStdString();
}

TEST(CleanupProgressCardScreen, ShowsProgressAndAsksToStop)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QmlTestHarness harness;
    QObject *card = harness.create("import Mirelune.Cleanup.Widgets\nCleanupProgressCard { currentPath: \"准备清理\" }\n",
                                   {}, QSize(760, 420));
    ASSERT_TRUE(card);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    // Nothing planned yet: an empty bar, 0% and zero on both sides of the count line.
    EXPECT_EQ(child(card, "cleanupProgressBar")->property("value").toDouble(), 0.0);
    // 0 of 0 must come out as 0% and not as the result of a division by zero.
    EXPECT_EQ(card->property("accessibleValue").toString(), u"0%");
    EXPECT_EQ(child(card, "cleanupProgressCountLine")->property("text").toString(), u"已处理 0 / 0 个文件");

    // Bindings follow as each property is set, so the values below are read without a wait. 617 of
    // 1234 is exactly half, which gives 0.5 and 50%.
    card->setProperty("completedCount", 617);
    card->setProperty("totalCount", 1234);
    // Passed as a double because 2,500,000,000 is beyond a 32-bit int. The units are decimal:
    // divided by 1,000,000,000 it reads 2.5 GB, where binary units would give about 2.33.
    card->setProperty("movedBytes", 2'500'000'000.0);
    card->setProperty("failureCount", 3);
    card->setProperty("currentPath", QStringLiteral("/home/u/Library/Logs/<b>app</b>.log"));
    EXPECT_DOUBLE_EQ(child(card, "cleanupProgressBar")->property("value").toDouble(), 0.5);
    EXPECT_EQ(card->property("accessibleValue").toString(), u"50%");
    EXPECT_EQ(child(card, "cleanupProgressCountLine")->property("text").toString(), u"已处理 617 / 1,234 个文件");
    EXPECT_EQ(child(card, "cleanupMovedBytes")->property("value").toString(), u"2.5 GB");
    EXPECT_EQ(child(card, "cleanupFailureCount")->property("value").toString(), u"3");

    QSignalSpy cancel(card, SIGNAL(cancelAction()));
    QQuickItem *stop = child(card, "cleanupProgressStop");
    EXPECT_TRUE(stop->isEnabled());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, stop->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(cancel.size(), 1);
    expectOnlyPlainText(card);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    QLocale::setDefault(QLocale::c());
}

TEST(CleanupCompletionCardScreen, RevealsTheOutcomeOpensTheTrashAndRendersToAnImage)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QmlTestHarness harness;
    QObject *root = harness.create(completionScreen,
                                   {{QStringLiteral("receipt"), QVariant::fromValue(ReceiptFixtures::mixed())},
                                    {QStringLiteral("warning"), QStringLiteral("磁盘已满（/home/u/<i>x</i>）")}},
                                   QSize(900, 1280));
    ASSERT_TRUE(root);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    auto *card = root->property("card").value<QQuickItem *>();
    // Put in place before the first click, so that the requests go to this object and not to the
    // desktop. The test keeps its share of the pointer to count the requests and choose their
    // result.
    auto opener = std::make_shared<InjectedTrashOpener>();
    card->property("trashOpener").value<TrashOpener *>()->setOpener(opener);

    EXPECT_EQ(child(card, "completionTitle")->property("text").toString(), u"清理完成，部分项目未处理");
    EXPECT_EQ(child(card, "completionDetail")->property("text").toString(), u"计划 4 项，成功移入废纸篓 1 项。");
    QQuickItem *emblem = child(card, "completionEmblem");
    EXPECT_EQ(emblem->property("symbol").toString(), u"exclamationmark");
    EXPECT_EQ(card->property("tintColor").value<QColor>(), card->property("tint").value<QColor>());
    EXPECT_TRUE(child(card, "completionHistoryWarning")->isVisible());
    EXPECT_TRUE(findText(card, QStringLiteral("本次结果已完成，但清理记录未能保存：磁盘已满（/home/u/<i>x</i>）")));

    // The sections arrive one after another and the emblem's ring closes.
    EXPECT_TRUE(card->property("isRevealed").toBool());
    QQuickItem *actions = child(card, "completionActions");
    EXPECT_EQ(actions->property("revealDelay").toInt(), 175);
    EXPECT_TRUE(QTest::qWaitFor([&] { return emblem->property("trim").toReal() == 1.0; }, 3000));
    // The fade is read on the content inside the section, so the check takes the first child and
    // not the section itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return actions->childItems().first()->opacity() == 1.0; }, 3000));

    QQuickItem *openTrash = child(card, "completionOpenTrash");
    EXPECT_TRUE(openTrash->isEnabled());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, openTrash->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(opener->requestCount(), 1);
    EXPECT_FALSE(child(card, "completionOpenTrashFailure")->isVisible());
    // A desktop that shows nothing is said so at once; the next accepted request clears it.
    opener->setResult(false);
    // A refused request is counted as well, hence the 2 below.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, openTrash->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(opener->requestCount(), 2);
    EXPECT_TRUE(child(card, "completionOpenTrashFailure")->isVisible());
    // The expected path comes from the live locations and not from a literal, so the check holds
    // whatever the user's trash directory is.
    EXPECT_EQ(child(card, "completionOpenTrashFailureText")->property("text").toString(),
              QStringLiteral("没有文件管理器响应，未能打开废纸篓。废纸篓位于 %1；可以用 trash-restore 命令或任意"
                             "文件管理器把其中的项目放回原处。")
                  .arg(StandardLocations::live().trashDirectory()));
    opener->setResult(true);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, openTrash->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_FALSE(child(card, "completionOpenTrashFailure")->isVisible());
    QSignalSpy rescan(card, SIGNAL(rescanAction()));
    QQuickItem *rescanButton = child(card, "completionRescan");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, rescanButton->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(rescan.size(), 1);

    // Grabbed after the failure note has gone again and before the receipt is swapped, so the
    // picture shows the mixed outcome.
    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString path = testPicturePath(QStringLiteral("CleanupCompletionCard.png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();

    // Nothing moved: the Trash button is disabled; without a warning its section is gone.
    root->setProperty("receipt", QVariant::fromValue(ReceiptFixtures::empty()));
    // Both changes reach the existing card, so `openTrash` still points to the button that is
    // checked next.
    root->setProperty("warning", QString());
    EXPECT_FALSE(openTrash->isEnabled());
    EXPECT_FALSE(child(card, "completionHistoryWarning")->isVisible());
    EXPECT_EQ(child(card, "completionTitle")->property("text").toString(), u"清理完成，没有项目成功处理");

    expectOnlyPlainText(root);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    QLocale::setDefault(QLocale::c());
}

TEST(CleanupCompletionCardScreen, UnderReduceMotionEverythingIsInPlaceAtOnce)
{
    ReduceMotionReset reset;
    // Has to be on before the card is created, because the card starts revealing its sections as
    // soon as it is shown.
    AccessibilityPreferences::instance()->setReduceMotion(true);
    QmlTestHarness harness;
    QObject *root = harness.create(completionScreen,
                                   {{QStringLiteral("receipt"), QVariant::fromValue(ReceiptFixtures::allMoved())}},
                                   QSize(900, 1280));
    ASSERT_TRUE(root);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    auto *card = root->property("card").value<QQuickItem *>();
    QQuickItem *emblem = child(card, "completionEmblem");
    QQuickItem *actions = child(card, "completionActions");
    // Every change runs as one 0.01 s step, with no waiting between the sections.
    EXPECT_EQ(emblem->property("revealDuration").toInt(), 10);
    EXPECT_TRUE(actions->property("reduceMotion").toBool());

    // True once the ring is closed, the symbol is opaque, and the first item of the actions is
    // opaque and no longer shifted. Each call reads the live values, so it can be polled and used
    // again after the card returns.
    const auto inPlace = [&] {
        return emblem->property("trim").toReal() == 1.0 && actions->childItems().first()->opacity() == 1.0
               && actions->childItems().first()->y() == 0.0 && child(emblem, "completionEmblemSymbol")->opacity() == 1.0;
    };
    // Even a 10 ms step needs the event loop to run, hence a wait and not a direct check.
    EXPECT_TRUE(QTest::qWaitFor(inPlace, 1000));
    // Leaving the screen hides the sections again; coming back brings them straight back.
    card->setVisible(false);
    // The flag follows visibility at once, while the values in `inPlace` may take a moment.
    EXPECT_FALSE(card->property("isRevealed").toBool());
    card->setVisible(true);
    EXPECT_TRUE(card->property("isRevealed").toBool());
    EXPECT_TRUE(QTest::qWaitFor(inPlace, 1000));

    // When everything was moved the emblem is a tick; the mixed receipt in the test above gave an
    // exclamation mark.
    EXPECT_EQ(emblem->property("symbol").toString(), u"checkmark");
    // No warning was passed to this screen, and an empty one hides the section.
    EXPECT_FALSE(child(card, "completionHistoryWarning")->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

/*
 * Drives the clean-up page in a real window with synthetic clicks and keys, and checks what it
 * shows from the idle introduction through scanning, results, confirmation and the run. State is
 * read through `presentationKey`, named items and the view model. The fixture's scanner and
 * executor record their calls, and a scan stays open until the test finishes it, which is how the
 * states in between can be checked. Many reads sit behind a wait because the QML side may need the
 * event loop to catch up.
 */
#include "AccessibilityPreferences.h"
#include "CleanupPageFixture.h"
#include "QmlTestHarness.h"
#include "ReturnKeyPress.h"
#include "SettledPicture.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The `page` alias lets C++ reach the view as a property of the root, which `page()` relies on;
// `model` is the name under which `SetUp` hands over the view model.
const QByteArray pageScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Cleanup.Screens
Item {
    id: screen
    property alias page: page
    property CleanupViewModel model
    AuroraBackground { anchors.fill: parent }
    CleanupView { id: page; anchors.fill: parent; viewModel: screen.model }
}
)";

// Guards a preference shared by the whole process: the destructor also runs when a failed ASSERT
// returns early. It writes false and does not restore the earlier value, so an inner guard would
// end an outer one's setting.
struct ReduceMotionReset
{
    ~ReduceMotionReset() { AccessibilityPreferences::instance()->setReduceMotion(false); }
};

// The page in a window tall enough to show every block without scrolling.
class CleanupPageScreenTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies use `m_screen`
    // without a null check. `TearDown` still runs in that case.
    void SetUp() override
    {
        // Return as the application takes it.
        ReturnKeyPress::install();
        m_screen = m_harness.create(pageScreen, {{QStringLiteral("model"), QVariant::fromValue(&m_page.model())}},
                                    QSize(1100, 1900));
        ASSERT_NE(m_screen, nullptr);
        m_harness.window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_harness.window()));
    }

    // A QML warning gathered by the harness fails the test even when its own checks passed. Only
    // the harness is read, since `m_screen` may be null after a failed `SetUp`.
    void TearDown() override { EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString(); }

    QObject *page() const { return m_screen->property("page").value<QObject *>(); }
    QString key() const { return page()->property("presentationKey").toString(); }
    // Finds an item anywhere in the window, popups included.
    QQuickItem *item(const char *name) const
    {
        return QmlTestHarness::findItem(m_harness.window()->contentItem(), QString::fromLatin1(name));
    }
    bool waitForItem(const char *name) const
    {
        // Looks the item up anew at each poll, because it may be created only while the event loop
        // runs. Being found is not enough, as a collapsed item exists but is hidden.
        return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); });
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
    // carries on with its next line.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void key(Qt::Key pressed) { QTest::keyClick(m_harness.window(), pressed); }
    void savePicture(const QString &name) { SettledPicture::save(m_harness.window(), name); }
    // The orb's highlight turns for as long as the scan goes on; Reduce Motion holds it at its start
    // for the picture.
    void savePictureWithTheOrbStill(const QString &name)
    {
        // Declared before the preference changes, so motion comes back on when the function
        // returns, after the picture is saved.
        ReduceMotionReset reset;
        AccessibilityPreferences::instance()->setReduceMotion(true);
        savePicture(name);
    }
    QObject *confirmation() const { return page()->property("confirmation").value<QObject *>(); }

    // Members are destroyed in reverse order, so the harness goes before the fixture whose model
    // its screen was given. Keep this order.
    CleanupPageFixture m_page;
    QmlTestHarness m_harness;
    QObject *m_screen = nullptr;
};

TEST_F(CleanupPageScreenTest, IntroductionStartsOnReturnAndTheProgressCardNeverCountsPastTheTotal)
{
    EXPECT_EQ(key(), QStringLiteral("idle"));
    ASSERT_TRUE(waitForItem("startScanButton"));
    EXPECT_TRUE(m_page.scanner().calls().isEmpty());
    // The four places sit behind the collapsed disclosure.
    EXPECT_FALSE(item("scanScope0")->isVisible());
    click(item("scanScopeDisclosure"));
    ASSERT_TRUE(waitForItem("scanScope3"));
    EXPECT_EQ(item("scanScope3")->property("risk").toString(), QStringLiteral("建议确认"));
    savePicture(QStringLiteral("cleanup-introduction.png"));

    // The last click went to the disclosure and not to the start button, so this shows that Return
    // starts the scan from elsewhere on the page.
    key(Qt::Key_Return);
    ASSERT_EQ(m_page.scanner().calls().size(), 1);
    ASSERT_TRUE(waitForItem("scanProgressStage"));
    EXPECT_EQ(item("scanProgressStage")->property("text").toString(), QStringLiteral("正在准备"));

    struct Case
    {
        int completed;
        const char16_t *stage;
    };
    // `completed` counts finished locations and the stage names the one in progress: 1 gives 1 + 1
    // = 2 of 4, while 4 and 5 would give 5 and 6 and are held at 4.
    for (const Case &c : {Case{1, u"第 2 / 4 项"}, Case{4, u"第 4 / 4 项"}, Case{5, u"第 4 / 4 项"}}) {
        m_page.scanner().calls()[0].progress({QStringLiteral("用户日志"), c.completed, 4, 120, 3'000'000});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return item("scanProgressStage")->property("text").toString() == QString::fromUtf16(c.stage); }))
            << item("scanProgressStage")->property("text").toString().toStdString();
    }
    EXPECT_EQ(item("scanProgressTitle")->property("text").toString(), QStringLiteral("正在扫描：用户日志"));
    // The loop's last report said 5 of 4, which would be 1.25 without a cap.
    EXPECT_LE(item("scanFocusOrb")->property("fraction").toDouble(), 1.0);
    m_page.scanner().calls()[0].progress({QStringLiteral("用户日志"), 1, 4, 120, 3'000'000});
    savePictureWithTheOrbStill(QStringLiteral("cleanup-scanning.png"));

    // Escape stops the scan; the card stays until the scan has ended, then the cancelled card shows.
    key(Qt::Key_Escape);
    // Cancelling only raises the flag that the scanner was given; `finish` below is what ends the
    // scan.
    EXPECT_TRUE(m_page.scanner().calls()[0].cancellation.isCancelled());
    EXPECT_EQ(key(), QStringLiteral("scanning"));
    // The scanner still delivers a full report, yet the page must show the cancelled card and not
    // the results.
    m_page.scanner().finish(0, m_page.report());
    ASSERT_TRUE(waitForItem("scanCancelledCard"));
    EXPECT_EQ(key(), QStringLiteral("cancelled"));
    savePicture(QStringLiteral("cleanup-cancelled.png"));
    click(item("scanStatusAction"));
    EXPECT_EQ(key(), QStringLiteral("scanning"));
    m_page.scanner().finish(1, m_page.report());
    ASSERT_TRUE(waitForItem("resultRow0"));
}

TEST_F(CleanupPageScreenTest, ConfirmationIsTheOnlyWayToMoveAndReturnPressesOnlyTheFocusedButton)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    ASSERT_TRUE(waitForItem("resultRow3"));
    EXPECT_FALSE(item("moveToTrashButton")->isEnabled());
    EXPECT_FALSE(item("exportPlanButton")->isEnabled());

    // One file ticked: the message speaks of one file and has nothing more to list.
    click(QmlTestHarness::findItem(item("resultRow1"), QStringLiteral("resultTickBox")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("moveToTrashButton")->isEnabled(); }));
    EXPECT_EQ(item("selectedCountHeading")->property("text").toString(), QStringLiteral("已选 1 个"));
    click(item("moveToTrashButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation()->property("opened").toBool(); }));
    EXPECT_EQ(item("confirmationTitle")->property("text").toString(), QStringLiteral("确认将所选文件移到废纸篓？"));
    const QString single = item("confirmationMessage")->property("text").toString();
    EXPECT_TRUE(single.startsWith(u"共 1 个文件，预计 ")) << single.toStdString();
    EXPECT_FALSE(single.contains(u"另有"));
    // The focus starts on the cancel button, so a Return pressed out of habit moves nothing.
    EXPECT_TRUE(item("confirmationCancel")->hasActiveFocus());
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmation()->property("visible").toBool(); }));
    EXPECT_EQ(m_page.model().cleanupPhase(), CleanupViewModel::CleanupPhase::idle);

    // Five files: three paths, then how many more.
    click(QmlTestHarness::findItem(item("resultRow1"), QStringLiteral("resultTickBox")));
    // The press before this one cleared the single tick in row 1, which had outlived Escape. Row 0
    // then adds its five files, giving 5; had Escape dropped the tick, that press would have set
    // it again and the total would be 6.
    click(QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultTickBox")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("selectedCountHeading")->property("text").toString() == u"已选 5 个"; }));
    EXPECT_EQ(QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultCounter"))->property("text").toString(),
              QStringLiteral("已选 5 / 可见 5"));
    click(item("moveToTrashButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation()->property("opened").toBool(); }));
    const QString five = item("confirmationMessage")->property("text").toString();
    EXPECT_TRUE(five.startsWith(u"共 5 个文件")) << five.toStdString();
    EXPECT_TRUE(five.contains(u"；另有 2 个文件")) << five.toStdString();
    savePicture(QStringLiteral("cleanup-confirmation.png"));

    // Return presses the button that holds the focus and no other: on "取消" it closes the dialog
    // and moves nothing.
    ASSERT_TRUE(item("confirmationCancel")->hasActiveFocus());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmation()->property("visible").toBool(); }));
    EXPECT_EQ(m_page.model().cleanupPhase(), CleanupViewModel::CleanupPhase::idle);
    EXPECT_TRUE(m_page.executor().calls().isEmpty());

    // The destructive button, reached with Tab, confirms on keypad Enter as on a click.
    click(item("moveToTrashButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation()->property("opened").toBool(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("confirmationCancel")->hasActiveFocus(); }));
    // An open dialog is not yet a run: the phase stays idle until the move is confirmed.
    EXPECT_EQ(m_page.model().cleanupPhase(), CleanupViewModel::CleanupPhase::idle);
    key(Qt::Key_Tab);
    ASSERT_TRUE(item("confirmationMoveToTrash")->hasActiveFocus());
    // Keypad Enter has a different key code from Return and carries the keypad modifier, which the
    // `key` helper does not send.
    QTest::keyClick(m_harness.window(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(m_page.model().cleanupPhase(), CleanupViewModel::CleanupPhase::running);
    ASSERT_TRUE(waitForItem("cleanupProgressCard"));
    EXPECT_EQ(key(), QStringLiteral("cleaning"));
    ASSERT_EQ(m_page.executor().calls().size(), 1);
    EXPECT_EQ(m_page.executor().calls()[0].candidates.size(), 5);
    savePicture(QStringLiteral("cleanup-running.png"));

    ASSERT_TRUE(m_page.finishRunMovingAll());
    ASSERT_TRUE(waitForItem("cleanupCompletionCard"));
    EXPECT_EQ(item("completionTitle")->property("text").toString(), QStringLiteral("清理完成"));
    savePicture(QStringLiteral("cleanup-completion.png"));
    click(item("completionRescan"));
    EXPECT_EQ(key(), QStringLiteral("scanning"));
    // Index 0 belongs to the scan that opened the test, so the newest call is taken from the end
    // of the list.
    m_page.scanner().finish(m_page.scanner().calls().size() - 1, m_page.report());
    ASSERT_TRUE(waitForItem("resultRow0"));
}

TEST_F(CleanupPageScreenTest, ResultsShowRowsFiguresAndTheEmptyCard)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    ASSERT_TRUE(waitForItem("resultRow0"));
    QQuickItem *caches = item("resultRow0");
    EXPECT_EQ(QmlTestHarness::findItem(caches, QStringLiteral("resultName"))->property("text").toString(),
              m_page.caches().name);
    // The detail lists the five largest files once opened, and stays open while the user ticks.
    EXPECT_FALSE(QmlTestHarness::findItem(caches, QStringLiteral("resultDetail"))->isVisible());
    click(QmlTestHarness::findItem(caches, QStringLiteral("resultDisclosureToggle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QmlTestHarness::findItem(caches, QStringLiteral("resultDetail"))->isVisible(); }));
    click(QmlTestHarness::findItem(caches, QStringLiteral("resultTickBox")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_page.model().selectedFileCount() == 5; }));
    // Ticking must update the row in place: a rebuilt row would be another object and could lose
    // its opened detail.
    EXPECT_EQ(item("resultRow0"), caches);
    EXPECT_TRUE(QmlTestHarness::findItem(caches, QStringLiteral("resultDetail"))->isVisible());
    EXPECT_EQ(QmlTestHarness::findItem(caches, QStringLiteral("largestFiles"))->property("count").toInt(), 5);
    savePicture(QStringLiteral("cleanup-results.png"));

    // Pressing a fully ticked box clears the location.
    click(QmlTestHarness::findItem(caches, QStringLiteral("resultTickBox")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_page.model().selectedFileCount() == 0; }));

    ASSERT_TRUE(m_page.scanToCompletion(m_page.emptyReport()));
    ASSERT_TRUE(waitForItem("emptyScanResult"));
    // The rows of the previous scan must be gone and not merely hidden, so the lookup gives null.
    EXPECT_EQ(item("resultRow0"), nullptr);
    EXPECT_FALSE(item("moveToTrashButton")->isEnabled());
}

TEST_F(CleanupPageScreenTest, ReviewOpensTheSheetForItsLocationAndClosingKeepsTheTicks)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    ASSERT_TRUE(waitForItem("resultRow0"));
    click(QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultTickBox")));
    click(QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultReview")));
    QObject *sheet = page()->findChild<QObject *>(QStringLiteral("candidateReviewSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(page()->property("reviewedResultID").toString(), m_page.caches().id);
    EXPECT_EQ(sheet->property("resultID").toString(), m_page.caches().id);

    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(page()->property("reviewedResultID").toString().isEmpty());
    EXPECT_EQ(m_page.model().selectedFileCount(), 5);
    EXPECT_EQ(key(), QStringLiteral("results"));
}

TEST_F(CleanupPageScreenTest, ReduceMotionKeepsTheOrbHighlightStill)
{
    ReduceMotionReset reset;
    AccessibilityPreferences::instance()->setReduceMotion(true);
    m_page.model().startScan();
    ASSERT_TRUE(waitForItem("orbHighlight"));
    // Gives a highlight that ignored the preference 300 ms to move; checked at once, the angle
    // could be 0 either way.
    QTest::qWait(300);
    EXPECT_EQ(item("orbHighlight")->rotation(), 0.0);
    AccessibilityPreferences::instance()->setReduceMotion(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("orbHighlight")->rotation() != 0.0; }));
    // Cancelling alone leaves the scan open, so the recorded call is finished as well before the
    // test ends.
    m_page.model().cancelScan();
    m_page.scanner().finish(0, m_page.report());
    ASSERT_TRUE(waitForItem("scanCancelledCard"));
}

} // namespace

/*
 * Drives the trash panel in an offscreen window with mouse and key events and compares what it
 * shows, what a screen reader would hear and what the models hold. A test lists real files through
 * scan(), ticks rows and may start a move. The injected mover raises m_started and then waits on
 * m_gate for each item, so the test can inspect the panel in mid-move and decide how many items go
 * through. QML items are found by object name and the expected sentences are exact, so renaming an
 * item or rewording a label in the panel means changing the tests too.
 */
#include "SpaceAnalysisTrashExecutor.h"
#include "TestTemporaryFolder.h"
#include "SpaceAnalysisTrashFileActions.h"
#include "SpaceAnalysisTrashPanelPresenter.h"
#include "SpaceAnalysisTrashViewModel.h"

#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "ControlAccessibleInterface.h"
#include "ReturnKeyPress.h"
#include "TextAccessibility.h"
#include "FileTreeBuilder.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InjectedFileManagerRevealer.h"
#include "InjectedTrashMover.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SystemError.h"
#include "SettledPicture.h"

#include <QAccessibleInterface>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include <sys/stat.h>

namespace {

using Phase = SpaceAnalysisTrashViewModel::Phase;

// The tests look the panel up by the object name "panel". In the 900 pixel wide window that
// create() opens, the panel gets 900 - 48 = 852 pixels, which leaves a 24 pixel margin on both
// sides. The results, trash and embedded properties are filled in by create().
const QByteArray trashScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Space
Item {
    id: screen
    property SpaceAnalysisResultsViewModel results
    property SpaceAnalysisTrashViewModel trash
    property bool embedded: true
    AuroraBackground { anchors.fill: parent }
    SpaceAnalysisTrashView {
        objectName: "panel"
        x: 24
        y: 24
        width: parent.width - 48
        embedded: screen.embedded
        results: screen.results
        trash: screen.trash
    }
}
)";

// The size a scan reports for each listed file, 314572800 bytes, although the files on disk hold
// only a few bytes. Totals in the panel therefore come from the scan outcome: two files make
// 629145600 bytes. The product still fits an int, and the qint64 type keeps later multiplications
// wide.
constexpr qint64 scannedBytes = 300 * 1024 * 1024;

// The panel offscreen over the real results and trash models: real files under one scanned folder
// (so that the freeze and the last re-check pass), a results model fed an outcome listing them, and
// a mover that answers only when the test lets each move through.
class SpaceTrashViewScreenTest : public ::testing::Test
{
protected:
    SpaceTrashViewScreenTest()
    {
        // As the application does: controls read as disabled for as long as they are.
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        TextAccessibility::install();
        // Runs once for each item the executor hands to the mover. The count goes up before the
        // wait, so m_started == 1 means that the first item has reached the mover and stays there
        // until the test releases a permit. This has to happen away from the test's own thread, as
        // blocking that one would also stop the event loop the tests wait with.
        m_mover->setBeforeMove([this](const QString &) {
            ++m_started;
            m_gate.acquire();
        });
    }

    // The order matters: first let a blocked move run out, then wait until the model has left its
    // executing phase, and only then answer the scans. The hook uses m_started and m_gate through
    // this, so no move may still be running when the members are destroyed.
    ~SpaceTrashViewScreenTest() override
    {
        // Far more permits than any test has items, so a test that ended early with a move still
        // blocked can finish too.
        m_gate.release(100);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_trash.phase() != Phase::executing; }));
        // Every recorded scan call is answered with a null outcome, including those that scan()
        // has already finished.
        for (qsizetype i = 0; i < qsizetype(m_scanner->calls.size()); ++i)
            m_scanner->finish(i, nullptr);
    }

    void SetUp() override { create(true); }
    void TearDown() override
    {
        // A warning collected by the QML harness fails the test even when every other expectation
        // held.
        EXPECT_TRUE(m_harness->warnings().isEmpty()) << m_harness->warnings().join(u'\n').toStdString();
    }

    // Builds the window and panel anew over the same two models, so selection and results survive
    // a second call. A fatal assertion in here leaves only this function; when SetUp made the
    // call, googletest then skips the test body, but a test that calls it directly carries on.
    void create(bool embedded)
    {
        // TearDown sees only the last harness, so the warnings of the one about to be replaced
        // must be checked now or they would be lost.
        if (m_harness) {
            EXPECT_TRUE(m_harness->warnings().isEmpty()) << m_harness->warnings().join(u'\n').toStdString();
        }
        m_harness = std::make_unique<QmlTestHarness>();
        QObject *screen = m_harness->create(trashScreen,
                                            {{u"results"_qs, QVariant::fromValue(&m_results)},
                                             {u"trash"_qs, QVariant::fromValue(&m_trash)},
                                             {u"embedded"_qs, embedded}},
                                            QSize(900, 900));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_harness->window()));
        AccessibleTree::activate();
        auto *actions = qobject_cast<SpaceAnalysisTrashFileActions *>(
            item(u"panel"_qs)->property("fileActions").value<QObject *>());
        ASSERT_NE(actions, nullptr);
        // Each new panel has to be given the injected revealer again; the tests read from it which
        // paths were asked for.
        actions->setRevealer(m_revealer);
    }

    // Real files of these names, listed by a finished scan of their folder.
    QStringList scan(const QStringList &names)
    {
        // The outcome is written by hand: it names the same folder as the scan started below and
        // gives every file scannedBytes, whatever its true length. For a.bin the file holds the 16
        // bytes "content of a.bin" while the list says 300 MiB.
        SpaceAnalysisOutcomeBuilder outcome;
        outcome.scope(m_files.root(), u"扫描"_qs);
        QStringList paths;
        for (const QString &name : names) {
            m_files.file(name, "content of " + name.toUtf8());
            paths.append(m_files.path(name));
            outcome.entry(paths.last(), scannedBytes);
        }
        m_results.startScan({{u"扫描"_qs, m_files.root(), SpaceAnalysisScopeSource::chosenDirectory}});
        // Answers the newest call, so a test may scan more than once. It relies on startScan
        // having recorded its call by the time it returns; with no call recorded the index would
        // be -1.
        m_scanner->finish(qsizetype(m_scanner->calls.size()) - 1, outcome.build());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_results.phaseId() == u"finished"_qs; }));
        // The model being finished does not yet mean that the rows exist in the QML tree, so this
        // second wait is needed before a test can reach a row through part().
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowCount() == names.size(); }));
        return paths;
    }

    QQuickItem *item(const QString &name) const
    {
        return QmlTestHarness::findItem(m_harness->window()->contentItem(), name);
    }
    QQuickItem *part(int row, const char *name) const
    {
        return QmlTestHarness::findItem(item(u"trashItemRow%1"_qs.arg(row)), QString::fromLatin1(name));
    }
    // Counts upwards from row 0 and stops at the first number without an item, so the rows must be
    // numbered without gaps. An empty list gives 0.
    int rowCount() const
    {
        int count = 0;
        while (item(u"trashItemRow%1"_qs.arg(count)))
            ++count;
        return count;
    }
    // A missing item counts as not visible, so expecting false does not tell a hidden section from
    // one that was never created.
    bool visible(const QString &name) const { return item(name) && item(name)->isVisible(); }
    // Gives an empty string for a missing item, so compare with the wording you expect rather than
    // with emptiness.
    QString text(const QString &name) const
    {
        return item(name) ? item(name)->property("text").toString() : QString();
    }
    // The click goes to the window at the item's centre, not to the item itself, so a disabled
    // control or one covered by another item reacts as it would for a user. The assertions leave
    // only this helper; the calling test continues after a failure.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void click(const char *name) { click(item(QString::fromLatin1(name))); }
    static QString accessible(QQuickItem *target, QAccessible::Text kind)
    {
        AccessibleTree::activate();
        QAccessibleInterface *iface = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return iface ? iface->text(kind) : QString();
    }
    // Without an accessible interface this returns a default state with every flag off. Only an
    // expectation that a flag is set proves that the interface was found.
    static QAccessible::State accessibleState(QQuickItem *target)
    {
        AccessibleTree::activate();
        QAccessibleInterface *iface = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return iface ? iface->state() : QAccessible::State();
    }
    void savePicture(const QString &name) { SettledPicture::save(m_harness->window(), name); }

    // One row of the expected control states; all flags mean enabled. The tests fill it by
    // position, so the order of the fields matters: {"未开始", false, true, false, false} means that
    // only the ticks can be used.
    struct Controls
    {
        QString badge;
        bool clearSelection;
        bool ticks;
        bool execute;
        bool cancel;
    };
    // Reads the controls at once without waiting, so the caller must first wait for the state it
    // wants to check. The text in state only labels a failure. With no rows listed, the loop
    // checks nothing about ticks, preview or reveal.
    void expectControls(const Controls &expected, const char *state)
    {
        EXPECT_EQ(text(u"trashPhaseBadge"_qs), expected.badge) << state;
        EXPECT_EQ(item(u"trashClearSelectionButton"_qs)->isEnabled(), expected.clearSelection) << state;
        EXPECT_EQ(item(u"trashExecuteButton"_qs)->isEnabled(), expected.execute) << state;
        EXPECT_EQ(item(u"trashCancelButton"_qs)->isEnabled(), expected.cancel) << state;
        for (int row = 0; row < rowCount(); ++row) {
            EXPECT_EQ(part(row, "trashItemTick")->isEnabled(), expected.ticks) << state << row;
            // Preview and reveal are never disabled, not even during a move.
            EXPECT_TRUE(part(row, "trashItemPreview")->isEnabled()) << state << row;
            EXPECT_TRUE(part(row, "trashItemReveal")->isEnabled()) << state << row;
        }
    }
    void expectScreenReaderRules(const char *state) const
    {
        const QStringList problems = AccessibleTree::problems(m_harness->window()->contentItem());
        EXPECT_TRUE(problems.isEmpty()) << state << ": " << problems.join(u'\n').toStdString();
    }
    // A partly checked box does not count as ticked; only Qt::Checked does.
    bool ticked(int row) const
    {
        return part(row, "trashItemTick")->property("checkState").toInt() == Qt::Checked;
    }

    // The order of the members is part of the setup. Each one is built from those above it:
    // m_files needs the temporary folder, m_results the scanner and the ignore list, m_trash the
    // mover. Destruction runs backwards, so the harness with its QML tree goes first, while the
    // models it is bound to still exist.
    ChineseLocale m_locale;
    TestTemporaryFolder m_temporary;
    FileTreeBuilder m_files{m_temporary.path() + u"/Scans"};
    std::shared_ptr<SpaceAnalysisGatedScanner> m_scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    IgnoreListStore m_ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>()};
    SpaceAnalysisResultsViewModel m_results{m_scanner, &m_ignoreList};
    std::shared_ptr<InjectedTrashMover> m_mover = std::make_shared<InjectedTrashMover>();
    // Atomic because the mover's hook raises it while the test's thread is polling it.
    std::atomic<int> m_started = 0;
    QSemaphore m_gate;
    SpaceAnalysisTrashViewModel m_trash{std::make_shared<SpaceAnalysisTrashExecutor>(m_mover), &m_ignoreList};
    std::shared_ptr<InjectedFileManagerRevealer> m_revealer = std::make_shared<InjectedFileManagerRevealer>();
    std::unique_ptr<QmlTestHarness> m_harness;
};

} // namespace

// Follows one complete move through idle, ticked, executing and finished, checking the same set of
// controls at each stage. The gate is what makes the executing stage last long enough to be looked
// at.
TEST_F(SpaceTrashViewScreenTest, ThePhaseBadgeButtonsAndTicksFollowTheModelThroughAMove)
{
    const QStringList paths = scan({u"影片.mov"_qs, u"镜像.iso"_qs});
    expectControls({u"未开始"_qs, false, true, false, false}, "idle, nothing ticked");
    // The button's own label comes first where its name does not say it.
    EXPECT_EQ(accessible(item(u"trashExecuteButton"_qs), QAccessible::Description),
              u"移入废纸篓，尚未选择任何项目，逐项执行前复验；只移入系统废纸篓，不永久删除"_qs);
    EXPECT_EQ(accessible(item(u"trashClearSelectionButton"_qs), QAccessible::Description),
              u"没有已选项目，只清空选择，不移动任何文件"_qs);
    EXPECT_EQ(accessible(part(0, "trashItemTick"), QAccessible::Name), u"选择 影片.mov"_qs);
    EXPECT_EQ(text(u"trashReviewNote"_qs), u"已选择 0 项"_qs);
    expectScreenReaderRules("idle");
    savePicture(u"space-trash-1-idle.png"_qs);

    click(part(0, "trashItemTick"));
    click(part(1, "trashItemTick"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticked(0) && ticked(1); }));
    EXPECT_EQ(m_trash.selection(), QSet<QString>(paths.cbegin(), paths.cend()));
    expectControls({u"未开始"_qs, true, true, true, false}, "idle, ticked");
    EXPECT_EQ(accessible(item(u"trashExecuteButton"_qs), QAccessible::Description),
              u"将移入废纸篓 2 项，逐项执行前复验；只移入系统废纸篓，不永久删除"_qs);
    // The tick is read as the box's checked state, not again in words.
    EXPECT_TRUE(accessibleState(part(0, "trashItemTick")).checked);
    EXPECT_EQ(accessible(part(0, "trashItemTick"), QAccessible::Description),
              u"逐项选择后可在本区审阅并移入系统废纸篓"_qs);
    expectScreenReaderRules("ticked");
    savePicture(u"space-trash-2-ticked.png"_qs);

    // No confirmation: the press starts the move, which waits inside the first item.
    click("trashExecuteButton");
    // From here until the gate is released the first item is held in the mover, so the checks
    // below cannot race with the end of the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_started == 1; }));
    expectControls({u"正在移入废纸篓"_qs, false, false, false, true}, "executing");
    EXPECT_EQ(accessible(item(u"trashCancelButton"_qs), QAccessible::Description),
              u"取消执行，执行进行中，已移入的项目无法由本应用撤销，请在文件管理器的废纸篓中恢复"_qs);
    // Both totals use the same %1, which arg() replaces everywhere. They agree because the two
    // files are separate entries with no duplicate members: 2 × 300 MiB either way.
    EXPECT_EQ(text(u"trashReviewNote"_qs),
              u"已选择 2 项 · 计划已冻结：去重后合计 %1，含重复成员合计 %1"_qs.arg(
                  SpaceAnalysisByteCount::text(2 * scannedBytes)));
    // A tick pressed during the move changes nothing.
    click(part(0, "trashItemTick"));
    EXPECT_TRUE(ticked(0));
    savePicture(u"space-trash-3-executing.png"_qs);

    // One permit for each ticked file. With a single permit the second item would keep waiting,
    // and the receipt would not appear before the wait below ran out.
    m_gate.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashReceiptSection"_qs); }));
    expectControls({u"执行结束"_qs, false, true, false, false}, "finished, moved files leave the selection");
    EXPECT_FALSE(ticked(0) || ticked(1));
    EXPECT_EQ(text(u"trashReceiptCounts"_qs),
              u"已移入 2 项 · 未移动 0 项 · %1"_qs.arg(SpaceAnalysisByteCount::text(2 * scannedBytes)));
    EXPECT_FALSE(visible(u"trashReceiptCancelled"_qs));
    for (int row = 0; row < 2; ++row) {
        QQuickItem *receiptRow = item(u"trashReceiptRow%1"_qs.arg(row));
        ASSERT_NE(receiptRow, nullptr);
        EXPECT_EQ(QmlTestHarness::findItem(receiptRow, u"trashReceiptSymbol"_qs)->property("name"),
                  u"checkmark.circle"_qs);
        EXPECT_EQ(QmlTestHarness::findItem(receiptRow, u"trashReceiptCode"_qs)->property("text"),
                  u"execution.movedToTrash"_qs);
    }
    // Moved rows stay listed until the next scan; the move button waits for a new tick.
    EXPECT_EQ(rowCount(), 2);
    expectScreenReaderRules("finished");
    savePicture(u"space-trash-4-finished.png"_qs);

    click(part(1, "trashItemTick"));
    expectControls({u"执行结束"_qs, true, true, true, false}, "finished, ticked again");
}

// A disabled control cannot keep the keyboard focus, so the focus has to travel with the move:
// from the move button to the stop button, and then to the receipt. Only one row is ticked, so one
// permit completes the move.
TEST_F(SpaceTrashViewScreenTest, AMoveStartedFromTheKeyboardKeepsTheFocusOnWhatItsResultShows)
{
    scan({u"a.bin"_qs, u"b.bin"_qs});
    click(part(0, "trashItemTick"));
    QQuickItem *execute = item(u"trashExecuteButton"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return execute->isEnabled(); }));
    execute->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_harness->window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_started == 1; }));
    // The move button is disabled while the move runs; the stop button has the keyboard.
    EXPECT_FALSE(execute->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(u"trashCancelButton"_qs)->hasActiveFocus(); }));

    m_gate.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashReceiptSection"_qs); }));
    // The receipt's summary line, read-only: the next Space clears nothing the user has not read.
    QQuickItem *counts = item(u"trashReceiptCounts"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_harness->window()->activeFocusItem() == counts; }))
        << "the focus is on "
        << (m_harness->window()->activeFocusItem() ? m_harness->window()->activeFocusItem()->objectName().toStdString()
                                                    : std::string("nothing"));
    // Sent to the window, so it reaches whatever holds the focus. If that were the button that
    // clears the receipt, the section would vanish and the next line would fail.
    QTest::keyClick(m_harness->window(), Qt::Key_Space);
    EXPECT_TRUE(visible(u"trashReceiptSection"_qs));
}

TEST_F(SpaceTrashViewScreenTest, AStoppedMoveShowsTheWarningLineAndClearingTheReceiptKeepsTheTicks)
{
    const QStringList paths = scan({u"a.bin"_qs, u"b.bin"_qs, u"c.bin"_qs});
    for (int row = 0; row < 3; ++row)
        click(part(row, "trashItemTick"));
    click("trashExecuteButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_started == 1; }));
    click("trashCancelButton");
    // The first item was already in the mover when the stop was pressed, so it still completes
    // with this permit. The other two must not reach the mover: there is no permit left for them,
    // and the receipt would not appear in time.
    m_gate.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashReceiptSection"_qs); }));

    EXPECT_TRUE(visible(u"trashReceiptCancelled"_qs));
    EXPECT_EQ(accessible(item(u"trashReceiptCancelled"_qs), QAccessible::Name), u"执行已取消说明"_qs);
    // The byte total covers only the moved file, 300 MiB, and not the 900 MiB that were ticked.
    EXPECT_EQ(text(u"trashReceiptCounts"_qs),
              u"已移入 1 项 · 未移动 2 项 · %1"_qs.arg(SpaceAnalysisByteCount::text(scannedBytes)));
    const struct
    {
        QString symbol;
        QString code;
        // Left empty where the spoken description is not compared, as for the third row, whose
        // symbol and code match those of the second.
        QString value;
    } expected[]{
        {u"checkmark.circle"_qs, u"execution.movedToTrash"_qs,
         // The item's sentence says the outcome; it is not said before it again.
         u"已移入废纸篓；如需恢复，请在文件管理器的废纸篓中放回原处。原因码 execution.movedToTrash，路径 %1，%2"_qs
             .arg(paths.at(0), SpaceAnalysisByteCount::text(scannedBytes))},
        {u"exclamationmark.circle"_qs, u"execution.notExecuted.userCancellation"_qs,
         u"未移动，原因码 execution.notExecuted.userCancellation，已取消，该项未执行。路径 %1，%2"_qs.arg(
             paths.at(1), SpaceAnalysisByteCount::text(scannedBytes))},
        {u"exclamationmark.circle"_qs, u"execution.notExecuted.userCancellation"_qs, {}},
    };
    for (int row = 0; row < 3; ++row) {
        QQuickItem *receiptRow = item(u"trashReceiptRow%1"_qs.arg(row));
        ASSERT_NE(receiptRow, nullptr);
        EXPECT_EQ(QmlTestHarness::findItem(receiptRow, u"trashReceiptSymbol"_qs)->property("name"),
                  expected[row].symbol);
        EXPECT_EQ(QmlTestHarness::findItem(receiptRow, u"trashReceiptCode"_qs)->property("text"),
                  expected[row].code);
        EXPECT_EQ(accessible(receiptRow, QAccessible::Name),
                  u"收据项目 "_qs + QFileInfo(paths.at(row)).fileName());
        if (!expected[row].value.isEmpty()) {
            EXPECT_EQ(accessible(receiptRow, QAccessible::Description), expected[row].value);
        }
    }
    // Only the moved file leaves the selection. The two that were not moved stay ticked, so the
    // user can start again without choosing them anew.
    EXPECT_TRUE(!ticked(0) && ticked(1) && ticked(2));
    savePicture(u"space-trash-5-cancelled.png"_qs);

    click("trashClearReceiptButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visible(u"trashReceiptSection"_qs); }));
    EXPECT_EQ(text(u"trashPhaseBadge"_qs), u"未开始"_qs);
    EXPECT_EQ(m_trash.selection(), (QSet<QString>{paths.at(1), paths.at(2)}));
    EXPECT_TRUE(!ticked(0) && ticked(1) && ticked(2));
    EXPECT_TRUE(QFile::exists(paths.at(1)));
    savePicture(u"space-trash-6-receipt-cleared.png"_qs);
}

TEST_F(SpaceTrashViewScreenTest, EmbeddedItDrawsNoCardAndAnEmptyListSaysWhyAndStartsNothing)
{
    const struct
    {
        bool embedded;
        // Distance of the review header from the panel's top left corner, the same in both
        // directions: 0 when embedded, 24 when the panel draws its own card.
        qreal inset;
        QColor color;
    } forms[]{
        {true, 0, QColor(Qt::transparent)},
        {false, 24, QColor::fromRgbF(0.16, 0.15, 0.26, 0.55)},
    };
    for (const auto &form : forms) {
        create(form.embedded);
        QQuickItem *panel = item(u"panel"_qs);
        // rgba() compares 8 bits per channel, so small differences in how the two colours were
        // stored do not matter.
        EXPECT_EQ(panel->property("color").value<QColor>().rgba(), form.color.rgba()) << form.embedded;
        EXPECT_EQ(panel->property("radius").toReal(), 18);
        EXPECT_EQ(item(u"trashReviewHeader"_qs)->mapToItem(panel, QPointF()), QPointF(form.inset, form.inset))
            << form.embedded;
        EXPECT_TRUE(visible(u"trashEmptyText"_qs));
        EXPECT_EQ(accessible(item(u"trashEmptyText"_qs), QAccessible::Name), u"手动处理列表为空"_qs);
        savePicture(form.embedded ? u"space-trash-7-empty-embedded.png"_qs
                                  : u"space-trash-8-empty-standalone.png"_qs);
    }

    // A tick left from an earlier list keeps the button enabled; pressing it freezes nothing.
    const QStringList paths = scan({u"旧.bin"_qs});
    click(part(0, "trashItemTick"));
    // The list belongs to m_results and the selection to m_trash, so clearing the result removes
    // the row but leaves one path selected. That is why the note below counts 1 selected item with
    // a total of 0 bytes.
    m_results.clearResult();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashEmptyText"_qs) && rowCount() == 0; }));
    EXPECT_TRUE(item(u"trashExecuteButton"_qs)->isEnabled());
    click("trashExecuteButton");
    EXPECT_EQ(m_trash.phase(), Phase::idle);
    EXPECT_EQ(text(u"trashPhaseBadge"_qs), u"未开始"_qs);
    EXPECT_EQ(m_started, 0);
    EXPECT_EQ(text(u"trashReviewNote"_qs),
              u"已选择 1 项 · 计划已冻结：去重后合计 %1，含重复成员合计 %1"_qs.arg(
                  SpaceAnalysisByteCount::text(0)));
}

TEST_F(SpaceTrashViewScreenTest,
       PreviewReadsOnlyWhatThePathNamesWithoutFollowingALinkAndRevealAsksTheFileManager)
{
    const QStringList paths = scan({u"说明.txt"_qs, u"链接.txt"_qs, u"管道.txt"_qs, u"消失.txt"_qs});
    m_files.file(u"secret.txt"_qs, "not to be shown");
    // The files are swapped only after the scan, so the rows still name paths whose contents have
    // changed: row 1 becomes a symbolic link, row 2 a named pipe and row 3 is gone. Each file is
    // removed first because neither link nor mkfifo replaces an existing name. secret.txt was not
    // part of the scan outcome and has no row.
    ASSERT_TRUE(QFile::remove(paths.at(1)));
    ASSERT_TRUE(QFile::link(m_files.path(u"secret.txt"_qs), paths.at(1)));
    ASSERT_TRUE(QFile::remove(paths.at(2)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(paths.at(2)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(paths.at(3)));
    auto *actions = qobject_cast<SpaceAnalysisTrashFileActions *>(
        item(u"panel"_qs)->property("fileActions").value<QObject *>());

    click(part(0, "trashItemPreview"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"filePreviewText"_qs); }));
    EXPECT_EQ(text(u"filePreviewText"_qs), u"content of 说明.txt"_qs);
    EXPECT_EQ(text(u"filePreviewName"_qs), u"说明.txt"_qs);
    // The preview shows the size on disk, not the size from the scan: "content of 说明.txt" is 11 +
    // 6 + 4 = 21 bytes in UTF-8, while the list says 300 MiB.
    EXPECT_TRUE(
        text(u"filePreviewFacts"_qs).endsWith(SpaceAnalysisByteCount::text(QFileInfo(paths.at(0)).size())))
        << text(u"filePreviewFacts"_qs).toStdString();
    savePicture(u"space-trash-9-preview.png"_qs);
    click("filePreviewClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actions->hasPreview(); }));

    // A pipe in the file's place is only summarised: nothing waits on it and nothing is read.
    actions->previewFile(paths.at(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return actions->hasPreview(); }));
    EXPECT_EQ(actions->currentPreview()->kind, FilePreview::Kind::summary);
    actions->closePreview();

    const struct
    {
        int row;
        QString notice;
    } refused[]{
        {1, u"无法预览“%1”：%2"_qs.arg(paths.at(1), SystemError::fromErrno(ELOOP).description)},
        {3, u"无法预览“%1”：%2"_qs.arg(paths.at(3), SystemError::fromErrno(ENOENT).description)},
    };
    for (const auto &row : refused) {
        click(part(row.row, "trashItemPreview"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashFileActionNotice"_qs); }));
        EXPECT_EQ(text(u"trashFileActionNotice"_qs), row.notice);
        EXPECT_FALSE(actions->hasPreview());
        // Without this the wait in the next round could be satisfied by the notice that is still
        // showing.
        actions->dismissNotice();
    }
    // The same path was previewed successfully above, so it is the false alone that causes the
    // refusal. The notice is there as soon as the call returns, and no loading is started.
    actions->previewFile(paths.at(0), false);
    EXPECT_EQ(actions->notice(),
              u"“%1”的路径含有无法识别的字符，无法预览或在文件管理器中显示。"_qs.arg(paths.at(0)));
    EXPECT_FALSE(actions->isPreviewLoading());

    click(part(3, "trashItemReveal"));
    // The path is passed to the file manager although the file no longer exists. The list holds
    // exactly one entry, so none of the previews above asked for a reveal.
    EXPECT_EQ(m_revealer->revealedPaths(), QStringList{paths.at(3)});
    EXPECT_EQ(accessible(part(3, "trashItemReveal"), QAccessible::Name), u"在文件管理器中显示 消失.txt"_qs);
    // The injected reason is worded differently from the notice expected below: the panel shows
    // its own sentence, with the folder the user can open instead.
    m_revealer->setFailure(u"没有文件管理器应答"_qs);
    click(part(0, "trashItemReveal"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(u"trashFileActionNotice"_qs); }));
    EXPECT_EQ(text(u"trashFileActionNotice"_qs),
              u"没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，可以在任意文件管理器或终端中打开。"_qs.arg(
                  QFileInfo(paths.at(0)).path()));
}

TEST_F(SpaceTrashViewScreenTest, AFileNamedByAnIgnoreRuleCannotBeTickedShouldItStillBeListed)
{
    const QStringList paths = scan({u"保留.bin"_qs, u"其他.bin"_qs});
    auto *presenter = qobject_cast<SpaceAnalysisTrashPanelPresenter *>(
        item(u"panel"_qs)->property("presenter").value<QObject *>());
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ignoreList.isOperational(); }));
    // The rule names the file through a lexically different path.
    m_ignoreList.add(IgnoreRule::fixedPath(m_files.root() + u"/./sub/../保留.bin"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ignoreList.ruleCount() == 1; }));

    const struct
    {
        QString path;
        bool enabled;
        QString hint;
    } rows[]{
        {paths.at(0), false, u"该项命中忽略列表，不可选择"_qs},
        {paths.at(1), true, u"逐项选择后可在本区审阅并移入系统废纸篓"_qs},
    };
    for (const auto &row : rows) {
        // Asks the presenter for the row's state directly, so the check does not depend on whether
        // the list still shows the ignored file.
        const QVariantMap state = presenter->itemRow(row.path, QFileInfo(row.path).fileName(), 0);
        EXPECT_EQ(state.value(u"enabled"_qs).toBool(), row.enabled) << row.path.toStdString();
        EXPECT_EQ(state.value(u"accessibleHint"_qs).toString(), row.hint) << row.path.toStdString();
        EXPECT_FALSE(state.value(u"checked"_qs).toBool());
    }
    // A disabled tick cannot be clicked, so the toggle is called directly. The empty selection
    // shows that the refusal does not rest on the control being disabled.
    presenter->toggle(paths.at(0));
    EXPECT_TRUE(m_trash.selection().isEmpty());
}

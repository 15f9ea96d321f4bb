/*
 * Drives the review sheet as a user does, with clicks and key presses in a window, and checks both
 * what is shown and what reached the fixture. A small QML page hosts the sheet; SheetScreen opens
 * it and finds its parts by object name or by shown text. The view model and coordinator come from
 * ReviewFixture, so a tick or reveal made on screen can be read there. Popups and rows change over
 * several turns of the event loop, so a test waits for a state before it acts on it. The last test
 * loads the inspector alone, with details made for it.
 */
#include "AccessibilityPreferences.h"
#include "CandidateInspectorContent.h"
#include "CandidateReviewModel.h"
#include "AccessibleTree.h"
#include "QmlTestHarness.h"
#include "ReviewFixture.h"
#include "SettledPicture.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetScreenSupport;

namespace {

// The alias lets C++ reach the sheet as a property of the page, and dismissals counts the sheet's
// signal. The bindings say page.viewModel because a plain viewModel inside the sheet would mean
// the sheet's own property and bind it to itself.
const QByteArray sheetScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Cleanup.Review
Item {
    id: page
    property alias sheet: sheet
    property QtObject viewModel
    property QtObject coordinator
    property string resultID
    property int dismissals: 0
    AuroraBackground { anchors.fill: parent }
    CandidateReviewSheet {
        id: sheet
        viewModel: page.viewModel
        actionCoordinator: page.coordinator
        resultID: page.resultID
        onDismissed: page.dismissals += 1
    }
}
)";

// The preference is a process-wide singleton. The destructor sets it to false and not to its
// earlier value, so these objects must not be nested. Declared before the screen, it outlives the
// sheet and covers its opening and closing.
struct MotionSetting
{
    explicit MotionSetting(bool reduce) { AccessibilityPreferences::instance()->setReduceMotion(reduce); }
    ~MotionSetting() { AccessibilityPreferences::instance()->setReduceMotion(false); }
};

// A sheet over the fixture's caches location, open and ready in an offscreen window.
class SheetScreen
{
public:
    // The page gets plain pointers to the fixture's objects, so the fixture must outlive the
    // screen; tests declare it first.
    explicit SheetScreen(ReviewFixture &fixture)
        : m_fixture(fixture)
    {
        m_root = m_harness.create(sheetScreen,
                                  {{u"viewModel"_qs, QVariant::fromValue<QObject *>(&fixture.viewModel())},
                                   {u"coordinator"_qs, QVariant::fromValue<QObject *>(&fixture.coordinator())},
                                   {u"resultID"_qs, fixture.caches().id}},
                                  QSize(1100, 780));
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(m_root);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_harness.window()));
        QMetaObject::invokeMethod(sheet(), "open");
        // A popup is visible before it is opened: opened turns true only when the enter transition
        // has ended, and clicks before that could miss.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet()->property("opened").toBool(); }));
    }

    // Its QObject parent is the page, which is how tests reach the dismissals count.
    QObject *sheet() const { return m_root->property("sheet").value<QObject *>(); }
    CandidateReviewModel *review() const { return sheet()->property("review").value<CandidateReviewModel *>(); }
    // Searches from the window's content item and not from the page, because open popups are
    // placed in the window's overlay, outside the page's item tree. The result can be null while a
    // menu has not yet been shown.
    QQuickItem *item(const char *name) const
    {
        return QmlTestHarness::findItem(m_harness.window()->contentItem(), QString::fromLatin1(name));
    }
    // A popup is a QObject but not an item, so it is looked up among the page's object children
    // and not in the item tree.
    QObject *dialog(const char *name) const { return m_root->findChild<QObject *>(QString::fromLatin1(name)); }
    QQuickItem *text(const QString &shown) const
    {
        return qobject_cast<QQuickItem *>(findText(m_harness.window()->contentItem(), shown));
    }
    // The point is in the target's own coordinates, and a null point means the centre. Since
    // QPointF(0, 0) is null too, the exact top left corner cannot be asked for. A failed ASSERT
    // leaves only this function; the calling test goes on.
    void click(QQuickItem *target, QPointF at = {}) const
    {
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisible());
        const QPointF local = at.isNull() ? QPointF(target->width() / 2, target->height() / 2) : at;
        QTest::mouseClick(m_harness.window(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }
    // Clicks the row whose file name is `fileName` beside its check box, which highlights it.
    void highlight(const QString &fileName) const { click(text(fileName), QPointF(4, 4)); }
    // Keys go to whatever has the focus, so the field must be clicked first. Each char is sent as
    // one key, which suits ASCII text only.
    void type(const char *text) const
    {
        for (const char *key = text; *key; ++key)
            QTest::keyClick(m_harness.window(), *key);
    }
    // The list's count covers all rows of its model, also those scrolled out of view, which have
    // no item to find.
    int rowCount() const { return item("candidateList")->property("count").toInt(); }
    QString textOf(const char *name) const { return item(name)->property("text").toString(); }
    bool isOpen(const char *dialogName) const { return dialog(dialogName)->property("opened").toBool(); }
    QQuickWindow *window() const { return m_harness.window(); }
    QStringList warnings() const { return m_harness.warnings(); }

private:
    ReviewFixture &m_fixture;
    QmlTestHarness m_harness;
    QObject *m_root = nullptr;
};

class CandidateReviewSheetScreenTest : public ::testing::Test
{
protected:
    // Set here, before the test body creates the fixture and the sheet, so that both are made
    // under this locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST_F(CandidateReviewSheetScreenTest, SearchSelectAllAndHighlightStayApart)
{
    // With motion on, the selection count rolls to its number; the checks straight after a click
    // could then read a number on the way.
    const MotionSetting motion(true);
    ReviewFixture fixture;
    SheetScreen screen(fixture);
    EXPECT_EQ(screen.textOf("sheetTitle"), fixture.caches().name);
    EXPECT_EQ(screen.rowCount(), 5);
    EXPECT_EQ(screen.textOf("selectionCounter"), u"已选 0 / 可见 5");
    EXPECT_TRUE(screen.item("inspectorEmptyState")->isVisible());
    EXPECT_FALSE(screen.item("clearSearchButton")->isVisible());
    EXPECT_FALSE(screen.item("revealButton")->isEnabled());
    // The disabled button says what is needed first; once a row is highlighted the texts describe
    // the action instead.
    EXPECT_EQ(screen.item("revealButton")->property("helpText").toString(), u"请先在左侧高亮一个候选");

    screen.click(screen.item("searchField"));
    screen.type("WORDS");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rowCount() == 1; }));
    EXPECT_TRUE(screen.item("clearSearchButton")->isVisible());

    screen.click(screen.item("selectAllButton"));
    EXPECT_EQ(fixture.viewModel().selectedCount(fixture.caches()), 5) << "the rows the search hides are ticked too";
    EXPECT_EQ(screen.textOf("selectionCounter"), u"已选 5 / 可见 5");
    EXPECT_FALSE(screen.item("selectAllButton")->isEnabled());
    EXPECT_TRUE(screen.item("inspectorEmptyState")->isVisible()) << "ticking does not highlight";

    // Clicked beside the check box, so the row is highlighted and its tick stays as select all
    // left it.
    screen.highlight(u"Two Words.cache"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("inspector")->isVisible(); }));
    EXPECT_EQ(screen.textOf("inspectorSelectionState"), u"已勾选清理");
    EXPECT_EQ(screen.textOf("inspectorCategoryName"), u"用户与应用缓存");
    EXPECT_EQ(screen.textOf("inspectorCategoryIdentifier"), u"user-caches");
    EXPECT_TRUE(screen.item("revealButton")->isEnabled());
    EXPECT_EQ(screen.item("previewButton")->property("helpText").toString(), u"复核扫描时身份后使用快速预览");

    // Unticking the highlighted row changes the tick only, and the inspector says so.
    screen.click(screen.item("candidateCheckBox"));
    // The search still leaves one row, so the check box clicked was that of Two Words.cache: 5 - 1
    // = 4.
    EXPECT_EQ(fixture.viewModel().selectedCount(fixture.caches()), 4);
    EXPECT_EQ(screen.textOf("inspectorSelectionState"), u"仅查看，未勾选");
    EXPECT_TRUE(screen.item("inspector")->isVisible());

    screen.click(screen.item("clearSearchButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rowCount() == 5; }));
    EXPECT_TRUE(screen.item("inspector")->isVisible()) << "a highlight the search still shows stays";
    screen.click(screen.item("searchField"));
    // Matches the folder of five.cache and four.cache but not the highlighted Two Words.cache, so
    // the inspector goes back to its empty state.
    screen.type("sampletool");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rowCount() == 2; }));
    EXPECT_TRUE(screen.item("inspectorEmptyState")->isVisible());
    EXPECT_TRUE(findText(screen.item("inspectorEmptyState"), u"选择一个候选查看证据"_qs));

    // Four candidates are ticked and only two of them are shown; the button clears the hidden ones
    // as well.
    screen.click(screen.item("clearSelectionButton"));
    EXPECT_EQ(fixture.viewModel().selectedCount(fixture.caches()), 0);
    EXPECT_FALSE(screen.item("clearSelectionButton")->isEnabled());
    expectOnlyPlainText(screen.window()->contentItem());
    // A failing QML binding logs a warning and the page carries on, so the warnings are read last,
    // when the parts under test have been used.
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join(u'\n').toStdString();
}

TEST_F(CandidateReviewSheetScreenTest, IgnoreFlowHidesTheRowAndAFailingStoreShowsItsMessage)
{
    const MotionSetting motion(true);
    // Both passes take the same steps up to the confirmation. Each has its own fixture and sheet,
    // so a rule saved in the first cannot hide a row in the second.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing store" : "working store");
        ReviewFixture fixture(failing);
        SheetScreen screen(fixture);
        const CleanupFileCandidate three = fixture.candidate(u"/three.cache"_qs);
        // Ticked in the view model and not by a click; the sheet must take up a tick it did not
        // make.
        fixture.viewModel().setSelected(true, three);
        screen.highlight(u"three.cache"_qs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("inspector")->isVisible(); }));

        screen.click(screen.item("ignoreMenuButton"));
        // The menu's items may not exist before it is shown, so the null check has to come before
        // isVisible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("ignorePathItem") && screen.item("ignorePathItem")->isVisible(); }));
        screen.click(screen.item("ignorePathItem"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("ignoreDialog"); }));
        EXPECT_EQ(screen.textOf("ignoreDialogTitle"), u"忽略这个精确路径？");
        EXPECT_TRUE(screen.textOf("ignoreDialogMessage").contains(three.path()));
        EXPECT_EQ(screen.item("ignoreConfirmButton")->property("text").toString(), u"忽略这个精确路径");
        // Saved in one pass only, as the second would write to the same file name.
        if (!failing) {
            SettledPicture::save(screen.window(), u"candidate-review-ignore-confirmation.png"_qs);
        }

        // Return neither confirms the ignore nor closes the sheet behind the dialog.
        QTest::keyClick(screen.window(), Qt::Key_Return);
        EXPECT_TRUE(screen.isOpen("ignoreDialog"));
        EXPECT_TRUE(screen.sheet()->property("opened").toBool());

        screen.click(screen.item("ignoreConfirmButton"));
        // Read right after the click: the request is gone in both passes, before the save has had
        // an outcome.
        EXPECT_FALSE(screen.review()->hasPendingIgnore());
        if (!failing) {
            // The row leaves only after the rule is saved, hence the wait: 5 - 1 = 4.
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rowCount() == 4; }));
            EXPECT_FALSE(fixture.viewModel().selectedCandidateIDSet().contains(three.id()));
            EXPECT_EQ(screen.textOf("selectionCounter"), u"已选 0 / 可见 4");
            EXPECT_TRUE(screen.item("inspectorEmptyState")->isVisible());
            EXPECT_FALSE(screen.isOpen("saveFailureAlert"));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("saveFailureAlert"); }));
            // Taken while the error is still set, since pressing OK below clears it.
            const QString expected = fixture.ignoreList().persistenceErrorText();
            EXPECT_TRUE(expected.startsWith(u"忽略列表未能保存："));
            EXPECT_TRUE(findText(screen.window()->contentItem(), expected));
            EXPECT_TRUE(findText(screen.window()->contentItem(), u"忽略列表未能保存"_qs));
            EXPECT_EQ(screen.rowCount(), 5);
            // A refused save must keep the tick along with the row; otherwise the candidate would
            // stay listed but silently lose the user's choice.
            EXPECT_TRUE(fixture.viewModel().selectedCandidateIDSet().contains(three.id()));

            // Looked up inside this dialog because the file action alert has a button with the
            // same object name.
            screen.click(screen.dialog("saveFailureAlert")->findChild<QQuickItem *>(u"alertOkButton"_qs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fixture.ignoreList().hasPersistenceError(); }));
            EXPECT_TRUE(fixture.ignoreList().rules().isEmpty());
        }
        // Neither outcome may close the sheet: ignoring is one step within a review.
        EXPECT_TRUE(screen.sheet()->property("opened").toBool());
        expectOnlyPlainText(screen.window()->contentItem());
        EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join(u'\n').toStdString();
    }
}

TEST_F(CandidateReviewSheetScreenTest, ClosingEndsThePreviewKeepsTheTicksAndReturnIsDone)
{
    // No reduced motion here, so transitions really run and each opening, closing and fade has to
    // be waited for.
    ReviewFixture fixture;
    SheetScreen screen(fixture);
    const CleanupFileCandidate five = fixture.candidate(u"/five.cache"_qs);
    screen.highlight(u"five.cache"_qs);
    // Every row has a check box of this name. five.cache is the first row, and the assertion below
    // makes sure that its box was the one found.
    screen.click(screen.item("candidateCheckBox"));
    ASSERT_TRUE(fixture.viewModel().selectedCandidateIDSet().contains(five.id()));

    // A picture of the sheet with a highlighted, ticked candidate, for a person to look at.
    // The inspector fades in and the selection count rolls to its number first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("inspector")->opacity() == 1.0; }));
    // The picture is taken before the preview opens, which would cover the sheet.
    SettledPicture::save(screen.window(), u"candidate-review-sheet.png"_qs);

    screen.click(screen.item("previewButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("previewPopup"); }));
    EXPECT_TRUE(findText(screen.window()->contentItem(), u"five.cache"_qs));
    // Return belongs to the preview now, not to the sheet behind it.
    QTest::keyClick(screen.window(), Qt::Key_Return);
    EXPECT_TRUE(screen.sheet()->property("opened").toBool());

    QMetaObject::invokeMethod(screen.sheet(), "close");
    // Waits for visible and not for opened, because a popup stays visible until its exit
    // transition has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.sheet()->property("visible").toBool(); }));
    // One closing must give exactly one signal, also with a preview still open on top.
    EXPECT_EQ(screen.sheet()->parent()->property("dismissals").toInt(), 1);
    // The coordinator outlives the sheet, so a preview that was not ended would remain set after
    // closing.
    EXPECT_FALSE(fixture.coordinator().hasPreview());
    EXPECT_TRUE(fixture.viewModel().selectedCandidateIDSet().contains(five.id()));

    QMetaObject::invokeMethod(screen.sheet(), "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.sheet()->property("opened").toBool(); }));
    // With no preview on top, the same key now reaches the sheet and closes it. The count goes
    // from 1 to 2, so this closing was reported once as well.
    QTest::keyClick(screen.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.sheet()->property("visible").toBool(); }));
    EXPECT_EQ(screen.sheet()->parent()->property("dismissals").toInt(), 2);
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join(u'\n').toStdString();
}

TEST_F(CandidateReviewSheetScreenTest, StaleFileShowsTheCoordinatorAlertWithOneButton)
{
    const MotionSetting motion(true);
    ReviewFixture fixture;
    SheetScreen screen(fixture);
    // Deleted after the scan, so the candidate is still listed. The result is asserted because a
    // file left in place would be revealed and no alert would come.
    ASSERT_TRUE(QFile::remove(fixture.candidate(u"/four.cache"_qs).path()));
    screen.highlight(u"four.cache"_qs);
    screen.click(screen.item("revealButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("fileActionAlert"); }));
    EXPECT_TRUE(findText(screen.window()->contentItem(), u"无法打开此候选"_qs));
    EXPECT_TRUE(findText(screen.window()->contentItem(), u"扫描结果已过期，请重新扫描。"_qs));
    // The file is checked before the revealer is called, so a stale one leaves no entry here.
    EXPECT_TRUE(fixture.revealer().revealedPaths().isEmpty());
    // "好" is the alert's default button: Return presses it and leaves the sheet open.
    QTest::keyClick(screen.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fixture.coordinator().hasAlert(); }));
    EXPECT_TRUE(screen.sheet()->property("opened").toBool());

    // A reveal that nothing on the desktop took says so and names the file's folder; the system's
    // own words are not shown.
    fixture.revealer().setFailure(u"No program shows folders here"_qs);
    screen.highlight(u"five.cache"_qs);
    screen.click(screen.item("revealButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("fileActionAlert"); }));
    // Same title as for the stale file; the text below it is what tells the two cases apart.
    EXPECT_TRUE(findText(screen.window()->contentItem(), u"无法打开此候选"_qs));
    EXPECT_TRUE(findText(
        screen.window()->contentItem(),
        u"没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，可以在任意文件管理器或终端中打开。"_qs.arg(
            QFileInfo(fixture.candidate(u"/five.cache"_qs).path()).path())));
    EXPECT_FALSE(findText(screen.window()->contentItem(), u"No program shows folders here"_qs));
    // The failing revealer still records what it was asked for. The single entry shows that
    // five.cache was tried once and four.cache not at all.
    EXPECT_EQ(fixture.revealer().revealedPaths(), QStringList{fixture.candidate(u"/five.cache"_qs).path()});
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join(u'\n').toStdString();
}

// The sheet, its preview and its alert each open with the keyboard on a control inside them that is
// safe to press, never on the popup alone (where Space and Return reach nothing) and never on one
// that acts at once.
TEST_F(CandidateReviewSheetScreenTest, TheSheetItsPreviewAndItsAlertOpenOnASafeControlInside)
{
    const MotionSetting motion(true);
    ReviewFixture fixture;
    SheetScreen screen(fixture);
    // Kept outside the lambdas so that a failure message can name the item the last poll saw.
    QQuickItem *focused = nullptr;
    // The content item's parent is the popup's whole surface, so controls beside the content, such
    // as those in a footer, count as inside. isAncestorOf is false for the surface itself, so
    // focus on the bare popup does not pass. The item must also be reachable by Tab and have an
    // accessible node that does not change state when pressed.
    const auto focusInside = [&](QObject *popup) {
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *surface = content ? content->parentItem() : nullptr;
        // Focus may move while the popup is opening, so the condition is polled and not read once.
        return QTest::qWaitFor([&] {
            focused = screen.window()->activeFocusItem();
            const QList<AccessibleNode> node = focused ? AccessibleTree::collect(focused) : QList<AccessibleNode>();
            return surface && focused && surface->isAncestorOf(focused) && focused->activeFocusOnTab() &&
                   !node.isEmpty() && !node.first().changesStateWhenPressed();
        });
    };
    const auto name = [&] { return focused ? focused->objectName().toStdString() : std::string("nothing"); };
    EXPECT_TRUE(focusInside(screen.sheet())) << "the sheet opened with the focus on " << name();

    ASSERT_TRUE(QFile::remove(fixture.candidate(u"/four.cache"_qs).path()));
    screen.highlight(u"four.cache"_qs);
    screen.click(screen.item("revealButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("fileActionAlert"); }));
    EXPECT_TRUE(focusInside(screen.dialog("fileActionAlert"))) << "the alert opened with the focus on " << name();
    EXPECT_EQ(name(), "alertOkButton");
    // Return reaches the button only because the focus is on it, so this also shows that the alert
    // can be dismissed from the keyboard.
    QTest::keyClick(screen.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fixture.coordinator().hasAlert(); }));

    screen.highlight(u"five.cache"_qs);
    screen.click(screen.item("previewButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isOpen("previewPopup"); }));
    EXPECT_TRUE(focusInside(screen.dialog("previewPopup"))) << "the preview opened with the focus on " << name();
    EXPECT_EQ(name(), "filePreviewClose");
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join(u'\n').toStdString();
}

TEST_F(CandidateReviewSheetScreenTest, InspectorShowsWhatItKnowsAndSaysWhatIsMissing)
{
    ReviewFixture fixture;
    CleanupFileCandidate candidate = fixture.candidate(u"/four.cache"_qs);
    // Made before the candidate is altered below, so this detail keeps equal sizes and its date.
    const CleanupCandidateDetail withCoverage = CleanupCandidateDetail::of(candidate, fixture.caches().coverage);
    ASSERT_TRUE(withCoverage.coverage);
    // The logical size gets a row only when it differs from the allocated size; one byte is
    // enough.
    candidate.setLogicalBytes(candidate.allocatedBytes() + 1);
    CleanupCandidateDetail withoutCoverage = CleanupCandidateDetail::of(candidate, {});
    // The missing date must appear as a text of its own and not as an empty field.
    withoutCoverage.evidence.lastModifiedAt.reset();

    struct Case
    {
        const char *name;
        CleanupCandidateDetail detail;
        bool logicalSizeShown;
        bool coverageKnown;
    };
    const Case cases[]{
        {"scanned scope", withCoverage, false, true},
        {"no coverage record, no date, differing sizes", withoutCoverage, true, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new harness for each case, so that the warnings read at the end belong to that case
        // alone.
        QmlTestHarness harness;
        QObject *inspector = harness.create(
            "import Mirelune.Cleanup.Review\nCandidateDetailInspector { width: 640 }\n",
            {{u"detail"_qs, CandidateInspectorContent::make(testCase.detail, false)}}, QSize(700, 1000));
        ASSERT_TRUE(inspector);
        auto child = [&](const char *name) { return QmlTestHarness::findItem(inspector, QString::fromLatin1(name)); };
        EXPECT_EQ(child("logicalSizeRow")->isVisible(), testCase.logicalSizeShown);
        // Without a coverage record both warnings take the place of the metrics, so an unknown
        // number of issues cannot be read as zero.
        EXPECT_EQ(child("missingCoverageWarning")->isVisible(), !testCase.coverageKnown);
        EXPECT_EQ(child("unknownIssuesWarning")->isVisible(), !testCase.coverageKnown);
        EXPECT_EQ(child("issueMetrics")->isVisible(), testCase.coverageKnown);
        EXPECT_TRUE(findText(inspector, u"扫描证据解释候选为何出现，不代表删除授权或安全保证。"_qs));
        EXPECT_TRUE(findText(inspector, candidate.path()));
        if (testCase.coverageKnown) {
            EXPECT_EQ(child("coverageBadgeText")->property("text").toString(), u"已完成");
            // Shown only when a record exists and holds no samples. In the other branch it stays
            // hidden, since nothing is known about issues there.
            EXPECT_TRUE(child("noRetainedIssues")->isVisible());
            // Coverage and the policy summary are dereferenced in this branch only, for the detail
            // whose coverage was asserted above.
            EXPECT_TRUE(findText(inspector, testCase.detail.coverage->scope.rootPath));
            EXPECT_TRUE(findText(inspector, *testCase.detail.policySummary()));
        } else {
            EXPECT_EQ(child("coverageBadgeText")->property("text").toString(), u"覆盖状态未知");
            EXPECT_TRUE(findText(inspector, u"未取得"_qs));
            EXPECT_FALSE(child("noRetainedIssues")->isVisible());
        }
        expectOnlyPlainText(inspector);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

/*
 * Drives the results view of a space analysis in a shown window and checks what it draws, what it
 * tells a screen reader and how it reacts to clicks and keys. Each test starts with an empty model
 * bound to the view; show() opens a scan and ends it with an outcome built in memory. That outcome
 * goes from the gated scanner through the model to the view, where the tests find items by
 * objectName. The view follows the model with a delay, so tests wait with shows() or qWaitFor
 * before they read an item.
 */
#include "SpaceAnalysisResultsViewModel.h"

#include "AccessibilityPreferences.h"
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "ControlAccessibleInterface.h"
#include "QmlTestHarness.h"
#include "ReturnKeyPress.h"
#include "SettledPicture.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"
#include "TextAccessibility.h"

#include <QAccessibleInterface>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <utility>

namespace {

// The Loader lets a test drop the view and build a new one by switching shown, while the model
// stays as it is. view is null while shown is false. The margins of 24 leave the view 932 points
// of a screen that is 980 wide.
const QByteArray resultsScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Space
Item {
    id: screen
    property SpaceAnalysisResultsViewModel model
    property bool shown: true
    readonly property Item view: loader.item
    AuroraBackground { anchors.fill: parent }
    Loader {
        id: loader
        x: 24
        y: 24
        width: parent.width - 48
        active: screen.shown
        sourceComponent: SpaceAnalysisResultsView { model: screen.model }
    }
}
)";

const QList<SpaceAnalysisScope> spaceScreenScopes{
    {u"下载"_qs, u"/home/u/Downloads"_qs, SpaceAnalysisScopeSource::chosenDirectory}};

// One scope with folders of several sizes, a tiny one, a deep chain, an unreadable folder and large
// files of several kinds: a placeholder that is also hard-linked, a file named with markup, one
// without a date.
SpaceAnalysisSharedOutcome spaceScreenOutcome()
{
    // Five files lie above the starting threshold of 104.9 MB, the 60 MB one enters only at the
    // next lower threshold, and the one-byte file makes a share under 0.1%. The two reports of 200
    // MB have one hard link key, so their bytes count once. A changed size alters expected texts
    // and row orders in several tests.
    const QString root = u"/home/u/Downloads"_qs;
    // Folders between the scope and a file come from the file's path: system.iso alone yields 镜像,
    // a, b and c. Only a folder without files needs directory() or unreadable().
    return SpaceAnalysisOutcomeBuilder()
        .scope(root, u"下载"_qs)
        .entry(root + u"/影片/假期.mov", 900'000'000)
        .entry(root + u"/影片/<b>x<br>&amp;.mov", 120'000'000)
        .entry(root + u"/镜像/a/b/c/system.iso", 600'000'000,
               {.modifiedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::LocalTime)})
        .entry(root + u"/云端/报告.pdf", 200'000'000,
               {.logicalBytes = 2'000'000'000,
                .undated = true,
                .hardLink = SpaceAnalysisHardLinkKey{7, 42},
                .isDatalessPlaceholder = true})
        .entry(root + u"/云端/报告副本.pdf", 200'000'000, {.hardLink = SpaceAnalysisHardLinkKey{7, 42}})
        .entry(root + u"/音乐/曲.flac", 60'000'000)
        .entry(root + u"/小/a.txt", 1)
        .directory(root + u"/空")
        .unreadable(root + u"/锁住")
        .build();
}

// Holds a fresh model and window for each test, with the lookups that go with them. The lookups
// search again on every call, because picking a segment or reloading the view can replace the
// items; a pointer kept across such a step may dangle.
class SpaceResultsViewScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the application does: controls read their states, Return presses, every text is read.
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        TextAccessibility::install();
        // The accessibility and Return hooks are installed before the screen is created, so its
        // controls are built with them in place. The model is passed by pointer and stays owned by
        // the fixture.
        m_screen = m_harness.create(resultsScreen, {{QStringLiteral("model"), QVariant::fromValue(&m_model)}},
                                    QSize(980, 1400));
        ASSERT_NE(m_screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_harness.window()));
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
        // Every recorded call is ended with a null outcome, including those the test has finished
        // already, so finish() has to accept a second call for the same index. A scan that a test
        // left open would otherwise go on waiting.
        for (qsizetype i = 0; i < qsizetype(m_scanner->calls.size()); ++i)
            m_scanner->finish(i, nullptr);
    }

    // Starts a scan that stays open until finish().
    void startScan() { m_model.startScan(spaceScreenScopes); }
    void finish(SpaceAnalysisSharedOutcome outcome)
    {
        // Ends the latest scan only, so startScan() must have run before: with no call recorded
        // the index would be -1. The model takes up the outcome some time after the scanner
        // returns it, hence the wait. A failed wait leaves this helper but not the test that
        // called it.
        m_scanner->finish(qsizetype(m_scanner->calls.size()) - 1, std::move(outcome));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_model.phase() != SpaceAnalysisResultsViewModel::Phase::scanning; }));
    }
    void show(SpaceAnalysisSharedOutcome outcome)
    {
        startScan();
        finish(std::move(outcome));
    }

    QQuickItem *item(const QString &name) const
    {
        return QmlTestHarness::findItem(m_harness.window()->contentItem(), name);
    }
    bool shows(const QString &name) const
    {
        // The item is looked up again on each poll, because it may be created only after the wait
        // has begun. isVisible() also needs every parent to be visible.
        return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); });
    }
    bool showsNot(const QString &name) const
    {
        return QTest::qWaitFor([&] { return !item(name) || !item(name)->isVisible(); });
    }
    // Every visible item under `root` whose objectName starts with `prefix`, in tree order.
    static QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &prefix)
    {
        QList<QQuickItem *> found;
        // A hidden item ends its whole branch; nothing is lost, since Qt Quick reports the
        // children of a hidden item as not visible either.
        if (!root || !root->isVisible())
            return found;
        if (root->objectName().startsWith(prefix))
            found.append(root);
        for (QQuickItem *child : root->childItems())
            found.append(visibleItems(child, prefix));
        return found;
    }
    QList<QQuickItem *> rows(const QString &prefix) const
    {
        // Takes in every name that starts with the prefix. No visible item may be named exactly
        // like the prefix, since front() below needs at least one more character.
        QList<QQuickItem *> found = visibleItems(m_harness.window()->contentItem(), prefix);
        // Only whole rows ("treeRow12"), not their parts ("treeRowIndent").
        found.removeIf(
            [&](QQuickItem *row) { return !row->objectName().mid(prefix.size()).front().isDigit(); });
        // A list can create and reuse its rows in another order than it shows them, so child order
        // says nothing about position. y is relative to the parent, which makes this order valid
        // for rows that share one.
        std::ranges::sort(found, {}, [](QQuickItem *row) { return row->y(); });
        return found;
    }
    // The shown row (of the rows named by `prefix`) of this display name.
    QQuickItem *rowNamed(const QString &prefix, const QString &displayName) const
    {
        // Only rows that exist as visible items can match; a folder under a collapsed one, or far
        // outside a long list's viewport, gives null.
        for (QQuickItem *row : rows(prefix)) {
            if (row->property("displayName").toString() == displayName)
                return row;
        }
        return nullptr;
    }
    static QQuickItem *part(QQuickItem *row, const char *name)
    {
        return QmlTestHarness::findItem(row, QString::fromLatin1(name));
    }
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        // The click goes to the window at this point, not to the item itself, so an item lying on
        // top of the centre would receive it instead.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Index 0 is the overview, 1 the folder tree and 2 the large files.
    void pickSegment(int index) { click(item(u"segmentPicker_%1"_qs.arg(index))); }
    QString selectedSegment() const { return view()->property("selectedSegment").toString(); }
    // Read through the screen's property on each call, because the Loader makes a new view
    // whenever shown turns true again. While shown is false this is null, and selectedSegment()
    // must not be called.
    QObject *view() const { return m_screen->property("view").value<QObject *>(); }
    static QString accessibleName(QQuickItem *target) { return accessible(target, QAccessible::Name); }
    // The role and state a screen reader gets for `target`.
    static std::pair<QAccessible::Role, QAccessible::State> reading(QQuickItem *target)
    {
        AccessibleTree::activate();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
        return iface ? std::pair{iface->role(), iface->state()}
                     : std::pair{QAccessible::NoRole, QAccessible::State()};
    }
    static QString accessibleDescription(QQuickItem *target)
    {
        return accessible(target, QAccessible::Description);
    }
    static QString accessible(QQuickItem *target, QAccessible::Text text)
    {
        AccessibleTree::activate();
        // A null target gives an empty string, so a comparison with an expected text fails instead
        // of crashing the test.
        QAccessibleInterface *iface = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return iface ? iface->text(text) : QString();
    }
    void savePicture(const QString &name) { SettledPicture::save(m_harness.window(), name); }

    // Members are built in this order and destroyed in reverse. The locale is there before the
    // model and the QML, the scanner before the model that takes it, and the harness with its QML
    // goes before the model the QML is bound to. With m_harness above m_model, bindings could
    // outlive their model.
    ChineseLocale m_locale;
    std::shared_ptr<SpaceAnalysisGatedScanner> m_scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    SpaceAnalysisResultsViewModel m_model{m_scanner, nullptr};
    QmlTestHarness m_harness;
    QObject *m_screen = nullptr;
};

} // namespace

TEST_F(SpaceResultsViewScreenTest, ShowsEmptyScanningOrSegmentsAndKeepsTheSegmentWhileTheViewLives)
{
    ASSERT_TRUE(shows(u"resultEmptyState"_qs));
    EXPECT_EQ(accessibleName(item(u"resultEmptyState"_qs)), u"尚无分析结果"_qs);
    EXPECT_EQ(accessibleDescription(item(u"resultEmptyState"_qs)),
              u"尚未开始扫描，先在左侧任务栏选择范围，再点击开始扫描，选择范围后开始扫描，结果只保存在当前会话中；本轮不会移动、删除或修改任何文件。"_qs);
    EXPECT_FALSE(item(u"segmentPicker"_qs)->isVisible());
    EXPECT_FALSE(item(u"scanningHint"_qs)->isVisible());
    savePicture(u"space-results-empty.png"_qs);

    startScan();
    ASSERT_TRUE(shows(u"scanningHint"_qs));
    EXPECT_EQ(accessibleName(item(u"scanningHint"_qs)), u"扫描进行中"_qs);
    EXPECT_EQ(accessibleDescription(item(u"scanningHint"_qs)), u"进度见左侧任务栏"_qs);
    EXPECT_FALSE(item(u"resultEmptyState"_qs)->isVisible());
    EXPECT_FALSE(item(u"segmentPicker"_qs)->isVisible());
    savePicture(u"space-results-scanning.png"_qs);

    finish(spaceScreenOutcome());
    ASSERT_TRUE(shows(u"segmentPicker"_qs));
    EXPECT_TRUE(shows(u"capacitySection"_qs));
    EXPECT_EQ(selectedSegment(), u"overview"_qs);
    EXPECT_FALSE(item(u"scanningHint"_qs)->isVisible());

    // The chosen segment survives a new scan: the hint while it runs, then the same segment.
    pickSegment(1);
    ASSERT_TRUE(shows(u"treeSection"_qs));
    // The section of the segment just left is removed altogether, not hidden, so the lookup gives
    // null.
    EXPECT_FALSE(item(u"capacitySection"_qs));
    startScan();
    ASSERT_TRUE(shows(u"scanningHint"_qs));
    EXPECT_TRUE(showsNot(u"treeSection"_qs));
    finish(spaceScreenOutcome());
    ASSERT_TRUE(shows(u"treeSection"_qs));
    EXPECT_EQ(selectedSegment(), u"tree"_qs);

    // A cancelled scan keeps its partial outcome, so the segments show, whatever the phase.
    startScan();
    // The request alone does not end the scan. The phase leaves scanning when the scanner
    // delivers, here with an outcome marked as cancelled.
    m_model.cancelScan();
    finish(SpaceAnalysisOutcomeBuilder().scope(u"/home/u/Downloads"_qs).cancelled().build());
    EXPECT_EQ(m_model.phaseId(), u"cancelled"_qs);
    ASSERT_TRUE(shows(u"treeSection"_qs));

    // A view made anew starts at the overview; the result itself lives in the model.
    m_screen->setProperty("shown", false);
    m_screen->setProperty("shown", true);
    ASSERT_TRUE(shows(u"capacitySection"_qs));
    EXPECT_EQ(selectedSegment(), u"overview"_qs);

    m_model.clearResult();
    ASSERT_TRUE(shows(u"resultEmptyState"_qs));
    EXPECT_FALSE(item(u"segmentPicker"_qs)->isVisible());
}

TEST_F(SpaceResultsViewScreenTest, TheCapacityBarDrawsEverySliceAtLeastTwoPointsAndAgreesWithItsTextAndLegend)
{
    show(spaceScreenOutcome());
    ASSERT_TRUE(shows(u"capacityTrack"_qs));
    // The presenter's list is the reference for the whole test: the bar's widths, the legend rows
    // and the spoken text are each compared with it.
    const QVariantList segments =
        view()->property("presenter").value<QObject *>()->property("capacitySegments").toList();
    ASSERT_GE(segments.size(), 5);

    QQuickItem *track = item(u"capacityTrack"_qs);
    const QVariantList widths = track->property("widths").toList();
    ASSERT_EQ(widths.size(), segments.size());
    // A gap of one point lies between neighbours, so n slices share the width less n - 1. On a
    // track of 900 points with 6 slices, 895 are shared: a fraction of 0.5 draws 447.5 points,
    // while 0.001 would draw 0.895 and is raised to 2.
    const double shared = track->width() - double(segments.size() - 1);
    // Starts with the gaps. Fractions that add up to one would fill the track exactly, so a single
    // slice raised to two points already pushes the sum past its width.
    double drawn = double(segments.size() - 1);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const double fraction = segments.at(i).toMap().value(u"fraction"_qs).toDouble();
        EXPECT_DOUBLE_EQ(widths.at(i).toDouble(), std::max(shared * fraction, 2.0)) << i;
        drawn += widths.at(i).toDouble();
    }
    // The tiny folder's slice is held at two points, so the slices overflow the track, which clips
    // them: the track keeps its own width.
    EXPECT_GT(drawn, track->width());
    EXPECT_EQ(track->width(), item(u"capacityTextAlternative"_qs)->width());

    // The text alternative and the legend name the same slices in the same order.
    QStringList spoken;
    const QList<QQuickItem *> legend = rows(u"capacityLegendRow"_qs);
    ASSERT_EQ(legend.size(), segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QVariantMap segment = segments.at(i).toMap();
        const QString name = segment.value(u"displayName"_qs).toString();
        const QString percent = segment.value(u"percentText"_qs).toString();
        spoken.append(name + u' ' + percent);
        EXPECT_EQ(accessibleName(legend.at(i)), u"容量分段 "_qs + name);
        EXPECT_TRUE(accessibleDescription(legend.at(i)).endsWith(u"，占已统计总量 "_qs + percent));
        // The aggregate remainder is the warning colour at 0.75, whatever its path.
        const QColor swatch = legend.at(i)->property("swatch").value<QColor>();
        // The tolerance absorbs the rounding of a stored colour: 0.75 kept in 8 bits is 191/255,
        // about 0.749.
        if (segment.value(u"isAggregate"_qs).toBool())
            EXPECT_NEAR(swatch.alphaF(), 0.75, 0.01) << name.toStdString();
        else
            EXPECT_NEAR(swatch.alphaF(), 1.0, 0.01) << name.toStdString();
    }
    EXPECT_EQ(accessibleDescription(item(u"capacityTextAlternative"_qs)), spoken.join(u"，"_qs));
    EXPECT_EQ(item(u"capacityTextAlternative"_qs)->property("text").toString(),
              u"占比："_qs + spoken.join(u"，"_qs));
    // One byte out of nearly two billion would round to 0.0%, so the text gives an upper bound
    // instead.
    EXPECT_TRUE(spoken.contains(u"小 <0.1%"_qs)) << spoken.join(u'|').toStdString();

    // Expanded, the explanation names the hard-link folding and the cloud placeholder.
    click(QmlTestHarness::findItem(item(u"capacityExplanation"_qs), u"disclosureHeader"_qs));
    ASSERT_TRUE(shows(u"hardLinkNote"_qs));
    ASSERT_TRUE(shows(u"placeholderNote"_qs));
    EXPECT_TRUE(
        item(u"placeholderNote"_qs)->property("text").toString().startsWith(u"1 个云端占位条目尚未下载"_qs));
    click(QmlTestHarness::findItem(item(u"honestySection"_qs), u"disclosureHeader"_qs));
    ASSERT_TRUE(shows(u"exclusionNote"_qs));
    savePicture(u"space-results-overview.png"_qs);
}

TEST_F(SpaceResultsViewScreenTest, ABarWithNothingCountedExplainsItselfAndDrawsNothing)
{
    // A scope without entries has a total of zero and no shares to form, so the bar, its text
    // alternative and the legend give way to one sentence.
    show(SpaceAnalysisOutcomeBuilder().scope(u"/home/u/Downloads"_qs).build());
    ASSERT_TRUE(shows(u"capacityEmptyText"_qs));
    EXPECT_EQ(item(u"capacityEmptyText"_qs)->property("text").toString(),
              u"尚未统计到容量：扫描尚未产生可比对的字节总量。"_qs);
    EXPECT_FALSE(item(u"capacityTrack"_qs)->isVisible());
    EXPECT_FALSE(item(u"capacityTextAlternative"_qs)->isVisible());
    EXPECT_FALSE(item(u"capacityLegend"_qs)->isVisible());
    EXPECT_TRUE(item(u"capacityExplanation"_qs)->isVisible());
    click(QmlTestHarness::findItem(item(u"capacityExplanation"_qs), u"disclosureHeader"_qs));
    EXPECT_TRUE(showsNot(u"hardLinkNote"_qs));
    EXPECT_FALSE(item(u"placeholderNote"_qs)->isVisible());
}

TEST_F(SpaceResultsViewScreenTest, TreeRowsIndentByDepthAndShowChevronsLeavesAndUnreadableFolders)
{
    show(spaceScreenOutcome());
    pickSegment(1);
    ASSERT_TRUE(shows(u"treeSection"_qs));
    // The scope root opens expanded: the root and its seven folders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(u"treeRow"_qs).size() == 8; }))
        << rows(u"treeRow"_qs).size();
    // Only folders are rows, so files add nothing to the count: the root with 影片, 镜像, 云端, 音乐, 小, 空
    // and 锁住 makes 8.
    EXPECT_EQ(item(u"treeHeaderCount"_qs)->property("text").toString(), u"共 8 行可见"_qs);

    // The local name hides the fixture's method, so the body needs this-> to reach it.
    const auto rowNamed = [&](const QString &name) { return this->rowNamed(u"treeRow"_qs, name); };
    QQuickItem *root = rowNamed(u"下载"_qs);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(part(root, "treeRowIndent")->isVisible());
    EXPECT_EQ(part(root, "treeRowDisclosure")->property("name").toString(), u"chevron.down"_qs);

    // 影片 holds files of 900 MB and 120 MB and no folder. That gives the 1.02 GB, the 2 direct
    // files and the 0 subfolders in its description, and a leaf mark in place of a chevron.
    QQuickItem *leaf = rowNamed(u"影片"_qs);
    ASSERT_NE(leaf, nullptr);
    // Each level adds 14 points: depth 1 gives 14 here and depth 3 gives 42 further down, while
    // the root at depth 0 hides its indent.
    EXPECT_EQ(part(leaf, "treeRowIndent")->width(), 14);
    EXPECT_TRUE(part(leaf, "treeRowLeaf")->isVisible());
    EXPECT_FALSE(part(leaf, "treeRowDisclosure")->isVisible());
    EXPECT_EQ(part(leaf, "treeRowFolder")->property("name").toString(), u"folder"_qs);
    EXPECT_FALSE(part(leaf, "unreadableBadge")->isVisible());
    EXPECT_EQ(accessibleName(leaf), u"目录 影片"_qs);
    // Each row reads its level; a folder with nothing below reads as neither expanded nor collapsed.
    EXPECT_EQ(accessibleDescription(leaf), u"可读，累计 1.02 GB，直属文件 2 项，子目录 0 个，第 1 层"_qs);
    EXPECT_TRUE(accessibleDescription(root).endsWith(u"，第 0 层"_qs))
        << accessibleDescription(root).toStdString();
    EXPECT_EQ(reading(item(u"treeList"_qs)).first, QAccessible::Tree);
    const auto [rootRole, rootState] = reading(root);
    EXPECT_EQ(rootRole, QAccessible::TreeItem);
    EXPECT_TRUE(rootState.expandable && rootState.expanded && !rootState.collapsed);
    const auto [leafRole, leafState] = reading(leaf);
    EXPECT_EQ(leafRole, QAccessible::TreeItem);
    EXPECT_FALSE(leafState.expandable || leafState.expanded || leafState.collapsed);

    QQuickItem *locked = rowNamed(u"锁住"_qs);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(part(locked, "treeRowFolder")->property("name").toString(), u"folder.badge.questionmark"_qs);
    EXPECT_TRUE(part(locked, "unreadableBadge")->isVisible());
    EXPECT_TRUE(accessibleDescription(locked).startsWith(u"不可读，"_qs));

    // "全部展开" reaches the deepest folders; one at depth 3 is indented by 42 points.
    click(item(u"expandAllButton"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(u"c"_qs) != nullptr; }));
    EXPECT_EQ(part(rowNamed(u"b"_qs), "treeRowIndent")->width(), 42);
    // The chain 镜像/a/b/c adds a, b and c to the 8 rows from before.
    EXPECT_EQ(item(u"treeHeaderCount"_qs)->property("text").toString(), u"共 11 行可见"_qs);
    savePicture(u"space-results-tree.png"_qs);

    // The root's chevron collapses it and turns right; "全部折叠" leaves the roots alone too.
    click(part(rowNamed(u"下载"_qs), "treeRowDisclosure"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(u"treeRow"_qs).size() == 1; }));
    EXPECT_EQ(part(rowNamed(u"下载"_qs), "treeRowDisclosure")->property("name").toString(), u"chevron.right"_qs);
    EXPECT_TRUE(reading(rowNamed(u"下载"_qs)).second.collapsed);
    click(item(u"expandAllButton"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(u"treeRow"_qs).size() == 11; }));
    click(item(u"collapseAllButton"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(u"treeRow"_qs).size() == 1; }));
    // The root is kept among the expanded paths like any other folder, so an empty list means that
    // it is closed too and its row is the only one left.
    EXPECT_TRUE(m_model.expandedPaths().isEmpty());
    EXPECT_EQ(item(u"treeHeaderCount"_qs)->property("text").toString(), u"共 1 行可见"_qs);
}

TEST_F(SpaceResultsViewScreenTest, TwentyThousandVisibleFoldersBuildOnlyTheRowsInView)
{
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(u"/home/u/Documents"_qs, u"文稿"_qs);
    // 19,999 folders and the scope root make 20,000 rows. Padding to five digits gives distinct
    // names of equal length, from 项目 00000 to 项目 19998.
    for (int i = 0; i < 19'999; ++i)
        builder.directory(u"/home/u/Documents/项目 %1"_qs.arg(i, 5, 10, QLatin1Char('0')));
    show(builder.build());
    ASSERT_EQ(m_model.treeRows().size(), 20'000);
    pickSegment(1);
    ASSERT_TRUE(shows(u"treeList"_qs));
    EXPECT_EQ(item(u"treeHeaderCount"_qs)->property("text").toString(), u"共 20,000 行可见"_qs);
    // The model holds all the rows and the header counts them, but rows() counts the items that
    // were built. A list that created an item for each row would reach 20,000 here.
    const qsizetype built = rows(u"treeRow"_qs).size();
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 60);
}

TEST_F(SpaceResultsViewScreenTest, TheFourPickersChangeTheListAndTheSummaryLine)
{
    show(spaceScreenOutcome());
    pickSegment(2);
    ASSERT_TRUE(shows(u"largeFileSection"_qs));
    const auto names = [&] {
        QStringList shown;
        for (QQuickItem *row : rows(u"largeFileRow"_qs))
            shown.append(row->property("displayName").toString());
        return shown;
    };
    const auto summary = [&] { return item(u"largeFileSummary"_qs)->property("text").toString(); };
    // Down moves the focused picker by one option. The steps count from the option in force, not
    // from the first one, so the same number leads elsewhere once the picker has moved; 0 steps
    // only give it the focus.
    const auto choose = [&](const QString &picker, int steps) {
        QQuickItem *box = item(picker);
        box->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(m_harness.window(), Qt::Key_Down);
    };

    ASSERT_TRUE(QTest::qWaitFor([&] { return names().size() == 5; })) << names().join(u'|').toStdString();
    EXPECT_EQ(names(), (QStringList{u"假期.mov"_qs, u"system.iso"_qs, u"报告.pdf"_qs, u"报告副本.pdf"_qs,
                                    u"<b>x<br>&amp;.mov"_qs}));
    EXPECT_EQ(item(u"largeFileThreshold"_qs)->property("text").toString(), u"阈值 104.9 MB"_qs);
    const QString allFive = summary();
    EXPECT_TRUE(allFive.startsWith(u"当前筛选下：5 项 · 合计 "_qs)) << allFive.toStdString();
    EXPECT_FALSE(allFive.contains(u"（已按类型筛选）"_qs));

    struct Step
    {
        const char *name;
        std::function<void()> act;
        QStringList names;
        QString summaryStart;
    };
    // The steps build on one another and must keep this order. The ascending size order and the
    // lowered threshold still hold when the type filter comes on, and 代码 lies four options below
    // audio, where the step before left the picker.
    const QList<Step> steps{
        {"name order, descending",
         [&] { click(item(u"sortKeyPicker_2"_qs)); },
         {u"system.iso"_qs, u"假期.mov"_qs, u"报告副本.pdf"_qs, u"报告.pdf"_qs, u"<b>x<br>&amp;.mov"_qs},
         u"当前筛选下：5 项"_qs},
        {"ascending size",
         [&] {
             // Both clicks are needed, as the step before left the key on the name and the
             // direction descending. The two 200 MB files keep the same order in either direction,
             // so equal sizes are not reversed.
             click(item(u"sortKeyPicker_0"_qs));
             click(item(u"sortDirectionPicker_1"_qs));
         },
         {u"<b>x<br>&amp;.mov"_qs, u"报告.pdf"_qs, u"报告副本.pdf"_qs, u"system.iso"_qs, u"假期.mov"_qs},
         u"当前筛选下：5 项"_qs},
        {"lowest threshold",
         [&] {
             // With 0 steps choose() only moves the focus here; the Up key then selects the next
             // lower threshold, which lets the 60 MB file in.
             choose(u"thresholdPicker"_qs, 0);
             QTest::keyClick(m_harness.window(), Qt::Key_Up);
         },
         {u"曲.flac"_qs, u"<b>x<br>&amp;.mov"_qs, u"报告.pdf"_qs, u"报告副本.pdf"_qs, u"system.iso"_qs,
          u"假期.mov"_qs},
         u"当前筛选下：6 项"_qs},
        {"audio only",
         [&] { choose(u"typeGroupPicker"_qs, 3); },
         {u"曲.flac"_qs},
         u"当前筛选下：1 项 · 合计 60 MB（已按类型筛选）"_qs},
        {"code: none",
         [&] { choose(u"typeGroupPicker"_qs, 4); },
         {},
         u"当前筛选下：0 项 · 合计 0 KB（已按类型筛选）"_qs},
    };
    for (const Step &step : steps) {
        step.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return names() == step.names; }))
            << step.name << ": " << names().join(u'|').toStdString();
        EXPECT_TRUE(summary().startsWith(step.summaryStart)) << step.name << ": " << summary().toStdString();
        EXPECT_EQ(item(u"largeFileEmptyText"_qs)->isVisible(), step.names.isEmpty()) << step.name;
    }
    // This is 50 * 1024 * 1024 bytes, read out as 52.4 MB below because sizes are written in
    // decimal units.
    EXPECT_EQ(m_model.largeFileMinimumBytes(), 52'428'800);
    EXPECT_EQ(m_model.typeGroupId(), u"代码"_qs);
    EXPECT_EQ(item(u"largeFileEmptyText"_qs)->property("text").toString(),
              u"当前条件下没有大文件。可以降低阈值或放宽类型筛选。"_qs);
    EXPECT_EQ(accessibleDescription(item(u"typeGroupPicker"_qs)), u"代码"_qs);
    EXPECT_EQ(accessibleDescription(item(u"thresholdPicker"_qs)), u"52.4 MB"_qs);
    // Sorting and filtering work on the outcome already held, so the one call is that made by
    // show().
    EXPECT_EQ(m_scanner->calls.size(), 1u) << "no picker rescans";
}

TEST_F(SpaceResultsViewScreenTest, LargeFileRowsShowBadgesInOrderSpeakFivePartsAndShowNamesLiterally)
{
    show(spaceScreenOutcome());
    pickSegment(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(u"largeFileRow"_qs).size() == 5; }));
    const auto rowNamed = [&](const QString &name) { return this->rowNamed(u"largeFileRow"_qs, name); };

    QQuickItem *placeholder = rowNamed(u"报告.pdf"_qs);
    ASSERT_NE(placeholder, nullptr);
    QQuickItem *placeholderBadge = part(placeholder, "placeholderBadge");
    QQuickItem *hardLinkBadge = part(placeholder, "hardLinkBadge");
    ASSERT_TRUE(placeholderBadge->isVisible());
    ASSERT_TRUE(hardLinkBadge->isVisible());
    EXPECT_LT(placeholderBadge->mapToScene({}).x(), hardLinkBadge->mapToScene({}).x());
    EXPECT_EQ(accessibleName(placeholder), u"大文件 报告.pdf"_qs);
    // The parts come in a fixed order: size on disk, placeholder note with the logical size, hard
    // link note, path, time. The 200 MB are what the file takes now and the 2 GB come from
    // logicalBytes. A file without a date still gets a time part, which says so.
    EXPECT_EQ(
        accessibleDescription(placeholder),
        u"200 MB，云端占位未下载；逻辑大小 2 GB，下载后会占用更多空间，"
        u"硬链接共享：与另一路径共享同一物理文件，容量只计一次，路径 /home/u/Downloads/云端/报告.pdf，修改时间不可得"_qs);
    EXPECT_EQ(part(placeholder, "largeFileTime")->property("text").toString(), u"修改时间不可得"_qs);

    QQuickItem *dated = rowNamed(u"system.iso"_qs);
    ASSERT_NE(dated, nullptr);
    EXPECT_FALSE(part(dated, "placeholderBadge")->isVisible());
    EXPECT_FALSE(part(dated, "hardLinkBadge")->isVisible());
    // The builder was given this date in local time, so the text is the same in every time zone.
    EXPECT_EQ(part(dated, "largeFileTime")->property("text").toString(), u"2026-03-01 09:30"_qs);
    EXPECT_TRUE(accessibleDescription(dated).endsWith(u"，修改时间 2026-03-01 09:30"_qs));

    // Markup in a name or path is shown as typed.
    QQuickItem *markup = rowNamed(u"<b>x<br>&amp;.mov"_qs);
    ASSERT_NE(markup, nullptr);
    for (const char *text : {"largeFileName", "largeFilePath"}) {
        QQuickItem *label = part(markup, text);
        EXPECT_EQ(label->property("textFormat").toInt(), int(Qt::PlainText)) << text;
        EXPECT_TRUE(label->property("text").toString().endsWith(u"<b>x<br>&amp;.mov"_qs)) << text;
    }
    // Read as markup, "<br>" would break the line and the tags would vanish.
    QQuickItem *name = part(markup, "largeFileName");
    EXPECT_EQ(name->property("lineCount").toInt(), 1);
    // As typed the name has 17 characters against the 10 of system.iso. Rendered as markup it
    // would shrink to x and &.mov on two lines and be the narrower of the two.
    EXPECT_GT(name->property("contentWidth").toDouble(),
              part(dated, "largeFileName")->property("contentWidth").toDouble());
    savePicture(u"space-results-large-files.png"_qs);
}

TEST_F(SpaceResultsViewScreenTest, CardsTurnOpaqueWhileTransparencyIsReduced)
{
    // The preference belongs to a shared instance that outlives the test. Resetting it in a
    // destructor also covers an ASSERT that returns early, so later tests do not start with opaque
    // cards.
    struct ReduceTransparencyReset
    {
        ~ReduceTransparencyReset() { AccessibilityPreferences::instance()->setReduceTransparency(false); }
    } reset;
    show(spaceScreenOutcome());
    ASSERT_TRUE(shows(u"capacitySection"_qs));
    const auto cardColour = [&] { return item(u"capacitySection"_qs)->property("color").value<QColor>(); };
    EXPECT_LT(cardColour().alphaF(), 1.0);
    AccessibilityPreferences::instance()->setReduceTransparency(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardColour().alphaF() == 1.0; }));
    // Kept to compare with a card that is created only after the switch, which must take up the
    // setting just like one already on screen.
    const QColor opaque = cardColour();
    pickSegment(2);
    ASSERT_TRUE(shows(u"largeFileSection"_qs));
    EXPECT_EQ(item(u"largeFileSection"_qs)->property("color").value<QColor>(), opaque);
}

TEST_F(SpaceResultsViewScreenTest, EverySegmentKeepsTheScreenReaderRules)
{
    AccessibleTree::activate();
    show(spaceScreenOutcome());
    for (int segment = 0; segment < 3; ++segment) {
        pickSegment(segment);
        ASSERT_TRUE(
            shows(std::array{u"capacitySection"_qs, u"treeSection"_qs, u"largeFileSection"_qs}[segment]));
        const QStringList problems = AccessibleTree::problems(m_harness.window()->contentItem());
        EXPECT_TRUE(problems.isEmpty()) << segment << ": " << problems.join(u'\n').toStdString();
    }
    // Collected after the loop, so the nodes describe the large file segment, the last one picked.
    const QList<AccessibleNode> nodes = AccessibleTree::collect(m_harness.window()->contentItem());
    // The segments and the sort options are radio buttons, the one in force checked.
    const AccessibleNode *segment = AccessibleTree::find(nodes, u"大文件"_qs, QAccessible::RadioButton);
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->description.startsWith(u"当前 大文件，"_qs));
    EXPECT_TRUE(segment->state.checked);
    EXPECT_FALSE(AccessibleTree::find(nodes, u"概览"_qs, QAccessible::RadioButton)->state.checked);
    for (const auto &[name, checked] : {std::pair{u"大小"_qs, true}, {u"名称"_qs, false}, {u"降序"_qs, true}}) {
        const AccessibleNode *option = AccessibleTree::find(nodes, name, QAccessible::RadioButton);
        ASSERT_NE(option, nullptr) << name.toStdString();
        EXPECT_EQ(option->state.checked, checked) << name.toStdString();
    }
    EXPECT_EQ(AccessibleTree::find(nodes, u"大文件排序键"_qs, QAccessible::PageTabList), nullptr);
    ASSERT_NE(AccessibleTree::find(nodes, u"大文件排序键"_qs, QAccessible::Grouping), nullptr);
    ASSERT_NE(AccessibleTree::find(nodes, u"大文件阈值"_qs), nullptr);
    EXPECT_EQ(AccessibleTree::find(nodes, u"大文件阈值"_qs)->description, u"104.9 MB"_qs);
    ASSERT_NE(AccessibleTree::find(nodes, u"大文件 报告.pdf"_qs), nullptr);
}

TEST_F(SpaceResultsViewScreenTest, TheManualTrashPanelSitsUnderTheLargeFileListOnly)
{
    // Uses the harness's engine, so the view can create the panel in the same engine it runs in.
    QQmlComponent panel(&m_harness.engine());
    panel.setData("import QtQuick\nRectangle { objectName: \"trashPanelStandIn\"; implicitHeight: 40 }",
                  QUrl());
    ASSERT_TRUE(panel.isReady()) << panel.errorString().toStdString();
    view()->setProperty("trashPanel", QVariant::fromValue(&panel));
    show(spaceScreenOutcome());
    ASSERT_TRUE(shows(u"capacitySection"_qs));
    EXPECT_EQ(item(u"trashPanelStandIn"_qs), nullptr);
    pickSegment(2);
    ASSERT_TRUE(shows(u"trashPanelStandIn"_qs));
    QQuickItem *list = item(u"largeFileSection"_qs);
    // Compares scene positions, since the panel and the list may have different parents.
    EXPECT_GE(item(u"trashPanelStandIn"_qs)->mapToScene({}).y(), list->mapToScene({}).y() + list->height());
    pickSegment(1);
    EXPECT_TRUE(showsNot(u"trashPanelStandIn"_qs));
}

/*
 * Runs the history page in a test window and works it as a user would, with clicks, keys and the
 * clear dialog. showPage() puts the given records, notices or load error into an in-memory store,
 * wraps it in the source the page loads from, and creates the page. The tests then find items by
 * object name and compare visible texts, the selection and the store's counters. The fixture holds
 * store, source and page for one test, so showPage() has to come before the helpers that use them.
 * Several tests also save a picture of the window, which nothing here compares.
 */
#include "HistoryFixtures.h"
#include "InMemoryOperationHistoryStore.h"
#include "InjectedTrashOpener.h"
#include "OperationHistoryEnvelope.h"
#include "OperationHistorySource.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QDir>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace HistoryFixtures;

namespace {

// The smallest document that shows the page; its source property is set from C++ in showPage().
const QByteArray pageSource = "import Mirelune.History\nOperationHistoryView {}\n";

// The newest record: a cleanup with its frozen plan and a receipt that rebuilds. Its items are stored
// out of plan order; the item with order 0 has a modification time 5 nanoseconds past the second.
OperationHistoryRecord completeRecord()
{
    OperationHistoryRecord record = HistoryFixtures::completeRecord("00000000-0000-4000-8000-000000000004",
                                                                    utc(2026, 3, 4, 9, 0, 0),
                                                                    QStringLiteral("磁盘清理 2 项"));
    // Index 1 holds the order-0 item after this swap, so the line below must not move above it.
    std::swap(record.plan->items[0], record.plan->items[1]);
    record.plan->items[1].identity.modifiedNanoseconds = 5;
    return record;
}

OperationHistoryRecord receiptUnavailableRecord()
{
    OperationHistoryRecord record = HistoryFixtures::record("00000000-0000-4000-8000-000000000003",
                                                            QStringLiteral("uninstall"), utc(2026, 3, 3, 9, 0, 0));
    record.summary.title = QStringLiteral("示例应用");
    // 1234 is large enough to need a group separator in the status line.
    record.summary.statusCounts = {1234, 1, 0, 0, 0};
    record.detailAvailability = OperationHistoryDetailAvailability::receiptUnavailable;
    record.detailMessage = QStringLiteral("可信详情不可用：执行结果与冻结计划不一致。");
    return record;
}

OperationHistoryRecord legacyRecord()
{
    // Availability is left as the fixture gives it; the detail test expects this record under the
    // legacy title.
    OperationHistoryRecord record = HistoryFixtures::record("00000000-0000-4000-8000-000000000002",
                                                            QStringLiteral("cleanup"), utc(2026, 3, 2, 9, 0, 0));
    record.summary.title = QStringLiteral("旧版清理");
    record.summary.statusCounts = {3, 0, std::nullopt, 0, std::nullopt};
    record.detailMessage = QStringLiteral("旧版记录只保存了摘要，没有逐项详情。");
    return record;
}

// A complete record whose receipt holds a status this application does not know, and whose
// summary knows none of its counts; its domain is a word the page does not know either.
OperationHistoryRecord unknownStatusRecord()
{
    // Built from the complete record, so its plan remains intact and the one unreadable status is
    // what keeps the detail from being shown.
    OperationHistoryRecord record = completeRecord();
    record.id = uuid("00000000-0000-4000-8000-000000000001");
    record.domain = QStringLiteral("archive");
    record.completedAt = utc(2026, 3, 1, 9, 0, 0);
    record.summary.statusCounts = {};
    record.receipt->items[0].status = QStringLiteral("vanished");
    return record;
}

QString idText(const OperationHistoryRecord &record)
{
    // QUuid writes braces and lower-case letters by default, while the view model's selectedID is
    // compared without braces and in upper case.
    return record.id.toString(QUuid::WithoutBraces).toUpper();
}

// Every item below `root` (itself included) with this object name, top to bottom on screen.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    // The walk follows childItems(), the visual tree, because items made by a view or repeater
    // need not be QObject children of the page. The std::function lets the lambda call itself.
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    // childItems() gives stacking order, which need not match the place on screen. Items at the
    // same height keep the order in which they were found. Hidden items are in the list as well.
    std::stable_sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

QStringList textsOf(const QList<QQuickItem *> &items, bool visibleOnly = true)
{
    QStringList texts;
    for (QQuickItem *item : items) {
        if (!visibleOnly || item->isVisible())
            texts.append(item->property("text").toString());
    }
    return texts;
}

// A null item counts as not shown, so a name that was not found simply gives false. The visible
// flags of the item and its ancestors decide; an item scrolled out of view still counts as shown.
bool isVisibleOnScreen(QQuickItem *item)
{
    if (!item)
        return false;
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return false;
    }
    return true;
}

// Every visible text below `root` (labels, selectable texts and symbols alike).
QStringList visibleTexts(QQuickItem *root)
{
    QStringList texts;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // Returning here skips the whole subtree, since children of a hidden item are not on
        // screen.
        if (!item->isVisible())
            return;
        // Having a textFormat property tells text items from controls such as buttons, which also
        // have a text property, so a caption is not listed twice.
        if (item->property("textFormat").isValid() && !item->property("text").toString().isEmpty())
            texts.append(item->property("text").toString());
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return texts;
}

// The title and value of each visible value row below `root`, in screen order.
QList<std::pair<QString, QString>> valueRows(QQuickItem *root)
{
    const QList<QQuickItem *> titles = itemsNamed(root, QStringLiteral("historyTitle"));
    QList<std::pair<QString, QString>> rows;
    for (QQuickItem *title : titles) {
        if (!isVisibleOnScreen(title))
            continue;
        // A row is the common parent of a title and its value. Each title needs such a value
        // beside it, as the first match is used without a check.
        const QList<QQuickItem *> values = itemsNamed(title->parentItem(), QStringLiteral("historyValue"));
        rows.append({title->property("text").toString(), values.value(0)->property("text").toString()});
    }
    return rows;
}

// Gives each test its own window, store and page. The members page, store and source are empty
// until showPage() has run, and the helpers that search the page use it without a check.
class OperationHistoryScreenTest : public testing::Test
{
protected:
    // Fixes the locale before the page exists, so 1234 is written 1,234 whatever the machine's own
    // settings are.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    void TearDown() override
    {
        // A warning collected by the harness fails the test even when its own checks have passed.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
        QLocale::setDefault(QLocale::c());
    }

    // Builds the page over an in-memory store; waits for the first load unless told not to.
    void showPage(InMemoryOperationHistoryStore::Contents contents, bool waitForLoad = true,
                  QSize windowSize = QSize(1180, 760))
    {
        // The test keeps its own share of the store, so it can ask for load and clear counts while
        // the page is using it.
        store = std::make_shared<InMemoryOperationHistoryStore>(std::move(contents));
        source = std::make_unique<OperationHistorySource>(store, opener);
        page = qobject_cast<QQuickItem *>(
            harness.create(pageSource, {{QStringLiteral("source"), QVariant::fromValue(source.get())}}, windowSize));
        ASSERT_NE(page, nullptr);
        // The application's dark backdrop, so that the pictures show the page as the window does.
        harness.window()->setColor(QColor(0x07, 0x09, 0x16));
        if (waitForLoad) {
            // Waiting for failed as well as loaded lets tests of a broken history use the same
            // helper.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return loadState() == u"loaded" || loadState() == u"failed"; }, 5000));
            // The list makes its rows when it is next laid out, which a busy machine can delay past
            // the load: it is laid out now, after the layouts around it that give it its size.
            QList<QQuickItem *> chain;
            // Walking upwards and prepending puts the outermost item first, so each container is
            // polished before what it contains.
            for (QQuickItem *around = item("recordList"); around; around = around->parentItem())
                chain.prepend(around);
            for (QQuickItem *placed : chain)
                placed->ensurePolished();
        }
    }

    QObject *viewModel() const { return page->property("viewModel").value<QObject *>(); }
    QString loadState() const { return viewModel()->property("loadState").toString(); }
    // The first item with this name that is part of the page's item tree.
    QQuickItem *item(const char *name) const { return itemsNamed(page, QString::fromLatin1(name)).value(0); }
    bool shown(const char *name) const { return isVisibleOnScreen(item(name)); }
    // Looked up through QObject children, since a dialog is not itself an item in the page's
    // visual tree. The result can be null, which dialogOpen() treats as closed.
    QObject *dialog() const { return page->findChild<QObject *>(QStringLiteral("clearDialog")); }
    // In Qt Quick Controls, opened turns true once the enter transition has finished, so tests
    // wait for it before they click a button in the dialog.
    bool dialogOpen() const { return dialog() && dialog()->property("opened").toBool(); }
    QQuickItem *dialogButton(const char *name) const
    {
        return QmlTestHarness::findItem(dialog()->property("contentItem").value<QQuickItem *>(),
                                        QString::fromLatin1(name));
    }

    // Clicks the target's centre, or the given point inside it.
    void click(QQuickItem *target, std::optional<QPointF> at = std::nullopt)
    {
        // A lookup by name that finds nothing ends here as a failed check rather than a crash.
        ASSERT_NE(target, nullptr);
        // The point is in the target's own coordinates and is mapped to the window, so it must lie
        // inside the window to hit the target.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          target->mapToScene(at.value_or(QPointF(target->width() / 2, target->height() / 2))).toPoint());
    }
    // Opens a disclosure group by its chevron (its label's texts stay selectable).
    void expand(QQuickItem *group) { click(itemsNamed(group, QStringLiteral("disclosureToggle")).value(0), QPointF(6, 8)); }
    // Selects a record and lets the detail it replaces go.
    void select(const std::optional<OperationHistoryRecord> &record)
    {
        // An empty id clears the selection.
        viewModel()->setProperty("selectedID", record ? idText(*record) : QString());
        // Items given up with deleteLater() go away when deferred-delete events are delivered.
        // Sending those now keeps the old detail from being counted together with the new one
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return itemsNamed(page, QStringLiteral("historyDetail")).size() == (record ? 1 : 0); }, 2000));
    }
    // A Repeater places its items in its own parent, so that parent is the column holding the
    // detail.
    QQuickItem *detailColumn() const { return item("detailRepeater")->parentItem(); }

    QmlTestHarness harness;
    std::shared_ptr<InMemoryOperationHistoryStore> store;
    std::shared_ptr<InjectedTrashOpener> opener = std::make_shared<InjectedTrashOpener>();
    std::unique_ptr<OperationHistorySource> source;
    QQuickItem *page = nullptr;
};

} // namespace

TEST_F(OperationHistoryScreenTest, BrowserListsRecordsNewestFirstAndShowsTheNewestInFull)
{
    // Positions in the braces: records, notices, the load error, and a fourth value these tests
    // leave empty. The records are given newest first.
    showPage({{completeRecord(), receiptUnavailableRecord(), legacyRecord(), unknownStatusRecord()}, {}, {}, {}});
    EXPECT_TRUE(shown("historyBrowser"));
    EXPECT_FALSE(shown("emptyState"));
    EXPECT_FALSE(shown("loadFailure"));
    EXPECT_FALSE(shown("loadingIndicator"));
    EXPECT_TRUE(itemsNamed(page, QStringLiteral("noticeText")).isEmpty());
    QQuickItem *list = item("recordList");
    EXPECT_EQ(list->property("count").toInt(), 4);
    EXPECT_EQ(page->property("presenter").value<QObject *>()->property("listAccessibleName").toString(),
              u"操作记录列表，共 4 条"_qs);

    // Rows in the store's order: domain titles (an unknown domain reads as a cleanup), status lines
    // with grouped counts and "未知" for each count a record does not know.
    EXPECT_EQ(textsOf(itemsNamed(list, QStringLiteral("rowDomainTitle"))),
              (QStringList{u"磁盘清理"_qs, u"应用卸载"_qs, u"磁盘清理"_qs, u"磁盘清理"_qs}));
    EXPECT_EQ(textsOf(itemsNamed(list, QStringLiteral("rowStatusLine"))),
              (QStringList{u"成功 1 · 失败 0 · 跳过 1 · 中止 0 · 未执行 0"_qs,
                           u"成功 1,234 · 失败 1 · 跳过 0 · 中止 0 · 未执行 0"_qs,
                           u"成功 3 · 失败 0 · 跳过 未知 · 中止 0 · 未执行 未知"_qs,
                           u"成功 未知 · 失败 未知 · 跳过 未知 · 中止 未知 · 未执行 未知"_qs}));

    // The newest record is selected and shown with its plan, items in plan order, and its receipt.
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(completeRecord()));
    EXPECT_TRUE(shown("planSummary"));
    EXPECT_TRUE(shown("receiptSummary"));
    EXPECT_FALSE(shown("unavailableDetail"));
    EXPECT_TRUE(visibleTexts(detailColumn()).contains(u"此页只保存审阅快照，不包含执行入口，也不会恢复过去的选择。"_qs));
    // The text before the first separator is enough here. The record's items were stored in
    // reverse, so 第 1 项 coming before 第 2 项 shows that they were sorted.
    QStringList positions;
    for (const QString &text : textsOf(itemsNamed(page, QStringLiteral("planItemPosition"))))
        positions.append(text.section(QStringLiteral(" · "), 0, 0));
    EXPECT_EQ(positions, (QStringList{u"第 1 项"_qs, u"第 2 项"_qs}));
    EXPECT_EQ(textsOf(itemsNamed(page, QStringLiteral("planItemPath"))),
              (QStringList{u"/Users/me/Library/Caches/a.cache"_qs, u"/Users/me/Library/Caches/b.cache"_qs}));
    const QList<std::pair<QString, QString>> planValues = valueRows(item("planSummary"));
    EXPECT_TRUE(planValues.contains(std::pair{u"计划项目"_qs, u"2 项"_qs}));
    EXPECT_TRUE(planValues.contains(std::pair{u"覆盖记录"_qs, u"2 项"_qs}));

    // Clicking a row selects its record; the arrow keys move the selection along the list.
    const QList<QQuickItem *> rows = itemsNamed(list, QStringLiteral("recordRow"));
    ASSERT_EQ(rows.size(), 4);
    click(rows[2]);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(legacyRecord()));
    // This relies on the click above for keyboard focus; Up then moves from the third row to the
    // second.
    QTest::keyClick(harness.window(), Qt::Key_Up);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(receiptUnavailableRecord()));

    // Back to the newest record, so that the saved picture shows a full detail.
    select(completeRecord());
    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(testPicturePath(QStringLiteral("OperationHistoryPage.png"))));
}

TEST_F(OperationHistoryScreenTest, ARecordOpensFromAnywhereOnItsRow)
{
    showPage({{completeRecord(), receiptUnavailableRecord(), legacyRecord(), unknownStatusRecord()}, {}, {}, {}});
    const QList<QQuickItem *> rows = itemsNamed(item("recordList"), QStringLiteral("recordRow"));
    ASSERT_EQ(rows.size(), 4);
    struct Case
    {
        int row;
        const char *where;
        // Gives a point in the row's own coordinates, as click() expects.
        QPointF (*point)(const QQuickItem *);
        OperationHistoryRecord (*record)();
    };
    // Row 0 comes last because the page selects it when it loads; clicked first, it would be
    // selected already and prove nothing.
    const Case cases[] = {
        {3, "its top left corner", [](const QQuickItem *) { return QPointF(3, 3); }, unknownStatusRecord},
        {1, "its right edge", [](const QQuickItem *r) { return QPointF(r->width() - 3, r->height() / 2); },
         receiptUnavailableRecord},
        {2, "its bottom line", [](const QQuickItem *r) { return QPointF(r->width() / 2, r->height() - 3); },
         legacyRecord},
        {0, "its status line",
         [](const QQuickItem *r) {
             // itemsNamed() takes a non-const item; the cast is for the lookup alone and nothing
             // is changed.
             const QQuickItem *line = itemsNamed(const_cast<QQuickItem *>(r), QStringLiteral("rowStatusLine")).value(0);
             return line->mapToItem(r, QPointF(line->width() / 2, line->height() / 2));
         },
         completeRecord},
    };
    for (const Case &c : cases) {
        click(rows[c.row], c.point(rows[c.row]));
        EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(c.record())) << c.where;
    }
}

TEST_F(OperationHistoryScreenTest, PlanItemsExpandToTheirIdentityAndANewSelectionStartsCollapsed)
{
    // Tall enough for the whole detail without scrolling.
    showPage({{completeRecord(), legacyRecord()}, {}, {}, {}}, true, QSize(1180, 2200));
    const QList<QQuickItem *> itemRows = itemsNamed(page, QStringLiteral("planItemRow"));
    ASSERT_EQ(itemRows.size(), 2);
    EXPECT_TRUE(valueRows(itemRows[0]).isEmpty());

    for (QQuickItem *row : itemRows)
        expand(row);
    // Neither item has a parent application, so both have 15 rows; the indices below depend on the
    // fixed order of those rows.
    const QList<std::pair<QString, QString>> first = valueRows(itemRows[0]);
    const QList<std::pair<QString, QString>> second = valueRows(itemRows[1]);
    ASSERT_EQ(first.size(), 15);
    ASSERT_EQ(second.size(), 15);
    // No bundle identifier is an em dash; nanoseconds are written as a plain number after the point.
    EXPECT_EQ(first[7], (std::pair{u"Bundle ID"_qs, u"—"_qs}));
    EXPECT_EQ(first[6], (std::pair{u"修改时间戳"_qs, u"1741338300.5"_qs}));
    EXPECT_EQ(second[6], (std::pair{u"修改时间戳"_qs, u"1741338300.123456789"_qs}));
    EXPECT_EQ(first[4], (std::pair{u"设备 / inode"_qs, u"16777220 / 9223372036854775813"_qs}));

    // The coverage group lists the target path where a record has one, else the root path.
    QQuickItem *coverage = item("planCoverage");
    expand(coverage);
    EXPECT_EQ(textsOf(itemsNamed(coverage, QStringLiteral("coveragePath"))),
              (QStringList{u"/Users/me/Library/Caches"_qs, u"/Users/me/Downloads/Installers"_qs}));

    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(testPicturePath(QStringLiteral("OperationHistoryDetail.png"))));

    select(legacyRecord());
    select(completeRecord());
    // Rows are looked up again because itemRows points into the detail that the two selections
    // have replaced.
    for (QQuickItem *row : itemsNamed(page, QStringLiteral("planItemRow")))
        EXPECT_TRUE(valueRows(row).isEmpty());
}

TEST_F(OperationHistoryScreenTest, RecordsWithoutTrustedDetailSayWhyWithTheirCounts)
{
    showPage({{completeRecord(), receiptUnavailableRecord(), legacyRecord(), unknownStatusRecord()}, {}, {}, {}});
    const struct
    {
        OperationHistoryRecord record;
        QString title;
        QString message;
        QString statusLine;
    } cases[] = {
        {receiptUnavailableRecord(), u"可信详情不可用"_qs, *receiptUnavailableRecord().detailMessage,
         u"成功 1,234 · 失败 1 · 跳过 0 · 中止 0 · 未执行 0"_qs},
        {legacyRecord(), u"旧版摘要，详情不可用"_qs, *legacyRecord().detailMessage,
         u"成功 3 · 失败 0 · 跳过 未知 · 中止 0 · 未执行 未知"_qs},
        // Complete, but its receipt cannot be rebuilt: never shown as a trusted receipt.
        {unknownStatusRecord(), u"可信详情不可用"_qs, u"没有可验证的冻结计划与执行收据快照。"_qs,
         u"成功 未知 · 失败 未知 · 跳过 未知 · 中止 未知 · 未执行 未知"_qs},
    };
    for (const auto &testCase : cases) {
        // The trace names the record in failure messages, since the three cases share the same
        // lines.
        SCOPED_TRACE(testCase.record.summary.title.toStdString());
        select(testCase.record);
        EXPECT_TRUE(shown("unavailableDetail"));
        EXPECT_FALSE(shown("planSummary"));
        EXPECT_FALSE(shown("receiptSummary"));
        EXPECT_EQ(item("unavailableTitle")->property("text").toString(), testCase.title);
        EXPECT_EQ(item("unavailableMessage")->property("text").toString(), testCase.message);
        EXPECT_EQ(item("unavailableStatusLine")->property("text").toString(), testCase.statusLine);
        // Just the label is compared here; the amount after it is left open.
        EXPECT_TRUE(item("unavailableSucceeded")->property("text").toString().startsWith(u"实际成功处理："_qs));
    }

    // Without a selection the detail column shows its placeholder while the list stays.
    select(std::nullopt);
    EXPECT_TRUE(shown("selectPlaceholder"));
    EXPECT_FALSE(shown("unavailableDetail"));
    EXPECT_TRUE(shown("recordList"));
}

TEST_F(OperationHistoryScreenTest, CtrlClickOrCtrlSpaceOnTheSelectedRowDeselectsIt)
{
    showPage({{completeRecord(), receiptUnavailableRecord(), legacyRecord()}, {}, {}, {}});
    const QList<QQuickItem *> rows = itemsNamed(item("recordList"), QStringLiteral("recordRow"));
    ASSERT_EQ(rows.size(), 3);
    const auto ctrlClick = [&](QQuickItem *row) {
        QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::ControlModifier,
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    };
    // The detail may be removed a moment after the selection changes, so both conditions are
    // waited for together.
    const auto placeholderShown = [&] {
        return QTest::qWaitFor([&] { return shown("selectPlaceholder") && !shown("historyDetail"); }, 2000);
    };

    // On another row Ctrl+click selects it; on the selected row it deselects it and the list stays.
    ctrlClick(rows[1]);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(receiptUnavailableRecord()));
    ctrlClick(rows[1]);
    // An empty and a null QString compare equal, so either form of no selection passes.
    EXPECT_EQ(viewModel()->property("selectedID").toString(), QString());
    EXPECT_TRUE(placeholderShown());
    EXPECT_TRUE(visibleTexts(detailColumn()).contains(u"选择一条记录"_qs));
    EXPECT_TRUE(shown("recordList"));
    EXPECT_EQ(item("recordList")->property("count").toInt(), 3);
    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(testPicturePath(QStringLiteral("OperationHistoryDeselected.png"))));

    // A plain click selects again; Ctrl+Space on the focused, selected row deselects it.
    click(rows[0]);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(completeRecord()));
    // Key events go to the item with focus, so without it the next check would not test this row.
    ASSERT_TRUE(rows[0]->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), QString());
    EXPECT_TRUE(placeholderShown());
    // The row keeps its focus when it is deselected, so the same keys select it again.
    QTest::keyClick(harness.window(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(viewModel()->property("selectedID").toString(), idText(completeRecord()));
}

TEST_F(OperationHistoryScreenTest, LoadingThenAnEmptyHistoryWithItsNoticesByKind)
{
    showPage({{},
              {u"旧版清理记录损坏或无法解码：格式错误"_qs, u"Legacy file is CORRUPT"_qs, u"已导入 2 条旧版清理摘要。"_qs},
              {},
              {}},
             false);
    // The page was not waited for, so the load is still under way. A wait placed before these
    // checks could let it finish.
    EXPECT_EQ(loadState(), u"loading");
    EXPECT_TRUE(shown("loadingIndicator"));
    EXPECT_FALSE(shown("emptyState"));
    EXPECT_FALSE(shown("loadFailure"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return loadState() == u"loaded"; }, 5000));
    EXPECT_FALSE(shown("loadingIndicator"));
    EXPECT_TRUE(shown("emptyState"));
    EXPECT_FALSE(shown("historyBrowser"));
    EXPECT_TRUE(visibleTexts(item("emptyState")).contains(u"暂无操作记录"_qs));
    QStringList symbols;
    for (QQuickItem *symbol : itemsNamed(item("emptyState"), QStringLiteral("noticeSymbol")))
        symbols.append(symbol->property("name").toString());
    // The two notices with words for damage get the warning triangle, the import notice the
    // arrows, in the order they were stored.
    EXPECT_EQ(symbols, (QStringList{u"exclamationmark.triangle.fill"_qs, u"exclamationmark.triangle.fill"_qs,
                                    u"arrow.triangle.2.circlepath"_qs}));
    EXPECT_EQ(store->loadCount(), 1);
}

TEST_F(OperationHistoryScreenTest, FailedLoadNeverLooksEmptyAndCanBeClearedAfterConfirmation)
{
    showPage({{}, {}, u"unexpected end of input"_qs, {}});
    EXPECT_TRUE(shown("loadFailure"));
    EXPECT_FALSE(shown("emptyState"));
    EXPECT_FALSE(visibleTexts(page).contains(u"暂无操作记录"_qs));
    EXPECT_EQ(item("loadFailureMessage")->property("text").toString(),
              u"操作记录文件损坏或无法解码：unexpected end of input"_qs);

    // Reading again asks the store again.
    click(item("reloadButton"));
    // The state already reads failed from the first load, so the count of 2 is needed to know that
    // a second one took place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->loadCount() == 2 && loadState() == u"failed"; }, 5000));

    click(item("failureClearButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogOpen(); }, 2000));
    EXPECT_EQ(dialog()->property("title").toString(), u"清空无法读取的操作记录？"_qs);
    // Opening the dialog must not clear anything yet.
    EXPECT_EQ(store->clearCount(), 0);

    click(dialogButton("clearConfirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("emptyState"); }, 5000));
    EXPECT_EQ(store->clearCount(), 1);
    EXPECT_FALSE(page->property("showsClearConfirmation").toBool());
    EXPECT_TRUE(shown("feedbackLine"));
    EXPECT_EQ(item("feedbackText")->property("text").toString(),
              u"操作记录已清空。迁移标记已保留，旧版文件不会在下次启动时重新导入。"_qs);
    // Clearing leaves one notice of its own, so the empty history still tells what happened.
    EXPECT_EQ(textsOf(itemsNamed(item("emptyState"), QStringLiteral("noticeText"))),
              QStringList{OperationHistoryEnvelope::clearedNotice()});
}

TEST_F(OperationHistoryScreenTest, ClearingAsksFirstAndCancelOrEscapeChangesNothing)
{
    showPage({{completeRecord()}, {}, {}, {}});
    click(item("clearHistoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogOpen(); }, 2000));
    EXPECT_EQ(dialog()->property("title").toString(), u"清空全部操作记录？"_qs);

    click(dialogButton("clearCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("showsClearConfirmation").toBool(); }, 2000));

    click(item("clearHistoryButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogOpen(); }, 2000));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("showsClearConfirmation").toBool(); }, 2000));
    // Gives a clear request started by mistake time to reach the store; without the pause the zero
    // below could be read too early.
    QTest::qWait(50);
    EXPECT_EQ(store->clearCount(), 0);
    EXPECT_TRUE(shown("historyBrowser"));

    // The Trash button only asks the opener and reports the outcome.
    click(item("openTrashButton"));
    // One click must give exactly one request, with the history left alone.
    EXPECT_EQ(opener->requestCount(), 1);
    EXPECT_EQ(item("feedbackText")->property("text").toString(), u"已请求文件管理器打开废纸篓。"_qs);
    EXPECT_EQ(store->clearCount(), 0);
}

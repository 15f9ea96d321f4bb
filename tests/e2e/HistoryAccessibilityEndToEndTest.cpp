#include "ScreenReaderWindowFixture.h"

#include "HistoryFixtures.h"
#include "OperationHistoryStore.h"
#include "QmlTestHarness.h"
#include "UuidText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace HistoryFixtures;

namespace {

// The history page of the real window over records put in the application's own store, read as a
// screen reader reads it and walked with the keyboard.
class HistoryAccessibilityEndToEndTest : public ScreenReaderWindowFixture
{
protected:
    // Three records, newest first: two with their frozen plan and receipt, one old summary.
    void storeThreeRecords()
    {
        OperationHistoryRecord legacy =
            record("00000000-0000-4000-8000-000000000001", QStringLiteral("cleanup"), utc(2026, 3, 2, 9, 0, 0));
        legacy.summary.title = QStringLiteral("旧版清理");
        legacy.detailMessage = QStringLiteral("旧版记录只保存了摘要，没有逐项详情。");
        m_records = {completeRecord("00000000-0000-4000-8000-000000000003", utc(2026, 3, 4, 9, 0, 0),
                                    QStringLiteral("磁盘清理 2 项")),
                     completeRecord("00000000-0000-4000-8000-000000000002", utc(2026, 3, 3, 9, 0, 0),
                                    QStringLiteral("磁盘清理 上周")),
                     legacy};
        for (const OperationHistoryRecord &stored : std::as_const(m_records)) {
            QFuture<OperationHistoryStore::AppendResult> appended = m_app->operationHistoryStore()->append(stored);
            ASSERT_TRUE(QTest::qWaitFor([&] { return appended.isFinished(); }, 10000));
            ASSERT_TRUE(appended.result().has_value());
        }
    }
    void openHistory()
    {
        click(item("operationHistoryEntry"));
        const auto shown = [&](const char *name) { return item(name) && item(name)->isVisible(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("historyBrowser") || shown("emptyState"); }, 20000));
    }
    QObject *pageViewModel() const { return historyPage()->property("viewModel").value<QObject *>(); }
    QQuickItem *historyPage() const
    {
        for (QQuickItem *page = item("recordList"); page; page = page->parentItem()) {
            if (page->property("presenter").isValid() && page->property("viewModel").isValid())
                return page;
        }
        return nullptr;
    }
    QString selectedID() const { return pageViewModel()->property("selectedID").toString(); }
    static QString idOf(const OperationHistoryRecord &record) { return UuidText::of(record.id); }
    // The record of the row that holds `control`; empty outside the list.
    static QString rowRecordOf(const QQuickItem *control)
    {
        for (const QQuickItem *row = control; row; row = row->parentItem()) {
            if (row->objectName() == u"recordRow")
                return row->property("modelData").toMap().value(QStringLiteral("id")).toString();
        }
        return {};
    }
    QQuickItem *rowOf(const OperationHistoryRecord &record) const
    {
        QList<QQuickItem *> pending{item("recordList")};
        while (!pending.isEmpty()) {
            QQuickItem *current = pending.takeFirst();
            if (current->objectName() == u"recordRow" && rowRecordOf(current) == idOf(record))
                return current;
            pending.append(current->childItems());
        }
        return nullptr;
    }
    // What a stop of the Tab walk is: a record by its title, else the control's object name.
    QString labelOf(const QQuickItem *control) const
    {
        if (!control)
            return QStringLiteral("(nothing)");
        const QString recordID = rowRecordOf(control);
        for (const OperationHistoryRecord &stored : m_records) {
            if (idOf(stored) == recordID)
                return u"row:" + stored.summary.title;
        }
        return control->objectName();
    }
    bool detailShows(const OperationHistoryRecord &record) const
    {
        QQuickItem *title = item("detailTitle");
        QQuickItem *unavailable = item("unavailableTitle");
        return title && title->isVisible() && title->property("text").toString() == record.summary.title &&
               (record.plan.has_value() || (unavailable && unavailable->isVisible()));
    }

    QList<OperationHistoryRecord> m_records;
};

TEST_F(HistoryAccessibilityEndToEndTest, AnEmptyHistoryReadsItsEmptyStateAsAHeadingAndItsSentence)
{
    openHistory();
    ASSERT_TRUE(waitForItem("emptyState"));
    expectRulesKept("empty history");
    const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
    EXPECT_TRUE(AccessibleTree::find(nodes, u"暂无操作记录"_qs, QAccessible::Heading));
    EXPECT_TRUE(AccessibleTree::find(nodes, u"完成磁盘清理或应用卸载后，只读记录会保存在这台电脑上。"_qs,
                                     QAccessible::StaticText));
    expectReadable("empty history", readableTexts(item("emptyState")));
    savePicture(QStringLiteral("history-accessibility-1-empty.png"));
}

TEST_F(HistoryAccessibilityEndToEndTest, RecordsAreSelectableListItemsAndTheDetailReadsWithEveryGroupItOpens)
{
    storeThreeRecords();
    openHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.first()); }, 10000));
    expectRulesKept("records");

    QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
    EXPECT_TRUE(AccessibleTree::find(nodes, u"操作记录列表，共 3 条"_qs, QAccessible::List));
    QList<AccessibleNode> rows;
    std::copy_if(nodes.cbegin(), nodes.cend(), std::back_inserter(rows),
                 [](const AccessibleNode &node) { return node.item->objectName() == u"recordRow"; });
    ASSERT_EQ(rows.size(), 3);
    for (const AccessibleNode &row : std::as_const(rows)) {
        const bool isNewest = rowRecordOf(row.item) == idOf(m_records.first());
        EXPECT_EQ(row.role, QAccessible::ListItem) << row.name.toStdString();
        EXPECT_EQ(row.list, u"操作记录列表，共 3 条") << row.name.toStdString();
        EXPECT_TRUE(row.state.selectable) << row.name.toStdString();
        EXPECT_TRUE(row.state.focusable) << row.name.toStdString();
        EXPECT_EQ(bool(row.state.selected), isNewest) << row.name.toStdString();
    }

    // The detail: its heading, completion time, read-only mark and statement.
    EXPECT_TRUE(AccessibleTree::find(nodes, u"磁盘清理 2 项"_qs, QAccessible::Heading));
    EXPECT_TRUE(AccessibleTree::find(nodes, u"冻结计划摘要"_qs, QAccessible::Heading));
    expectReadable("detail", {item("detailCompletedAt")->property("text").toString(), u"只读"_qs,
                              u"此页只保存审阅快照，不包含执行入口，也不会恢复过去的选择。"_qs});
    expectReadable("detail", readableTexts(item("historyDetail")));
    savePicture(QStringLiteral("history-accessibility-2-detail.png"));

    // Each group says it is collapsed; opened, it says so and what it shows can be read.
    for (const char *group : {"planWarnings", "planScanContexts", "planCoverage"}) {
        QQuickItem *toggle = itemIn(group, "disclosureToggle");
        ASSERT_TRUE(toggle) << group;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_TRUE(iface) << group;
        EXPECT_TRUE(iface->state().expandable) << group;
        EXPECT_TRUE(iface->state().collapsed) << group;
        toggle->setProperty("expanded", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemIn(group, "disclosureBody")->isVisible(); })) << group;
        EXPECT_TRUE(iface->state().expanded) << group;
        EXPECT_FALSE(iface->state().collapsed) << group;
        const QStringList shown = readableTexts(itemIn(group, "disclosureBody"));
        EXPECT_FALSE(shown.isEmpty()) << group;
        expectReadable(group, shown);
    }
    expectRulesKept("groups open");
    savePicture(QStringLiteral("history-accessibility-3-groups-open.png"));

    // A screen reader's press on a row opens its record.
    QAccessibleInterface *lastWeek = QAccessible::queryAccessibleInterface(rowOf(m_records.at(1)));
    ASSERT_TRUE(lastWeek && lastWeek->actionInterface());
    EXPECT_TRUE(lastWeek->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    lastWeek->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.at(1)); }));

    // A record without trusted detail reads why.
    click(rowOf(m_records.last()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.last()); }));
    expectRulesKept("old summary");
    expectReadable("old summary", readableTexts(item("unavailableDetail")));
}

TEST_F(HistoryAccessibilityEndToEndTest, TabEntersTheListAtTheSelectedRecordAndReturnOpensTheFocusedOne)
{
    storeThreeRecords();
    openHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.first()); }, 10000));

    // From the page's last header button, Tab enters the list at the selected record and then walks
    // the rows in order.
    item("clearHistoryButton")->forceActiveFocus(Qt::TabFocusReason);
    QStringList stops;
    for (int step = 0; step < 4; ++step) {
        press(Qt::Key_Tab);
        stops.append(labelOf(focused()));
    }
    EXPECT_EQ(walkLabels(stops.mid(0, 3)),
              "row:磁盘清理 2 项, row:磁盘清理 上周, row:旧版清理");
    EXPECT_TRUE(rowRecordOf(focused()).isEmpty()) << "Tab leaves the list after its last row";
    EXPECT_EQ(selectedID().toStdString(), idOf(m_records.first()).toStdString()) << "walking the rows selects none";

    // Back into the list: the selected record again, not the row walked to last.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(labelOf(focused()).toStdString(), "row:磁盘清理 2 项");

    // Return opens the focused record.
    press(Qt::Key_Tab);
    ASSERT_EQ(labelOf(focused()).toStdString(), "row:磁盘清理 上周");
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.at(1)); }));
    EXPECT_EQ(selectedID().toStdString(), idOf(m_records.at(1)).toStdString());
    savePicture(QStringLiteral("history-accessibility-4-opened-by-return.png"));

    // Leaving the list and coming back lands on the record opened last; keypad Enter opens too.
    item("clearHistoryButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(labelOf(focused()).toStdString(), "row:磁盘清理 上周");
    press(Qt::Key_Tab);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return detailShows(m_records.last()); }));

    // The confirmation opened with Return starts on "取消"; Escape closes it and the focus is back
    // on the button that opened it, with no record touched.
    item("clearHistoryButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForItem("clearCancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("clearCancelButton")->hasActiveFocus(); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("clearCancelButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == item("clearHistoryButton"); }))
        << labelOf(focused()).toStdString();
    EXPECT_EQ(pageViewModel()->property("entryCount").toInt(), 3);
}

} // namespace

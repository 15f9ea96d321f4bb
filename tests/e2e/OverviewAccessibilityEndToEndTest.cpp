#include "ScreenReaderWindowFixture.h"

#include "AppSettings.h"
#include "FileKeyValueStore.h"
#include "FocusScroller.h"
#include "QmlTestHarness.h"
#include "SystemHealthDashboardViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The overview of the real window once the health model has its first sample, read as a screen
// reader reads it and walked with the keyboard. Automatic refresh is off, so that every sample comes
// from the page's registration or its button.
class OverviewAccessibilityEndToEndTest : public ScreenReaderWindowFixture
{
protected:
    void SetUp() override
    {
        FileKeyValueStore().set(AppSettings::autoRefreshDashboardKey, false);
        ScreenReaderWindowFixture::SetUp();
        ASSERT_TRUE(waitForItem("dashboardView"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model()->sample().has_value() && !model()->isSampling(); }, 20000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("evidenceSection")->property("count").toInt() == 4; }, 10000));
    }

    SystemHealthDashboardViewModel *model() const { return m_app->healthDashboard(); }
    QVariantList evidenceCards() const
    {
        return item("dashboardView")->property("presenter").value<QObject *>()->property("evidenceCards").toList();
    }
    // The disclosure toggles of the page, top to bottom: the score basis, one per card, the limits
    // of the numbers.
    QList<QQuickItem *> disclosureToggles() const
    {
        QList<QQuickItem *> toggles;
        QList<QQuickItem *> pending{item("dashboardView")};
        while (!pending.isEmpty()) {
            QQuickItem *current = pending.takeFirst();
            if (current->objectName() == u"disclosureHeader")
                toggles.append(current);
            pending.append(current->childItems());
        }
        std::stable_sort(toggles.begin(), toggles.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return toggles;
    }
    // A Tab stop by its object name, or by what assistive technology reads for a disclosure.
    static QString labelOf(QQuickItem *control)
    {
        if (!control)
            return QStringLiteral("(nothing)");
        if (control->objectName() == u"disclosureHeader")
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        return control->objectName();
    }
};

TEST_F(OverviewAccessibilityEndToEndTest, EveryTextReadsWithHeadingsAndEachCardNamesItsOwnLimits)
{
    expectRulesKept("overview");
    QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
    QStringList headings{u"本机状态"_qs, u"状态证据卡"_qs, u"趋势"_qs, u"提醒"_qs, u"CPU 负载趋势"_qs};
    QStringList limits;
    for (const QVariant &card : evidenceCards()) {
        const QString category = card.toMap().value(QStringLiteral("category")).toString();
        headings.append(category);
        limits.append(category + u"：判断依据与限制");
    }
    for (const QString &heading : std::as_const(headings))
        EXPECT_TRUE(AccessibleTree::find(nodes, heading, QAccessible::Heading)) << heading.toStdString();
    ASSERT_EQ(limits.size(), 4);
    EXPECT_TRUE(limits.contains(u"内存压力：判断依据与限制"_qs)) << limits.join(u", ").toStdString();
    for (const QString &name : std::as_const(limits)) {
        const AccessibleNode *toggle = AccessibleTree::find(nodes, name, QAccessible::PushButton);
        ASSERT_TRUE(toggle) << name.toStdString();
        EXPECT_TRUE(toggle->state.expandable) << name.toStdString();
        EXPECT_TRUE(toggle->state.collapsed) << name.toStdString();
    }

    // Every disclosure opened: each says so, and all it shows can be read, the limits of the numbers
    // with their two headings.
    for (QQuickItem *toggle : disclosureToggles())
        toggle->setProperty("expanded", true);
    QQuickItem *honesty = item("honestySection");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readableTexts(honesty).size() > 2; }));
    nodes = AccessibleTree::collect(window()->contentItem());
    for (const QString &name : std::as_const(limits))
        EXPECT_TRUE(AccessibleTree::find(nodes, name)->state.expanded) << name.toStdString();
    EXPECT_TRUE(AccessibleTree::find(nodes, u"这些数字能说明什么"_qs, QAccessible::Heading));
    EXPECT_TRUE(AccessibleTree::find(nodes, u"这些数字不能说明什么"_qs, QAccessible::Heading));
    expectRulesKept("overview opened");
    QStringList opened{u"内存以系统内存压力为准，不看占用率；CPU 看持续状态，单次峰值不算异常；磁盘是存储压力，并只读引用空间分析的统计结果。运行时间与核心数不参与健康扣分。"_qs};
    for (const QVariant &card : evidenceCards()) {
        for (const char *line : {"duration", "canSolveLine", "cannotSolveLine", "targetLine"})
            opened.append(card.toMap().value(QString::fromLatin1(line)).toString());
    }
    expectReadable("overview opened", opened);
    savePicture(QStringLiteral("overview-accessibility-1-opened.png"));
}

TEST_F(OverviewAccessibilityEndToEndTest, TabReachesEveryControlInReadingOrderAndReturnActsOnIt)
{
    // The window opened with the keyboard on its first control; the round starts there.
    ASSERT_EQ(labelOf(window()->activeFocusItem()).toStdString(), "sectionRow-overview");
    const QStringList stops = tabRound(
        {labelOf(window()->activeFocusItem())}, 30, labelOf, [](QQuickItem *stop, const QString &label) {
            QQuickItem *ring = QmlTestHarness::findItem(stop, QStringLiteral("focusRing"));
            EXPECT_TRUE(ring && ring->isVisible()) << "no ring on " << label.toStdString();
            EXPECT_TRUE(FocusScroller::isInView(stop)) << label.toStdString() << " is out of view";
        });
    QStringList expected{u"sectionRow-overview"_qs, u"sectionRow-cleanup"_qs,   u"sectionRow-uninstaller"_qs,
                         u"sectionRow-settings"_qs, u"operationHistoryEntry"_qs, u"refreshButton"_qs,
                         u"评分依据"_qs};
    for (const QVariant &card : evidenceCards())
        expected.append(card.toMap().value(QStringLiteral("category")).toString() + u"：判断依据与限制");
    expected.append(u"指标说明"_qs);
    EXPECT_EQ(walkLabels(stops), walkLabels(expected));

    // Return opens the focused disclosure, and closes it again.
    QQuickItem *limits = disclosureToggles().at(1);
    limits->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(limits->property("expanded").toBool());
    savePicture(QStringLiteral("overview-accessibility-2-opened-by-return.png"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(limits->property("expanded").toBool());

    // Return on "立即刷新" takes one more sample.
    const qsizetype points = model()->trends().cpu.size();
    item("refreshButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model()->trends().cpu.size() == points + 1; }, 20000));
}

} // namespace

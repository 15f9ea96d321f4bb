/*
 * Loads the dashboard's card, trend and reminder views in a real QML window and checks what they
 * show and how they react. Data is prepared by the C++ text classes, handed over as properties,
 * and then read back from child items found by object name. Clicks go through the window, and
 * pictures are saved along the way at the states of interest. The fixture owns the QML harness and
 * keeps a plain pointer to the view on show, so a test has to show something before it looks up
 * items.
 */
#include "AccessibilityPreferences.h"
#include "ChineseLocale.h"
#include "HealthScreenTestSupport.h"
#include "QmlTestHarness.h"
#include "SystemHealthEvidenceCardTexts.h"
#include "SystemHealthEvidenceCards.h"
#include "SystemHealthReminderPanelTexts.h"
#include "SystemHealthTrendChart.h"
#include "TestPictures.h"
#include "WidgetScreenSupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The time of the sample is fixed, because the evidence card test expects to read exactly
// 09:05:07.
SystemHealthSample viewsSample()
{
    return healthScreenSample(QDateTime(QDate(2024, 5, 3), QTime(9, 5, 7), QTimeZone::systemTimeZone()));
}

// Points are five seconds apart, so a short series stays within one minute and its summary names
// 09:00 as both earliest and latest.
QList<SystemHealthTrendPoint> viewsTrendPoints(const QList<double> &values)
{
    const QDateTime first(QDate(2024, 5, 3), QTime(9, 0), QTimeZone::systemTimeZone());
    QList<SystemHealthTrendPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({first.addSecs(5 * i), values[i]});
    return points;
}

SystemHealthReminder viewsReminder(SystemHealthReminderKind kind, const char16_t *title)
{
    return {kind, QString::fromUtf16(title), QStringLiteral("已持续 60 秒"), HealthToolTarget::evidenceCard,
            QDateTime::currentDateTimeUtc()};
}

// Shows one view (`source`, a single object without nested braces) 20 pt inside a dark backdrop, as a
// screen shows it, with the given properties; returns the view.
QObject *showOnBackdrop(QmlTestHarness &qml, const char *source, const QVariantMap &properties, QSize size)
{
    QByteArray view(source);
    // The replacement applies to every opening brace, which is why the source may hold just one
    // object: a nested one would receive the same id and position. The id is what the alias in the
    // backdrop refers to.
    view.replace("{", "{ id: subject; x: 20; y: 20; ");
    QObject *backdrop = qml.create("import QtQuick\nimport Mirelune.Health\nRectangle { color: \"#14112a\"\n"
                                   "property alias subject: subject\n" +
                                       view + "\n}",
                                   {}, size);
    if (!backdrop)
        return nullptr;
    QObject *subject = backdrop->property("subject").value<QObject *>();
    // The properties go to the view and not to the backdrop. setProperty does not fail on a name
    // the view lacks but adds a dynamic property, so a misspelt key shows up only as a view
    // without its data.
    for (auto property = properties.cbegin(); property != properties.cend(); ++property)
        subject->setProperty(property.key().toUtf8().constData(), property.value());
    // Delivers what the new properties have queued before the caller inspects the view.
    QCoreApplication::processEvents();
    return subject;
}

// Members are destroyed in reverse order, so the harness goes before the locale object that its
// views were shown under. The root pointer owns nothing.
class SystemHealthDashboardViewsScreenTest : public ::testing::Test
{
protected:
    ~SystemHealthDashboardViewsScreenTest() override
    {
        // The preference belongs to a process-wide instance. Resetting it in the destructor keeps
        // it from reaching the next test, even when an assertion ends a test halfway.
        AccessibilityPreferences::instance()->setReduceTransparency(false);
    }

    QObject *show(const char *source, const QVariantMap &properties, QSize size)
    {
        m_root = showOnBackdrop(m_qml, source, properties, size);
        // An expectation lets the function return the null pointer, and the calling test then
        // stops at its own assertion.
        EXPECT_NE(m_root, nullptr);
        return m_root;
    }
    QQuickItem *item(const char *objectName) const
    {
        return QmlTestHarness::findItem(m_root, QString::fromLatin1(objectName));
    }
    void savePicture(const char16_t *name) { saveHealthPicture(m_qml, QString::fromUtf16(name)); }

    ChineseLocale m_chinese;
    QmlTestHarness m_qml;
    QObject *m_root = nullptr;
};

} // namespace

TEST_F(SystemHealthDashboardViewsScreenTest,
       TheEvidenceCardShowsValueAndStepFirstAndOnlyTheReadOnlyWordInBold)
{
    const HealthEvidenceCard card = SystemHealthEvidenceCards::storage(
        viewsSample(), StoragePressureLevel::ample, SpaceAnalysisLink::none());
    // The checks for bold text below would prove nothing if the card's basis had no marked word.
    ASSERT_TRUE(card.evidence.basis.contains(u"**只读**"));
    ASSERT_TRUE(show("SystemHealthEvidenceCardView { width: 420 }",
                     {{QStringLiteral("card"), SystemHealthEvidenceCardTexts::toVariantMap(card)}},
                     QSize(460, 520)));
    EXPECT_EQ(item("updatedTime")->property("text").toString(), u"09:05:07");
    EXPECT_EQ(item("measuredValue")->property("text").toString(), card.evidence.value);
    QQuickItem *basis = item("basisLine");
    ASSERT_NE(basis, nullptr);
    EXPECT_FALSE(basis->isVisible()) << "the limits start collapsed";

    clickHealthItem(m_qml.window(), item("disclosureHeader"));
    // The line need not appear at once after the click, so its visibility is polled for up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return basis->isVisible(); }, 5000));
    // The search starts at the basis line and not at the card, so that it finds this line's own
    // value.
    QQuickItem *basisValue = QmlTestHarness::findItem(basis, QStringLiteral("lineValue"));
    ASSERT_NE(basisValue, nullptr);
    // 4 is the number of Text.StyledText in QML, and the 0 used further down is Text.PlainText.
    EXPECT_EQ(basisValue->property("textFormat").toInt(), 4) << "the basis is styled text";
    EXPECT_TRUE(basisValue->property("text").toString().contains(u"<b>只读</b>"));
    EXPECT_FALSE(basisValue->property("text").toString().contains(u"**"));
    // Every other text of the card is plain text.
    basisValue->setProperty("textFormat", 0);
    WidgetScreenSupport::expectOnlyPlainText(m_root);
    // Styled text is restored before the picture is saved, which would otherwise show the tags as
    // letters.
    basisValue->setProperty("textFormat", 4);
    EXPECT_NE(WidgetScreenSupport::findText(m_root, QStringLiteral("落点：空间清理")), nullptr);
    savePicture(u"health-evidence-card-expanded.png");
}

TEST_F(SystemHealthDashboardViewsScreenTest, UnderReduceTransparencyOnlyTheEvidenceCardTurnsSolid)
{
    const QVariantMap card =
        SystemHealthEvidenceCardTexts::toVariantMap(SystemHealthEvidenceCards::memory(viewsSample()));
    // All three views stand in one scene, so a single switch of the preference reaches them
    // together and their reactions can be compared.
    m_root =
        m_qml.create("import QtQuick\nimport Mirelune.Health\n"
                     "Rectangle { id: root; color: \"#14112a\"; property var card\n"
                     "Column { x: 20; y: 20; width: 420; spacing: 12\n"
                     "SystemHealthEvidenceCardView { objectName: \"card\"; width: 420; card: root.card }\n"
                     "SystemHealthTrendSection { objectName: \"trend\"; width: 420; series: \"cpu\" }\n"
                     "SystemHealthReminderPanel { objectName: \"panel\"; width: 420 } } }",
                     {{QStringLiteral("card"), card}}, QSize(460, 640));
    ASSERT_NE(m_root, nullptr);
    // The colours are looked up afresh on each call, which lets the same lambda serve before and
    // after the switch.
    const auto colours = [&] {
        return QList<QColor>{item("card")->property("color").value<QColor>(),
                             item("trend")->property("color").value<QColor>(),
                             item("panel")->property("color").value<QColor>()};
    };
    const QList<QColor> glass = colours();
    savePicture(u"health-views-glass.png");

    AccessibilityPreferences::instance()->setReduceTransparency(true);
    // No events are processed between the switch and this reading, so the card's colour has to
    // change at once; a gradual transition would fail the comparison below.
    const QList<QColor> solid = colours();
    EXPECT_EQ(solid[0], QColor::fromRgbF(0.025f, 0.035f, 0.09f, 1));
    EXPECT_NE(solid[0], glass[0]);
    EXPECT_EQ(solid[1], glass[1]);
    EXPECT_EQ(solid[2], glass[2]);
    savePicture(u"health-views-reduce-transparency.png");
}

TEST_F(SystemHealthDashboardViewsScreenTest, ATrendCardDrawsFromThreePointsAndOtherwiseSaysWhyNot)
{
    // Whether there are enough points is passed in as a property and not worked out here from the
    // list, so each row has to keep the two in agreement.
    const struct
    {
        QList<double> values;
        bool enough;
        const char16_t *picture;
    } rows[]{
        {{0.2, 0.8}, false, u"health-trend-two-points.png"},
        {{0.2, 0.8, 0.5}, true, u"health-trend-three-points.png"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.values.size());
        // Each row gets a harness of its own, so the second picture and its checks start from a
        // fresh window.
        QmlTestHarness qml;
        QObject *root = showOnBackdrop(
            qml, "SystemHealthTrendSection { width: 332; series: \"cpu\" }",
            {{QStringLiteral("points"), SystemHealthTrendChart::toVariantList(viewsTrendPoints(row.values))},
             {QStringLiteral("hasEnoughPoints"), row.enough}},
            QSize(372, 200));
        ASSERT_NE(root, nullptr);
        QQuickItem *chart = QmlTestHarness::findItem(root, QStringLiteral("trendChart"));
        QQuickItem *notice = QmlTestHarness::findItem(root, QStringLiteral("shortageNotice"));
        ASSERT_TRUE(chart && notice);
        EXPECT_EQ(chart->isVisible(), row.enough);
        EXPECT_EQ(notice->isVisible(), !row.enough);
        if (row.enough) {
            // The chart fills the card's content width (332 − 32) at 64 pt.
            EXPECT_EQ(chart->height(), 64);
            // With 300 pt of width the three points fall at 0, 150 and 300. The lowest value, 0.2,
            // lies on the bottom edge at 64, the highest, 0.8, at 0, and 0.5 halfway at 32.
            const QVariantList path = root->property("chartPoints").toList();
            ASSERT_EQ(path.size(), 3);
            EXPECT_EQ(path[0].toPointF(), QPointF(0, 64));
            EXPECT_EQ(path[1].toPointF(), QPointF(150, 0));
            EXPECT_EQ(path[2].toPointF(), QPointF(300, 32));
            EXPECT_EQ(root->property("summary").toString(),
                      u"共 3 个点，最早 09:00，最新 09:00；最新值 0.50");
        } else {
            EXPECT_EQ(notice->property("text").toString(), u"数据不足，暂不显示趋势");
        }
        saveHealthPicture(qml, QString::fromUtf16(row.picture));
        WidgetScreenSupport::expectOnlyPlainText(root);
    }
}

TEST_F(SystemHealthDashboardViewsScreenTest,
       TheReminderPanelIsEmptyOrListsRowsByIndexAndReportsTheDismissedOne)
{
    ASSERT_TRUE(show("SystemHealthReminderPanel { width: 520 }", {}, QSize(560, 320)));
    EXPECT_EQ(item("enabledLine")->property("text").toString(), u"已开启 0 / 4 类");
    EXPECT_TRUE(item("emptyNotice")->isVisible());
    savePicture(u"health-reminder-panel-empty.png");

    // Two reminders of one kind share an identity; each still has its own row.
    const QList<SystemHealthReminder> reminders{
        viewsReminder(SystemHealthReminderKind::sustainedCPU, u"持续高负载提醒"),
        viewsReminder(SystemHealthReminderKind::battery, u"电池状态提醒"),
        viewsReminder(SystemHealthReminderKind::sustainedCPU, u"持续高负载提醒")};
    // The reminders arrive after the panel is on show, so the notice, the count and the rows must
    // all follow a change of property.
    m_root->setProperty("reminders", SystemHealthReminderPanelTexts::toVariantList(reminders));
    // The number of enabled kinds is independent of the number of rows: two kinds here, three
    // reminders.
    m_root->setProperty("enabledKindCount", 2);
    // The signal is declared in QML and the root is known only as a QObject, so it is named by its
    // text signature; there is no member pointer to connect to.
    QSignalSpy dismissed(m_root, SIGNAL(dismissRequested(int)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(item("emptyNotice")->isVisible());
    EXPECT_EQ(item("enabledLine")->property("text").toString(), u"已开启 2 / 4 类");
    QList<QQuickItem *> buttons;
    // The three buttons share one object name, so the whole item tree is walked to gather them
    // all. The lambda receives itself as an argument because it cannot call itself by name.
    const auto collect = [&](auto &&self, QQuickItem *parent) -> void {
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == u"dismissButton")
                buttons.append(child);
            self(self, child);
        }
    };
    collect(collect, qobject_cast<QQuickItem *>(m_root));
    ASSERT_EQ(buttons.size(), 3);
    savePicture(u"health-reminder-panel-rows.png");

    // The third row has the same kind and title as the first, so only a report by index can tell
    // them apart; the expected argument is 2.
    clickHealthItem(m_qml.window(), buttons[2]);
    ASSERT_EQ(dismissed.size(), 1);
    EXPECT_EQ(dismissed.front().front().toInt(), 2);
    WidgetScreenSupport::expectOnlyPlainText(m_root);
}

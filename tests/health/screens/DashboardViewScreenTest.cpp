/*
 * Renders the real dashboard page offscreen and checks what a user would see, saving a picture of
 * most states on the way. The page is bound to a health model with a scripted sampler: a test
 * publishes samples, the model updates, and the test reads texts and counts back from items found
 * by object name. A shown page registers as a consumer and takes a pass at once, so tests that
 * count trend points first wait for that pass to settle. Layout needs several frames, which the
 * scrolling helper allows for.
 */
#include "AccessibilityPreferences.h"
#include "DashboardPagePresenter.h"
#include "FrameCounter.h"
#include "HealthScreenTestSupport.h"
#include "MenuPanelHealthHarness.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"
#include "WidgetScreenSupport.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every text is plain but an evidence card's basis, which shows its marked words in bold.
void expectPlainTextOutsideTheBasis(QObject *object, bool insideBasis = false)
{
    // Children that are not visual items end the recursion.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return;
    // Once set, the flag is passed down, so all texts nested in a basis line are exempt.
    insideBasis = insideBasis || item->objectName() == u"basisLine"_qs;
    // The types are matched by class name because Qt Quick's text classes are not part of its
    // public headers.
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        EXPECT_TRUE(insideBasis || item->property("textFormat").toInt() == Qt::PlainText)
            << item->property("text").toString().toStdString();
    }
    for (QQuickItem *child : item->childItems())
        expectPlainTextOutsideTheBasis(child, insideBasis);
}

// The dashboard page offscreen over a real health model with a scripted sampler.
class DashboardViewScreenTest : public ::testing::Test
{
protected:
    // The preference is a process-wide singleton. Resetting it here also covers a test that left
    // early through a failed ASSERT.
    ~DashboardViewScreenTest() override
    {
        AccessibilityPreferences::instance()->setReduceTransparency(false);
    }

    QObject *showPage(QSize size = QSize(1180, 900))
    {
        // The page is transparent; in the window it lies on the dark backdrop.
        m_page =
            m_qml.create("import QtQuick\nimport Mirelune.Health\n"
                         "DashboardView { Rectangle { z: -1; anchors.fill: parent; color: \"#070916\" } }\n",
                         {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_health.model())},
                          {QStringLiteral("settings"), QVariant::fromValue(m_health.settings())}},
                         size);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. Callers have to
        // check for null themselves.
        EXPECT_NE(m_page, nullptr);
        return m_page;
    }

    // Shows the page and waits for the pass its registration takes at once, so that the passes a
    // test publishes afterwards are the only ones that follow.
    QObject *showSettledPage()
    {
        if (!showPage())
            return nullptr;
        // Exactly one trend point is awaited, so this works only for the first page of a test.
        // After further passes the count is higher and the wait would run into its timeout.
        const bool settled = QTest::qWaitFor(
            [&] { return m_health.model()->trends().cpu.size() == 1 && !m_health.model()->isSampling(); }, 10000);
        EXPECT_TRUE(settled);
        return settled ? m_page : nullptr;
    }

    QQuickItem *item(const char *objectName) const
    {
        return QmlTestHarness::findItem(m_page, QString::fromLatin1(objectName));
    }
    QString text(const char *objectName) const
    {
        QQuickItem *found = item(objectName);
        return found ? found->property("text").toString() : QString();
    }
    // A missing section gives -1, so a test that expects 0 cards does not pass merely because the
    // section was not found.
    int count(const char *section) const
    {
        return item(section) ? item(section)->property("count").toInt() : -1;
    }
    DashboardPagePresenter *presenter() const
    {
        return m_page ? m_page->property("presenter").value<DashboardPagePresenter *>() : nullptr;
    }

    // Scrolls the page so that the named part starts near the top. The page settles its layout over
    // more than one frame after a pass: it scrolls again until the part stands still from one frame
    // to the next.
    void scrollTo(const char *objectName)
    {
        // Returns void so that the ASSERT below can be used; after a failed one the caller goes
        // on.
        QQuickItem *scroller = item("dashboardScroller");
        QQuickItem *target = item(objectName);
        ASSERT_TRUE(scroller && target) << objectName;
        const FrameCounter frames(m_qml.window());
        int seen = frames.frames();
        // No part is expected at -1, so the first frame does not count as settled and at least two
        // frames are compared.
        qreal last = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Measured in the content's coordinates, which do not change with the scroll position.
            const qreal top =
                target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF()).y();
            // The furthest scroll position, or 0 when the content is shorter than the view. With
            // content 2000 high in a view of 900 it is 1100: a part at 500 scrolls to 476 and
            // appears 24 below the top edge, while a part at 1500 stops at 1100.
            const qreal bottom =
                std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
            scroller->setProperty("contentY", std::clamp(top - 24, 0.0, bottom));
            // Asks for another frame. An idle scene draws none, and the frame count below would
            // then never move.
            m_qml.window()->update();
            // Positions are compared only across drawn frames, because two readings within one
            // frame would agree without saying anything about the layout.
            if (frames.frames() == seen)
                return false;
            seen = frames.frames();
            // Measured against the visible area this time, so it reflects both the layout and the
            // scroll just set.
            const qreal now = target->mapToItem(scroller, QPointF()).y();
            const bool settled = now == last;
            last = now;
            return settled;
        })) << objectName;
    }

    // Stops at the first sample that fails to arrive. With times at 0 nothing is published and the
    // result is true.
    bool publish(const SystemHealthSample &sample, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            if (!m_health.publish(sample))
                return false;
        return true;
    }

    // Each saved state also has its text formats checked, so new pictures bring that check with
    // them.
    void savePicture(const QString &name)
    {
        saveHealthPicture(m_qml, name + u".png"_qs);
        expectPlainTextOutsideTheBasis(m_page);
    }

    // Declared before the QML harness, so it is destroyed after it and the models outlive the
    // harness showing them.
    MenuPanelHealthHarness m_health;
    QmlTestHarness m_qml;
    QObject *m_page = nullptr;
};

} // namespace

TEST_F(DashboardViewScreenTest, BeforeTheFirstSampleThePageWaitsWithAnEmptyGrid)
{
    // Shown, the page registers and its first sample is held off.
    m_health.sampler().hold();
    ASSERT_TRUE(showPage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_health.sampler().heldCount() == 1; }, 10000));
    ASSERT_NE(presenter(), nullptr);
    EXPECT_EQ(m_health.model()->consumers(), QList{presenter()->consumer()});
    EXPECT_EQ(text("statusLine"), u"正在读取本机指标…"_qs);
    EXPECT_EQ(count("evidenceSection"), 0);
    // The trend sections are there without any data, unlike the evidence cards.
    EXPECT_EQ(count("trendSection"), 4);
    // A sample is being taken: the refresh button waits.
    EXPECT_FALSE(item("refreshButton")->isEnabled());
    savePicture(u"dashboard-before-first-sample"_qs);
    m_health.sampler().release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("refreshButton")->isEnabled(); }, 10000));
}

TEST_F(DashboardViewScreenTest, LaptopAndDesktopShowFourCardsAndTheTimeOfTheirSample)
{
    // The laptop row has a battery and the desktop row has none, yet both show four cards. The
    // width decides the columns: three at 1180 and two at 760.
    const struct
    {
        const char *picture;
        std::optional<BatterySnapshot> battery;
        QSize size;
        int columns;
    } rows[] = {
        {"dashboard-laptop", BatterySnapshot{0.64, false, std::nullopt}, QSize(1180, 900), 3},
        {"dashboard-desktop", std::nullopt, QSize(760, 900), 2},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = healthScreenSample();
        sample.battery = row.battery;
        // The settled variant would not do here: by the second row the model holds more than the
        // single trend point it waits for.
        ASSERT_TRUE(showPage(row.size));
        ASSERT_TRUE(publish(sample));
        const QDateTime capturedAt = m_health.model()->sample()->capturedAt;
        EXPECT_EQ(text("statusLine"), u"关键指标来自本机 · 更新于 "_qs +
                                          capturedAt.toLocalTime().time().toString(u"HH:mm:ss"_qs));
        EXPECT_EQ(count("evidenceSection"), 4) << row.picture;
        EXPECT_EQ(item("evidenceSection")->property("columnCount").toInt(), row.columns) << row.picture;
        EXPECT_EQ(text("scoreText"), QString::number(m_health.model()->healthScore()));
        // A page shown in place of another: only the new one counts.
        EXPECT_EQ(m_health.model()->consumers(), QList{presenter()->consumer()}) << row.picture;
        savePicture(QString::fromLatin1(row.picture));
    }
}

TEST_F(DashboardViewScreenTest, WorstCaseScoresFortyFiveAndListsItsRemindersUntilDismissed)
{
    for (const SystemHealthReminderKind kind :
         {SystemHealthReminderKind::memoryPressure, SystemHealthReminderKind::battery})
        m_health.model()->setReminderEnabled(true, kind);
    // The preferences change asynchronously, so both kinds must have arrived before the samples
    // that should raise them.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_health.model()->preferences().enabledKinds().size() == 2; }, 10000));
    ASSERT_TRUE(showSettledPage());
    SystemHealthSample worst = healthScreenSample();
    worst.memoryPressure = MemoryPressureLevel::critical;
    worst.network.isConnected = false;
    worst.cpuLoad = 0.97;
    worst.volumeFreeBytes = 20'000'000'000;
    worst.battery = BatterySnapshot{0.12, false, std::nullopt};
    // Three minutes of critical memory pressure, then six readings within a minute, which make the
    // processor load sustained.
    m_health.sampler().setStep(60'000);
    // Four samples one minute apart span three minutes, since only the gaps between them count.
    ASSERT_TRUE(publish(worst, 4));
    m_health.sampler().setStep(5'000);
    ASSERT_TRUE(publish(worst, 6));
    EXPECT_EQ(m_health.model()->healthScore(), 45);
    EXPECT_EQ(text("scoreText"), u"45"_qs);
    EXPECT_EQ(presenter()->enabledReminderKindCount(), 2);
    // The processor load is high as well, but its reminder kind is not enabled, so two reminders
    // remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter()->reminders().size() == 2; }, 10000));
    savePicture(u"dashboard-worst-case"_qs);
    scrollTo("trendSection");
    savePicture(u"dashboard-worst-case-reminders"_qs);

    // Ignoring one row removes every reminder of its kind, and nothing else.
    const QList<SystemHealthReminder> before = m_health.model()->reminders();
    const SystemHealthReminderKind kind = before.front().kind;
    // Sends the panel's own signal with row 0, as dismissing the first row would. The call is
    // direct within one thread, so the lists can be compared right after it.
    QMetaObject::invokeMethod(item("reminderPanel"), "dismissRequested", Q_ARG(int, 0));
    QList<SystemHealthReminder> expected;
    for (const SystemHealthReminder &reminder : before)
        if (reminder.kind != kind)
            expected.append(reminder);
    // Guards the comparison below: with nothing left over, it could not show that other kinds
    // survive.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(m_health.model()->reminders(), expected);
    EXPECT_EQ(presenter()->reminders().size(), expected.size());
}

TEST_F(DashboardViewScreenTest, TrendCardsDrawFromTheThirdPoint)
{
    ASSERT_TRUE(showSettledPage());
    for (const int points : {2, 3}) {
        // Publishes only the missing points. The settled page starts with one, so each round adds
        // a single sample: 2 - 1 and then 3 - 2.
        ASSERT_TRUE(publish(healthScreenSample(), points - int(m_health.model()->trends().cpu.size())));
        const QVariantList sections = presenter()->trendSections();
        ASSERT_EQ(sections.size(), 4);
        EXPECT_EQ(sections.front().toMap().value(u"hasEnoughPoints"_qs).toBool(), points == 3) << points;
        scrollTo("trendSection");
        savePicture(u"dashboard-trends-%1-points"_qs.arg(points));
    }
}

TEST_F(DashboardViewScreenTest, ReduceTransparencyFillsTheScoreCardOpaque)
{
    ASSERT_TRUE(showSettledPage());
    ASSERT_TRUE(publish(healthScreenSample()));
    const QColor material = item("scoreCard")->property("color").value<QColor>();
    // Switched while the page is open, so the card's colour has to follow the preference without
    // the page being built again.
    AccessibilityPreferences::instance()->setReduceTransparency(true);
    const QColor solid = item("scoreCard")->property("color").value<QColor>();
    EXPECT_NE(solid, material);
    EXPECT_EQ(solid.alphaF(), 1.0);
    savePicture(u"dashboard-reduce-transparency"_qs);
}

TEST_F(DashboardViewScreenTest, ANewSampleUpdatesTheCardsInPlaceAndAnOpenedCardStaysOpen)
{
    ASSERT_TRUE(showSettledPage());
    SystemHealthSample sample = healthScreenSample();
    ASSERT_TRUE(publish(sample));
    // A QPointer turns null when its item is destroyed. If the cards were rebuilt for the new
    // sample, the check after the second publish would notice.
    QPointer<QQuickItem> disclosure = item("limitsDisclosure");
    ASSERT_NE(disclosure, nullptr);
    disclosure->setProperty("isExpanded", true);

    sample.cpuLoad = 0.61;
    ASSERT_TRUE(publish(sample));
    ASSERT_FALSE(disclosure.isNull());
    EXPECT_TRUE(disclosure->property("isExpanded").toBool());
    EXPECT_EQ(count("evidenceSection"), 4);
    // The processor card shows the new load in the same place.
    EXPECT_NE(WidgetScreenSupport::findText(m_page, u"当前负载 61% · 采样中"_qs), nullptr);
    savePicture(u"dashboard-opened-card"_qs);
}

TEST_F(DashboardViewScreenTest, AWindowClosedToTheTrayOrMinimisedStopsSamplingUntilShownAgain)
{
    ASSERT_TRUE(showSettledPage());
    QQuickWindow *window = m_qml.window();
    // Taken while the page is visible. Being equal to it later means that the page comes back with
    // the same identity and not as a new consumer.
    const QList expected{presenter()->consumer()};
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one list.
    for (const auto hide : {+[](QQuickWindow *w) { w->hide(); }, +[](QQuickWindow *w) { w->showMinimized(); }}) {
        hide(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_health.model()->consumers().isEmpty(); }, 5000))
            << "a page nobody sees is no consumer";
        // Undoes both ways of hiding, so the second round starts from a visible window again.
        window->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_health.model()->consumers() == expected; }, 5000));
    }
}

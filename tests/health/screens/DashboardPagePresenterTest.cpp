/*
 * Drives the dashboard's presenter without any QML, over a health model with a scripted sampler
 * and a space analysis model whose scans the test finishes by hand. Showing a page registers it as
 * a sampling consumer, which triggers a pass, and the tests follow this through the sampler's call
 * count and the model's consumer list. The analysis reaches the storage card through two provider
 * functions that read the results model live. The health harness and the results are shared by all
 * presenters of a test, and they outlive them.
 */
#include "DashboardPagePresenter.h"
#include "MenuPanelHealthHarness.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"

#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Written into each outcome made by show(), so a digest that contains the finish time can be
// compared as a whole.
const QDateTime dashboardFinishedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC);

// The real results model over a scanner the test answers, with a large-file threshold of one byte
// unless a row says otherwise.
class DashboardResults
{
public:
    // At a threshold of one byte each file of the tests counts as large.
    DashboardResults() { model->setLargeFileMinimumBytes(1); }

    // The scan stays in the scanning phase until the test calls finish on the scanner.
    void start() { model->startScan({{u"s"_qs, u"/s"_qs, SpaceAnalysisScopeSource::chosenDirectory}}); }

    // Scans and finishes with an outcome of files of these sizes under /s.
    bool show(const QList<qint64> &fileBytes, bool cancelled = false)
    {
        // Returns true once the model has left the scanning phase, whether finished or cancelled,
        // and false after ten seconds without that.
        start();
        SpaceAnalysisOutcomeBuilder builder;
        builder.scope(u"/s"_qs).cancelled(cancelled).adjustSummary(
            [](SpaceAnalysisScanSummary &summary) { summary.finishedAt = dashboardFinishedAt; });
        for (qsizetype i = 0; i < fileBytes.size(); ++i)
            builder.entry(u"/s/f%1"_qs.arg(i), fileBytes[i]);
        // Answers the newest scan, the one started above, which lets a test call show() repeatedly
        // on the same model.
        scanner->finish(qsizetype(scanner->calls.size()) - 1, builder.build());
        return QTest::qWaitFor([&] { return model->phaseId() != u"scanning"_qs; }, 10000);
    }

    // Must stay before the model, whose initializer uses it; members are initialized in the order
    // of declaration.
    std::shared_ptr<SpaceAnalysisGatedScanner> scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    // Held by pointer so that a test can destroy the model while provider functions made from it
    // are still around.
    std::unique_ptr<SpaceAnalysisResultsViewModel> model =
        std::make_unique<SpaceAnalysisResultsViewModel>(scanner, nullptr);
};

class DashboardPagePresenterTest : public ::testing::Test
{
protected:
    DashboardPagePresenterTest() { attach(m_presenter); }

    // Hands over plain pointers without ownership. A second presenter attached here works on the
    // same models as the first.
    void attach(DashboardPagePresenter &presenter)
    {
        presenter.setViewModel(m_health.model());
        presenter.setSettings(m_health.settings());
        presenter.setSpaceAnalysisResults(m_results.model.get());
    }

    // Waits for an exact number of sampler calls with no pass running. If more passes than
    // expected have already happened, the count can no longer match and the result is false after
    // ten seconds.
    bool sampledTimes(int calls)
    {
        return QTest::qWaitFor(
            [&] { return m_health.sampler().calls() == calls && !m_health.model()->isSampling(); }, 10000);
    }

    // Returns the storage card's basis text, or an empty string while the model has no such card.
    QString storageBasis()
    {
        for (const HealthEvidenceCard &card : m_health.model()->evidenceCards())
            if (card.id == u"storage"_qs)
                return card.evidence.basis;
        return {};
    }

    // The presenter is declared last, so it is destroyed first, while the models it points to
    // still exist.
    MenuPanelHealthHarness m_health;
    DashboardResults m_results;
    DashboardPagePresenter m_presenter;
};

} // namespace

TEST(DashboardSpaceAnalysisLink, DigestsTheCurrentOutcomeAndItsLargeFiles)
{
    DashboardResults results;
    EXPECT_EQ(SpaceAnalysisLink::from(*results.model), SpaceAnalysisLink::none());

    // The expected link lists, in order, whether there is a result, the total bytes, the number of
    // large files, their bytes and the finish time. For files of 1, 2 and 4 bytes at threshold 1
    // this gives 7 bytes in total and 3 large files with 7 bytes; at 4096 a file of 1000 bytes
    // adds to the total only.
    const struct
    {
        QList<qint64> fileBytes;
        bool cancelled;
        qint64 largeFileMinimum;
        SpaceAnalysisLink expected;
    } rows[] = {
        // A file below the threshold: a result without large files.
        {{1000}, false, 4096, {true, 1000, 0, 0, dashboardFinishedAt}},
        {{1, 2, 4}, false, 1, {true, 7, 3, 7, dashboardFinishedAt}},
        // A cancelled scan that left an outcome still has a result.
        {{2, 4}, true, 1, {true, 6, 2, 6, dashboardFinishedAt}},
    };
    for (const auto &row : rows) {
        results.model->setLargeFileMinimumBytes(row.largeFileMinimum);
        ASSERT_TRUE(results.show(row.fileBytes, row.cancelled));
        EXPECT_EQ(SpaceAnalysisLink::from(*results.model), row.expected) << row.fileBytes.size();
    }
    results.model->clearResult();
    EXPECT_EQ(SpaceAnalysisLink::from(*results.model), SpaceAnalysisLink::none());
}

TEST(DashboardSpaceAnalysisLink, ProvidersCountOnlyTheScanningPhaseAndNeverKeepTheModel)
{
    DashboardResults results;
    // Both functions are made once, before any scan, and called again in each phase, so they have
    // to read the model's current state at every call.
    const auto scanning = DashboardPagePresenter::scanningProvider(results.model.get());
    const auto link = DashboardPagePresenter::linkProvider(results.model.get());
    EXPECT_FALSE(scanning()); // idle
    results.start();
    EXPECT_TRUE(scanning());
    EXPECT_FALSE(link().hasResult);
    results.scanner->finish(0, SpaceAnalysisOutcomeBuilder().scope(u"/s"_qs).entry(u"/s/a"_qs, 4).build());
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.model->phaseId() == u"finished"_qs; }, 10000));
    EXPECT_FALSE(scanning());
    EXPECT_EQ(link().largeFileBytes, 4);
    results.start();
    results.model->cancelScan();
    // Index 1 is the second scan. cancelScan alone does not complete it here: the scanner still
    // has to answer, and only then does the test wait for the cancelled phase.
    results.scanner->finish(1, SpaceAnalysisOutcomeBuilder().scope(u"/s"_qs).cancelled().build());
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.model->phaseId() == u"cancelled"_qs; }, 10000));
    EXPECT_FALSE(scanning());

    // From here on the functions refer to a destroyed model, and they must answer as if no
    // analysis existed.
    results.model.reset();
    EXPECT_FALSE(scanning());
    EXPECT_EQ(link(), SpaceAnalysisLink::none());
}

TEST_F(DashboardPagePresenterTest, EachShownPageIsOneConsumerOfItsOwnAndItsProvidersOutliveIt)
{
    ASSERT_TRUE(m_results.show({1, 2, 4}));
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());
    m_presenter.setShown(true);
    EXPECT_EQ(m_presenter.consumer().kind, SystemHealthSamplingConsumer::Kind::dashboard);
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    ASSERT_TRUE(sampledTimes(1));
    // The storage card quotes the analysis through the installed provider.
    EXPECT_TRUE(storageBasis().contains(u"3 项"_qs)) << storageBasis().toStdString();

    // A page made anew gets another identity; leaving deregisters only its own.
    {
        // This presenter is destroyed while still shown, without setShown(false), so its
        // destructor has to take it out of the consumer list.
        DashboardPagePresenter other;
        attach(other);
        other.setShown(true);
        EXPECT_NE(other.consumer(), m_presenter.consumer());
        EXPECT_EQ(m_health.model()->consumers().size(), 2);
    }
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    m_presenter.setShown(false);
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());

    // Gone page, providers still installed: a later pass still sees the analysis, now of one file.
    ASSERT_TRUE(m_results.show({5}));
    const int calls = m_health.sampler().calls();
    // With no consumer registered nothing else starts a pass, so the test ticks the model itself.
    QCoro::Task<> pass = m_health.model()->tick();
    ASSERT_TRUE(sampledTimes(calls + 1));
    EXPECT_TRUE(storageBasis().contains(u"1 项"_qs)) << storageBasis().toStdString();
}

// The refresh id joins the automatic switch and the chosen interval. A change to either one
// activates the registration again, which takes one more pass, while the consumer's identity stays
// the same.
TEST_F(DashboardPagePresenterTest, RefreshSettingsChangedWhileShownRegisterAgainWithTheSameConsumer)
{
    m_presenter.setShown(true);
    ASSERT_TRUE(sampledTimes(1));
    EXPECT_EQ(m_health.settings()->dashboardRefreshTaskID(), u"true-automatic"_qs);
    m_health.settings()->setDashboardRefreshPreference(DashboardRefreshPreference::fiveMinutes);
    EXPECT_EQ(m_health.settings()->dashboardRefreshTaskID(), u"true-fiveMinutes"_qs);
    ASSERT_TRUE(sampledTimes(2));
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    // The refresh loop waits through the harness's sleep double, and five minutes show up there as
    // 300 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !m_health.sleep().requested().isEmpty() && m_health.sleep().requested().last() == 300; },
        10000));

    // Automatic refresh off: one more activation and pass, and no loop waits from then on.
    const qsizetype waits = m_health.sleep().requested().size();
    m_health.settings()->setAutoRefreshDashboard(false);
    // Third pass: one from showing the page and one for each of the two settings changes.
    ASSERT_TRUE(sampledTimes(3));
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_health.sleep().active() == 0; }, 10000));
    // The number of waits has not grown since automatic refresh was switched off, so the last
    // activation started no new loop.
    EXPECT_EQ(m_health.sleep().requested().size(), waits);
}

TEST_F(DashboardPagePresenterTest, RefreshTakesExactlyOneExtraPassAndNoneWhileSampling)
{
    // Switched off before the page is shown, so that no refresh loop can add passes to the count.
    m_health.settings()->setAutoRefreshDashboard(false);
    m_presenter.setShown(true);
    ASSERT_TRUE(sampledTimes(1));
    EXPECT_EQ(m_presenter.refreshAccessibleValue(), u"可以刷新"_qs);

    m_health.sampler().hold();
    m_presenter.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_health.sampler().heldCount() == 1; }, 10000));
    EXPECT_TRUE(m_presenter.isSampling());
    EXPECT_EQ(m_presenter.refreshAccessibleValue(), u"正在采样"_qs);
    // Asked for while the first refresh is still held. The count of 2 below is one pass from
    // showing and one from the first refresh.
    m_presenter.refresh();
    m_health.sampler().release();
    ASSERT_TRUE(sampledTimes(2));
    // Still one consumer: the refresh registers nothing.
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
}

// The presenter is never shown here, so it registers no consumer and the passes come from
// publish() alone.
TEST_F(DashboardPagePresenterTest, TextsAndSectionsFollowThePublishedState)
{
    EXPECT_FALSE(m_presenter.hasSample());
    EXPECT_EQ(m_presenter.statusLine(), u"正在读取本机指标…"_qs);
    EXPECT_TRUE(m_presenter.evidenceCards().isEmpty());

    // Two points and then three: the chart is drawn only from three on.
    for (const int points : {2, 3}) {
        // Fills up to the wanted number of points, so the second round builds on the points of the
        // first.
        while (m_health.model()->trends().cpu.size() < points)
            ASSERT_TRUE(m_health.publish(SystemHealthSample()));
        const QVariantList sections = m_presenter.trendSections();
        ASSERT_EQ(sections.size(), 4);
        QStringList order;
        for (const QVariant &section : sections)
            order.append(section.toMap().value(u"series"_qs).toString());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ(order, (QStringList{u"cpu"_qs, u"memoryPressure"_qs, u"network"_qs, u"disk"_qs}));
        const QVariantMap cpu = sections.first().toMap();
        EXPECT_EQ(cpu.value(u"points"_qs).toList().size(), points);
        EXPECT_EQ(cpu.value(u"hasEnoughPoints"_qs).toBool(), points == 3) << points;
    }

    const QDateTime capturedAt = m_health.model()->sample()->capturedAt;
    // The expected time is converted to local time like the shown one, so the test holds in any
    // time zone.
    EXPECT_EQ(m_presenter.statusLine(),
              u"关键指标来自本机 · 更新于 "_qs + capturedAt.toLocalTime().time().toString(u"HH:mm:ss"_qs));
    EXPECT_EQ(m_presenter.evidenceCards().size(), 4);
    EXPECT_EQ(m_presenter.scoreAccessibleLabel(), u"本机健康评分 %1 分"_qs.arg(m_presenter.healthScore()));
    EXPECT_EQ(m_presenter.scoreAccessibleValue(),
              u"您的电脑"_qs + m_health.model()->healthTitle() + u"。"_qs + m_health.model()->scoreBasis());
    EXPECT_EQ(m_presenter.cadenceLine(),
              u"采样节奏：%1（当前间隔 5 秒）"_qs.arg(m_health.model()->refreshReason()));
    EXPECT_EQ(m_presenter.cadenceAccessibleValue(),
              u"%1，当前间隔 5 秒"_qs.arg(m_health.model()->refreshReason()));
}

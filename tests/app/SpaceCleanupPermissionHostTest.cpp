#include "SpaceCleanupPermissionHost.h"

#include "InjectedApplicationActivation.h"
#include "InjectedPermissionProbe.h"
#include "InjectedSystemSettingsOpener.h"
#include "PermissionStatusViewModel.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"
#include "SpaceAnalysisResultsViewModel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString hostScope = u"/home/u/Downloads"_qs;

// The section's neighbours: the app-wide results model fed by a scanner the test answers, the
// app-wide permission model over a probe held in memory with its queries counted, the activation
// and the settings opener.
class SpaceCleanupPermissionHostTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (qsizetype i = 0; i < qsizetype(m_scanner->calls.size()); ++i)
            m_scanner->finish(i, nullptr);
    }

    std::unique_ptr<SpaceCleanupPermissionHost> makeHost()
    {
        return std::make_unique<SpaceCleanupPermissionHost>(&m_permissions, &m_results, m_activation,
                                                            m_opener);
    }

    // A finished scan with `unreadable` unreadable folders, cancelled or not; the count may be
    // adjusted to any value the summary can hold.
    void scan(qint64 unreadableCount, bool cancelled)
    {
        m_results.startScan({{u"下载"_qs, hostScope, SpaceAnalysisScopeSource::chosenDirectory}});
        m_scanner->finish(qsizetype(m_scanner->calls.size()) - 1,
                          SpaceAnalysisOutcomeBuilder()
                              .scope(hostScope, u"下载"_qs)
                              .entry(hostScope + u"/a.bin", 4096)
                              .cancelled(cancelled)
                              .adjustSummary([unreadableCount](SpaceAnalysisScanSummary &summary) {
                                  summary.unreadableDirectoryCount = qsizetype(unreadableCount);
                              })
                              .build());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_results.hasOutcome(); }));
    }

    std::shared_ptr<SpaceAnalysisGatedScanner> m_scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    SpaceAnalysisResultsViewModel m_results{m_scanner, nullptr};
    std::shared_ptr<InjectedPermissionProbe> m_probe = std::make_shared<InjectedPermissionProbe>();
    PermissionStatusViewModel m_permissions{m_probe};
    QSignalSpy m_queries{&m_permissions, &PermissionStatusViewModel::lastQueriedAtChanged};
    QSignalSpy m_coverageWrites{&m_permissions, &PermissionStatusViewModel::coverageChanged};
    std::shared_ptr<InjectedApplicationActivation> m_activation =
        std::make_shared<InjectedApplicationActivation>();
    std::shared_ptr<InjectedSystemSettingsOpener> m_opener =
        std::make_shared<InjectedSystemSettingsOpener>(false);
};

} // namespace

// A scan that ended while another section was shown is not lost: the coverage written when the
// section appears is that of the summary present then, followed by one re-check. Without a result
// the sentence is the same as at start.
TEST_F(SpaceCleanupPermissionHostTest, WritesTheSummaryPresentWhenTheSectionAppears)
{
    {
        std::unique_ptr<SpaceCleanupPermissionHost> host = makeHost();
        host->appear();
        EXPECT_EQ(m_permissions.coverage(), (PermissionCoverage{0, false, false}));
        EXPECT_EQ(m_permissions.coverage().summary(), PermissionCoverage().summary());
        EXPECT_EQ(m_queries.count(), 1);
    }
    scan(3, false);
    EXPECT_EQ(m_coverageWrites.count(), 1) << "nothing follows the summary while the section is away";

    std::unique_ptr<SpaceCleanupPermissionHost> host = makeHost();
    host->appear();
    EXPECT_EQ(m_permissions.coverage(), (PermissionCoverage{3, true, true}));
    EXPECT_EQ(m_queries.count(), 2);
    host->appear();
    EXPECT_EQ(m_queries.count(), 2) << "the section appears once";
}

// While shown, every change of the summary writes its coverage and starts one re-check; an outcome
// assignment that leaves the summary as it was writes nothing.
TEST_F(SpaceCleanupPermissionHostTest, FollowsEverySummaryChangeWithOneRecheck)
{
    std::unique_ptr<SpaceCleanupPermissionHost> host = makeHost();
    host->appear();
    const struct
    {
        qint64 unreadable;
        bool cancelled;
        PermissionCoverage coverage;
    } scans[] = {
        {5, false, {5, true, true}},
        {-4, false, {0, true, true}},
        {2, true, {2, true, false}},
        {0, true, {0, true, false}},
    };
    for (const auto &s : scans) {
        SCOPED_TRACE(s.unreadable);
        const qsizetype queries = m_queries.count();
        const bool replacesAnOutcome = m_results.hasOutcome();
        scan(s.unreadable, s.cancelled);
        EXPECT_EQ(m_permissions.coverage(), s.coverage);
        // Starting a scan drops the previous outcome, which is a change of its own.
        EXPECT_EQ(m_queries.count(), queries + (replacesAnOutcome ? 2 : 1));
    }

    const qsizetype queries = m_queries.count();
    m_results.clearResult();
    EXPECT_EQ(m_permissions.coverage(), (PermissionCoverage{0, false, false}));
    EXPECT_EQ(m_queries.count(), queries + 1);
    const qsizetype writes = m_coverageWrites.count();
    m_results.clearResult();
    EXPECT_EQ(m_coverageWrites.count(), writes);
    EXPECT_EQ(m_queries.count(), queries + 1);
}

// A refresh leaves the written coverage alone, and every return to the application re-checks once
// while the section is shown, and not after it is gone.
TEST_F(SpaceCleanupPermissionHostTest, RechecksOnEveryReturnWhileShown)
{
    scan(7, false);
    std::unique_ptr<SpaceCleanupPermissionHost> host = makeHost();
    host->appear();
    m_probe->setSnapshot({PermissionStatus::denied, PermissionStatus::granted});
    const qsizetype queries = m_queries.count();
    m_activation->setActive(false);
    m_activation->setActive(true);
    EXPECT_EQ(m_queries.count(), queries + 1);
    EXPECT_EQ(m_permissions.snapshot().fullDiskAccess, PermissionStatus::denied);
    EXPECT_EQ(m_permissions.coverage(), (PermissionCoverage{7, true, true}));

    host.reset();
    m_activation->setActive(false);
    m_activation->setActive(true);
    EXPECT_EQ(m_queries.count(), queries + 1);
}

// The notifications kind opens its one fixed address, once per request and without a fallback;
// Full Disk Access has no setting here, so it opens nothing and its row says so; an unknown kind
// opens nothing and says nothing. A refused notifications panel is said under its row until a later
// press opens it.
TEST_F(SpaceCleanupPermissionHostTest, OpensTheFixedAddressOfEachKindAndSaysWhatDidNotOpen)
{
    const QString noNotificationSettings =
        u"这台电脑上没有可以打开的系统设置程序，未能打开通知设置。请在桌面自带的设置程序中打开“通知”一页；"
        "提醒仍会显示在本应用内。"_qs;
    std::unique_ptr<SpaceCleanupPermissionHost> host = makeHost();
    QSignalSpy failures(host.get(), &SpaceCleanupPermissionHost::failureTextsChanged);
    host->openPermissionSettings(u"notifications"_qs);
    host->openPermissionSettings(u"fullDiskAccess"_qs);
    host->openPermissionSettings(u"FullDiskAccess"_qs);
    host->openPermissionSettings(QString());
    EXPECT_EQ(m_opener->openedAddresses(),
              QStringList{u"x-apple.systempreferences:com.apple.preference.notifications"_qs});
    EXPECT_EQ(m_queries.count(), 0);
    EXPECT_EQ(host->failureTexts(),
              (QVariantMap{{u"fullDiskAccess"_qs,
                            u"这台电脑没有“完全磁盘访问”这项设置，所以这里不打开任何程序；受保护目录能否读取，"
                            "取决于这些文件夹自身的访问权限。"_qs},
                           {u"notifications"_qs, noNotificationSettings}}));
    EXPECT_EQ(failures.count(), 2);

    // A later press that opens the notifications panel takes its sentence away.
    m_opener->setOpens(true);
    host->openPermissionSettings(u"notifications"_qs);
    EXPECT_FALSE(host->failureTexts().contains(u"notifications"_qs));
    EXPECT_TRUE(host->failureTexts().contains(u"fullDiskAccess"_qs));
}

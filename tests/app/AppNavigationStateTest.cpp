/*
 * Checks that navigation requests are counted as events rather than as changes of state, and that
 * the stored forms of sections and pages are matched exactly. A request updates the section and
 * the revision together, and one for the cleanup section also resets its page.
 */
#include "AppNavigationState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(AppNavigationState, StartsAtTheOverviewWithNoRequest)
{
    AppNavigationState navigation;
    EXPECT_EQ(navigation.requestedSection(), AppSection::overview);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::cleanableItems);
    EXPECT_EQ(navigation.requestRevision(), 0u);
}

TEST(AppNavigationState, EveryRequestCountsAndCleanupReturnsToItsFirstPage)
{
    AppNavigationState navigation;
    QSignalSpy revisions(&navigation, &AppNavigationState::requestRevisionChanged);

    navigation.request(AppSection::settings);
    // Asking for the section already requested still counts, so the revision reaches 2 and the
    // signal fires twice.
    navigation.request(AppSection::settings);
    EXPECT_EQ(navigation.requestedSection(), AppSection::settings);
    EXPECT_EQ(navigation.requestRevision(), 2u);
    EXPECT_EQ(revisions.count(), 2);

    navigation.setSpaceCleanupPage(SpaceCleanupPage::spaceAnalysis);
    // A request for another section must leave the chosen cleanup page alone; the reset belongs to
    // the cleanup request below.
    navigation.request(AppSection::settings);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::spaceAnalysis);
    navigation.request(AppSection::cleanup);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::cleanableItems);

    // From QML, by stored form; unknown identifiers change nothing.
    navigation.request(QStringLiteral("uninstaller"));
    EXPECT_EQ(navigation.requestedSection(), AppSection::uninstaller);
    const quint64 before = navigation.requestRevision();
    // The capital letter makes this an unknown form, so the revision stays at the value saved
    // above.
    navigation.request(QStringLiteral("Uninstaller"));
    EXPECT_EQ(navigation.requestRevision(), before);
}

TEST(AppSection, StoredFormsAreExactAndTitlesAreChinese)
{
    for (const char *bad : {"Overview", "cleanup ", "history", ""})
        EXPECT_FALSE(AppSections::fromStoredForm(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(SpaceCleanupPages::fromStoredForm(QStringLiteral("cleanup")));
    EXPECT_EQ(SpaceCleanupPages::fromStoredForm(QStringLiteral("spaceAnalysis")), SpaceCleanupPage::spaceAnalysis);

    QStringList labels;
    // Each section must survive the round trip through its stored form. The joined labels also pin
    // the order that all() returns.
    for (AppSection s : AppSections::all()) {
        EXPECT_EQ(AppSections::fromStoredForm(AppSections::storedForm(s)), s);
        labels << AppSections::title(s) + u'，' + AppSections::subtitle(s);
    }
    EXPECT_EQ(labels, (QStringList{u"本机状态，健康概览"_qs, u"空间清理，项目与分析"_qs, u"深度卸载，应用与残留"_qs,
                                   u"设置，偏好与权限"_qs}));
}

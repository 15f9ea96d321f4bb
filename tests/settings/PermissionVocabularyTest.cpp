/*
 * Pins the words of the permission screens and the rules behind the coverage sentence. Coverage is
 * tested from two sides: how a scan summary is turned into its three values, and how those values
 * select a sentence. The vocabulary tests send enumeration values to their stored words and back,
 * and compare titles and button texts literally.
 */
#include "ChineseLocale.h"
#include "PermissionCoverage.h"
#include "PermissionGuidance.h"
#include "PermissionStatus.h"
#include "SystemPermissionKind.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CoverageSentenceCase
{
    // The values stand for the number of unread directories, whether a scan result exists, and
    // whether that scan completed.
    PermissionCoverage coverage;
    QString sentence;
};

} // namespace

TEST(PermissionCoverage, ChoosesItsSentenceAndGroupsTheCount)
{
    ChineseLocale locale;
    // The choice goes in steps: no result comes first, then whether the scan completed, then
    // whether the count is zero. For example, 1234 with an unfinished scan names the count as
    // 1,234, while 0 with an unfinished scan drops that clause and keeps the advice to scan again.
    const CoverageSentenceCase cases[]{
        // Without a scan result the count and the completion are ignored.
        {{12, false, false}, QStringLiteral("尚未进行扫描，无法给出覆盖情况。")},
        {{0, false, true}, QStringLiteral("尚未进行扫描，无法给出覆盖情况。")},
        {{0, true, true}, QStringLiteral("已全部统计：本次扫描没有未能完成统计的目录。")},
        {{3, true, true},
         QStringLiteral("3 个目录未能完成统计；授权或调整访问条件后可重新扫描，覆盖情况以实际扫描结果为准。"
                        "回到本应用时会自动重新检测权限状态（也可点「重新检测」）。")},
        {{1234, true, true},
         QStringLiteral(
             "1,234 个目录未能完成统计；授权或调整访问条件后可重新扫描，覆盖情况以实际扫描结果为准。"
             "回到本应用时会自动重新检测权限状态（也可点「重新检测」）。")},
        {{1234, true, false},
         QStringLiteral("本次扫描未完成，1,234 个目录未能完成统计；重新扫描可获得完整覆盖情况。"
                        "回到本应用时会自动重新检测权限状态（也可点「重新检测」）。")},
        {{0, true, false},
         QStringLiteral("本次扫描未完成；重新扫描可获得完整覆盖情况。"
                        "回到本应用时会自动重新检测权限状态（也可点「重新检测」）。")},
    };
    for (const CoverageSentenceCase &row : cases) {
        SCOPED_TRACE(row.coverage.unreadableDirectoryCount);
        EXPECT_EQ(row.coverage.summary(), row.sentence);
    }
}

TEST(PermissionCoverage, StartsWithoutAScanResult)
{
    const PermissionCoverage coverage;
    // Completion starts as true although there is no result. This does not show in the sentence,
    // because a missing result is checked before completion.
    EXPECT_EQ(coverage, (PermissionCoverage{0, false, true}));
    EXPECT_EQ(coverage.summary(), QStringLiteral("尚未进行扫描，无法给出覆盖情况。"));
}

TEST(PermissionVocabulary, StoredWordsReadBackAndRefuseEverythingElse)
{
    // Looping over allCases means that a value added there is also checked for a stored word that
    // reads back.
    for (PermissionStatus status : allCases<PermissionStatus>())
        EXPECT_EQ(fromStoredForm<PermissionStatus>(storedForm(status)), status);
    for (SystemPermissionKind kind : allCases<SystemPermissionKind>())
        EXPECT_EQ(fromStoredForm<SystemPermissionKind>(storedForm(kind)), kind);
    EXPECT_EQ(allCases<SystemPermissionKind>(),
              (QList{SystemPermissionKind::fullDiskAccess, SystemPermissionKind::notifications}));
    // These words are near misses: a wrong capital, a word of the notification system that is not
    // a stored status, and a trailing space. Matching is exact, without trimming or folding case,
    // and both enumerations have to refuse all of them.
    for (const QString &word : {QStringLiteral("Granted"), QStringLiteral(""),
                                QStringLiteral("notDetermined"), QStringLiteral("fullDiskAccess ")}) {
        EXPECT_FALSE(fromStoredForm<PermissionStatus>(word).has_value()) << word.toStdString();
        EXPECT_FALSE(fromStoredForm<SystemPermissionKind>(word).has_value()) << word.toStdString();
    }
}

TEST(PermissionVocabulary, TitlesAndButtonsReadWordForWord)
{
    EXPECT_EQ(PermissionStatuses::title(PermissionStatus::granted), QStringLiteral("已授权"));
    EXPECT_EQ(PermissionStatuses::title(PermissionStatus::denied), QStringLiteral("未授权"));
    EXPECT_EQ(PermissionStatuses::title(PermissionStatus::unknown), QStringLiteral("无法确认"));
    EXPECT_EQ(SystemPermissionKinds::title(SystemPermissionKind::fullDiskAccess),
              QStringLiteral("读取受保护目录"));
    EXPECT_EQ(SystemPermissionKinds::title(SystemPermissionKind::notifications), QStringLiteral("发送提醒"));
    EXPECT_EQ(PermissionGuidance::requestButtonTitle(SystemPermissionKind::fullDiskAccess),
              QStringLiteral("了解如何授权"));
    // The notification button speaks of requesting the permission, while the disk button offers an
    // explanation of how to grant it.
    EXPECT_EQ(PermissionGuidance::requestButtonTitle(SystemPermissionKind::notifications),
              QStringLiteral("开启提醒并申请通知权限"));
    // The Full Disk Access trigger names the request button by its own title.
    EXPECT_TRUE(SystemPermissionKinds::trigger(SystemPermissionKind::fullDiskAccess)
                    .contains(u"「" +
                              PermissionGuidance::requestButtonTitle(SystemPermissionKind::fullDiskAccess) +
                              u"」"));
}

TEST(PermissionCoverage, IsTakenFromAScanSummary)
{
    struct Row
    {
        bool hasSummary;
        qint64 count;
        bool cancelled;
        PermissionCoverage coverage;
    };
    // Without a summary the count of 9 is dropped and completion is false, even though nothing was
    // cancelled. With a summary, a negative count becomes 0, so -5 reads as a full scan without
    // gaps, and cancelling turns completion off but keeps the count of 2. The smallest qint64 is
    // included because it has no positive counterpart, so the limit must be a comparison and not a
    // change of sign.
    const Row rows[]{
        {false, 9, false, {0, false, false}},
        {true, 4, false, {4, true, true}},
        {true, -5, false, {0, true, true}},
        {true, 2, true, {2, true, false}},
        {true, std::numeric_limits<qint64>::min(), true, {0, true, false}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(PermissionCoverage::ofScanSummary(row.hasSummary, row.count, row.cancelled), row.coverage);
    }
}

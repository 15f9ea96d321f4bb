/*
 * Checks the detail view of a cleanup candidate: its category name, the coverage record picked for
 * it, and the texts and map values derived from both. Two helpers build a candidate and coverage
 * records whose scan id and scope id either agree or differ. CleanupCandidateDetail::of receives
 * them and joins a record to the candidate through those two ids. The tests then read the result
 * through its fields, its text methods and toVariantMap, with and without a matching record.
 */
#include "CleanupCandidateDetail.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Allocated and logical size start out equal, so a test that wants the separate logical size text
// has to change one of them. The evidence origin carries the scan id and the scope "user-caches",
// the two values that coverage records are matched against.
CleanupFileCandidate cachesCandidate(const QUuid &scan)
{
    CleanupFileCandidate candidate;
    candidate.setId(u"user-caches|1|2|/home/u/Library/Caches/app/data.cache"_qs);
    candidate.setLocationID(u"user-caches"_qs);
    candidate.setPath(u"/home/u/Library/Caches/app/data.cache"_qs);
    candidate.setAllocatedBytes(8192);
    candidate.setLogicalBytes(8192);
    candidate.setModifiedSeconds(1'700'000'000);
    CandidateEvidenceOrigin origin;
    origin.context.id = scan;
    origin.context.ruleVersion = u"fixed-rules-1"_qs;
    origin.scopeID = u"user-caches"_qs;
    candidate.setEvidenceOrigin(origin);
    return candidate;
}

// Leaves the policy, issues and counters at their defaults, so a test sets just what it wants to
// see in the output.
ScanCoverage coverageOf(const QUuid &scan, const QString &scope, CoverageStatus status)
{
    ScanCoverage record;
    record.context.id = scan;
    record.scope.id = scope;
    record.scope.rootPath = u"/home/u/Library/Caches"_qs;
    record.status = status;
    return record;
}

TEST(CleanupCandidateDetailTest, NamesTheCategoryOfEveryKindOfCandidate)
{
    // The four built-in location ids have names of their own, while another id such as
    // "team-builds" gets the general name for configured locations and still keeps its id as
    // identifier. Residue and association identifiers are a prefix plus the kind's Chinese text,
    // for example "residue." followed by "缓存", so changing that text changes the identifier too.
    const struct
    {
        CandidateCategory category;
        QString name;
        QString identifier;
    } cases[]{
        {CandidateCategory::cleanup(u"user-caches"_qs), u"用户与应用缓存"_qs, u"user-caches"_qs},
        {CandidateCategory::cleanup(u"user-logs"_qs), u"用户日志"_qs, u"user-logs"_qs},
        {CandidateCategory::cleanup(u"crash-reports"_qs), u"崩溃报告"_qs, u"crash-reports"_qs},
        {CandidateCategory::cleanup(u"downloaded-installers"_qs), u"下载的安装包"_qs,
         u"downloaded-installers"_qs},
        {CandidateCategory::cleanup(u"team-builds"_qs), u"配置扫描位置"_qs, u"team-builds"_qs},
        {CandidateCategory::residue(AppResidueKind::cache), u"应用残留"_qs, u"residue.缓存"_qs},
        {CandidateCategory::association(AppAssociationKind::privilegedHelper), u"只读关联项目"_qs,
         u"association.特权辅助工具"_qs},
        {CandidateCategory::applicationBundle(), u"应用包"_qs, u"application-bundle"_qs},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.identifier.toStdString());
        CleanupCandidateDetail detail;
        detail.evidence.category = row.category;
        EXPECT_EQ(detail.categoryName(), row.name);
        EXPECT_EQ(detail.categoryIdentifier(), row.identifier);
    }
}

TEST(CleanupCandidateDetailTest, UsesTheRecordOfTheSameScanAndScopeForPolicyAndIssues)
{
    const QUuid scan = QUuid::createUuid();
    // Each decoy differs from the candidate in one key: this one has the right scope but another
    // scan id, the next has the right scan but another scope. Both are completed and stand before
    // the partial record, so matching on one key or taking the first entry would show up as the
    // wrong status.
    ScanCoverage olderScan = coverageOf(QUuid::createUuid(), u"user-caches"_qs, CoverageStatus::completed);
    ScanCoverage otherScope = coverageOf(scan, u"user-logs"_qs, CoverageStatus::completed);
    ScanCoverage own = coverageOf(scan, u"user-caches"_qs, CoverageStatus::partial);
    own.scope.policy.acceptedTypes = {u"regularFile"_qs};
    own.scope.policy.extensions = {u"dmg"_qs, u"pkg"_qs};
    own.scope.policy.excludedPackageExtensions = {u"app"_qs};
    ScanIssue withPath;
    withPath.kind = ScanIssueKind::accessFailure;
    withPath.path = u"/home/u/Library/Caches/locked"_qs;
    withPath.message = u"权限不足"_qs;
    // This flag, set on the first issue and left at its default on the second, is what
    // showsLegacyAccessTag is checked against below.
    withPath.projectsToLegacyAccessIssues = true;
    ScanIssue withoutPath;
    withoutPath.kind = ScanIssueKind::timeout;
    withoutPath.message = u"打开文件夹超时"_qs;
    own.issues = {withPath, withoutPath};
    // The total is larger than the list on purpose: 5 issues were counted and 2 are kept as
    // samples, so the map must report 2 retained and 5 - 2 = 3 omitted.
    own.issueCount = 5;
    own.accessIssueCount = 3;

    const CleanupCandidateDetail detail =
        CleanupCandidateDetail::of(cachesCandidate(scan), {olderScan, otherScope, own});
    ASSERT_EQ(detail.coverage, own);
    EXPECT_EQ(detail.evidence.sourcePath, u"/home/u/Library/Caches/app/data.cache");
    // The candidate holds plain seconds since the epoch, and the evidence turns them into a UTC
    // date and time.
    EXPECT_EQ(detail.evidence.lastModifiedAt, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    EXPECT_EQ(detail.coverageExplanation(), u"所属扫描范围存在覆盖缺口；这不表示当前候选本身未被读取。");
    // Each non-empty policy list adds a labelled part, joined by a middle dot, with the values
    // inside a part separated by "、". A policy that is not recursive is described as checking the
    // current level.
    EXPECT_EQ(detail.policySummary(), u"仅检查当前层级 · 类型：regularFile · 扩展名：dmg、pkg · 包边界：app");

    const QVariantMap shown = detail.toVariantMap();
    EXPECT_EQ(shown.value(u"coverageStatus"_qs).toString(), u"partial");
    EXPECT_EQ(shown.value(u"coverageStatusTitle"_qs).toString(), u"部分完成");
    EXPECT_EQ(shown.value(u"scopeID"_qs).toString(), u"user-caches");
    EXPECT_EQ(shown.value(u"ruleCode"_qs).toString(), u"cleanup.userCaches.regularFile");
    EXPECT_EQ(shown.value(u"ruleVersion"_qs).toString(), u"fixed-rules-1");
    EXPECT_EQ(shown.value(u"issueCount"_qs).toLongLong(), 5);
    EXPECT_EQ(shown.value(u"accessIssueCount"_qs).toLongLong(), 3);
    EXPECT_EQ(shown.value(u"retainedIssueCount"_qs).toLongLong(), 2);
    EXPECT_EQ(shown.value(u"omittedIssueCount"_qs).toLongLong(), 3);
    const QVariantList issues = shown.value(u"issues"_qs).toList();
    ASSERT_EQ(issues.size(), 2);
    const QVariantMap first = issues[0].toMap();
    EXPECT_EQ(first.value(u"kindTitle"_qs).toString(), u"权限问题");
    EXPECT_EQ(first.value(u"kindID"_qs).toString(), u"accessFailure");
    EXPECT_TRUE(first.value(u"showsLegacyAccessTag"_qs).toBool());
    // An issue with a path reads as path, full-width colon, message. The second issue has no path,
    // so its line is the message alone, without a colon.
    EXPECT_EQ(first.value(u"detailLine"_qs).toString(), u"/home/u/Library/Caches/locked：权限不足");
    const QVariantMap second = issues[1].toMap();
    EXPECT_EQ(second.value(u"kindTitle"_qs).toString(), u"读取超时");
    EXPECT_FALSE(second.value(u"showsLegacyAccessTag"_qs).toBool());
    EXPECT_EQ(second.value(u"detailLine"_qs).toString(), u"打开文件夹超时");

    // With the type and extension lists empty, their parts vanish from the summary and just the
    // recursion text remains. The completed status also selects the other explanation, which says
    // that zero candidates is a valid outcome.
    ScanCoverage recursiveOnly = coverageOf(scan, u"user-caches"_qs, CoverageStatus::completed);
    recursiveOnly.scope.policy.recursive = true;
    const CleanupCandidateDetail walked = CleanupCandidateDetail::of(cachesCandidate(scan), {recursiveOnly});
    EXPECT_EQ(walked.policySummary(), u"递归扫描");
    EXPECT_EQ(walked.coverageExplanation(), u"声明的扫描策略已执行完成，候选数量可以为零。");
    EXPECT_TRUE(walked.toVariantMap().value(u"issues"_qs).toList().isEmpty());
}

// The one record offered has the right scope but a different scan id, so it must not be used.
// Absence is then told apart from a finished scan: hasCoverage is false, the status title says
// unknown, and issueCount is missing from the map rather than reported as 0.
TEST(CleanupCandidateDetailTest, WithoutACoverageRecordSaysTheCoverageIsUnknown)
{
    const QUuid scan = QUuid::createUuid();
    CleanupFileCandidate candidate = cachesCandidate(scan);
    // Differs from the 8192 allocated bytes, which makes the logical size worth showing as a text
    // of its own.
    candidate.setLogicalBytes(5000);
    CleanupCandidateDetail detail = CleanupCandidateDetail::of(
        candidate, {coverageOf(QUuid::createUuid(), u"user-caches"_qs, CoverageStatus::completed)});
    EXPECT_FALSE(detail.coverage.has_value());
    EXPECT_EQ(detail.coverageExplanation(), u"覆盖状态未知，建议重新扫描。");
    EXPECT_EQ(detail.policySummary(), std::nullopt);

    QVariantMap shown = detail.toVariantMap();
    EXPECT_FALSE(shown.value(u"hasCoverage"_qs).toBool());
    EXPECT_EQ(shown.value(u"coverageStatus"_qs).toString(), u"");
    EXPECT_EQ(shown.value(u"coverageStatusTitle"_qs).toString(), u"覆盖状态未知");
    EXPECT_FALSE(shown.contains(u"issueCount"_qs));
    EXPECT_FALSE(shown.value(u"logicalBytesText"_qs).toString().isEmpty()) << "logical size differs";
    EXPECT_NE(shown.value(u"modifiedAtText"_qs).toString(), u"未取得");

    // Turns both conditions round on the same detail: equal sizes leave the logical size text
    // empty, and a missing date gives the "not obtained" text. The map has to be built again
    // because the earlier one is a snapshot.
    detail.candidate.setLogicalBytes(detail.candidate.allocatedBytes());
    detail.evidence.lastModifiedAt.reset();
    shown = detail.toVariantMap();
    EXPECT_TRUE(shown.value(u"logicalBytesText"_qs).toString().isEmpty());
    EXPECT_EQ(shown.value(u"modifiedAtText"_qs).toString(), u"未取得");
}

} // namespace

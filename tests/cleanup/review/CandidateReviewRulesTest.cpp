/*
 * Checks the rules and texts behind the candidate review on values built by hand, with no window,
 * scan or store. Most tests walk a table of cases whose name goes into the failure trace. The
 * candidates come from one helper, so a test varies just the path, the location or the evidence it
 * is about. Where a text holds formatted numbers, a ChineseLocale is created before the text is
 * made.
 */
#include "CandidateInspectorContent.h"
#include "CoverageStatusBadgeText.h"
#include "CandidatePathSearch.h"
#include "CandidateReviewRowText.h"
#include "ChineseLocale.h"
#include "CleanupIgnoreRequest.h"
#include "FixedClock.h"
#include "IgnoreRuleMatcher.h"
#include "ReviewSelectionSummary.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The id joins location and path, so one path under two locations gives two different candidates.
// The root path stays the same for every candidate, even for one placed under Logs.
CleanupFileCandidate candidateAt(const QString &path, const QString &location = QStringLiteral("user-caches"))
{
    CleanupFileCandidate candidate;
    candidate.setId(location + u"|1|2|" + path);
    candidate.setLocationID(location);
    candidate.setRootPath(QStringLiteral("/home/u/Library/Caches"));
    candidate.setPath(path);
    candidate.setAllocatedBytes(1'500'000);
    candidate.setLogicalBytes(1'500'000);
    return candidate;
}

// Keeps order, so comparing two of these lists also catches a filter that sorts.
QStringList paths(const QList<CleanupFileCandidate> &candidates)
{
    QStringList list;
    for (const CleanupFileCandidate &candidate : candidates)
        list << candidate.path();
    return list;
}

} // namespace

TEST(CandidatePathSearch, KeepsOrderAndMatchesTheWholePathIgnoringCaseButNotSpaces)
{
    // Deliberately not sorted: folder b comes before folder a. The Logs path is the one that
    // "caches" must leave out.
    const QList<CleanupFileCandidate> candidates{
        candidateAt(u"/home/u/Library/Caches/b/Two Words.cache"_qs),
        candidateAt(u"/home/u/Library/Caches/a/one.cache"_qs),
        candidateAt(u"/home/u/Library/Logs/app.log"_qs),
        // "é" written as "e" and a combining accent.
        candidateAt(u"/home/u/Library/Caches/Cafe\u0301/menu.cache"_qs),
    };
    struct Case
    {
        const char *name;
        QString search;
        QStringList expected;
    };
    // " one" finds nothing because a slash, not a space, stands before one.cache; trimmed to "one"
    // it would find candidates[1]. The composed é is one character and the path holds two, so they
    // match only when both are brought to the same normal form.
    const Case cases[]{
        {"empty keeps all in order", QString(), paths(candidates)},
        {"lower case folder name matches every path below it",
         u"caches"_qs,
         {candidates[0].path(), candidates[1].path(), candidates[3].path()}},
        {"single space matches only paths with a space", u" "_qs, {candidates[0].path()}},
        {"not trimmed", u" one"_qs, {}},
        {"middle of a component", u"ORDS.CA"_qs, {candidates[0].path()}},
        {"composed search finds decomposed path", u"caf\u00e9"_qs, {candidates[3].path()}},
        {"no match", u"library/trash"_qs, {}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(paths(CandidatePathSearch::filtered(candidates, testCase.search)), testCase.expected);
    }
}

TEST(CleanupIgnoreRequest, EachScopeGivesItsTextsAndAnExactRuleThatHidesOnlyThatCandidate)
{
    // The %1 is part of the file name and must come out unchanged. Calling QString::arg again on a
    // text that already holds the path would replace it.
    const CleanupFileCandidate candidate = candidateAt(u"/home/u/Library/Caches/a/%1 one.cache"_qs);
    // In the same folder and with a similar name, so a rule that matched the parent folder would
    // hide it too.
    const CleanupFileCandidate sibling = candidateAt(u"/home/u/Library/Caches/a/One.cache"_qs);
    const CleanupFileCandidate samePathElsewhere = candidateAt(candidate.path(), u"user-logs"_qs);
    struct Case
    {
        CleanupIgnoreRequest::Scope scope;
        QString name;
        QString title;
        QString actionTitle;
        QString message;
        // Whether the rule also hides the same path found under another location.
        bool hidesSamePathElsewhere;
    };
    // A candidate rule compares location and path, a path rule the path alone. That is why only
    // the second also hides user-logs with the same path.
    const Case cases[]{
        {CleanupIgnoreRequest::Scope::candidate, u"candidate"_qs, u"仅忽略这个清理候选？"_qs, u"仅忽略这个候选"_qs,
         u"只匹配位置标识 user-caches 与完整路径同时相等的候选：/home/u/Library/Caches/a/%1 one.cache。"
         u"不会匹配父目录、子目录、相似名称或大小写差异。"_qs,
         false},
        {CleanupIgnoreRequest::Scope::path, u"path"_qs, u"忽略这个精确路径？"_qs, u"忽略这个精确路径"_qs,
         u"只匹配统一格式后完整字符串相等的路径：/home/u/Library/Caches/a/%1 one.cache。"
         u"不会匹配父目录、子目录、相似名称，不解析符号链接。"_qs,
         true},
    };
    // A clock that stands still lets createdAt be compared for equality.
    const FixedClock clock;
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name.toStdString());
        EXPECT_EQ(CleanupIgnoreRequest::scopeFromName(testCase.name), testCase.scope);
        const CleanupIgnoreRequest request{candidate, testCase.scope};
        EXPECT_EQ(request.title(), testCase.title);
        EXPECT_EQ(request.actionTitle(), testCase.actionTitle);
        EXPECT_EQ(request.message(), testCase.message);

        const IgnoreRule rule = request.rule(clock.clock());
        EXPECT_TRUE(rule.isStructurallyValid());
        EXPECT_EQ(rule.createdAt, clock.now());
        // Built from this rule alone, so each answer below comes from it.
        const IgnoreRuleMatcher matcher({rule});
        EXPECT_TRUE(matcher.isIgnored(candidate));
        EXPECT_FALSE(matcher.isIgnored(sibling));
        EXPECT_EQ(matcher.isIgnored(samePathElsewhere), testCase.hidesSamePathElsewhere);
    }
    // Names are matched with their case, and an unknown one gives an empty result instead of some
    // default scope.
    EXPECT_FALSE(CleanupIgnoreRequest::scopeFromName(u"Path"_qs));
}

TEST(ReviewSelectionSummary, CounterAndButtonsFollowTheCounts)
{
    const ChineseLocale locale;
    struct Case
    {
        const char *name;
        // Holds in this order the ticked count, the candidates not ignored, and the rows the
        // search shows. The counter prints the first two. Clearing needs a tick; selecting all
        // needs a shown row and fewer ticks than candidates, so {1, 4, 1} allows it while {1, 4,
        // 0} and {4, 4, 4} do not.
        ReviewSelectionSummary summary;
        const char16_t *counter;
        bool canClear;
        bool canSelectAll;
    };
    const Case cases[]{
        {"nothing ticked", {0, 4, 4}, u"已选 0 / 可见 4", false, true},
        {"some ticked", {2, 4, 4}, u"已选 2 / 可见 4", true, true},
        {"all ticked", {4, 4, 4}, u"已选 4 / 可见 4", true, false},
        {"search hides some, ticking all still offered", {1, 4, 1}, u"已选 1 / 可见 4", true, true},
        {"search matches nothing", {1, 4, 0}, u"已选 1 / 可见 4", true, false},
        {"everything ignored", {0, 0, 0}, u"已选 0 / 可见 0", false, false},
        {"grouped digits", {1234, 12345, 12345}, u"已选 1,234 / 可见 12,345", true, true},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.summary.counterText(), QString::fromUtf16(testCase.counter));
        EXPECT_EQ(testCase.summary.canClearSelection(), testCase.canClear);
        EXPECT_EQ(testCase.summary.canSelectAll(), testCase.canSelectAll);
    }
}

TEST(CandidateReviewRowText, NamesTheFileFromItsPathAndSizesItInGigabytes)
{
    const ChineseLocale locale;
    // A space in the folder and in the name, and Chinese letters, must not cut the name short: it
    // is all that follows the last slash.
    const CleanupFileCandidate candidate = candidateAt(u"/home/u/Library/Caches/a b/报告 1.cache"_qs);
    EXPECT_EQ(CandidateReviewRowText::fileName(candidate), u"报告 1.cache");
    EXPECT_EQ(CandidateReviewRowText::toggleLabel(candidate), u"选择 报告 1.cache 用于清理");
    // Decimal gigabytes: 1,500,000 / 1,000,000,000 = 0.0015. Dividing by 1024 three times would
    // give about 0.0014.
    EXPECT_EQ(CandidateReviewRowText::sizeText(candidate), u"0.0015 GB");
}

TEST(CandidateInspectorContent, StatesTheTickAndColoursTheCoverageAndCountsIssues)
{
    const ChineseLocale locale;
    CleanupFileCandidate candidate = candidateAt(u"/home/u/Library/Caches/a/one.cache"_qs);
    // The origin is changed in a copy and set back. Its scope id equals that of the coverage
    // record below, which ties the record to this candidate.
    CandidateEvidenceOrigin origin = candidate.evidenceOrigin();
    origin.scopeID = u"user-caches"_qs;
    candidate.setEvidenceOrigin(origin);

    const QVariantMap unknown = CandidateInspectorContent::make(CleanupCandidateDetail::of(candidate, {}), false);
    EXPECT_EQ(unknown.value(u"selectionText"_qs).toString(), u"仅查看，未勾选");
    EXPECT_EQ(unknown.value(u"selectionSymbol"_qs).toString(), u"square");
    EXPECT_EQ(unknown.value(u"coverageStatusTitle"_qs).toString(), u"覆盖状态未知");
    EXPECT_EQ(unknown.value(u"coverageBadgeSymbol"_qs).toString(), u"info.circle.fill");
    EXPECT_EQ(unknown.value(u"coverageBadgeTone"_qs).toString(), u"secondaryText");
    // Without a coverage record the key is absent; an empty list or zeros would claim that there
    // were no issues.
    EXPECT_FALSE(unknown.contains(u"issueMetrics"_qs));

    ScanCoverage coverage;
    coverage.context = candidate.evidenceOrigin().context;
    coverage.scope.id = u"user-caches"_qs;
    coverage.status = CoverageStatus::partial;
    coverage.issueCount = 1204;
    coverage.accessIssueCount = 3;
    // Default issues are enough, since only their number is used.
    coverage.issues = {ScanIssue{}, ScanIssue{}};
    const QVariantMap counted = CandidateInspectorContent::make(CleanupCandidateDetail::of(candidate, {coverage}), true);
    EXPECT_EQ(counted.value(u"selectionText"_qs).toString(), u"已勾选清理");
    EXPECT_EQ(counted.value(u"selectionTone"_qs).toString(), u"accent");
    EXPECT_EQ(counted.value(u"coverageBadgeTone"_qs).toString(), u"warning");
    QStringList metrics;
    for (const QVariant &metric : counted.value(u"issueMetrics"_qs).toList())
        metrics << metric.toMap().value(u"title"_qs).toString() + u'=' + metric.toMap().value(u"value"_qs).toString();
    // Omitted is the total minus the retained samples: 1204 - 2 = 1202. The 3 access issues are
    // part of the total and are not subtracted.
    EXPECT_EQ(metrics, QStringList({u"问题总数=1,204"_qs, u"权限投影=3"_qs, u"保留样本=2"_qs, u"省略数量=1,202"_qs}));

    struct ToneCase
    {
        CoverageStatus status;
        const char16_t *tone;
    };
    // Written out by hand, so a status added later is not covered until it gets a row here.
    const ToneCase tones[]{
        {CoverageStatus::completed, u"healthy"},      {CoverageStatus::notStarted, u"warning"},
        {CoverageStatus::inProgress, u"warning"},     {CoverageStatus::partial, u"warning"},
        {CoverageStatus::inaccessible, u"danger"},    {CoverageStatus::cancelled, u"danger"},
        {CoverageStatus::notSelected, u"secondaryText"}, {CoverageStatus::skipped, u"secondaryText"},
        {CoverageStatus::notFound, u"secondaryText"},
    };
    for (const ToneCase &toneCase : tones)
        EXPECT_EQ(CoverageStatusBadgeText::of(toneCase.status).tone, QString::fromUtf16(toneCase.tone))
            << storedForm(toneCase.status).toStdString();
}

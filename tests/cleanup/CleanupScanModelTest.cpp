/*
 * Checks the plain data types behind a cleanup scan: locations, issues, coverage records, results,
 * reports and progress. Small builders fill in just the fields a test needs. The location tests
 * cover how an id and a match rule choose an evidence rule, and what the four default locations
 * contain. The result and report tests cover how issues turn into text lines and how the values of
 * several results are joined or added up.
 */
#include "CleanupScanProgress.h"
#include "CleanupScanReport.h"
#include "ScanLocation.h"
#include "StandardLocations.h"

#include <gtest/gtest.h>

namespace {

// Builds a set, so the order of the words in a list has no meaning.
QSet<QString> words(std::initializer_list<const char16_t *> list)
{
    QSet<QString> set;
    for (const char16_t *word : list)
        set.insert(QString::fromUtf16(word));
    return set;
}

ScanIssue issue(std::optional<QString> path, const QString &message, bool projects)
{
    ScanIssue value;
    value.scopeID = QStringLiteral("user-caches");
    value.path = std::move(path);
    value.message = message;
    value.projectsToLegacyAccessIssues = projects;
    return value;
}

// Takes the counters separately from the list, because a record may have counted more issues than
// it keeps. Nothing here checks that they agree.
ScanCoverage coverage(QList<ScanIssue> issues, qint64 issueCount, qint64 accessIssueCount)
{
    ScanCoverage record;
    record.issues = std::move(issues);
    record.issueCount = issueCount;
    record.accessIssueCount = accessIssueCount;
    return record;
}

CleanupFileCandidate candidate(const QString &id)
{
    CleanupFileCandidate value;
    value.setId(id);
    return value;
}

} // namespace

TEST(ScanLocation, TheEvidenceRuleDependsOnTheWholeIdentifierAndTheMatchRule)
{
    // Listed in a different order from the sorted one expected further down, which shows that the
    // comparison is by content.
    const QSet<QString> installers = words({u"iso", u"xip", u"zip", u"pkg", u"dmg"});
    struct Case
    {
        const char16_t *id;
        ScanMatchRule rule;
        CandidateRuleCode expected;
    };
    // A built-in rule needs both the exact id and the matching kind of rule. With "user-caches",
    // matching every regular file gives userCaches, but a filter on "db" gives
    // configuredExtensions. Ids are case-sensitive, so "User-Caches" falls back to
    // configuredRegularFiles.
    const Case cases[]{
        {u"user-caches", ScanMatchRule::allRegularFiles(), CandidateRuleCode::userCaches},
        {u"user-logs", ScanMatchRule::allRegularFiles(), CandidateRuleCode::userLogs},
        {u"crash-reports", ScanMatchRule::allRegularFiles(), CandidateRuleCode::crashReports},
        {u"downloaded-installers", ScanMatchRule::fileExtensions(installers),
         CandidateRuleCode::downloadedInstallers},
        // A missing or a sixth extension, another identifier, or another case of it: configured.
        {u"downloaded-installers", ScanMatchRule::fileExtensions(words({u"dmg", u"pkg"})),
         CandidateRuleCode::configuredExtensions},
        {u"downloaded-installers", ScanMatchRule::fileExtensions(installers + words({u"tgz"})),
         CandidateRuleCode::configuredExtensions},
        {u"my-installers", ScanMatchRule::fileExtensions(installers),
         CandidateRuleCode::configuredExtensions},
        {u"user-caches", ScanMatchRule::fileExtensions(words({u"db"})),
         CandidateRuleCode::configuredExtensions},
        {u"downloaded-installers", ScanMatchRule::allRegularFiles(),
         CandidateRuleCode::configuredRegularFiles},
        {u"User-Caches", ScanMatchRule::allRegularFiles(), CandidateRuleCode::configuredRegularFiles},
    };
    for (const Case &c : cases) {
        ScanLocation location;
        location.id = QString::fromUtf16(c.id);
        location.matchRule = c.rule;
        // Names the failing row by id and extensions, as several rows share the same id.
        SCOPED_TRACE(location.id.toStdString() + " " +
                     location.matchRule.sortedExtensions().join(u',').toStdString());
        EXPECT_EQ(location.evidenceRule(), c.expected);
    }
}

TEST(ScanLocation, TheFourFixedLocationsReadTheirRootsFromTheLocationsTable)
{
    const StandardLocations places(QStringLiteral("/home/mira"), QStringLiteral("/home/mira/.local/share"),
                                   QStringLiteral("/home/mira/.cache"), QStringLiteral("/home/mira/.config"));
    const QList<ScanLocation> locations = ScanLocation::defaultLocations(places);
    ASSERT_EQ(locations.size(), 4);

    const QStringList ids{QStringLiteral("user-caches"), QStringLiteral("user-logs"),
                          QStringLiteral("crash-reports"), QStringLiteral("downloaded-installers")};
    // Positions carry meaning here: ids, roots and names are parallel lists compared by index, so
    // a new location must be added at the same place in each.
    const QStringList roots{places.userCachesDirectory(), places.userLogsDirectory(),
                            places.crashReportsDirectory(), places.downloadsDirectory()};
    const QStringList names{QStringLiteral("用户与应用缓存"), QStringLiteral("用户日志"),
                            QStringLiteral("崩溃报告"), QStringLiteral("下载的安装包")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(locations[i].id, ids[i]);
        EXPECT_EQ(locations[i].rootPath, roots[i]);
        EXPECT_EQ(locations[i].name, names[i]);
        EXPECT_FALSE(locations[i].description.isEmpty());
    }
    // The loop compares roots with the table's own answers and would accept a mistake made there.
    // These literal paths pin two of the results; note that caches lie under Library/Caches and
    // not in the .cache folder passed in above.
    EXPECT_EQ(locations[0].rootPath, QStringLiteral("/home/mira/Library/Caches"));
    EXPECT_EQ(locations[2].rootPath, QStringLiteral("/home/mira/Library/Application Support/CrashReporter"));
    EXPECT_EQ(locations[3].description, QStringLiteral("DMG、PKG、ZIP、XIP 与 ISO 文件，默认不勾选"));

    // The first three locations take every regular file and are rated safe. The downloads location
    // differs in both ways: it filters by extension and is rated for review.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(locations[i].risk, CleanupRisk::safe);
        EXPECT_TRUE(locations[i].matchRule.isAllRegularFiles());
    }
    EXPECT_EQ(locations[3].risk, CleanupRisk::review);
    EXPECT_EQ(locations[3].matchRule.sortedExtensions(),
              (QStringList{QStringLiteral("dmg"), QStringLiteral("iso"), QStringLiteral("pkg"),
                           QStringLiteral("xip"), QStringLiteral("zip")}));
    // Ties the default location to the rule table above: its id and its five extensions must give
    // the built-in rule, so editing either one would turn it into a configured location.
    EXPECT_EQ(locations[3].evidenceRule(), CandidateRuleCode::downloadedInstallers);
}

TEST(CleanupScanResult, AccessIssuesListOnlyProjectingIssuesAsPathColonMessage)
{
    CleanupScanResult result;
    // Mixes a policy skip, which must not be listed, with two projecting issues, one of them
    // without a path. The counters of 30 and 12 exceed the samples on purpose, as the list is
    // built from the kept issues alone.
    result.coverage = {
        coverage(
            {issue(QStringLiteral("/h/Library/Caches/Foo.app"), QStringLiteral("按固定包目录边界停止下探"),
                   false),
             issue(QStringLiteral("/h/Library/Caches/locked"), QStringLiteral("没有访问权限"), true)},
            30, 12),
        coverage({issue(std::nullopt, QStringLiteral("操作超时"), true)}, 1, 1),
    };
    EXPECT_EQ(result.accessIssues(),
              (QStringList{QStringLiteral("/h/Library/Caches/locked：没有访问权限"),
                           QStringLiteral("操作超时")}));

    // Forty counted issues still give an empty list, because the one sample kept does not project
    // to access issues.
    CleanupScanResult onlySkips;
    onlySkips.coverage = {coverage({issue(QStringLiteral("/h/x"), QStringLiteral("skip"), false)}, 40, 0)};
    EXPECT_TRUE(onlySkips.accessIssues().isEmpty());
}

TEST(CleanupScanReport, JoinsTheResultsInOrderAndCountsAccessIssuesBeyondTheSamples)
{
    // An empty report is valid and gives empty lists and a count of 0.
    EXPECT_TRUE(CleanupScanReport().coverage().isEmpty());
    EXPECT_TRUE(CleanupScanReport().allCandidates().isEmpty());
    EXPECT_EQ(CleanupScanReport().accessIssueCount(), 0);

    CleanupScanResult first;
    first.candidates = {candidate(QStringLiteral("a")), candidate(QStringLiteral("b"))};
    first.coverage = {coverage({issue(QStringLiteral("/p"), QStringLiteral("m"), true)}, 25, 21)};
    CleanupScanResult second;
    second.candidates = {candidate(QStringLiteral("c"))};
    // One result may hold several coverage records; the joined list keeps them in order after
    // those of the first result.
    second.coverage = {coverage({}, 3, 0), coverage({}, 2, 2)};
    CleanupScanReport report;
    report.results = {first, second};

    QStringList ids;
    for (const CleanupFileCandidate &c : report.allCandidates())
        ids.append(c.id());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(report.coverage(),
              (QList<ScanCoverage>{first.coverage[0], second.coverage[0], second.coverage[1]}));
    // The counters are added, 21 + 0 + 2 = 23, although just one access issue is kept as a sample.
    // Counting the listed issues would give 1.
    EXPECT_EQ(report.accessIssueCount(), 23);
}

TEST(CleanupScanProgress, IdleIsTheReadyTextWithNothingCounted)
{
    // Compares the whole value, so the ready text and the four zero counters are checked together.
    EXPECT_EQ(CleanupScanProgress::idle(), (CleanupScanProgress{QStringLiteral("准备扫描"), 0, 0, 0, 0}));
}

/*
 * Pins down how boundedIssueSamples() shares one sample budget among a list of coverage records,
 * and which words the coverage enumerations are stored as. The sampling tests build records
 * through coverageWith() and issue(), pass them in with a limit, and reduce the result to lists of
 * paths with samplePaths(). Counters are compared with the input, as they must survive the cut.
 * Compile-time checks cover the two shapes of report that ScanCoverageReporting accepts.
 */
#include "ScanCoverage.h"

#include <gtest/gtest.h>

namespace {

ScanIssue issue(const char *path, bool countsAsAccess)
{
    ScanIssue result;
    result.path = QString::fromUtf8(path);
    result.projectsToLegacyAccessIssues = countsAsAccess;
    return result;
}

// issueCount is passed apart from the list, so it can exceed the samples held. accessIssueCount is
// half of it, rounded down (57 gives 28, 4 gives 2), and does not follow from the flags of the
// issues.
ScanCoverage coverageWith(const char *scopeID, QList<ScanIssue> issues, qint64 issueCount)
{
    ScanCoverage coverage;
    coverage.scope.id = QString::fromUtf8(scopeID);
    coverage.issues = std::move(issues);
    coverage.issueCount = issueCount;
    coverage.accessIssueCount = issueCount / 2;
    return coverage;
}

// Gives one inner list per record, empty ones included, so the result shows which record each
// sample stayed in.
QList<QStringList> samplePaths(const QList<ScanCoverage> &coverage)
{
    QList<QStringList> paths;
    for (const ScanCoverage &record : coverage) {
        QStringList recordPaths;
        for (const ScanIssue &sample : record.issues)
            recordPaths.append(sample.path.value_or(QString()));
        paths.append(recordPaths);
    }
    return paths;
}

struct ReportWithField
{
    QList<ScanCoverage> coverage;
};

struct ReportWithFunction
{
    QList<ScanCoverage> coverage() const { return {}; }
};

// A data member and a const member function both satisfy the concept.
static_assert(ScanCoverageReporting<ReportWithField>);
static_assert(ScanCoverageReporting<ReportWithFunction>);
static_assert(!ScanCoverageReporting<ScanIssue>);

} // namespace

TEST(ScanCoverage, BoundedSamplesPreferAccessIssuesAndKeepCounters)
{
    const QList<ScanCoverage> input{
        coverageWith("a", {issue("/a1", false), issue("/a2", true), issue("/a3", false)}, 57),
        coverageWith("b", {issue("/b1", false), issue("/b2", true)}, 4),
    };
    const struct
    {
        // The limit counts samples over all records together; zero or a negative value leaves
        // every list empty. With 2 the places go to the access issues /a2 and /b2. With 3 the
        // place left over goes to /a1, which lands before /a2 as in the input.
        qsizetype limit;
        QList<QStringList> expected;
    } table[]{
        {0, {{}, {}}},
        {-3, {{}, {}}},
        {1, {{u"/a2"_qs}, {}}},
        {2, {{u"/a2"_qs}, {u"/b2"_qs}}},
        // Then the other issues, in list order; each record keeps its own order.
        {3, {{u"/a1"_qs, u"/a2"_qs}, {u"/b2"_qs}}},
        {4, {{u"/a1"_qs, u"/a2"_qs, u"/a3"_qs}, {u"/b2"_qs}}},
        {5, {{u"/a1"_qs, u"/a2"_qs, u"/a3"_qs}, {u"/b1"_qs, u"/b2"_qs}}},
        {50, {{u"/a1"_qs, u"/a2"_qs, u"/a3"_qs}, {u"/b1"_qs, u"/b2"_qs}}},
    };
    for (const auto &row : table) {
        const QList<ScanCoverage> bounded = boundedIssueSamples(input, row.limit);
        EXPECT_EQ(samplePaths(bounded), row.expected) << row.limit;
        // A wrong size must stop the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(bounded.size(), input.size());
        for (qsizetype i = 0; i < input.size(); ++i) {
            EXPECT_EQ(bounded[i].scope, input[i].scope);
            EXPECT_EQ(bounded[i].issueCount, input[i].issueCount);
            EXPECT_EQ(bounded[i].accessIssueCount, input[i].accessIssueCount);
        }
    }
}

TEST(ScanCoverage, BoundedSamplesOfTheSecondRecordOnlyLeaveTheFirstEmpty)
{
    // The single place goes to /b1 because it counts as an access issue, though /a1 comes earlier.
    // The emptied first record stays in the list with its count of 3.
    const QList<ScanCoverage> input{
        coverageWith("a", {issue("/a1", false)}, 3),
        coverageWith("b", {issue("/b1", true)}, 1),
    };
    const QList<ScanCoverage> bounded = boundedIssueSamples(input, 1);
    EXPECT_EQ(samplePaths(bounded), (QList<QStringList>{{}, {u"/b1"_qs}}));
    EXPECT_EQ(bounded[0].issueCount, 3);
    EXPECT_TRUE(boundedIssueSamples({}, 20).isEmpty());
}

TEST(ScanCoverage, StoredWordsOfTheCoverageEnumerations)
{
    const QStringList statuses{u"notStarted"_qs, u"inProgress"_qs,  u"completed"_qs,
                               u"partial"_qs,    u"notSelected"_qs, u"inaccessible"_qs,
                               u"skipped"_qs,    u"notFound"_qs,    u"cancelled"_qs};
    const QStringList kinds{u"accessFailure"_qs, u"timeout"_qs,    u"readFailure"_qs, u"parseFailure"_qs,
                            u"safetySkip"_qs,    u"policySkip"_qs, u"notFound"_qs};
    const QStringList scanners{u"disk"_qs, u"application"_qs, u"residue"_qs, u"association"_qs};
    const QStringList phases{u"discover"_qs, u"measure"_qs, u"inspect"_qs, u"associate"_qs};
    // Collects the words in the order allCases() yields the values, so reordering an enumeration
    // fails the comparisons as well as renaming a word.
    auto words = [](auto cases) {
        QStringList result;
        for (auto value : cases)
            result.append(storedForm(value));
        return result;
    };
    EXPECT_EQ(words(allCases<CoverageStatus>()), statuses);
    EXPECT_EQ(words(allCases<ScanIssueKind>()), kinds);
    EXPECT_EQ(words(allCases<ScannerKind>()), scanners);
    EXPECT_EQ(words(allCases<ScanPhase>()), phases);
    EXPECT_EQ(fromStoredForm<CoverageStatus>(u"inaccessible"), CoverageStatus::inaccessible);
    // Matching is case-sensitive: the stored word is "completed", so a capital C yields no value.
    EXPECT_FALSE(fromStoredForm<CoverageStatus>(u"Completed"));
}

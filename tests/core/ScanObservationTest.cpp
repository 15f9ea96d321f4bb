/*
 * Follows a ScanObservation from begin() through recorded problems to finish() and the coverage
 * record made from it. The tests feed it errno codes, SystemError values and ready-made issues,
 * then check the kind given to each issue, the counters, the bounded sample list, the completeness
 * gap and the status. Problems at the scan root settle the status at once, while problems below it
 * leave the scan in progress for finish() to resolve. The fixture's fixed clock makes the recorded
 * times predictable.
 */
#include "ScanObservation.h"

#include "FixedClock.h"
#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The scan root and a path beneath it. Tests pass the atRoot flag separately, so the paths alone
// do not make a failure a root failure.
const QString root = QStringLiteral("/home/u/Library/Caches");
const QString inner = QStringLiteral("/home/u/Library/Caches/app/data");

class ScanObservationTest : public ::testing::Test
{
protected:
    // Returns an observation that has already begun, with the scope's phase set to measure; issues
    // recorded without a phase of their own are expected to take that one.
    ScanObservation started(int issueLimit = 20)
    {
        ScanScope scope;
        scope.id = QStringLiteral("user-caches");
        scope.phase = ScanPhase::measure;
        scope.rootPath = root;
        ScanObservation observation(ScanContext::begin(clock.now()), scope, issueLimit, clock.clock());
        observation.begin();
        // Moves the clock on after begin(), so that a finish time read from it later differs from
        // the start time.
        clock.advance(1000);
        return observation;
    }

    // A problem found by the scanner itself, counting as an access issue or not.
    static ScanIssue ownIssue(const char *path, bool countsAsAccess)
    {
        ScanIssue issue;
        issue.scopeID = QStringLiteral("user-caches");
        issue.path = QString::fromUtf8(path);
        // The kind and the flag are set together here, so a counting issue is an accessFailure and
        // any other a safetySkip. affectsCompleteness is left at its default.
        issue.kind = countsAsAccess ? ScanIssueKind::accessFailure : ScanIssueKind::safetySkip;
        issue.message = QString::fromUtf8(path);
        issue.projectsToLegacyAccessIssues = countsAsAccess;
        return issue;
    }

    // Keeps the order of the sample list, which the displacement test relies on to see which slot
    // was overwritten.
    static QStringList samplePaths(const ScanObservation &observation)
    {
        QStringList paths;
        for (const ScanIssue &issue : observation.issues)
            paths.append(issue.path.value_or(QString()));
        return paths;
    }

    FixedClock clock;
};

} // namespace

TEST_F(ScanObservationTest, RecordPosixTurnsEachErrnoIntoItsIssueKindAndRootStatus)
{
    const struct
    {
        // The same code can mean different things at the root and below it. ENOENT on an inner
        // path is a readFailure that counts as an access issue and leaves the scan in progress; at
        // the root it becomes notFound, counts 0 and sets the status to notFound. The other root
        // failures in the table end as inaccessible.
        int code;
        bool atRoot;
        ScanIssueKind kind;
        qint64 accessIssues;
        CoverageStatus status;
    } table[]{
        {ENOENT, false, ScanIssueKind::readFailure, 1, CoverageStatus::inProgress},
        {ENOENT, true, ScanIssueKind::notFound, 0, CoverageStatus::notFound},
        {EACCES, true, ScanIssueKind::accessFailure, 1, CoverageStatus::inaccessible},
        {EACCES, false, ScanIssueKind::accessFailure, 1, CoverageStatus::inProgress},
        {EPERM, false, ScanIssueKind::accessFailure, 1, CoverageStatus::inProgress},
        {ETIMEDOUT, false, ScanIssueKind::timeout, 1, CoverageStatus::inProgress},
        {ETIMEDOUT, true, ScanIssueKind::timeout, 1, CoverageStatus::inaccessible},
        {EIO, false, ScanIssueKind::readFailure, 1, CoverageStatus::inProgress},
        {ENOTDIR, true, ScanIssueKind::readFailure, 1, CoverageStatus::inaccessible},
    };
    for (const auto &row : table) {
        ScanObservation observation = started();
        const QString path = row.atRoot ? root : inner;
        // The last argument asks for the issue to count as an access issue, and the ENOENT root
        // row shows that this request can be overruled. The empty phase falls back to the scope's.
        observation.recordPOSIX(path, row.code, row.atRoot, std::nullopt, true);
        // front() needs an element, so the test has to stop here if nothing was recorded.
        ASSERT_EQ(observation.issues.size(), 1);
        const ScanIssue &issue = observation.issues.front();
        EXPECT_EQ(issue.kind, row.kind) << row.code;
        EXPECT_EQ(issue.scopeID, u"user-caches");
        EXPECT_EQ(issue.path, path);
        EXPECT_EQ(issue.phase, ScanPhase::measure);
        EXPECT_FALSE(issue.restrictionReason);
        EXPECT_EQ(issue.underlyingErrorDomain, SystemError::posixDomain());
        EXPECT_EQ(issue.underlyingErrorCode, row.code);
        EXPECT_EQ(issue.message, SystemErrorText::forErrno(row.code));
        EXPECT_TRUE(issue.affectsCompleteness);
        EXPECT_EQ(issue.projectsToLegacyAccessIssues, row.accessIssues == 1) << row.code;
        EXPECT_EQ(observation.issueCount, 1);
        EXPECT_EQ(observation.accessIssueCount, row.accessIssues) << row.code;
        // The gap is set in every row, even for a missing root that adds nothing to the access
        // count.
        EXPECT_TRUE(observation.hasCoverageGap);
        EXPECT_EQ(observation.status, row.status) << row.code;
        // A root failure ends the observation by itself: finishedAt is filled in without a call to
        // finish(). Failures below the root leave it empty.
        EXPECT_EQ(observation.finishedAt.has_value(), row.atRoot);
    }

    ScanObservation observation = started();
    // The two optional choices turned round: an explicit phase wins over the scope's measure, and
    // a false flag keeps the issue out of accessIssueCount although it is still recorded.
    observation.recordPOSIX(inner, EIO, false, ScanPhase::inspect, false);
    EXPECT_EQ(observation.issues.front().phase, ScanPhase::inspect);
    EXPECT_FALSE(observation.issues.front().projectsToLegacyAccessIssues);
    EXPECT_EQ(observation.accessIssueCount, 0);
}

TEST_F(ScanObservationTest, RecordErrorAdjustsTheGivenKindByDomainAndCode)
{
    // Carries the number of EACCES under a domain that is not POSIX. Both rows using it keep the
    // given kind, which shows that the code is interpreted only together with its domain.
    const SystemError otherDomain{QStringLiteral("PropertyList"), EACCES, QStringLiteral("cannot parse")};
    const struct
    {
        // The given kind is a starting point. ETIMEDOUT replaces even parseFailure with timeout,
        // and ENOENT becomes notFound at the root only, so the inner row keeps readFailure.
        SystemError error;
        ScanIssueKind given;
        bool atRoot;
        ScanIssueKind kind;
        CoverageStatus status;
    } table[]{
        // The permission mapping applies only to read failures.
        {SystemError::fromErrno(EACCES), ScanIssueKind::parseFailure, false, ScanIssueKind::parseFailure,
         CoverageStatus::inProgress},
        {SystemError::fromErrno(EACCES), ScanIssueKind::readFailure, false, ScanIssueKind::accessFailure,
         CoverageStatus::inProgress},
        {SystemError::fromErrno(EPERM), ScanIssueKind::readFailure, true, ScanIssueKind::accessFailure,
         CoverageStatus::inaccessible},
        {SystemError::fromErrno(ENOENT), ScanIssueKind::parseFailure, true, ScanIssueKind::notFound,
         CoverageStatus::notFound},
        {SystemError::fromErrno(ENOENT), ScanIssueKind::readFailure, false, ScanIssueKind::readFailure,
         CoverageStatus::inProgress},
        {SystemError::fromErrno(ETIMEDOUT), ScanIssueKind::parseFailure, false, ScanIssueKind::timeout,
         CoverageStatus::inProgress},
        {SystemError::fromErrno(ETIMEDOUT), ScanIssueKind::readFailure, true, ScanIssueKind::timeout,
         CoverageStatus::inaccessible},
        {otherDomain, ScanIssueKind::readFailure, false, ScanIssueKind::readFailure,
         CoverageStatus::inProgress},
        {otherDomain, ScanIssueKind::parseFailure, true, ScanIssueKind::parseFailure,
         CoverageStatus::inaccessible},
    };
    for (const auto &row : table) {
        ScanObservation observation = started();
        // The path is the inner one in every row, even where atRoot is true: the flag decides the
        // status, not a comparison of the path with the scope's root.
        observation.record(row.error, inner, row.given, row.atRoot, true);
        ASSERT_EQ(observation.issues.size(), 1);
        const ScanIssue &issue = observation.issues.front();
        EXPECT_EQ(issue.kind, row.kind) << row.error.code;
        EXPECT_EQ(issue.message, row.error.description);
        EXPECT_EQ(issue.underlyingErrorDomain, row.error.domain);
        EXPECT_EQ(issue.underlyingErrorCode, row.error.code);
        EXPECT_EQ(issue.phase, ScanPhase::measure);
        // The call asks for counting each time; notFound is the one kind in this table that is
        // left out.
        EXPECT_EQ(observation.accessIssueCount, row.kind == ScanIssueKind::notFound ? 0 : 1);
        EXPECT_EQ(observation.status, row.status) << row.error.code;
    }
}

TEST_F(ScanObservationTest, LaterAccessProblemsDisplaceOtherSamplesFromTheEnd)
{
    // With room for two, /A and /B fill the list and /C is dropped because it does not count as an
    // access issue. /D does count, so it overwrites /A in place and ends up in front of /B.
    ScanObservation observation = started(2);
    observation.recordPOSIX(QStringLiteral("/A"), EIO, false, std::nullopt, false);
    observation.recordPOSIX(QStringLiteral("/B"), EACCES, false, std::nullopt, true);
    observation.recordPOSIX(QStringLiteral("/C"), EIO, false, std::nullopt, false);
    EXPECT_EQ(samplePaths(observation), (QStringList{u"/A"_qs, u"/B"_qs}));
    observation.recordPOSIX(QStringLiteral("/D"), EACCES, false, std::nullopt, true);
    EXPECT_EQ(samplePaths(observation), (QStringList{u"/D"_qs, u"/B"_qs}));
    // Both samples now count as access issues, so there is nothing left to displace and /E is
    // reflected in the counters alone.
    observation.recordPOSIX(QStringLiteral("/E"), EPERM, false, std::nullopt, true);
    EXPECT_EQ(samplePaths(observation), (QStringList{u"/D"_qs, u"/B"_qs}));
    // The counters cover dropped and displaced issues too: five were recorded, and /B, /D and /E
    // are the three that count.
    EXPECT_EQ(observation.issueCount, 5);
    EXPECT_EQ(observation.accessIssueCount, 3);

    // The replaced sample is the last one that does not count, not the first.
    ScanObservation mixed = started(3);
    mixed.recordPOSIX(QStringLiteral("/A"), EIO, false, std::nullopt, false);
    mixed.recordPOSIX(QStringLiteral("/B"), EIO, false, std::nullopt, false);
    mixed.recordPOSIX(QStringLiteral("/C"), EACCES, false, std::nullopt, true);
    mixed.recordPOSIX(QStringLiteral("/D"), EACCES, false, std::nullopt, true);
    // /D arrives with the list full and takes the slot of /B, leaving /A at the front and /C at
    // the end.
    EXPECT_EQ(samplePaths(mixed), (QStringList{u"/A"_qs, u"/D"_qs, u"/C"_qs}));

    // The scanner's own issues fill the sample but never displace anything.
    ScanObservation own = started(2);
    own.recordIssue(ownIssue("/a", false));
    own.recordIssue(ownIssue("/b", false));
    // Counts as an access issue and still gets no place, unlike the same situation through
    // recordPOSIX() above; accessIssueCount rises to 1 regardless.
    own.recordIssue(ownIssue("/c", true));
    EXPECT_EQ(samplePaths(own), (QStringList{u"/a"_qs, u"/b"_qs}));
    EXPECT_EQ(own.issueCount, 3);
    EXPECT_EQ(own.accessIssueCount, 1);

    // A limit of 0 is valid and keeps no samples, while counting goes on.
    ScanObservation none = started(0);
    none.recordPOSIX(QStringLiteral("/A"), EACCES, false, std::nullopt, true);
    EXPECT_TRUE(none.issues.isEmpty());
    EXPECT_EQ(none.issueCount, 1);
}

TEST_F(ScanObservationTest, OwnIssuesSetTheGapOnlyWhenTheyAffectCompleteness)
{
    ScanObservation observation = started();
    // A skip that does not affect completeness is counted and sampled like others, yet finish()
    // still resolves to completed.
    ScanIssue boundary = ownIssue("/pkg.app", false);
    boundary.kind = ScanIssueKind::policySkip;
    boundary.restrictionReason = RestrictionReason::packageBoundary;
    boundary.affectsCompleteness = false;
    observation.recordIssue(boundary);
    EXPECT_FALSE(observation.hasCoverageGap);
    EXPECT_EQ(observation.issueCount, 1);
    observation.finish();
    EXPECT_EQ(observation.status, CoverageStatus::completed);

    ScanObservation skipped = started();
    // ownIssue() does not touch affectsCompleteness, so its default applies here; that sets the
    // gap and turns the result into partial.
    skipped.recordIssue(ownIssue("/link", false));
    EXPECT_TRUE(skipped.hasCoverageGap);
    skipped.finish();
    EXPECT_EQ(skipped.status, CoverageStatus::partial);
}

TEST_F(ScanObservationTest, FinishResolvesOnlyAnObservationInProgress)
{
    ScanScope scope;
    scope.id = QStringLiteral("s");
    // Built directly rather than through started(), because this case needs an observation on
    // which begin() was not called.
    ScanObservation fresh(ScanContext::begin(clock.now()), scope, 20, clock.clock());
    EXPECT_EQ(fresh.status, CoverageStatus::notStarted);
    EXPECT_FALSE(fresh.startedAt);
    // finish() stamps the finish time even now, but the status stays notStarted, as there is no
    // scan in progress to resolve.
    fresh.finish();
    EXPECT_EQ(fresh.status, CoverageStatus::notStarted);
    EXPECT_EQ(fresh.finishedAt, clock.now());

    const struct
    {
        // A status passed to finish() takes precedence over the gap: skipped stays skipped
        // although a failure was recorded. Without one, the gap chooses between partial and
        // completed.
        std::optional<CoverageStatus> given;
        bool gap;
        CoverageStatus status;
    } table[]{
        {std::nullopt, false, CoverageStatus::completed},
        {std::nullopt, true, CoverageStatus::partial},
        {CoverageStatus::cancelled, false, CoverageStatus::cancelled},
        {CoverageStatus::skipped, true, CoverageStatus::skipped},
    };
    for (const auto &row : table) {
        ScanObservation observation = started();
        // Copied before finish() so that the coverage record can be checked against the original
        // start time.
        const QDateTime startedAt = *observation.startedAt;
        if (row.gap)
            observation.recordPOSIX(inner, EIO, false, std::nullopt, true);
        observation.finish(row.given);
        EXPECT_EQ(observation.status, row.status);
        const ScanCoverage coverage = observation.coverage();
        EXPECT_EQ(coverage.status, row.status);
        EXPECT_EQ(coverage.startedAt, startedAt);
        EXPECT_EQ(coverage.finishedAt, clock.now());
        EXPECT_EQ(coverage.issues, observation.issues);
        EXPECT_EQ(coverage.issueCount, observation.issueCount);
        EXPECT_EQ(coverage.scope, observation.scope);
        EXPECT_EQ(coverage.context, observation.context);
    }

    // A later finish without a status keeps the status a root failure set.
    ScanObservation root = started();
    // Here root names the observation and hides the path constant of the same name. The failure
    // sets both the gap and notFound; finish() must not turn that into partial, since the status
    // is no longer inProgress.
    root.recordPOSIX(QStringLiteral("/nowhere"), ENOENT, true, std::nullopt, true);
    root.finish();
    EXPECT_EQ(root.status, CoverageStatus::notFound);
}

/*
 * Checks how the engine turns one application's scan results into a footprint report: a verdict,
 * summed bytes, overlaps left out of the sum, and coverage gaps. The first test puts a real bundle
 * on disk, scans it, changes the disk or the input, then probes it again before building the
 * report. The second uses a hand-made probe, so it can choose paths, sizes and inodes freely. The
 * last two call the deduplicated sum and the gap listing directly. Helpers flatten results to
 * strings, so comparisons cover order as well as content.
 */
#include "AppFootprintEngine.h"
#include "AppFootprintIdentityProbing.h"

#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace {

using GapKind = AppFootprintCoverageGap::Kind;
using Cause = AppFootprintDedupExclusion::Cause;

const QString footprintBundleIdentifier = QStringLiteral("com.example.notes");

// Without an explicit count the record reports as many issues as it lists. Passing one lets a test
// make the two disagree, such as a count of 5 over two listed issues.
ScanCoverage footprintRecord(const QString &scopeID, CoverageStatus status, QList<ScanIssue> issues = {},
                             std::optional<qint64> issueCount = std::nullopt)
{
    ScanCoverage record;
    record.scope.id = scopeID;
    record.scope.rootPath = u"/root/" + scopeID;
    record.status = status;
    // The count is read before the list is moved away on the next line; in the other order the
    // default would come from a moved-from list.
    record.issueCount = issueCount.value_or(issues.size());
    record.issues = std::move(issues);
    return record;
}

// The path may be absent, which gives an issue that counts but has no sample path to show.
ScanIssue footprintIssue(ScanIssueKind kind, std::optional<QString> path, bool affectsCompleteness = true)
{
    ScanIssue issue;
    issue.kind = kind;
    issue.path = std::move(path);
    issue.affectsCompleteness = affectsCompleteness;
    return issue;
}

// The device is fixed at 1, so two leftovers are the same file exactly when their inodes are
// equal. Tests choose inodes to create or avoid hard links.
AppResidueCandidate footprintResidue(const QString &path, qint64 allocatedBytes, quint64 inode,
                                     AppResidueKind kind = AppResidueKind::cache)
{
    AppResidueCandidate candidate;
    candidate.id = footprintBundleIdentifier + u"|1|" + QString::number(inode) + u'|' + path;
    candidate.bundleIdentifier = footprintBundleIdentifier;
    candidate.kind = kind;
    candidate.path = path;
    candidate.allocatedBytes = allocatedBytes;
    candidate.deviceID = 1;
    candidate.inode = inode;
    return candidate;
}

// Each gap as "<kind> <scope> <count> [<sample paths>]".
QStringList footprintGapSummary(const QList<AppFootprintCoverageGap> &gaps)
{
    QStringList lines;
    for (const AppFootprintCoverageGap &gap : gaps)
        lines.append(u"%1 %2 %3 [%4]"_qs.arg(storedForm(gap.kind), gap.scopeID,
                                             QString::number(gap.issueCount), gap.samplePaths.join(u',')));
    return lines;
}

// Each exclusion as "<excluded> -> <kept> <cause>".
QStringList footprintExclusionSummary(const QList<AppFootprintDedupExclusion> &exclusions)
{
    QStringList lines;
    for (const AppFootprintDedupExclusion &exclusion : exclusions)
        lines.append(
            u"%1 -> %2 %3"_qs.arg(exclusion.excludedPath, exclusion.keptPath, storedForm(exclusion.cause)));
    return lines;
}

// A dash keeps an absent sum apart from a real sum of 0; the two mean different things in a
// report.
QString footprintBytes(const std::optional<qint64> &bytes)
{
    return bytes ? QString::number(*bytes) : u"-"_qs;
}

// The measured parts of a report in one line.
QString footprintShape(const AppFootprintReport &report)
{
    // The two flags go through QString::number and print as 0 or 1.
    return u"verified=%1 app=%2 residues=%3 bytes=%4 exclusions=%5 associations=%6 gaps=%7 overflow=%8"_qs
        .arg(QString::number(report.identityVerified), footprintBytes(report.applicationBytes),
             QString::number(report.residueEntries.size()), footprintBytes(report.residueBytes),
             QString::number(report.dedupExclusions.size()),
             QString::number(report.associationEntries.size()), QString::number(report.coverageGaps.size()),
             QString::number(report.sumOverflowDetected));
}

// A real application bundle in a temporary "Applications" folder, the application as the scan saw
// it, and complete reports for it: two leftovers (300 and 200 bytes) and one launch agent.
struct FootprintMachine
{
    // The order of these members matters: the tree is initialised from the folder's path and the
    // bundle from the tree. Destruction runs in reverse, so the folder is removed after the two
    // that work in it.
    QTemporaryDir dir;
    FileTreeBuilder tree{dir.path()};
    FakeApplicationBuilder bundle{tree, u"Applications/Notes.app"_qs};
    AppFootprintEngineInput input;

    FootprintMachine()
    {
        bundle.standardInfo(footprintBundleIdentifier, u"Notes"_qs).executable();
        // Probing comes after the bundle is written, so the inode and modification time stored
        // below describe its finished state. A row that changes nothing must later probe as the
        // same application.
        const AppFootprintIdentityProbe scanned(bundle.path(), std::nullopt);
        InstalledApplication &application = input.application;
        application.id = u"%1|%2|%3"_qs.arg(QString::number(scanned.deviceID), QString::number(scanned.inode),
                                            bundle.path());
        application.name = u"Notes"_qs;
        application.path = bundle.path();
        application.rootPath = tree.path(u"Applications"_qs);
        application.bundleIdentifier = scanned.bundleIdentifierReread;
        // An invented size, not one measured on disk. It comes back as app=5000 in the rows whose
        // bundle is verified.
        application.allocatedBytes = 5000;
        application.logicalBytes = scanned.logicalBytes;
        application.modifiedSeconds = scanned.modifiedSeconds;
        application.modifiedNanoseconds = scanned.modifiedNanoseconds;
        application.deviceID = scanned.deviceID;
        application.inode = scanned.inode;

        // These paths are plain data, since the fixture creates just the bundle on disk. Their
        // sizes give the expected 300 + 200 = 500 bytes.
        const QList<AppResidueCandidate> residues{
            footprintResidue(u"/home/Library/Caches/com.example.notes"_qs, 300, 31),
            footprintResidue(u"/home/Library/Preferences/com.example.notes.plist"_qs, 200, 32,
                             AppResidueKind::preferences)};
        // The logs record is notFound and carries an issue marked as affecting completeness, yet
        // the complete row expects gaps=0: a place that does not exist is no gap in coverage.
        input.residueReport = ResidueScanReport{
            residues,
            {footprintRecord(u"residue.cache"_qs, CoverageStatus::completed),
             footprintRecord(u"residue.logs"_qs, CoverageStatus::notFound,
                             {footprintIssue(ScanIssueKind::notFound, u"/home/Library/Logs/x"_qs)})}};
        AppAssociatedItem agent;
        agent.id = u"agent"_qs;
        agent.kind = AppAssociationKind::userLaunchAgent;
        agent.path = u"/home/Library/LaunchAgents/com.example.notes.plist"_qs;
        input.associationReport = AppAssociationReport{
            {agent}, {footprintRecord(u"association.user"_qs, CoverageStatus::completed)}};
        input.selectableResidues = residues;
        // The engine hands this number through, and the verdict test expects it back even when
        // nothing could be judged.
        input.ignoredResidueCount = 1;
        input.applicationCoverage = {footprintRecord(u"application.root"_qs, CoverageStatus::completed)};
    }

    // Both paths are relative to the temporary tree. A rename keeps the inode, which the
    // replacement row relies on. ASSERT_EQ needs a void function and on failure leaves this helper
    // alone, so the calling row still runs on.
    void rename(const QString &from, const QString &to)
    {
        ASSERT_EQ(::rename(QFile::encodeName(tree.path(from)).constData(),
                           QFile::encodeName(tree.path(to)).constData()),
                  0);
    }
};

} // namespace

// Some rows hold two problems at once to pin which one wins. A missing identifier beats a vanished
// bundle, a changed identity beats a failed scan, and a coverage gap beats disabled analysis.
// Moving a check in the engine can therefore break a row even if each check still works alone.
TEST(AppFootprintEngine, TheVerdictFollowsTheDecisionOrderOverRealBundles)
{
    using Reason = AppFootprintCannotJudgeReason;
    using Detail = AppFootprintIdentityChangeDetail;
    // A verdict of cannotJudge must carry no figures at all: the application size is a dash too,
    // although the input still says 5000.
    const QString unjudged =
        u"verified=0 app=- residues=0 bytes=- exclusions=0 associations=0 gaps=0 overflow=0"_qs;
    const auto noChange = [](FootprintMachine &) {};
    const auto sameInput = [](AppFootprintEngineInput &) {};
    // Turning analysis off also swaps in an empty report whose scope is notSelected. That status
    // produces no gap, so the verdict is notChecked and not partial.
    const auto analysisOff = [](AppFootprintEngineInput &input) {
        input.associationAnalysisEnabled = false;
        input.associationReport =
            AppAssociationReport{{}, {footprintRecord(u"association.user"_qs, CoverageStatus::notSelected)}};
    };
    const struct
    {
        const char *name;
        // Runs against the real files before the probe is taken, so the probe sees the change
        // while the input still describes the bundle as first scanned.
        std::function<void(FootprintMachine &)> changeOnDisk;
        std::function<void(AppFootprintEngineInput &)> changeInput;
        AppFootprintCompleteness expected;
        QString shape;
    } table[]{
        {"no identifier, and the bundle is gone too",
         [](FootprintMachine &machine) { ASSERT_TRUE(QDir(machine.bundle.path()).removeRecursively()); },
         [](AppFootprintEngineInput &input) { input.application.bundleIdentifier.reset(); },
         AppFootprintCompleteness::cannotJudge(Reason::missingBundleIdentifier()), unjudged},
        {"two dots in a row", noChange,
         [](AppFootprintEngineInput &input) { input.application.bundleIdentifier = u"com..example"_qs; },
         AppFootprintCompleteness::cannotJudge(Reason::invalidBundleIdentifier()), unjudged},
        {"a leading dot", noChange,
         [](AppFootprintEngineInput &input) { input.application.bundleIdentifier = u".com.example"_qs; },
         AppFootprintCompleteness::cannotJudge(Reason::invalidBundleIdentifier()), unjudged},
        {"the bundle is gone",
         [](FootprintMachine &machine) { machine.rename(u"Applications/Notes.app"_qs, u"Gone.app"_qs); },
         sameInput,
         AppFootprintCompleteness::cannotJudge(Reason::applicationIdentityChanged(Detail::pathMissing)),
         unjudged},
        {"the bundle was replaced by a copy",
         [](FootprintMachine &machine) {
             // The copy has the same identifier and is built beside the original, so it is a
             // separate directory with its own inode.
             FakeApplicationBuilder(machine.tree, u"Copy.app"_qs)
                 .standardInfo(footprintBundleIdentifier)
                 .executable();
             // The original is moved aside, not deleted. While it exists its inode number stays
             // taken, so the copy cannot happen to receive the same one.
             machine.rename(u"Applications/Notes.app"_qs, u"Old.app"_qs);
             machine.rename(u"Copy.app"_qs, u"Applications/Notes.app"_qs);
         },
         sameInput,
         AppFootprintCompleteness::cannotJudge(Reason::applicationIdentityChanged(Detail::inodeDiffer)),
         unjudged},
        {"a link in the bundle's place, in a failed scan",
         [](FootprintMachine &machine) {
             // The link leads to the very directory that was scanned. Following it would find the
             // old inode, so the expected notADirectory shows that the probe looks at the link
             // itself.
             machine.rename(u"Applications/Notes.app"_qs, u"Real.app"_qs);
             machine.tree.symlink(u"Applications/Notes.app"_qs, machine.tree.path(u"Real.app"_qs));
         },
         [](AppFootprintEngineInput &input) { input.applicationScanFailed = true; },
         AppFootprintCompleteness::cannotJudge(Reason::applicationIdentityChanged(Detail::notADirectory)),
         unjudged},
        {"a touch that changes only the nanoseconds",
         [](FootprintMachine &machine) {
             // Reads the current times first, so the access time and the whole seconds can be
             // written back unchanged.
             struct stat status;
             const QByteArray path = QFile::encodeName(machine.bundle.path());
             ASSERT_EQ(::lstat(path.constData(), &status), 0);
             struct timespec times[2] = {status.st_atim, status.st_mtim};
             // Picks a value that surely differs from the present one: 5 becomes 6, and anything
             // else becomes 5. A fixed 5 would change nothing if the file system had already
             // stored 5.
             times[1].tv_nsec = status.st_mtim.tv_nsec == 5 ? 6 : 5;
             ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
         },
         sameInput,
         AppFootprintCompleteness::cannotJudge(
             Reason::applicationIdentityChanged(Detail::modifiedNanosecondsDiffer)),
         unjudged},
        {"an Info.plist without identifier",
         [](FootprintMachine &machine) {
             // Replaces the property list but leaves the bundle where it is, so the identifier
             // read again no longer equals the scanned one.
             machine.bundle.info({{u"CFBundleName"_qs, u"Notes"_qs}});
         },
         sameInput,
         AppFootprintCompleteness::cannotJudge(
             Reason::applicationIdentityChanged(Detail::bundleIdentifierRereadMismatch)),
         unjudged},
        {"a failed scan of an unchanged bundle", noChange,
         [](AppFootprintEngineInput &input) { input.applicationScanFailed = true; },
         AppFootprintCompleteness::cannotJudge(
             Reason::scanResultDamaged(u"应用扫描阶段失败，本轮没有可安全使用的扫描结果。"_qs)),
         unjudged},
        {"a partial record without issues, with analysis off", noChange,
         [&](AppFootprintEngineInput &input) {
             // Analysis off alone would give notChecked; the partial record added below must
             // outrank it. That record lists no issues and has a count of 0, yet its gap is
             // expected to count 1. The leftovers are still summed to 500.
             analysisOff(input);
             input.residueReport->coverage.append(
                 footprintRecord(u"measure|residue.cache"_qs, CoverageStatus::partial));
         },
         AppFootprintCompleteness::partial({{u"measure|residue.cache"_qs,
                                             u"/root/measure|residue.cache"_qs,
                                             GapKind::partialScope,
                                             1,
                                             {}}}),
         u"verified=1 app=5000 residues=2 bytes=500 exclusions=0 associations=0 gaps=1 overflow=0"_qs},
        {"analysis off", noChange, analysisOff,
         AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::associationAnalysisDisabled),
         u"verified=1 app=5000 residues=2 bytes=500 exclusions=0 associations=0 gaps=0 overflow=0"_qs},
        {"the association report still missing", noChange,
         [](AppFootprintEngineInput &input) { input.associationReport.reset(); },
         AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports),
         u"verified=1 app=5000 residues=0 bytes=- exclusions=0 associations=0 gaps=0 overflow=0"_qs},
        {"the residue report still missing", noChange,
         [](AppFootprintEngineInput &input) { input.residueReport.reset(); },
         AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports),
         u"verified=1 app=5000 residues=0 bytes=- exclusions=0 associations=0 gaps=0 overflow=0"_qs},
        {"complete", noChange, sameInput, AppFootprintCompleteness::complete(),
         u"verified=1 app=5000 residues=2 bytes=500 exclusions=0 associations=1 gaps=0 overflow=0"_qs},
    };
    // A fixed time lets computedAt be compared for equality.
    const FixedClock clock;
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // A new bundle and input for each row, since rows rename, delete or rewrite them and would
        // otherwise affect the next one.
        FootprintMachine machine;
        row.changeOnDisk(machine);
        row.changeInput(machine.input);
        // The probe must come after both changes: taken earlier, it would still match the scan and
        // the identity rows would fail.
        const AppFootprintIdentityProbe probe =
            AppFootprintIdentityProbing::live().makeProbe(machine.input.application);
        const AppFootprintReport report = AppFootprintEngine::build(machine.input, probe, clock.clock());
        EXPECT_EQ(report.completeness, row.expected);
        // Also pins what is held back while a report is awaited: with either report missing, the
        // leftovers count as 0 and their sum is absent, though the bundle is verified and its size
        // shown.
        EXPECT_EQ(footprintShape(report), row.shape);
        // The gaps appear both in the report and inside the verdict, and the two lists must agree;
        // for verdicts other than partial both are empty.
        EXPECT_EQ(report.coverageGaps, report.completeness.gaps());
        EXPECT_EQ(report.applicationID, machine.input.application.id);
        EXPECT_EQ(report.applicationName, u"Notes"_qs);
        // Compared with the input after the row's change, so an absent or malformed identifier
        // such as "com..example" must be reported unaltered.
        EXPECT_EQ(report.bundleIdentifier, machine.input.application.bundleIdentifier);
        EXPECT_EQ(report.computedAt, clock.now());
        EXPECT_EQ(report.ignoredResidueCount, 1);
    }
}

// Here nothing is read from disk. The rows cover the three ways bytes could be counted twice: the
// same path, the same device and inode, and a path inside one already counted. They also cover the
// sums that cannot be given.
TEST(AppFootprintEngine, LeftoversAreSummedOncePerPathAndFileAndNeverInsideWhatIsCounted)
{
    // This is 2^62, as (2^63 - 1) / 2 rounds down to 2^62 - 1. One such size fits in a qint64, but
    // two add up to 2^63, one more than the maximum.
    constexpr qint64 overHalf = std::numeric_limits<qint64>::max() / 2 + 1;
    const QString caches = u"/home/Library/Caches/com.example.notes"_qs;
    // The same visible name in two Unicode spellings: a single character here, the letter e plus a
    // combining accent on the next line. They differ as QStrings but must count as one path, 70
    // bytes and not 140.
    const QString cafeComposed = u"/home/Library/Caches/caf\u00e9"_qs;
    const QString cafeDecomposed = u"/home/Library/Caches/cafe\u0301"_qs;
    const struct
    {
        const char *name;
        QList<AppResidueCandidate> residues;
        // Covers leftovers alone, without the bundle's 5000. It is 0 when the one leftover is the
        // bundle's own file, and absent when a size is negative or the sum overflows. A folder
        // shields just paths below it: "com.example.notes.plist" is a sibling, so 300 + 10 = 310.
        std::optional<qint64> residueBytes;
        // Hard links keep the smaller path whatever the input order, so Caches wins over
        // Preferences. When path and inode both repeat, the cause is duplicatePath. Exclusions
        // found before a negative size are still listed.
        QStringList exclusions;
    } table[]{
        {"hard links, the greater path listed first",
         {footprintResidue(u"/home/Library/Preferences/com.example.notes.plist"_qs, 200, 40),
          footprintResidue(caches, 200, 40)},
         200,
         {u"/home/Library/Preferences/com.example.notes.plist -> /home/Library/Caches/com.example.notes duplicateFileIdentity"_qs}},
        {"a leftover inside the bundle",
         {footprintResidue(u"/Applications/Notes.app/Contents/Resources/com.example.notes"_qs, 100, 41),
          footprintResidue(caches, 300, 42)},
         300,
         {u"/Applications/Notes.app/Contents/Resources/com.example.notes -> /Applications/Notes.app nestedPath"_qs}},
        {"a leftover that is the bundle's own file",
         {footprintResidue(u"/home/Library/Caches/com.example.notes"_qs, 300, 7)},
         0,
         {u"/home/Library/Caches/com.example.notes -> /Applications/Notes.app duplicateFileIdentity"_qs}},
        {"a file inside a leftover folder, listed first",
         {footprintResidue(caches + u"/data"_qs, 50, 43), footprintResidue(caches, 300, 44)},
         300,
         {u"/home/Library/Caches/com.example.notes/data -> /home/Library/Caches/com.example.notes nestedPath"_qs}},
        {"a sibling whose name only begins with a leftover folder's name",
         {footprintResidue(caches, 300, 44), footprintResidue(caches + u".plist"_qs, 10, 45)},
         310,
         {}},
        {"a repeated path, written differently",
         {footprintResidue(caches, 300, 44),
          footprintResidue(u"/home/Library//Caches/./com.example.notes/"_qs, 300, 46)},
         300,
         {u"/home/Library/Caches/com.example.notes -> /home/Library/Caches/com.example.notes duplicatePath"_qs}},
        {"one name composed and decomposed",
         {footprintResidue(cafeComposed, 70, 47), footprintResidue(cafeDecomposed, 70, 48)},
         70,
         {cafeDecomposed + u" -> "_qs + cafeComposed + u" duplicatePath"_qs}},
        {"a negative size after a repeated path",
         {footprintResidue(caches, 300, 44), footprintResidue(caches, 300, 44),
          footprintResidue(u"/home/Library/Logs/com.example.notes"_qs, -1, 49)},
         std::nullopt,
         {u"/home/Library/Caches/com.example.notes -> /home/Library/Caches/com.example.notes duplicatePath"_qs}},
        {"a sum past 2^63 - 1",
         {footprintResidue(caches, overHalf, 44),
          footprintResidue(u"/home/Library/Logs/com.example.notes"_qs, overHalf, 49)},
         std::nullopt,
         {}},
    };
    // Identity must match for the sum to be reached at all, so input and probe agree on device 1,
    // inode 7 and the identifier in each row.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        AppFootprintEngineInput input;
        input.application.id = u"app"_qs;
        input.application.path = u"/Applications/Notes.app"_qs;
        input.application.bundleIdentifier = footprintBundleIdentifier;
        input.application.allocatedBytes = 5000;
        input.application.deviceID = 1;
        input.application.inode = 7;
        input.residueReport = ResidueScanReport{row.residues, {}};
        // Empty but present: with no association report the verdict would be notChecked and the
        // leftovers would not be summed.
        input.associationReport = AppAssociationReport{};
        input.selectableResidues = row.residues;
        AppFootprintIdentityProbe probe;
        probe.exists = probe.isDirectory = true;
        probe.deviceID = 1;
        probe.inode = 7;
        probe.bundleIdentifierReread = footprintBundleIdentifier;

        const AppFootprintReport report = AppFootprintEngine::build(input, probe, FixedClock().clock());
        // An absent sum does not lower the verdict: the negative and overflowing rows are complete
        // too, and the overflow flag alone tells of the problem.
        EXPECT_EQ(report.completeness, AppFootprintCompleteness::complete());
        EXPECT_EQ(report.applicationBytes, 5000);
        EXPECT_EQ(report.residueBytes, row.residueBytes);
        // The flag is set exactly when the sum is absent, so it also stands for a negative size
        // and not just for true overflow.
        EXPECT_EQ(report.sumOverflowDetected, !row.residueBytes.has_value());
        EXPECT_EQ(footprintExclusionSummary(report.dedupExclusions), row.exclusions);
        // Every leftover keeps its row, as scanned, whatever the sum left out.
        ASSERT_EQ(report.residueEntries.size(), row.residues.size());
        for (qsizetype i = 0; i < row.residues.size(); ++i) {
            EXPECT_EQ(report.residueEntries[i].id, row.residues[i].id);
            // The path stays as it was scanned, with its "//" and "/./", while the exclusion list
            // prints the tidied form.
            EXPECT_EQ(report.residueEntries[i].path, row.residues[i].path);
            EXPECT_EQ(report.residueEntries[i].allocatedBytes, row.residues[i].allocatedBytes);
        }
    }
}

TEST(AppFootprintEngine, TheSumKeepsTheBundleFirstAndStopsAtANegativeSize)
{
    // Both items are the same file, device 1 and inode 2. The bundle comes second in the list and
    // has the greater path, so it can be kept only if its tier ranks before the path. The total is
    // then 100, not 110 and not 10.
    const QList<AppFootprintSumItem> items{
        {AppFootprintTier::userResidue, u"/a/Caches/x"_qs, 10, 1, 2},
        {AppFootprintTier::applicationBundle, u"/z/Notes.app"_qs, 100, 1, 2},
    };
    const AppFootprintEngine::DedupResult kept = AppFootprintEngine::deduplicatedSum(items);
    ASSERT_EQ(kept.keptItems.size(), 1);
    EXPECT_EQ(kept.keptItems[0].tier, AppFootprintTier::applicationBundle);
    EXPECT_EQ(kept.total, 100);
    EXPECT_EQ(footprintExclusionSummary(kept.exclusions),
              QStringList{u"/a/Caches/x -> /z/Notes.app duplicateFileIdentity"_qs});

    // The bundle is handled first, so its size of -5 ends the sum before the leftover is reached.
    // Nothing is kept, not even the valid 10 bytes, and the total is absent instead of being a
    // partial figure.
    const AppFootprintEngine::DedupResult negativeBundle = AppFootprintEngine::deduplicatedSum(
        {{AppFootprintTier::applicationBundle, u"/z/Notes.app"_qs, -5, 1, 2},
         {AppFootprintTier::userResidue, u"/a/Caches/x"_qs, 10, 1, 3}});
    EXPECT_TRUE(negativeBundle.keptItems.isEmpty());
    EXPECT_EQ(negativeBundle.total, std::nullopt);
    EXPECT_TRUE(negativeBundle.overflowDetected);

    // No items is a valid case with a known total of 0, unlike the absent total above.
    const AppFootprintEngine::DedupResult nothing = AppFootprintEngine::deduplicatedSum({});
    EXPECT_EQ(nothing.total, 0);
    EXPECT_FALSE(nothing.overflowDetected);
}

// One record can yield several gaps. They follow the order of the records, and within a record the
// status gap comes first, then policy skips, then issues that affect completeness.
TEST(AppFootprintEngine, CoverageGapsFollowStatusThenPolicySkipsThenCompletenessIssues)
{
    // The first four records must yield no gap, even the missing one with its notFound issue. The
    // partial record passes a count of 0 to test the minimum of 1, and the inaccessible one claims
    // 5 issues but lists two, one of them without a path.
    const QList<ScanCoverage> records{
        footprintRecord(u"completed"_qs, CoverageStatus::completed),
        footprintRecord(u"notSelected"_qs, CoverageStatus::notSelected),
        footprintRecord(u"inProgress"_qs, CoverageStatus::inProgress),
        footprintRecord(u"missing"_qs, CoverageStatus::notFound,
                        {footprintIssue(ScanIssueKind::notFound, u"/m"_qs)}),
        footprintRecord(u"partialWithoutIssues"_qs, CoverageStatus::partial, {}, 0),
        footprintRecord(u"inaccessible"_qs, CoverageStatus::inaccessible,
                        {footprintIssue(ScanIssueKind::accessFailure, u"/i"_qs),
                         footprintIssue(ScanIssueKind::readFailure, std::nullopt)},
                        5),
        footprintRecord(u"skipped"_qs, CoverageStatus::skipped,
                        {footprintIssue(ScanIssueKind::safetySkip, u"/s"_qs, false)}),
        footprintRecord(u"cancelled"_qs, CoverageStatus::cancelled),
        footprintRecord(u"policy"_qs, CoverageStatus::completed,
                        {footprintIssue(ScanIssueKind::policySkip, u"/p1"_qs),
                         footprintIssue(ScanIssueKind::policySkip, u"/p2"_qs, false),
                         footprintIssue(ScanIssueKind::parseFailure, u"/p3"_qs)}),
    };
    // The inaccessible scope shows both ways of counting: its status gap takes the record's 5, its
    // completeness gap the 2 listed issues. In the policy record /p1 counts twice, as a policy
    // skip and as a completeness issue; /p2 is just a skip and /p3 just an issue. The safety skip
    // does not affect completeness, so it adds no second gap.
    const QStringList expected{
        u"partialScope partialWithoutIssues 1 []"_qs, u"inaccessibleScope inaccessible 5 [/i]"_qs,
        u"completenessIssue inaccessible 2 [/i]"_qs,  u"skippedScope skipped 1 [/s]"_qs,
        u"cancelledScope cancelled 1 []"_qs,          u"policySkip policy 2 [/p1,/p2]"_qs,
        u"completenessIssue policy 2 [/p1,/p3]"_qs,
    };
    EXPECT_EQ(footprintGapSummary(AppFootprintEngine::coverageGaps(records)), expected);
    // The summary strings leave out the root path, so it is checked here: each gap must carry the
    // root of the record it came from.
    for (const AppFootprintCoverageGap &gap : AppFootprintEngine::coverageGaps(records))
        EXPECT_EQ(gap.rootPath, u"/root/" + gap.scopeID);
}

/*
 * Covers the second look taken after an uninstall. An anchor is drawn from the plan and the run's
 * report, turned into an application record, and given to a residue scan and then to an
 * association scan, whose findings become categories. Two fake scans share one list of calls, so
 * the order across both can be checked, and one of them stays open until the test answers it. The
 * tests of actual findings use the real scanners over a temporary tree, which has to be filled
 * before the recheck runs.
 */
#include "AppAssociationScanner.h"
#include "AppResidueScanner.h"
#include "UninstallRecheckEngine.h"

#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "InfoPlistFixture.h"
#include "UnprivilegedCall.h"

#include <QCoroTask>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using Category = UninstallRecheckCategory;
using IncompleteReason = UninstallRecheckIncompleteReason;

// The paths in the tests below spell this identifier out, so they have to change together with it.
const QString recheckBundleIdentifier = QStringLiteral("com.example.notes");

// The device, logical size and times set here are the numbers that the expected anchor repeats.
// Only type, identifier, path and inode differ between items.
IdentitySnapshot recheckIdentity(IdentitySnapshotItemType type, std::optional<QString> bundleIdentifier,
                                 const QString &path, quint64 inode)
{
    IdentitySnapshot identity;
    identity.originalPath = path;
    identity.scanRootPath = u"/Applications"_qs;
    identity.itemType = type;
    identity.deviceID = 3;
    identity.inode = inode;
    // Differs from the logical size, so an anchor that took the wrong one of the two would not
    // match the expected 96.
    identity.allocatedBytes = 9000;
    identity.logicalBytes = 96;
    identity.modifiedSeconds = 1700000000;
    identity.modifiedNanoseconds = 250;
    identity.bundleIdentifier = std::move(bundleIdentifier);
    return identity;
}

OperationPlanItem recheckPlanItem(OperationPlanItemCategory category, IdentitySnapshot identity)
{
    OperationPlanItem item;
    // Read before the identity is moved into the item two lines down; afterwards the path would be
    // in a moved-from object.
    item.id = identity.originalPath;
    item.category = std::move(category);
    item.identity = std::move(identity);
    return item;
}

// An empty optional makes a bundle item without an identifier.
OperationPlanItem recheckBundleItem(std::optional<QString> bundleIdentifier, const QString &path,
                                    quint64 inode)
{
    return recheckPlanItem(OperationPlanItemCategory::applicationBundle(),
                           recheckIdentity(IdentitySnapshotItemType::applicationBundle,
                                           std::move(bundleIdentifier), path, inode));
}

// Carries the run's own identifier, so it can be passed over only for its category and type, not
// for a mismatch.
OperationPlanItem recheckResidueItem()
{
    return recheckPlanItem(OperationPlanItemCategory::residue(AppResidueKind::cache),
                           recheckIdentity(IdentitySnapshotItemType::residueDirectory,
                                           recheckBundleIdentifier,
                                           u"/home/Library/Caches/com.example.notes"_qs, 70));
}

UninstallExecutionReport recheckRunReport()
{
    UninstallExecutionReport report;
    report.applicationName = u"Notes"_qs;
    // The identifier that the deciding bundle item of the plan has to match.
    report.bundleIdentifier = recheckBundleIdentifier;
    report.applicationMoved = true;
    return report;
}

// A residue scan that records each call and answers when the test says so.
class PendingResidueScan final : public AppResidueScanning
{
public:
    // The list is shared with the association scan, so its entries show the order of calls across
    // both.
    explicit PendingResidueScan(std::shared_ptr<QStringList> calls) : m_calls(std::move(calls)) {}

    QFuture<ResidueScanReport> scan(InstalledApplication application, CancellationToken) override
    {
        m_calls->append(u"residue " + application.id);
        // The future is handed out started but without a result, so whoever awaits it stays
        // suspended until answer is called.
        m_promise.start();
        return m_promise.future();
    }
    // Call once, and after scan has started the promise.
    void answer(const ResidueScanReport &report)
    {
        // The result has to be added before finish, because a finished promise takes no more
        // results.
        m_promise.addResult(report);
        m_promise.finish();
    }

private:
    std::shared_ptr<QStringList> m_calls;
    QPromise<ResidueScanReport> m_promise;
};

// An association scan that records each call and answers at once with nothing found.
class RecordingAssociationScan final : public AppAssociationScanning
{
public:
    explicit RecordingAssociationScan(std::shared_ptr<QStringList> calls) : m_calls(std::move(calls)) {}

    QFuture<AppAssociationReport> scan(InstalledApplication application, bool enabled,
                                       CancellationToken) override
    {
        // Records the flag as 1 or 0, so a test can tell whether analysis was switched on.
        m_calls->append(u"association %1 enabled=%2"_qs.arg(application.id, QString::number(enabled)));
        return QtFuture::makeReadyFuture(AppAssociationReport());
    }

private:
    std::shared_ptr<QStringList> m_calls;
};

// A temporary home with the system's background-item folders beside it, the real residue and
// association scanners over it, and the anchor of "Notes" uninstalled from the home's
// "Applications" folder.
struct RecheckMachine
{
    // Has to stay the first member: tree, locations and anchor read its path in their
    // initialisers, and members are initialised in the order of their declaration. It is also
    // destroyed last.
    QTemporaryDir dir;
    FileTreeBuilder tree{dir.path()};
    StandardLocations locations{dir.path() + u"/home", dir.path() + u"/data", dir.path() + u"/cache",
                                dir.path() + u"/config"};
    // Describes an application that is no longer there: no Notes.app is created in the tree.
    // Device 3 and inode 4 are simply made-up numbers.
    UninstallRecheckAnchor anchor{u"Notes"_qs,
                                  recheckBundleIdentifier,
                                  dir.path() + u"/home/Applications/Notes.app",
                                  3,
                                  4,
                                  96,
                                  1700000000,
                                  250};
    FixedClock clock;

    RecheckMachine()
    {
        // Places the system folders beside the home, so the tests can put background items there
        // without touching the machine's own.
        locations.setSystemBackgroundItemDirectories(
            {dir.path() + u"/system/LaunchAgents", dir.path() + u"/system/LaunchDaemons",
             dir.path() + u"/system/PrivilegedHelperTools", dir.path() + u"/system/receipts"});
    }

    // Runs the engine with the real scanners. The options are taken by value because their clock
    // is replaced, so a clock set by the caller has no effect.
    UninstallRecheckReport recheck(AppResidueScannerOptions residueOptions = {})
    {
        residueOptions.clock = clock.clock();
        const UninstallRecheckEngine engine(std::make_shared<AppResidueScanner>(locations, residueOptions),
                                            std::make_shared<AppAssociationScanner>(locations, clock.clock()),
                                            clock.clock());
        // waitFor keeps the event loop going until the task is done, so the engine and its
        // scanners live long enough.
        return QCoro::waitFor(engine.run(anchor));
    }

    // A file of `size` bytes below the home folder, and the bytes it takes on disk.
    qint64 homeFile(const QString &relative, qint64 size)
    {
        tree.fileOfSize(u"home/"_qs + relative, size);
        struct stat status;
        EXPECT_EQ(::lstat(QFile::encodeName(tree.path(u"home/"_qs + relative)).constData(), &status), 0);
        // st_blocks counts units of 512 bytes, whatever the file system's block size. With blocks
        // of 4096 bytes, a file of 40000 bytes takes 10 of them, so st_blocks is 80 and the result
        // is 40960.
        return qint64(status.st_blocks) * 512;
    }

    // The folder is relative to the temporary folder and not to the home as in homeFile, so that
    // system folders can be filled as well. The label serves as file name and as the Label entry.
    void launchAgent(const QString &folder, const QString &label)
    {
        tree.file(
            folder + u'/' + label + u".plist",
            InfoPlistFixture::strings({{u"Label"_qs, label}, {u"Program"_qs, u"/usr/bin/true"_qs}}, false));
    }
};

// Each category as "<kind> <count>" or "incomplete <reason> <gap kinds>".
QStringList recheckCategorySummary(const QList<UninstallRecheckCategory> &categories)
{
    QStringList lines;
    for (const UninstallRecheckCategory &category : categories) {
        switch (category.kind()) {
        case Category::Kind::foundUserResidues:
            lines.append(u"residues "_qs + QString::number(category.count()));
            break;
        case Category::Kind::foundReadOnlyAssociations:
            lines.append(u"associations "_qs + QString::number(category.count()));
            break;
        case Category::Kind::notFoundInCheckedScope:
            lines.append(u"nothing found"_qs);
            break;
        // The only case that reads reason(). The gaps are joined in the order reported, so that
        // order is part of what the tests compare.
        case Category::Kind::incomplete: {
            QStringList gaps;
            for (const AppFootprintCoverageGap &gap : category.reason()->gaps())
                gaps.append(storedForm(gap.kind) + u':' + gap.scopeID);
            lines.append(u"incomplete %1 [%2]"_qs.arg(
                category.reason()->kind() == IncompleteReason::Kind::coverageGap ? u"gaps"_qs
                                                                                 : u"identity"_qs,
                gaps.join(u',')));
            break;
        }
        }
    }
    return lines;
}

} // namespace

// The first item that is a bundle by category and by identity decides alone. If its identifier is
// absent or foreign there is no anchor, even if a later item would match; items that are not
// bundles are passed over.
TEST(UninstallRecheckAnchor, OnlyTheFirstBundleItemOfAPlanAndItsRunDecide)
{
    const QString path = u"/Applications/Notes.app"_qs;
    const UninstallRecheckAnchor anchored{u"Notes"_qs, recheckBundleIdentifier, path, 3, 5, 96, 1700000000,
                                          250};
    // The category says bundle but the identity says leftover folder. Such an item must not count
    // as the first bundle, or the matching one behind it would never be reached.
    OperationPlanItem bundleWithResidueIdentity = recheckBundleItem(recheckBundleIdentifier, u"/x"_qs, 6);
    bundleWithResidueIdentity.identity.itemType = IdentitySnapshotItemType::residueDirectory;
    const struct
    {
        const char *name;
        // Empty means that there is no plan at all, which is not the same as a plan without items.
        std::optional<QList<OperationPlanItem>> items;
        std::optional<UninstallExecutionReport> report;
        std::optional<UninstallRecheckAnchor> expected;
    } table[]{
        {"no plan", std::nullopt, recheckRunReport(), std::nullopt},
        {"no report", QList{recheckBundleItem(recheckBundleIdentifier, path, 5)}, std::nullopt, std::nullopt},
        {"no bundle item", QList{recheckResidueItem()}, recheckRunReport(), std::nullopt},
        {"a foreign identifier on the first bundle item, the run's on a later one",
         QList{recheckBundleItem(u"com.example.other"_qs, u"/Applications/Other.app"_qs, 9),
               recheckBundleItem(recheckBundleIdentifier, path, 5)},
         recheckRunReport(), std::nullopt},
        {"a first bundle item without identifier",
         QList{recheckBundleItem(std::nullopt, path, 9), recheckBundleItem(recheckBundleIdentifier, path, 5)},
         recheckRunReport(), std::nullopt},
        {"a leftover before the bundle",
         QList{recheckResidueItem(), recheckBundleItem(recheckBundleIdentifier, path, 5)}, recheckRunReport(),
         anchored},
        {"a bundle category whose identity is no bundle, then the bundle",
         QList{bundleWithResidueIdentity, recheckBundleItem(recheckBundleIdentifier, path, 5)},
         recheckRunReport(), anchored},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        std::optional<OperationPlan> plan;
        if (row.items) {
            plan.emplace();
            // The rows vary only the items; the domain is the same for each plan.
            plan->domain = OperationPlanDomain::uninstall;
            plan->items = *row.items;
        }
        EXPECT_EQ(UninstallRecheckAnchor::extract(plan, row.report), row.expected);
    }
}

TEST(UninstallRecheckAnchor, TheSyntheticApplicationCarriesTheFrozenIdentity)
{
    // The "/./" shows which path is normalised: the application path is kept as it stands, while
    // the root folder derived from it comes out as /home/u/Applications.
    const UninstallRecheckAnchor anchor{
        u"Notes"_qs, recheckBundleIdentifier, u"/home/u/Applications/./Notes.app"_qs, 3, 5, 96, 1700000000,
        250};
    const FixedClock clock;
    const InstalledApplication application = anchor.makeSyntheticApplication(clock.clock());

    InstalledApplication expected;
    expected.id = u"recheck|com.example.notes"_qs;
    expected.name = u"Notes"_qs;
    expected.path = anchor.applicationPath;
    expected.rootPath = u"/home/u/Applications"_qs;
    expected.bundleIdentifier = recheckBundleIdentifier;
    expected.signatureState = ApplicationSignatureState::unavailable;
    expected.logicalBytes = 96;
    expected.modifiedSeconds = 1700000000;
    expected.modifiedNanoseconds = 250;
    expected.deviceID = 3;
    expected.inode = 5;
    // The context is copied from the actual result because its id is new on each call. Its parts
    // are checked one by one below.
    expected.evidenceOrigin = {application.evidenceOrigin.context, u"uninstall-recheck"_qs,
                               CandidateRuleCode::applicationDirectory, std::nullopt};
    EXPECT_EQ(application, expected);
    EXPECT_FALSE(application.evidenceOrigin.context.id.isNull());
    EXPECT_EQ(application.evidenceOrigin.context.startedAt, clock.now());
    EXPECT_EQ(application.evidenceOrigin.context.ruleVersion, u"fixed-rules-1"_qs);
    // The same anchor and the same clock still have to give a different id the second time.
    EXPECT_NE(anchor.makeSyntheticApplication(clock.clock()).evidenceOrigin.context.id,
              application.evidenceOrigin.context.id);
}

TEST(UninstallRecheckEngine, AnIdentifierThatMayNotBeLookedForIsAnsweredAtOnceWithoutAScan)
{
    // An identifier that is empty, holds a slash or a space, or points to a parent folder must not
    // become part of a search.
    for (const QString &identifier :
         {u""_qs, u"com.example/notes"_qs, u"com.example notes"_qs, u"../notes"_qs}) {
        SCOPED_TRACE(identifier.toStdString());
        auto calls = std::make_shared<QStringList>();
        const FixedClock clock;
        const UninstallRecheckEngine engine(std::make_shared<PendingResidueScan>(calls),
                                            std::make_shared<RecordingAssociationScan>(calls), clock.clock());
        UninstallRecheckAnchor anchor{u"Notes"_qs, identifier, u"/Applications/Notes.app"_qs, 3, 5, 96, 1, 2};

        UninstallRecheckReport expected;
        // The refused identifier stays in the report: the anchor is returned as it was given.
        expected.anchor = anchor;
        expected.ranAt = clock.now();
        expected.categories = {Category::incomplete(IncompleteReason::anchoredIdentityUnavailable())};
        // The residue scan is never answered in this test, so an engine that started it would not
        // come back from here.
        EXPECT_EQ(QCoro::waitFor(engine.run(anchor)), expected);
        EXPECT_TRUE(calls->isEmpty());
    }
}

TEST(UninstallRecheckEngine, TheTwoScansRunOneAfterTheOtherWithAnalysisOnAndOutliveTheEngine)
{
    auto calls = std::make_shared<QStringList>();
    const auto residueScan = std::make_shared<PendingResidueScan>(calls);
    FixedClock clock;
    // Held in an optional so that the engine can be destroyed while its task is still running.
    std::optional<UninstallRecheckEngine> engine(
        std::in_place, residueScan, std::make_shared<RecordingAssociationScan>(calls), clock.clock());
    const UninstallRecheckAnchor anchor{
        u"Notes"_qs, recheckBundleIdentifier, u"/Applications/Notes.app"_qs, 3, 5, 96, 1, 2};
    QCoro::Task<UninstallRecheckReport> running = engine->run(anchor);
    // From here on the task has to keep the scanners, the clock and the anchor alive by itself.
    engine.reset();
    QCoreApplication::processEvents();
    // Only the residue scan may have been called by now; the association scan has to wait for its
    // answer.
    EXPECT_EQ(*calls, QStringList{u"residue recheck|com.example.notes"_qs});

    // Moved on between start and answer, so that a time read at the start would differ from the
    // one expected below.
    clock.advance(60000);
    residueScan->answer(ResidueScanReport());
    // The task is moved because a coroutine task has a single owner and cannot be copied.
    const UninstallRecheckReport report = QCoro::waitFor(std::move(running));
    const QStringList expectedCalls{u"residue recheck|com.example.notes"_qs,
                                    u"association recheck|com.example.notes enabled=1"_qs};
    EXPECT_EQ(*calls, expectedCalls);
    EXPECT_EQ(recheckCategorySummary(report.categories), QStringList{u"nothing found"_qs});
    // The report's time is read once both scans are done.
    EXPECT_EQ(report.ranAt, clock.now());
    EXPECT_EQ(report.anchor, anchor);
}

TEST(UninstallRecheckEngine, RealScansReportWhatIsStillThereByCategory)
{
    const struct
    {
        const char *name;
        // Fills the tree and returns the bytes that the user's leftovers take on disk. Launch
        // agents and helpers are associations, so their sizes are not included.
        std::function<qint64(RecheckMachine &)> leave;
        QStringList categories;
        QStringList residuePaths;
        QStringList associationPaths;
    } table[]{
        {"nothing left", [](RecheckMachine &) { return qint64(0); }, {u"nothing found"_qs}, {}, {}},
        {"two leftovers and a launch agent",
         [](RecheckMachine &machine) {
             // Adds an association only, which is why the sum returned next leaves it out.
             machine.launchAgent(u"home/Library/LaunchAgents"_qs, recheckBundleIdentifier);
             return machine.homeFile(u"Library/Caches/com.example.notes/data.db"_qs, 40000) +
                    machine.homeFile(u"Library/Preferences/com.example.notes.plist"_qs, 3000);
         },
         {u"residues 2"_qs, u"associations 1"_qs},
         {u"Library/Caches/com.example.notes"_qs, u"Library/Preferences/com.example.notes.plist"_qs},
         {u"home/Library/LaunchAgents/com.example.notes.plist"_qs}},
        {"background items only",
         [](RecheckMachine &machine) {
             // The label only begins with the application's identifier, so this row also covers
             // items that are related by prefix.
             machine.launchAgent(u"system/LaunchDaemons"_qs, recheckBundleIdentifier + u".updater"_qs);
             machine.tree.fileOfSize(u"system/PrivilegedHelperTools/com.example.notes.helper"_qs, 100);
             return qint64(0);
         },
         {u"associations 2"_qs},
         {},
         {u"system/PrivilegedHelperTools/com.example.notes.helper"_qs,
          u"system/LaunchDaemons/com.example.notes.updater.plist"_qs}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        RecheckMachine machine;
        // The files have to be in place before recheck scans the tree.
        const qint64 leftoverBytes = row.leave(machine);
        const UninstallRecheckReport report = machine.recheck();
        EXPECT_EQ(recheckCategorySummary(report.categories), row.categories);
        // Compares allocated bytes and not file lengths, which is why homeFile asks the file
        // system.
        EXPECT_EQ(report.foundResidueBytes, leftoverBytes);
        // The first row leaves the tree without any file, so folders that do not exist must not be
        // reported as gaps.
        EXPECT_TRUE(report.gaps.isEmpty());
        QStringList residuePaths;
        for (const AppFootprintResidueEntry &entry : report.foundResidueEntries)
            residuePaths.append(entry.path.mid(machine.locations.homeDirectory().size() + 1));
        EXPECT_EQ(residuePaths, row.residuePaths);
        QStringList associationPaths;
        // Cut relative to the temporary folder, since background items may lie outside the home.
        // The one added to the length takes off the slash.
        for (const AppFootprintAssociationEntry &entry : report.foundAssociationEntries)
            associationPaths.append(entry.path.mid(machine.dir.path().size() + 1));
        EXPECT_EQ(associationPaths, row.associationPaths);
        EXPECT_EQ(report.ranAt, machine.clock.now());
    }
}

TEST(UninstallRecheckEngine, AnUnreadableLeftoverFolderMakesTheAnswerOnlyIncompleteAndKeepsWhatWasFound)
{
    RecheckMachine machine;
    machine.homeFile(u"Library/Caches/com.example.notes/data.db"_qs, 40000);
    machine.homeFile(u"Library/Logs/com.example.notes/today.log"_qs, 3000);
    machine.launchAgent(u"home/Library/LaunchAgents"_qs, recheckBundleIdentifier);
    // Leaves the folder open to its owner alone, so a scan made as its owner would still read it;
    // the open call set below is what makes it refuse.
    machine.tree.mode(u"home/Library/Caches/com.example.notes"_qs, 0700);
    // Only the caches folder refuses an ordinary user; the folders above it let one through.
    ASSERT_EQ(::chmod(QFile::encodeName(machine.dir.path()).constData(), 0755), 0);
    AppResidueScannerOptions options;
    // Replaces only the call that opens folders, so the other steps of the scan stay as they are.
    options.directoryOpenCall = UnprivilegedCall::openat;

    const UninstallRecheckReport report = machine.recheck(options);
    // One unreadable folder gives two gaps of different kinds with the same scope. The category
    // for the gaps stands alone: the findings no longer get categories of their own.
    EXPECT_EQ(recheckCategorySummary(report.categories),
              QStringList{u"incomplete gaps [inaccessibleScope:measure|residue.cache.exactBundlePath,"
                          u"completenessIssue:measure|residue.cache.exactBundlePath]"_qs});
    ASSERT_EQ(report.categories.size(), 1);
    EXPECT_EQ(report.gaps, report.categories[0].reason()->gaps());
    // No number at all rather than a partial sum, since the size of the unreadable folder is
    // unknown.
    EXPECT_EQ(report.foundResidueBytes, std::nullopt);
    // Both leftovers are still listed, including the one that could not be measured, and the
    // launch agent is kept as well.
    ASSERT_EQ(report.foundResidueEntries.size(), 2);
    EXPECT_EQ(report.foundAssociationEntries.size(), 1);
}

/*
 * Builds a model over latched doubles, makes matching sample applications, leftovers and reports,
 * and drives the model through its usual steps. The helpers that drive it share one pattern: note
 * how many calls a double has, trigger the model, end the new call with a sample report, then run
 * the event loop until the model's phase changes. They build on each other: a scan selects an
 * application, the selection's own scans are finished next, and only then is there something to
 * uninstall. Sample data share one scan context and fixed times, so evidence and coverage records
 * refer to each other.
 */
#include "UninstallerViewModelFixture.h"

#include "ApplicationInspection.h"
#include "ApplicationScanner.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

const QDateTime fixtureTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
const ScanContext fixtureContext = ScanContext::begin(fixtureTime);
const QString fixtureRoot = QStringLiteral("/fixture/Applications");
// Used both as the ID of the discovery record and as the evidence scope of each application, which
// ties an application to the scan that found it. It is built from fixtureRoot, so it must stay
// below it.
const QString fixtureDiscoveryScope = u"discover|" + fixtureRoot;

ScanCoverage completedRecord(const QString &scopeID, ScanPhase phase, const QString &rootPath)
{
    ScanCoverage record;
    record.context = fixtureContext;
    record.scope.id = scopeID;
    record.scope.scanner = ScannerKind::application;
    record.scope.phase = phase;
    record.scope.rootPath = rootPath;
    record.status = CoverageStatus::completed;
    record.startedAt = fixtureTime;
    record.finishedAt = fixtureTime;
    return record;
}

// Text and bytes follow from the status alone: a succeeded item carries its allocated bytes, while
// an aborted one gets the same "not executed" text and 0 bytes as one that was never started.
ExecutionItemResult itemResult(const UninstallItemCandidate &candidate, qint64 order,
                               ExecutionReceiptItemStatus status, ExecutionResultReasonCode code)
{
    const bool moved = status == ExecutionReceiptItemStatus::succeeded;
    return {candidate.id,
            order,
            candidate.path,
            status,
            code,
            moved ? QStringLiteral("已移到废纸篓") : QStringLiteral("未执行"),
            moved ? candidate.allocatedBytes : 0};
}

} // namespace

UninstallerViewModelFixture::UninstallerViewModelFixture()
{
    // Runs in the body, after the member initializers have created the doubles that makeModel()
    // hands to the services.
    model = makeModel();
}

void UninstallerViewModelFixture::TearDown()
{
    // The model goes first, so the empty reports below are not delivered to a live model. Opening
    // the probe next frees workers blocked at its gate, which could not finish otherwise.
    model.reset();
    probe.open();
    // A recheck on a worker asks for its second scan only once the first has ended.
    for (int round = 0; round < 50; ++round) {
        // Each round ends what is open, delivers events and gives the pool 100 ms, so a scan
        // requested late is caught by the next round. Fifty rounds allow about five seconds of
        // waiting.
        applicationScanner->calls.finishPending();
        residueScanner->calls.finishPending();
        associationScanner->calls.finishPending();
        executor->calls.finishPending();
        QCoreApplication::processEvents();
        if (QThreadPool::globalInstance()->waitForDone(100))
            break;
    }
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    // Workers may have posted events just before they ended, and handling one can post another, so
    // the loop is drained a few times while the fixture's members still exist.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

// Each model made here shares the fixture's doubles and history, so the calls of a second model
// are appended to the same lists as those of the first.
std::unique_ptr<UninstallerViewModel>
UninstallerViewModelFixture::makeModel(std::optional<ApplicationScanConfiguration> fallback,
                                       IgnoreListStore *list)
{
    UninstallerServices services;
    services.applicationScanner = applicationScanner;
    services.residueScanner = residueScanner;
    services.associationScanner = associationScanner;
    services.executor = executor;
    services.footprintProbe = probe.probing();
    services.fallbackScanConfiguration = std::move(fallback);
    // Returns the shared latched scanner whatever the request, so scans with a configuration
    // appear in the same call list as those without one.
    services.makeApplicationScanner =
        [built = builtScanners, scanner = applicationScanner](QStringList roots, QStringList notSelected,
                                                              ApplicationScannerOptions options) {
            // The real scanner decides what it makes of the request; the scan itself stays latched.
            const ApplicationScanner real(roots, notSelected, options);
            // Records the roots and concurrency as the scanner reports them, not as they were
            // passed in, so tests compare against the values after its own handling.
            built->append({real.applicationRoots(), real.notSelectedRoots(), real.measurementConcurrency()});
            return std::static_pointer_cast<ApplicationScanning>(scanner);
        };
    return std::make_unique<UninstallerViewModel>(history, list ? *list : ignoreList, std::move(services));
}

// For example, application("Demo", 7) has the path /fixture/Applications/Demo.app, the ID
// 1|7|/fixture/Applications/Demo.app and the bundle identifier com.example.demo. Names that differ
// only in case share a bundle identifier.
InstalledApplication UninstallerViewModelFixture::application(const QString &name, quint64 inode)
{
    InstalledApplication application;
    application.path = fixtureRoot + u'/' + name + u".app";
    // The leading 1 is the device ID set below; the two must change together.
    application.id = u"1|" + QString::number(inode) + u'|' + application.path;
    application.name = name;
    application.rootPath = fixtureRoot;
    application.bundleIdentifier = u"com.example." + name.toLower();
    application.version = QStringLiteral("1.0");
    application.allocatedBytes = 1 << 20;
    application.logicalBytes = 96;
    application.modifiedSeconds = 1'700'000'000;
    application.deviceID = 1;
    application.inode = inode;
    application.evidenceOrigin.context = fixtureContext;
    application.evidenceOrigin.scopeID = fixtureDiscoveryScope;
    application.evidenceOrigin.reasonCode = CandidateRuleCode::applicationDirectory;
    return application;
}

// The owner must have a bundle identifier, as it is dereferenced unchecked and names the
// leftover's folder. With com.example.demo, kind logs and inode 9, the path is
// /fixture/home/Library/Logs/com.example.demo and the ID is com.example.demo|1|9| followed by that
// path.
AppResidueCandidate UninstallerViewModelFixture::residue(const InstalledApplication &owner,
                                                         AppResidueKind kind, quint64 inode,
                                                         qint64 allocatedBytes)
{
    struct Place
    {
        QString folder;
        CandidateRuleCode rule;
    };
    // A kind without a row yields an empty folder name from value(), so a new kind needs its row
    // here.
    static const QMap<AppResidueKind, Place> places{
        {AppResidueKind::cache, {QStringLiteral("Caches"), CandidateRuleCode::residueCache}},
        {AppResidueKind::logs, {QStringLiteral("Logs"), CandidateRuleCode::residueLogs}},
        {AppResidueKind::savedState,
         {QStringLiteral("Saved Application State"), CandidateRuleCode::residueSavedState}},
        {AppResidueKind::applicationSupport,
         {QStringLiteral("Application Support"), CandidateRuleCode::residueApplicationSupport}},
        {AppResidueKind::container, {QStringLiteral("Containers"), CandidateRuleCode::residueContainer}},
        {AppResidueKind::httpStorage,
         {QStringLiteral("HTTPStorages"), CandidateRuleCode::residueHTTPStorage}},
        {AppResidueKind::webKit, {QStringLiteral("WebKit"), CandidateRuleCode::residueWebKit}},
    };
    AppResidueCandidate candidate;
    candidate.bundleIdentifier = *owner.bundleIdentifier;
    candidate.kind = kind;
    candidate.rootPath = u"/fixture/home/Library/" + places.value(kind).folder;
    candidate.path = candidate.rootPath + u'/' + candidate.bundleIdentifier;
    candidate.id = candidate.bundleIdentifier + u"|1|" + QString::number(inode) + u'|' + candidate.path;
    candidate.allocatedBytes = allocatedBytes;
    candidate.logicalBytes = 64;
    candidate.modifiedSeconds = 1'700'000'100;
    candidate.deviceID = 1;
    candidate.inode = inode;
    candidate.isDirectory = true;
    candidate.matchReason = QStringLiteral("文件夹名与应用标识一致");
    candidate.evidenceOrigin.context = fixtureContext;
    candidate.evidenceOrigin.scopeID = u"residue|" + candidate.rootPath;
    candidate.evidenceOrigin.reasonCode = places.value(kind).rule;
    return candidate;
}

// Holds one discovery record plus two per application, so two applications give five records. An
// empty list still reports a completed discovery.
ApplicationScanReport UninstallerViewModelFixture::scanReport(const QList<InstalledApplication> &applications)
{
    ApplicationScanReport report;
    report.applications = applications;
    report.coverage.append(completedRecord(fixtureDiscoveryScope, ScanPhase::discover, fixtureRoot));
    for (const InstalledApplication &application : applications) {
        report.coverage.append(completedRecord(ApplicationInspection::measurementScopeID(application.path),
                                               ScanPhase::measure, application.path));
        report.coverage.append(completedRecord(ApplicationInspection::inspectionScopeID(application.path),
                                               ScanPhase::inspect, application.path));
    }
    report.startedAt = fixtureTime;
    report.finishedAt = fixtureTime.addSecs(2);
    return report;
}

ResidueScanReport UninstallerViewModelFixture::residueReport(const QList<AppResidueCandidate> &candidates)
{
    return ResidueScanReport{candidates, {}};
}

// Expects the bundle as the first candidate, since applicationMoved is set for a non-empty list
// without looking at the items. An empty list gives zero counts and empty names, because value(0)
// falls back to a default candidate.
UninstallExecutionReport
UninstallerViewModelFixture::allMoved(const QList<UninstallItemCandidate> &candidates)
{
    UninstallExecutionReport report;
    report.applicationName = candidates.value(0).applicationName;
    report.bundleIdentifier = candidates.value(0).bundleIdentifier;
    report.requestedCount = int(candidates.size());
    // After the freeze, which reads the real clock.
    report.startedAt = QDateTime::currentDateTimeUtc();
    report.finishedAt = report.startedAt.addSecs(1);
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        report.movedCount += 1;
        // A sample bundle of 1,048,576 bytes and one default leftover of 1024 add up to 1,049,600.
        report.movedBytes += candidates[index].allocatedBytes;
        report.itemResults.append(itemResult(candidates[index], index, ExecutionReceiptItemStatus::succeeded,
                                             ExecutionResultReasonCode::movedToTrash));
    }
    report.applicationMoved = !candidates.isEmpty();
    return report;
}

// With three candidates, one is moved, the second is aborted and the third is not executed, while
// requestedCount is 3.
UninstallExecutionReport
UninstallerViewModelFixture::stoppedAfterBundle(const QList<UninstallItemCandidate> &candidates)
{
    UninstallExecutionReport report = allMoved(candidates.mid(0, 1));
    // Overwrites the 1 that allMoved() counted from the shortened list.
    report.requestedCount = int(candidates.size());
    report.cancelled = true;
    for (qsizetype index = 1; index < candidates.size(); ++index) {
        const bool first = index == 1;
        report.itemResults.append(
            itemResult(candidates[index], index,
                       first ? ExecutionReceiptItemStatus::aborted : ExecutionReceiptItemStatus::notExecuted,
                       first ? ExecutionResultReasonCode::userCancelledAtBoundary
                             : ExecutionResultReasonCode::notExecutedAfterUserCancellation));
    }
    return report;
}

void UninstallerViewModelFixture::scanFinding(const QList<InstalledApplication> &applications)
{
    // The count before the scan is also the index of the call it adds, so the helper works again
    // later in the same test.
    const qsizetype scans = applicationScanner->calls.size();
    const qsizetype residueScans = residueScanner->calls.size();
    model->startScan(std::nullopt);
    // No events are processed in between, so startScan() has to reach the scanner before it
    // returns.
    ASSERT_EQ(applicationScanner->calls.size(), scans + 1);
    applicationScanner->calls.finish(scans, scanReport(applications));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->scanPhase() != UninstallerViewModel::ScanPhase::scanning; }));
    // Without a visible application nothing gets selected, so no leftover scan is expected.
    if (!model->applications().isEmpty()) {
        ASSERT_EQ(residueScanner->calls.size(), residueScans + 1);
    }
}

// Needs a selection whose two scans have been requested, because the last index of an empty list
// would be -1. Older open calls are left for TearDown().
void UninstallerViewModelFixture::finishSelectionScans(const QList<AppResidueCandidate> &candidates)
{
    residueScanner->calls.finish(residueScanner->calls.size() - 1, residueReport(candidates));
    associationScanner->calls.finish(associationScanner->calls.size() - 1, AppAssociationReport{});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->residuePhase() == UninstallerViewModel::ResiduePhase::completed &&
               model->associationPhase() != UninstallerViewModel::AssociationPhase::scanning;
    }));
}

void UninstallerViewModelFixture::addIgnoreRule(const IgnoreRule &rule)
{
    bool added = false;
    // The lambda captures nothing, because its closure is gone after this statement while the
    // coroutine may still be suspended. The rule is a by-value parameter and so lives in the
    // coroutine frame.
    [](IgnoreListStore &list, IgnoreRule newRule, bool &done) -> QCoro::Task<> {
        co_await list.add(std::move(newRule));
        done = true;
    }(ignoreList, rule, added);
    ASSERT_TRUE(QTest::qWaitFor([&] { return added && ignoreList.isOperational(); }));
}

void UninstallerViewModelFixture::uninstallAllMoved()
{
    const qsizetype runs = executor->calls.size();
    model->startUninstall();
    ASSERT_EQ(executor->calls.size(), runs + 1);
    // The report is built from the candidates the model actually passed, so its IDs, order and
    // bytes match the request.
    executor->calls.finish(runs, allMoved(std::get<0>(executor->calls[runs].arguments)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model->executionPhase() == UninstallerViewModel::ExecutionPhase::completed; }));
}

/*
 * Turns one discovered bundle into an InstalledApplication and two coverage records. inspect()
 * first measures the tree on one observation, then uses a second for the metadata dictionary, the
 * identifier rule and the signature, and finally merges the results with the identity taken at
 * discovery. A step that yields nothing leaves a field empty or falls back, and the later steps
 * still run. The inspection observation has to stay unfinished until the signature step, which is
 * handed it as well.
 */
#include "ApplicationInspection.h"

#include "BundleInfoReader.h"
#include "PathExtension.h"
#include "ScanRules.h"
#include "SignatureInformation.h"
#include "StandardizedPath.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariantMap>

#include <fcntl.h>

namespace {

constexpr int applicationInspectionIssueLimit = 30;

// A scope aimed at one bundle: the bundle is its root and its target; files and folders count.
ScanScope applicationBundleScope(QString id, ScanPhase phase, const QString &bundlePath, bool recursive,
                                 QString matching)
{
    ScanScope scope;
    scope.id = std::move(id);
    scope.scanner = ScannerKind::application;
    scope.phase = phase;
    scope.rootPath = bundlePath;
    scope.targetPath = bundlePath;
    scope.policy.recursive = recursive;
    scope.policy.skipsHiddenFiles = false;
    scope.policy.acceptedTypes = {QStringLiteral("regularFile"), QStringLiteral("directory")};
    scope.policy.matching = std::move(matching);
    return scope;
}

// Accepts only values stored as strings: an absent key gives an invalid variant and a number keeps
// its own type, so both yield nothing instead of a converted text.
std::optional<QString> applicationInfoString(const QVariantMap &info, const char *key)
{
    const QVariant value = info.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The bundle's information dictionary, or nothing. Why an Info.plist that is there could not be
// used is recorded on the inspection observation; a missing one records nothing here.
std::optional<QVariantMap> applicationInfoDictionary(const QString &bundlePath, ScanObservation &observation,
                                                     const TreeMeasurement::Settings &settings)
{
    // The bundle is opened as the measurement opened it: bounded in time, no link followed.
    const DirectoryOpenResult opened = TimedDirectoryOpen::open(
        AT_FDCWD, QFile::encodeName(bundlePath), settings.directoryOpenTimeout, settings.directoryOpenCall);
    // No issue is recorded for a failed open; inspect() notes the absent dictionary on the bundle
    // path for every empty result of this function.
    if (opened.descriptor < 0)
        return std::nullopt;
    const UniqueFileDescriptor bundle(opened.descriptor);
    const std::expected<QVariant, BundleInfoReader::Failure> info = BundleInfoReader::read(bundle.get());
    const QString infoPath = bundlePath + u"/Contents/Info.plist";
    if (!info) {
        // A read or parse failure leaves two issues, one on Info.plist here and a general one on
        // the bundle that inspect() adds; a missing file leaves just the latter.
        switch (info.error().kind) {
        case BundleInfoReader::Failure::Kind::missing:
            break;
        case BundleInfoReader::Failure::Kind::readFailure:
            observation.record(info.error().error, infoPath, ScanIssueKind::readFailure, false, false);
            break;
        case BundleInfoReader::Failure::Kind::parseFailure:
            observation.record(info.error().error, infoPath, ScanIssueKind::parseFailure, false, false);
            break;
        }
        return std::nullopt;
    }
    // A property list may validly hold an array at its top, which toMap() would turn into an empty
    // map, so the type is checked before converting.
    if (info->typeId() != QMetaType::QVariantMap) {
        observation.recordSkip(
            infoPath, ScanIssueKind::parseFailure, std::nullopt,
            QCoreApplication::translate("ApplicationInspection", "应用 Info.plist 顶层不是字典"), true);
        return std::nullopt;
    }
    return info->toMap();
}

} // namespace

// The prefix keeps this ID apart from the same bundle's inspection scope.
QString ApplicationInspection::measurementScopeID(const QString &bundlePath)
{
    return u"measure|" + bundlePath;
}

QString ApplicationInspection::inspectionScopeID(const QString &bundlePath)
{
    return u"inspect|" + bundlePath;
}

ScanScope ApplicationInspection::measurementScope(const QString &bundlePath, double directoryOpenTimeout)
{
    ScanScope scope = applicationBundleScope(
        measurementScopeID(bundlePath), ScanPhase::measure, bundlePath, true,
        QStringLiteral("sum regular file blocks; traverse directories without following links"));
    scope.policy.directoryOpenTimeout = directoryOpenTimeout;
    return scope;
}

ApplicationInspection ApplicationInspection::inspect(const DiscoveredApplication &discovered,
                                                     const ScanContext &context, const Settings &settings)
{
    const QString &path = discovered.path;
    ScanObservation measurement(context,
                                measurementScope(path, settings.measurement.directoryOpenTimeout.count()),
                                applicationInspectionIssueLimit);
    const FolderTreeTally bundleTree =
        TreeMeasurement::tally(AT_FDCWD, QFile::encodeName(path), path, measurement, settings.measurement);
    // With either status the tally is left out of bundleTree below; a measurement that ends with
    // another status keeps what it counted.
    const bool bundleOpened =
        measurement.status != CoverageStatus::notFound && measurement.status != CoverageStatus::inaccessible;

    ScanObservation inspection(
        context,
        applicationBundleScope(inspectionScopeID(path), ScanPhase::inspect, path, false,
                               QStringLiteral("Bundle metadata and existing Security framework checks")),
        applicationInspectionIssueLimit);
    inspection.begin();
    const std::optional<QVariantMap> info = applicationInfoDictionary(path, inspection, settings.measurement);
    if (!info) {
        inspection.recordSkip(path, ScanIssueKind::parseFailure, std::nullopt,
                              QCoreApplication::translate("ApplicationInspection",
                                                          "Bundle 未返回应用元数据字典；未取得底层错误码"),
                              true);
    }

    InstalledApplication application;
    application.bundleIdentifier = info ? applicationInfoString(*info, "CFBundleIdentifier") : std::nullopt;
    // A restriction is only noted: the identifier stays in the application as read, and the rest
    // of the inspection goes on. An unreadable dictionary arrives here as an absent identifier.
    if (const std::optional<RestrictionReason> restriction =
            ScanRules::bundleIdentifierRestriction(application.bundleIdentifier)) {
        const bool missing = *restriction == RestrictionReason::missingBundleIdentifier;
        inspection.recordSkip(
            path, ScanIssueKind::policySkip, restriction,
            missing
                ? QCoreApplication::translate("ApplicationInspection",
                                              "应用元数据缺少 Bundle Identifier，后续精确残留和关联分析受限")
                : QCoreApplication::translate(
                      "ApplicationInspection",
                      "应用 Bundle Identifier 不符合固定路径规则，后续精确残留和关联分析受限"),
            false);
    }

    // For /Applications/Foo.app the file name is Foo.app and the extension app, so chopping 3 + 1
    // characters, the dot included, leaves Foo. Without a slash lastIndexOf gives -1 and mid(0)
    // keeps the whole text.
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    const QString extension = PathExtension::of(fileName);
    const QString baseName = extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
    if (info) {
        // The display name wins over the bundle name, and the file name without its extension
        // serves when neither is a string.
        application.name = applicationInfoString(*info, "CFBundleDisplayName")
                               .value_or(applicationInfoString(*info, "CFBundleName").value_or(baseName));
        application.version = applicationInfoString(*info, "CFBundleShortVersionString");
        application.buildNumber = applicationInfoString(*info, "CFBundleVersion");
    } else {
        application.name = baseName;
    }

    // Without a reader the answers stay empty, yet SignatureInformation::from still runs and
    // supplies the state.
    const std::optional<StaticCodeAnswers> answers =
        settings.signatures ? settings.signatures->read(path) : std::nullopt;
    const SignatureInformation signature = SignatureInformation::from(answers, path, inspection);
    inspection.finish();

    // Device and inode are part of the ID, so a bundle replaced at the same path by a folder with
    // another inode counts as another application: 1|42|/Applications/Foo.app against
    // 1|43|/Applications/Foo.app.
    application.id =
        QString::number(discovered.deviceID) + u'|' + QString::number(discovered.inode) + u'|' + path;
    application.path = path;
    // Standardized for the application, while evidenceOrigin below keeps the root exactly as
    // discovery handed it over.
    application.rootPath = StandardizedPath::of(discovered.rootPath);
    application.allocatedBytes = bundleTree.allocatedBytes;
    if (bundleOpened)
        application.bundleTree = bundleTree;
    // Size and times are those of the bundle folder's own status at discovery, not totals of its
    // contents; allocatedBytes above is the measured total.
    application.logicalBytes = discovered.logicalBytes;
    application.modifiedSeconds = discovered.modifiedSeconds;
    application.modifiedNanoseconds = discovered.modifiedNanoseconds;
    application.deviceID = discovered.deviceID;
    application.inode = discovered.inode;
    application.signatureState = signature.state;
    application.signer = signature.signer;
    application.teamIdentifier = signature.teamIdentifier;
    application.evidenceOrigin = {context, discovered.rootPath, CandidateRuleCode::applicationDirectory,
                                  std::nullopt};
    return {std::move(application), {measurement.coverage(), inspection.coverage()}};
}

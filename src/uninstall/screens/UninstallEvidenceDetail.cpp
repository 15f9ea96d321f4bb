/*
 * Derives the texts and the evidence record for one uninstaller item from a stored copy of the
 * item and its matching coverage record. The factory looks up that record once, through the item's
 * evidence origin; after that the methods read only the stored pair and compute their result on
 * each call. They tell the three item kinds apart by testing the source's pointers, and two absent
 * kinds imply the third. The coverage texts depend on the record alone, not on the kind.
 */
#include "UninstallEvidenceDetail.h"

#include "AppAssociationKind.h"
#include "AppResidueKind.h"
#include "ScanRules.h"
#include "StoredDate.h"
#include "UninstallEvidenceTexts.h"

#include <QCoreApplication>

namespace {

QString trDetail(const char *text)
{
    return QCoreApplication::translate("UninstallEvidenceDetail", text);
}

// The kinds' case names: the category identifiers never use their Chinese stored words.
QString caseName(AppResidueKind kind)
{
    // The last enumerator breaks to the shared return, so a value without a case also yields a
    // name and the function returns on every path. The overload below follows the same pattern.
    switch (kind) {
    case AppResidueKind::cache:
        return QStringLiteral("cache");
    case AppResidueKind::logs:
        return QStringLiteral("logs");
    case AppResidueKind::preferences:
        return QStringLiteral("preferences");
    case AppResidueKind::savedState:
        return QStringLiteral("savedState");
    case AppResidueKind::applicationSupport:
        return QStringLiteral("applicationSupport");
    case AppResidueKind::container:
        return QStringLiteral("container");
    case AppResidueKind::httpStorage:
        return QStringLiteral("httpStorage");
    case AppResidueKind::webKit:
        return QStringLiteral("webKit");
    case AppResidueKind::applicationScripts:
        break;
    }
    return QStringLiteral("applicationScripts");
}

QString caseName(AppAssociationKind kind)
{
    switch (kind) {
    case AppAssociationKind::embeddedLoginItem:
        return QStringLiteral("embeddedLoginItem");
    case AppAssociationKind::userLaunchAgent:
        return QStringLiteral("userLaunchAgent");
    case AppAssociationKind::systemLaunchAgent:
        return QStringLiteral("systemLaunchAgent");
    case AppAssociationKind::systemLaunchDaemon:
        return QStringLiteral("systemLaunchDaemon");
    case AppAssociationKind::privilegedHelper:
        return QStringLiteral("privilegedHelper");
    case AppAssociationKind::packageReceipt:
        break;
    }
    return QStringLiteral("packageReceipt");
}

QDateTime modificationDate(qint64 seconds, qint64 nanoseconds)
{
    // For 1,700,000,000 s and 500,000,000 ns this gives 1700000000.5. The division must be in
    // floating point to keep the fraction; at that magnitude a double resolves about a quarter of
    // a microsecond, so finer digits are lost.
    return StoredDate::fromUnixSeconds(double(seconds) + double(nanoseconds) / 1'000'000'000.0);
}

} // namespace

UninstallEvidenceDetail UninstallEvidenceDetail::of(const UninstallEvidenceSource &source,
                                                    const QList<ScanCoverage> &records)
{
    // The origin is passed rather than the item, so the lookup works the same for all three kinds.
    // An empty result is kept as is and becomes the unknown texts.
    return UninstallEvidenceDetail{source, exactCoverage(source.evidenceOrigin(), records)};
}

QString UninstallEvidenceDetail::categoryName() const
{
    if (const AppResidueCandidate *residue = source.residue())
        return AppResidueKinds::localizedDisplayName(residue->kind);
    if (const AppAssociatedItem *item = source.association())
        return AppAssociationKinds::localizedDisplayName(item->kind);
    return trDetail("应用本体");
}

// Tests the kinds in the same order as the category name it inserts, so both halves of the line
// describe the same item.
QString UninstallEvidenceDetail::presentationSubtitle() const
{
    if (source.residue())
        return trDetail("%1 · 残留候选").arg(categoryName());
    if (source.association())
        return trDetail("%1 · 只读关联").arg(categoryName());
    return trDetail("应用本体 · 卸载候选");
}

// Built from untranslated literals, so the identifier stays the same in every locale; a cache
// leftover gives "residue.cache".
QString UninstallEvidenceDetail::categoryIdentifier() const
{
    if (const AppResidueCandidate *residue = source.residue())
        return u"residue." + caseName(residue->kind);
    if (const AppAssociatedItem *item = source.association())
        return u"association." + caseName(item->kind);
    return QStringLiteral("application.bundle");
}

// Maps the three item types onto one common record and builds it anew on each call. The impact
// level and recoverability accessors go through here as well, so a change to a field can alter
// them too.
CandidateEvidence UninstallEvidenceDetail::evidence() const
{
    CandidateEvidence evidence;
    if (const InstalledApplication *application = source.application()) {
        evidence.category = CandidateCategory::applicationBundle();
        evidence.origin = application->evidenceOrigin;
        evidence.sourcePath = application->path;
        evidence.associatedBundleIdentifier = application->bundleIdentifier;
        evidence.lastModifiedAt =
            modificationDate(application->modifiedSeconds, application->modifiedNanoseconds);
        // For the application the restriction is computed from its bundle identifier; the leftover
        // branch leaves the field at its default.
        evidence.restrictionReason = ScanRules::bundleIdentifierRestriction(application->bundleIdentifier);
    } else if (const AppResidueCandidate *residue = source.residue()) {
        evidence.category = CandidateCategory::residue(residue->kind);
        evidence.origin = residue->evidenceOrigin;
        evidence.sourcePath = residue->path;
        evidence.associatedBundleIdentifier = residue->bundleIdentifier;
        evidence.lastModifiedAt = modificationDate(residue->modifiedSeconds, residue->modifiedNanoseconds);
    } else {
        // The dereference relies on the two failed tests above: the variant has three
        // alternatives, so only the associated item remains.
        const AppAssociatedItem &item = *source.association();
        evidence.category = CandidateCategory::association(item.kind);
        evidence.origin = item.evidenceOrigin;
        evidence.sourcePath = item.path;
        evidence.associatedBundleIdentifier = item.associatedBundleIdentifier;
        // Already a date value, so it is copied without the seconds and nanoseconds conversion
        // used for the other two kinds.
        evidence.lastModifiedAt = item.observedModifiedAt;
        // A background item always carries a restriction; its position relative to the bundle only
        // selects which one. The processing boundary text tests the same flag and has to agree
        // with it.
        evidence.restrictionReason = item.isInsideApplicationBundle ? RestrictionReason::movesWithApplication
                                                                    : RestrictionReason::readOnlyExternal;
    }
    return evidence;
}

QString UninstallEvidenceDetail::coverageTitle() const
{
    // A missing record gets its own title and is not passed off as a status such as not started.
    return coverage ? UninstallEvidenceTexts::coverageStatusTitle(coverage->status)
                    : trDetail("覆盖状态未知");
}

QString UninstallEvidenceDetail::coverageExplanation() const
{
    return coverage ? UninstallEvidenceTexts::coverageStatusExplanation(coverage->status)
                    : trDetail("没有找到同一扫描上下文与精确范围的覆盖记录，建议重新扫描。");
}

QString UninstallEvidenceDetail::processingBoundary() const
{
    if (source.residue())
        return trDetail("本项只有在用户单独勾选、确认卸载且执行前身份复验通过后，才会随应用本体移到废纸篓。");
    // The two texts differ because an item inside the bundle moves along with it, while an
    // external one is left out of the plan.
    if (const AppAssociatedItem *item = source.association()) {
        return item->isInsideApplicationBundle
                   ? trDetail("位于 APP 包内部，会随 APP 本体移动，但不是独立执行项。")
                   : trDetail("仅供核对，不进入卸载执行清单，不会自动删除。");
    }
    return trDetail(
        "只有在用户明确确认卸载后，应用本体才会进入卸载计划；执行前仍会复验应用身份和路径，且只会移动到"
        "废纸篓。应用本体处理失败时，全部残留保持不动。查看证据本身不会选择、忽略、卸载或移动任何项目。");
}

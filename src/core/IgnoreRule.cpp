/*
 * Builds ignore rules from findings, paths and applications, and decides when a rule is valid and
 * when two are equal. Each factory picks the kind that says what to match, with paths standardised
 * for it, and leaves the rest to newRule(), which adds a random id and the time from the clock.
 */
#include "IgnoreRule.h"

#include "AppResidueCandidate.h"
#include "CanonicalText.h"
#include "CleanupFileCandidate.h"
#include "InstalledApplication.h"
#include "ScanRules.h"
#include "StandardizedPath.h"

#include <QCoreApplication>

namespace {

// The last component of a path as written: trailing slashes are not a component, and the root
// folder is its own last component.
QString lastPathComponent(const QString &path)
{
    // For "/a/b//" the end moves from 6 to 4, leaving "/a/b", and the text after the last slash is
    // "b". Stopping at 1 keeps "/" for a path made of slashes alone; a path without a slash is
    // returned whole.
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == u"/")
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

IgnoreRule newRule(IgnoreRuleKind kind, const QString &displayName, const QString &originalPath,
                   const Clock &clock)
{
    IgnoreRule rule;
    rule.id = QUuid::createUuid();
    rule.kind = std::move(kind);
    rule.displayName = displayName;
    rule.originalPath = originalPath;
    rule.createdAt = clock();
    return rule;
}

} // namespace

IgnoreRule IgnoreRule::cleanupCandidate(const CleanupFileCandidate &candidate, const Clock &clock)
{
    return newRule(
        IgnoreRuleKind::cleanupCandidate(candidate.locationID(), StandardizedPath::of(candidate.path())),
        lastPathComponent(candidate.path()), candidate.path(), clock);
}

IgnoreRule IgnoreRule::fixedPath(const QString &path, const std::optional<QString> &displayName,
                                 const Clock &clock)
{
    // A name that is given but empty is kept, and such a rule then fails isStructurallyValid().
    return newRule(IgnoreRuleKind::fixedPath(StandardizedPath::of(path)),
                   displayName.value_or(lastPathComponent(path)), path, clock);
}

IgnoreRule IgnoreRule::application(const InstalledApplication &application, const Clock &clock)
{
    // No restriction means the identifier may be used. Dereferencing it relies on a missing
    // identifier being reported as a restriction.
    IgnoreRuleKind kind = !ScanRules::bundleIdentifierRestriction(application.bundleIdentifier)
                              ? IgnoreRuleKind::applicationBundleIdentifier(*application.bundleIdentifier)
                              : IgnoreRuleKind::applicationPath(StandardizedPath::of(application.path));
    return newRule(std::move(kind), application.name, application.path, clock);
}

IgnoreRule IgnoreRule::residueCandidate(const AppResidueCandidate &residue, const Clock &clock)
{
    const QString name =
        QCoreApplication::translate("IgnoreRule", "%1 · %2")
            .arg(AppResidueKinds::localizedDisplayName(residue.kind), lastPathComponent(residue.path));
    return newRule(IgnoreRuleKind::residueCandidate(residue.bundleIdentifier, residue.kind,
                                                    StandardizedPath::of(residue.path)),
                   name, residue.path, clock);
}

bool IgnoreRule::isStructurallyValid() const
{
    return schemaVersion == currentSchemaVersion && !displayName.isEmpty() &&
           StandardizedPath::isAbsolute(originalPath) && kind.isStructurallyValid();
}

bool operator==(const IgnoreRule &a, const IgnoreRule &b)
{
    // Dates are equal when they name the same instant, even if written in different time zones.
    return a.id == b.id && a.schemaVersion == b.schemaVersion && a.kind == b.kind &&
           CanonicalText::equal(a.displayName, b.displayName) &&
           CanonicalText::equal(a.originalPath, b.originalPath) && a.createdAt == b.createdAt;
}

/*
 * Decides whether a finding is hidden by an ignore rule. The constructor brings the text of every
 * rule's kind into composed form once; each query then brings the finding's path, and its
 * identifier where it has one to match, to the same form and scans the kinds until the first hit.
 * With both sides composed, plain string equality is enough. The matcher keeps its own list, so
 * later changes to the rules need a new matcher.
 */
#include "IgnoreRuleMatcher.h"

#include "AppResidueCandidate.h"
#include "CanonicalText.h"
#include "CleanupFileCandidate.h"
#include "InstalledApplication.h"
#include "ScanRules.h"
#include "StandardizedPath.h"

namespace {

using Tag = IgnoreRuleKind::KindTag;

// Rebuilds the kind through its factory, as a kind has no setters. The path is composed but not
// standardised, so rules must arrive with standardised paths: one stored as "/a/" would not equal
// a finding's "/a".
IgnoreRuleKind composed(const IgnoreRuleKind &kind)
{
    const QString path = CanonicalText::canonical(kind.path());
    switch (kind.tag()) {
    case Tag::cleanupCandidate:
        return IgnoreRuleKind::cleanupCandidate(CanonicalText::canonical(kind.locationID()), path);
    case Tag::residueCandidate:
        return IgnoreRuleKind::residueCandidate(CanonicalText::canonical(kind.bundleIdentifier()),
                                                kind.residueKind(), path);
    case Tag::fixedPath:
        return IgnoreRuleKind::fixedPath(path);
    case Tag::applicationBundleIdentifier:
        return IgnoreRuleKind::applicationBundleIdentifier(CanonicalText::canonical(kind.bundleIdentifier()));
    case Tag::applicationPath:
        return IgnoreRuleKind::applicationPath(path);
    }
    return kind;
}

// Resolves the path before composing it, so "/a/./b/" is compared as "/a/b".
QString comparablePath(const QString &path)
{
    return CanonicalText::canonical(StandardizedPath::of(path));
}

} // namespace

IgnoreRuleMatcher::IgnoreRuleMatcher(const QList<IgnoreRule> &rules)
{
    m_kinds.reserve(rules.size());
    for (const IgnoreRule &rule : rules)
        m_kinds.append(composed(rule.kind));
}

bool IgnoreRuleMatcher::isIgnored(const CleanupFileCandidate &candidate) const
{
    const QString path = comparablePath(candidate.path());
    const QString locationID = CanonicalText::canonical(candidate.locationID());
    for (const IgnoreRuleKind &kind : m_kinds) {
        if (kind.tag() == Tag::fixedPath && kind.path() == path)
            return true;
        if (kind.tag() == Tag::cleanupCandidate && kind.locationID() == locationID && kind.path() == path)
            return true;
    }
    // No rule matched; an empty list, as in a default-built matcher, also ends here and hides
    // nothing.
    return false;
}

bool IgnoreRuleMatcher::isIgnored(const AppResidueCandidate &residue) const
{
    const QString path = comparablePath(residue.path);
    const QString bundleIdentifier = CanonicalText::canonical(residue.bundleIdentifier);
    for (const IgnoreRuleKind &kind : m_kinds) {
        if (kind.tag() == Tag::fixedPath && kind.path() == path)
            return true;
        if (kind.tag() == Tag::residueCandidate && kind.bundleIdentifier() == bundleIdentifier &&
            kind.residueKind() == residue.kind && kind.path() == path)
            return true;
    }
    return false;
}

bool IgnoreRuleMatcher::isIgnored(const InstalledApplication &application) const
{
    const QString path = comparablePath(application.path);
    // A restriction means the identifier cannot be used for matching, which leaves the application
    // to the path rules alone. The dereference relies on a missing identifier being reported as
    // restricted.
    const std::optional<QString> bundleIdentifier =
        ScanRules::bundleIdentifierRestriction(application.bundleIdentifier)
            ? std::nullopt
            : std::optional<QString>(CanonicalText::canonical(*application.bundleIdentifier));
    for (const IgnoreRuleKind &kind : m_kinds) {
        if ((kind.tag() == Tag::fixedPath || kind.tag() == Tag::applicationPath) && kind.path() == path)
            return true;
        if (kind.tag() == Tag::applicationBundleIdentifier && bundleIdentifier &&
            kind.bundleIdentifier() == *bundleIdentifier)
            return true;
    }
    return false;
}

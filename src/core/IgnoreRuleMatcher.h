#pragma once

#include "IgnoreRule.h"

#include <QList>

struct AppResidueCandidate;
struct CleanupFileCandidate;
struct InstalledApplication;

// Answers whether a finding is hidden by a list of ignore rules. The finding's path is standardised
// ("." and ".." resolved, no trailing slash) and compared exactly, as Unicode text (composed and
// decomposed forms are equal; no case folding, no prefixes). A kind only hides findings of its own
// sort, and a fixed path hides every sort:
// - a cleanup candidate: a fixed path, or a cleanup-candidate rule for its location and path;
// - a leftover: a fixed path, or a residue-candidate rule for its bundle identifier, kind and path;
// - an application: a fixed path or application path, or a bundle-identifier rule when the
//   application's own identifier passes the bundle-identifier rule.
// Built once from the rules and asked many times. Plain value; a copy may be asked on any thread.
class IgnoreRuleMatcher
{
public:
    IgnoreRuleMatcher() = default;
    explicit IgnoreRuleMatcher(const QList<IgnoreRule> &rules);

    bool isIgnored(const CleanupFileCandidate &candidate) const;
    bool isIgnored(const AppResidueCandidate &residue) const;
    bool isIgnored(const InstalledApplication &application) const;

private:
    // The rules' kinds with every text in composed form, so that asking compares plain strings.
    QList<IgnoreRuleKind> m_kinds;
};

#pragma once

#include "AppResidueKind.h"
#include "IgnoreRuleGroup.h"
#include "StoredWords.h"

#include <QString>

// What one ignore rule matches, exactly and never as a pattern: one cleanup location and path, one
// leftover (bundle identifier, residue kind and path), one path, one bundle identifier, or one
// application path. Paths are kept in their standardised form by the rule factories.
//
// Two kinds are equal when they are the same case and every payload value is the same Unicode text
// (composed and decomposed forms count as equal; letter case does not). Plain value, any thread.
class IgnoreRuleKind
{
public:
    // The stored tag of each case, in declaration order.
    enum class KindTag
    {
        cleanupCandidate,
        residueCandidate,
        fixedPath,
        applicationBundleIdentifier,
        applicationPath
    };

    // A fixed-path kind on an empty path, which no structurally valid rule carries.
    IgnoreRuleKind() = default;

    static IgnoreRuleKind cleanupCandidate(const QString &locationID, const QString &path);
    static IgnoreRuleKind residueCandidate(const QString &bundleIdentifier, AppResidueKind residueKind,
                                           const QString &path);
    static IgnoreRuleKind fixedPath(const QString &path);
    static IgnoreRuleKind applicationBundleIdentifier(const QString &bundleIdentifier);
    static IgnoreRuleKind applicationPath(const QString &path);

    KindTag tag() const { return m_tag; }
    // The location of a cleanup-candidate kind; empty for the others.
    const QString &locationID() const { return m_locationID; }
    // The bundle identifier of a residue-candidate or bundle-identifier kind; empty for the others.
    const QString &bundleIdentifier() const { return m_bundleIdentifier; }
    // The residue kind of a residue-candidate kind.
    AppResidueKind residueKind() const { return m_residueKind; }
    // The path of every kind except the bundle-identifier kind, for which it is empty.
    const QString &path() const { return m_path; }

    IgnoreRuleGroup group() const;
    // The localised name of the case, such as "精确固定路径".
    QString typeTitle() const;
    // What exactly the rule matches, as shown in the rule lists: the path or identifier itself, or
    // the labelled lines of the two candidate kinds.
    QString exactMatchDescription() const;
    // The kind's share of a rule's structural test: the location identifier is not empty, a bundle
    // identifier passes the bundle-identifier rule, and a path is absolute and already standardised.
    bool isStructurallyValid() const;

    friend bool operator==(const IgnoreRuleKind &a, const IgnoreRuleKind &b);

private:
    KindTag m_tag = KindTag::fixedPath;
    QString m_locationID;
    QString m_bundleIdentifier;
    AppResidueKind m_residueKind = AppResidueKind::cache;
    QString m_path;
};

template <> struct StoredWords<IgnoreRuleKind::KindTag>
{
    static constexpr StoredWord<IgnoreRuleKind::KindTag> table[]{
        {IgnoreRuleKind::KindTag::cleanupCandidate, u"cleanupCandidate"},
        {IgnoreRuleKind::KindTag::residueCandidate, u"residueCandidate"},
        {IgnoreRuleKind::KindTag::fixedPath, u"fixedPath"},
        {IgnoreRuleKind::KindTag::applicationBundleIdentifier, u"applicationBundleIdentifier"},
        {IgnoreRuleKind::KindTag::applicationPath, u"applicationPath"},
    };
};

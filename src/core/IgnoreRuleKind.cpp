/*
 * Builds the five forms of an ignore rule's match key and answers questions about them by
 * switching on the stored tag. Each factory starts from a default kind, sets the tag and fills
 * only the values that form uses, so the rest keep their defaults. Nothing is checked or
 * normalised while building; isStructurallyValid is a separate test that a caller has to make.
 */
#include "IgnoreRuleKind.h"

#include "CanonicalText.h"
#include "ScanRules.h"
#include "StandardizedPath.h"

#include <QCoreApplication>

namespace {

bool isStandardizedAbsolutePath(const QString &path)
{
    // Standardising must leave the text unchanged: "/a/../b" is absolute but becomes "/b", so it
    // fails, while "/b" itself passes.
    return StandardizedPath::isAbsolute(path) && StandardizedPath::of(path) == path;
}

} // namespace

IgnoreRuleKind IgnoreRuleKind::cleanupCandidate(const QString &locationID, const QString &path)
{
    IgnoreRuleKind kind;
    kind.m_tag = KindTag::cleanupCandidate;
    kind.m_locationID = locationID;
    kind.m_path = path;
    return kind;
}

IgnoreRuleKind IgnoreRuleKind::residueCandidate(const QString &bundleIdentifier, AppResidueKind residueKind,
                                                const QString &path)
{
    IgnoreRuleKind kind;
    kind.m_tag = KindTag::residueCandidate;
    kind.m_bundleIdentifier = bundleIdentifier;
    // This is the one factory that sets the residue kind; in the other forms it stays at the
    // default, `cache`, and carries no meaning.
    kind.m_residueKind = residueKind;
    kind.m_path = path;
    return kind;
}

IgnoreRuleKind IgnoreRuleKind::fixedPath(const QString &path)
{
    IgnoreRuleKind kind;
    kind.m_tag = KindTag::fixedPath;
    kind.m_path = path;
    return kind;
}

IgnoreRuleKind IgnoreRuleKind::applicationBundleIdentifier(const QString &bundleIdentifier)
{
    IgnoreRuleKind kind;
    kind.m_tag = KindTag::applicationBundleIdentifier;
    kind.m_bundleIdentifier = bundleIdentifier;
    return kind;
}

IgnoreRuleKind IgnoreRuleKind::applicationPath(const QString &path)
{
    IgnoreRuleKind kind;
    kind.m_tag = KindTag::applicationPath;
    kind.m_path = path;
    return kind;
}

IgnoreRuleGroup IgnoreRuleKind::group() const
{
    switch (m_tag) {
    case KindTag::cleanupCandidate:
    case KindTag::residueCandidate:
        return IgnoreRuleGroup::candidate;
    case KindTag::fixedPath:
        return IgnoreRuleGroup::fixedPath;
    case KindTag::applicationBundleIdentifier:
    case KindTag::applicationPath:
        return IgnoreRuleGroup::application;
    }
    return IgnoreRuleGroup::fixedPath;
}

QString IgnoreRuleKind::typeTitle() const
{
    switch (m_tag) {
    case KindTag::cleanupCandidate:
        return QCoreApplication::translate("IgnoreRuleKind", "清理候选");
    case KindTag::residueCandidate:
        return QCoreApplication::translate("IgnoreRuleKind", "卸载残留候选");
    case KindTag::fixedPath:
        return QCoreApplication::translate("IgnoreRuleKind", "精确固定路径");
    case KindTag::applicationBundleIdentifier:
        return QCoreApplication::translate("IgnoreRuleKind", "精确应用标识符");
    case KindTag::applicationPath:
        return QCoreApplication::translate("IgnoreRuleKind", "精确应用路径");
    }
    return {};
}

QString IgnoreRuleKind::exactMatchDescription() const
{
    switch (m_tag) {
    case KindTag::cleanupCandidate:
        // Both values go into one arg call, which fills the markers in a single pass; with chained
        // calls a "%2" inside the location identifier would be taken for a marker.
        return QCoreApplication::translate("IgnoreRuleKind", "位置标识：%1\n路径：%2")
            .arg(m_locationID, m_path);
    case KindTag::residueCandidate:
        return QCoreApplication::translate("IgnoreRuleKind", "Bundle Identifier：%1\n残留类别：%2\n路径：%3")
            .arg(m_bundleIdentifier, AppResidueKinds::localizedDisplayName(m_residueKind), m_path);
    case KindTag::fixedPath:
    case KindTag::applicationPath:
        return m_path;
    case KindTag::applicationBundleIdentifier:
        return m_bundleIdentifier;
    }
    return {};
}

bool IgnoreRuleKind::isStructurallyValid() const
{
    switch (m_tag) {
    case KindTag::cleanupCandidate:
        return !m_locationID.isEmpty() && isStandardizedAbsolutePath(m_path);
    case KindTag::residueCandidate:
        // The residue kind takes no part in this test; only the identifier and the path can make
        // the rule invalid.
        return ScanRules::isAcceptableBundleIdentifier(m_bundleIdentifier) &&
               isStandardizedAbsolutePath(m_path);
    case KindTag::fixedPath:
    case KindTag::applicationPath:
        return isStandardizedAbsolutePath(m_path);
    case KindTag::applicationBundleIdentifier:
        return ScanRules::isAcceptableBundleIdentifier(m_bundleIdentifier);
    }
    // A tag outside the enum counts as invalid, so such a kind is rejected rather than accepted by
    // default.
    return false;
}

bool operator==(const IgnoreRuleKind &a, const IgnoreRuleKind &b)
{
    // All values can be compared whatever the tag, because once the tags agree the values that
    // form does not use are defaults on both sides. The tag and residue kind come first, as they
    // are cheaper to compare than Unicode text.
    return a.m_tag == b.m_tag && a.m_residueKind == b.m_residueKind &&
           CanonicalText::equal(a.m_path, b.m_path) && CanonicalText::equal(a.m_locationID, b.m_locationID) &&
           CanonicalText::equal(a.m_bundleIdentifier, b.m_bundleIdentifier);
}

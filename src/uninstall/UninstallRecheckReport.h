#pragma once

#include "AppFootprintCoverageGap.h"
#include "AppFootprintEntries.h"
#include "UninstallRecheckAnchor.h"

#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <optional>

// Why a recheck's answer is incomplete: the scans left coverage gaps, or the anchored identity cannot
// be looked for safely. Built through the named constructors. Plain value, any thread.
class UninstallRecheckIncompleteReason
{
public:
    enum class Kind
    {
        coverageGap,
        anchoredIdentityUnavailable,
    };

    static UninstallRecheckIncompleteReason coverageGap(QList<AppFootprintCoverageGap> gaps);
    static UninstallRecheckIncompleteReason anchoredIdentityUnavailable();

    Kind kind() const { return m_kind; }
    // The gaps of coverageGap; empty otherwise.
    const QList<AppFootprintCoverageGap> &gaps() const { return m_gaps; }

    bool operator==(const UninstallRecheckIncompleteReason &) const = default;

private:
    explicit UninstallRecheckIncompleteReason(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QList<AppFootprintCoverageGap> m_gaps;
};

// One finding of a recheck: leftovers still found (with their count), background items still found
// (with their count), an incomplete answer (with its reason), or nothing found where it looked.
// Built through the named constructors. Plain value, any thread.
class UninstallRecheckCategory
{
public:
    enum class Kind
    {
        foundUserResidues,
        foundReadOnlyAssociations,
        incomplete,
        notFoundInCheckedScope,
    };

    static UninstallRecheckCategory foundUserResidues(qsizetype count);
    static UninstallRecheckCategory foundReadOnlyAssociations(qsizetype count);
    static UninstallRecheckCategory incomplete(UninstallRecheckIncompleteReason reason);
    static UninstallRecheckCategory notFoundInCheckedScope();

    Kind kind() const { return m_kind; }
    // The count of the two found kinds; 0 otherwise.
    qsizetype count() const { return m_count; }
    // Present for incomplete only.
    const std::optional<UninstallRecheckIncompleteReason> &reason() const { return m_reason; }

    bool operator==(const UninstallRecheckCategory &) const = default;

private:
    explicit UninstallRecheckCategory(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    qsizetype m_count = 0;
    std::optional<UninstallRecheckIncompleteReason> m_reason;
};

// What a recheck found of an uninstalled application: the findings by category, every leftover and
// background item found in scan order, the de-duplicated total of the leftovers (absent when the
// answer is incomplete or the sum cannot be trusted) and the coverage gaps behind an incomplete
// answer. Equal when every field is equal. Plain value, any thread.
struct UninstallRecheckReport
{
    UninstallRecheckAnchor anchor;
    QDateTime ranAt;
    QList<UninstallRecheckCategory> categories;
    QList<AppFootprintResidueEntry> foundResidueEntries;
    QList<AppFootprintAssociationEntry> foundAssociationEntries;
    std::optional<qint64> foundResidueBytes;
    QList<AppFootprintCoverageGap> gaps;

    bool operator==(const UninstallRecheckReport &) const = default;
};

/*
 * Sorts entries by building a list of indices, ordering that, and copying the entries out at the
 * end. Canonical paths, and collation keys when sorting by name, are computed once up front and
 * looked up by the same index during comparisons. The chosen key decides first and the canonical
 * path settles ties.
 */
#include "SpaceAnalysisSortDescriptor.h"

#include "CanonicalText.h"
#include "LocalizedStandardOrder.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Negative, zero or positive as `a` goes before, level with or after `b` by the key alone, in the
// ascending direction.
int spaceSortCompareDates(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b, bool ascending)
{
    if (a.has_value() != b.has_value())
        return a.has_value() ? -1 : 1; // undated last in both directions
    if (!a || *a == *b)
        return 0;
    // Descending example: if a is the earlier date, true == false fails and the result is 1, so
    // the later date leads.
    const bool aEarlier = *a < *b;
    return aEarlier == ascending ? -1 : 1;
}

int spaceSortDirected(int ascendingResult, bool ascending)
{
    return ascending ? ascendingResult : -ascendingResult;
}

} // namespace

QList<SpaceAnalysisEntry> SpaceAnalysisSortDescriptor::sorted(const QList<SpaceAnalysisEntry> &entries) const
{
    std::vector<QString> canonicalPaths;
    canonicalPaths.reserve(std::size_t(entries.size()));
    for (const SpaceAnalysisEntry &entry : entries)
        canonicalPaths.push_back(CanonicalText::canonical(entry.path));

    // Filled only for the name key; keyOrder reads it in that case alone.
    std::vector<QCollatorSortKey> nameKeys;
    if (key == SpaceAnalysisSortKey::name) {
        const QCollator collator = LocalizedStandardOrder::collator();
        nameKeys.reserve(std::size_t(entries.size()));
        for (const SpaceAnalysisEntry &entry : entries)
            nameKeys.push_back(collator.sortKey(entry.displayName));
    }

    auto keyOrder = [&](std::size_t a, std::size_t b) {
        const SpaceAnalysisEntry &x = entries[qsizetype(a)];
        const SpaceAnalysisEntry &y = entries[qsizetype(b)];
        switch (key) {
        case SpaceAnalysisSortKey::size:
            if (x.allocatedBytes == y.allocatedBytes)
                return 0;
            return spaceSortDirected(x.allocatedBytes < y.allocatedBytes ? -1 : 1, ascending);
        case SpaceAnalysisSortKey::modifiedAt:
            return spaceSortCompareDates(x.modifiedAt, y.modifiedAt, ascending);
        case SpaceAnalysisSortKey::name:
            return spaceSortDirected(nameKeys[a].compare(nameKeys[b]), ascending);
        }
        return 0;
    };

    // Starts as 0, 1, 2 and so on; entries stay in place while sorting, so every index keeps
    // matching its precomputed keys.
    std::vector<std::size_t> order(std::size_t(entries.size()));
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keyOrder(a, b);
        if (byKey != 0)
            return byKey < 0;
        // The direction is not applied here: equal sizes list their paths in the same order
        // whether ascending or descending.
        return CanonicalText::compareScalars(canonicalPaths[a], canonicalPaths[b]) < 0;
    });

    QList<SpaceAnalysisEntry> result;
    result.reserve(entries.size());
    for (std::size_t index : order)
        result.append(entries[qsizetype(index)]);
    return result;
}

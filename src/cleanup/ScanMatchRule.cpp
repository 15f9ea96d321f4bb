/*
 * Turns a rule's unordered extension set into a list sorted by CanonicalText::less.
 */
#include "ScanMatchRule.h"

#include "CanonicalText.h"

#include <algorithm>

QStringList ScanMatchRule::sortedExtensions() const
{
    QStringList sorted = extensions().values();
    std::stable_sort(sorted.begin(), sorted.end(), CanonicalText::less);
    return sorted;
}

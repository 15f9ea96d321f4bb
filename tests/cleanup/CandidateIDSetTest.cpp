/*
 * Checks that a set of candidates compares them by identifier alone, so separately built
 * candidates with equal ids count as one and plain text can be looked up too.
 */
#include "CandidateIDSet.h"

#include <gtest/gtest.h>

namespace {

CleanupFileCandidate candidateIDSetFile(const QString &id, const QString &path)
{
    return CleanupFileCandidate({}, CleanupCandidateText::of(id, path));
}

} // namespace

// The set keys on the identifier alone, whichever block holds it, and answers for text as well.
TEST(CandidateIDSet, AnswersForTheIdentifierWhateverBlockOrTextNamesIt)
{
    const QString id = QStringLiteral("caches|2049|77|/home/u/缓存/a.bin");
    const CleanupFileCandidate scanned = candidateIDSetFile(id, QStringLiteral("/home/u/缓存/a.bin"));
    const CleanupFileCandidate rescanned = candidateIDSetFile(id, QStringLiteral("/home/u/缓存/a.bin"));
    // Same path with one number changed in the id, so comparing paths would wrongly find it.
    const CleanupFileCandidate sibling =
        candidateIDSetFile(QStringLiteral("caches|2049|78|/home/u/缓存/a.bin"), QStringLiteral("/home/u/缓存/a.bin"));

    CandidateIDSet set;
    set.insert(scanned);
    set.insert(rescanned);
    EXPECT_EQ(set.size(), 1);
    EXPECT_TRUE(set.contains(rescanned));
    EXPECT_TRUE(set.contains(id));
    EXPECT_FALSE(set.contains(sibling));
    // One character short of the stored id: a prefix must not match.
    EXPECT_FALSE(set.contains(QStringLiteral("caches|2049|77|/home/u/缓存/a.bi")));
    EXPECT_EQ(set.ids(), QStringList{id});

    set.insert(sibling);
    // Removes the entry through the other candidate with the same id.
    set.remove(rescanned);
    EXPECT_FALSE(set.contains(id));
    EXPECT_TRUE(set.contains(sibling));
    set.clear();
    EXPECT_TRUE(set.isEmpty());
}

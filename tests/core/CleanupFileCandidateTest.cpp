/*
 * Checks that a cleanup candidate stays an independent value although it is stored compactly and
 * shares data with its siblings. The tests first set the identifier and path in both orders and
 * read them back. They then change the shared location facts of one candidate and look for effects
 * on the others, and finally keep one candidate after its list and location are gone.
 */
#include "CleanupFileCandidate.h"

#include <QList>

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Sets the identifier before the path; the first test does the reverse by hand to cover the other
// order. Location fields keep their defaults.
CleanupFileCandidate cleanupCandidateWithText(const QString &id, const QString &path)
{
    CleanupFileCandidate candidate;
    candidate.setId(id);
    candidate.setPath(path);
    return candidate;
}

// Each call makes a new record with a new scan context, so the origins from two calls differ.
// Tests that need equal origins must take them from one record.
QSharedDataPointer<CleanupCandidateLocation> cleanupCandidateCachesLocation()
{
    QSharedDataPointer<CleanupCandidateLocation> location(new CleanupCandidateLocation);
    location->locationID = QStringLiteral("user-caches");
    location->rootPath = QStringLiteral("/h/Library/Caches");
    location->risk = CleanupRisk::safe;
    location->evidenceOrigin = {ScanContext::begin(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)),
                                QStringLiteral("user-caches"), CandidateRuleCode::userCaches, std::nullopt};
    return location;
}

} // namespace

// The identifier and path are kept as one UTF-8 block, the path sharing the identifier's tail when
// it is one: whatever the layout, both read back as set, in either order of setting.
TEST(CleanupFileCandidate, IdentifierAndPathReadBackWhereverThePathSits)
{
    struct Case
    {
        QString id;
        QString path;
    };
    // Covers the places where the path can sit: at the identifier's tail, with multi-byte
    // characters before and inside it; unrelated to the identifier; in its middle, where sharing
    // the tail is impossible; and equal to the whole of it. The other rows leave one or both texts
    // null.
    const QList<Case> cases{
        {u"user-caches|1|2|/h/缓存/a b.cache"_qs, u"/h/缓存/a b.cache"_qs},
        {u"a"_qs, u"/h/Library/Caches/x"_qs},
        {u"x|/h/y|z"_qs, u"/h/y"_qs},
        {u"/h/y"_qs, u"/h/y"_qs},
        {u"candidate-1"_qs, QString()},
        {QString(), u"/h/😀/é"_qs},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / " + c.path.toStdString());
        const CleanupFileCandidate idFirst = cleanupCandidateWithText(c.id, c.path);
        EXPECT_EQ(idFirst.id(), c.id);
        EXPECT_EQ(idFirst.path(), c.path);
        // Here the path is stored while there is no identifier yet, so setting the identifier
        // afterwards must not lose or cut the path.
        CleanupFileCandidate pathFirst;
        pathFirst.setPath(c.path);
        pathFirst.setId(c.id);
        EXPECT_EQ(pathFirst.id(), c.id);
        EXPECT_EQ(pathFirst.path(), c.path);
        // Equality depends on the texts and not on the order of setting or the resulting layout.
        EXPECT_EQ(idFirst, pathFirst);
        // Lengthening one text by a single character must break equality, even where the path was
        // a tail of the identifier and now no longer is.
        EXPECT_NE(idFirst, cleanupCandidateWithText(c.id, c.path + u'x'));
        EXPECT_NE(idFirst, cleanupCandidateWithText(c.id + u'x', c.path));
    }
}

// Candidates of one location share one record of what they have in common: changing it on one
// candidate gives that candidate its own copy and leaves the others as the scan made them.
TEST(CleanupFileCandidate, ChangingTheSharedFactsOfOneCandidateLeavesTheOthersAlone)
{
    const QSharedDataPointer<CleanupCandidateLocation> location = cleanupCandidateCachesLocation();
    const CleanupFileCandidate scanned(
        location,
        CleanupCandidateText::of(u"user-caches|1|2|/h/Library/Caches/a"_qs, u"/h/Library/Caches/a"_qs));
    CandidateEvidenceOrigin otherRun = location->evidenceOrigin;
    // Keeps the start time and renews only the context, so the changed origin differs from the
    // shared one by the identity of its run alone.
    otherRun.context = ScanContext::begin(otherRun.context.startedAt);
    // The setters are plain function pointers, which only lambdas without captures convert to.
    // That is why the other origin is passed as an argument.
    const std::vector<
        std::pair<const char *, void (*)(CleanupFileCandidate &, const CandidateEvidenceOrigin &)>>
        changes{
            {"location", [](CleanupFileCandidate &c,
                            const CandidateEvidenceOrigin &) { c.setLocationID(u"user-logs"_qs); }},
            {"root",
             [](CleanupFileCandidate &c, const CandidateEvidenceOrigin &) { c.setRootPath(u"/h"_qs); }},
            {"risk", [](CleanupFileCandidate &c,
                        const CandidateEvidenceOrigin &) { c.setRisk(CleanupRisk::review); }},
            {"origin",
             [](CleanupFileCandidate &c, const CandidateEvidenceOrigin &o) { c.setEvidenceOrigin(o); }},
        };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        // Made anew for each setter from the same location record, so a write that went through to
        // the record would show in this sibling.
        CleanupFileCandidate sibling(location, scanned.text());
        EXPECT_EQ(sibling, scanned);
        // The copy shares its facts with the sibling until the setter runs, which must detach it
        // first.
        CleanupFileCandidate changed = sibling;
        change(changed, otherRun);
        EXPECT_NE(changed, scanned);
        EXPECT_EQ(sibling, scanned);
        EXPECT_EQ(sibling.locationID(), u"user-caches");
        EXPECT_EQ(sibling.rootPath(), u"/h/Library/Caches");
        EXPECT_EQ(sibling.risk(), CleanupRisk::safe);
        EXPECT_EQ(sibling.evidenceOrigin(), location->evidenceOrigin);
    }
    // Equal facts compare equal whether or not they are the same shared record.
    CleanupFileCandidate separate = cleanupCandidateWithText(scanned.id(), scanned.path());
    // Builds the same facts in a record of its own. The risk is not set, so the equality below
    // also relies on CleanupRisk::safe being the default.
    separate.setLocationID(u"user-caches"_qs);
    separate.setRootPath(u"/h/Library/Caches"_qs);
    separate.setEvidenceOrigin(location->evidenceOrigin);
    EXPECT_EQ(separate, scanned);
}

// A candidate kept after its scan's lists are gone still reads what it shared with them.
TEST(CleanupFileCandidate, OutlivesTheListAndLocationItCameFrom)
{
    // Declared outside the inner block, so it outlives the list and the location pointer.
    std::optional<CleanupFileCandidate> kept;
    CandidateEvidenceOrigin origin;
    {
        QSharedDataPointer<CleanupCandidateLocation> location = cleanupCandidateCachesLocation();
        origin = location->evidenceOrigin;
        QList<CleanupFileCandidate> found;
        for (int i = 0; i < 100; ++i) {
            const QString path = u"/h/Library/Caches/文件-"_qs + QString::number(i);
            const QString id = u"user-caches|1|"_qs + QString::number(i) + u'|' + path;
            found.emplace_back(location, CleanupCandidateText::of(id, path));
        }
        // Copies the element out. A reference into the list would dangle after the clear() that
        // follows.
        kept = found[42];
        found.clear();
    }
    // Entry 42 shows that the text belongs to the chosen element and not to a neighbour among the
    // hundred.
    EXPECT_EQ(kept->id(), u"user-caches|1|42|/h/Library/Caches/文件-42");
    EXPECT_EQ(kept->path(), u"/h/Library/Caches/文件-42");
    EXPECT_EQ(kept->locationID(), u"user-caches");
    EXPECT_EQ(kept->rootPath(), u"/h/Library/Caches");
    EXPECT_EQ(kept->evidenceOrigin(), origin);
}

/*
 * Sorts the entries of a scan outcome into categories by path rules and builds the diagnosis
 * report from the sums. Diagnose first derives a rule state for each folder, then walks the
 * entries once, classifying each, adding its bytes and offering it as a sample. The sums are then
 * checked against the scan's own total, and only a match leads to categories, top list and
 * verdict; otherwise the report carries a state and no categories. Entry order matters, because
 * the first path met of a hard-linked file takes its bytes.
 */
#include "SpaceAnalysisDiagnosisEngine.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisDiagnosisPathRules.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

using DiagnosisCategory = SpaceAnalysisDiagnosisCategoryID;
using DiagnosisRule = SpaceAnalysisDiagnosisRuleID;
using DiagnosisReason = SpaceAnalysisDiagnosisInconsistencyReason;

// The multiplication is done before the exclusive-or, so device and inode do not play the same
// part and swapping them gives a different input. A collision costs only time, since the set still
// compares whole keys.
struct DiagnosisHardLinkHash
{
    std::size_t operator()(const SpaceAnalysisHardLinkKey &key) const
    {
        return std::hash<std::uint64_t>()(key.device * 0x9E3779B97F4A7C15ULL ^ key.inode);
    }
};

// Entry paths built from a cached path of their folder: entries come folder by folder, so a folder's
// path is built once for all its candidates.
class DiagnosisEntryPaths
{
public:
    // Only a reference is kept, so the outcome must outlive this object.
    explicit DiagnosisEntryPaths(const SpaceAnalysisScanOutcome &outcome) : m_outcome(outcome) {}

    // The entry's folder path with its closing "/": what its path starts with.
    QStringView prefix(qsizetype entryIndex)
    {
        const qsizetype node = m_outcome.entryParentNode(entryIndex);
        if (node != m_node) {
            m_node = node;
            m_prefix = m_outcome.nodePath(node);
            // A root path already ends with a slash; dropping it before adding one yields "/"
            // rather than "//".
            if (m_prefix.endsWith(u'/'))
                m_prefix.chop(1);
            m_prefix.append(u'/');
        }
        return m_prefix;
    }

    // The same text as SpaceAnalysisScanOutcome::entryPath.
    QString path(qsizetype entryIndex)
    {
        return prefix(entryIndex) + QString::fromUtf8(m_outcome.entryNameBytes(entryIndex));
    }

private:
    const SpaceAnalysisScanOutcome &m_outcome;
    // Minus one stands for no folder cached yet, so the first call builds the prefix.
    qsizetype m_node = -1;
    QString m_prefix;
};

// The three largest sample candidates of a category seen so far, largest first (equal bytes by path
// ascending): the same three as sorting every candidate and cutting, without keeping them all. A
// path is built only for a candidate that can still enter.
class DiagnosisSampleSelection
{
public:
    void offer(qint64 bytes, qsizetype entryIndex, DiagnosisEntryPaths &paths)
    {
        // With three samples held, a candidate is dropped before its path is built if it is
        // smaller than the last one, or equal in bytes and sure to sort after it by its folder
        // alone.
        if (m_samples.size() == limit &&
            (bytes < m_samples.back().bytes || (bytes == m_samples.back().bytes &&
                                                sortsAfter(paths.prefix(entryIndex), m_samples.back().path))))
            return;
        Sample sample{bytes, paths.path(entryIndex)};
        // The search needs the list sorted by the same comparison, which inserting at the found
        // place preserves. With 90, 50 and 40 held, an offer of 60 goes in second and 40 is then
        // removed.
        const auto position = std::upper_bound(m_samples.begin(), m_samples.end(), sample, comesFirst);
        // An equal-sized candidate the folder prefix could not decide is settled here by its full
        // path.
        if (m_samples.size() == limit && position == m_samples.end())
            return;
        m_samples.insert(position, std::move(sample));
        if (m_samples.size() > limit)
            m_samples.pop_back();
    }

    QStringList paths() const
    {
        QStringList paths;
        for (const Sample &sample : m_samples)
            paths.append(sample.path);
        return paths;
    }

private:
    struct Sample
    {
        qint64 bytes;
        QString path;
    };
    static constexpr std::size_t limit = 3;

    // Whether every path starting with `prefix` sorts after `path`, decided from the prefix alone; an
    // undecided tie (the same folder, or `path` deeper below it) gives false.
    static bool sortsAfter(QStringView prefix, QStringView path)
    {
        const qsizetype common = std::min(prefix.size(), path.size());
        // This must order text as the path comparison in comesFirst does, or the early rejection
        // would drop a candidate that belongs in the list. Prefix "/b/" against "/a/x" differs
        // within the shared length and gives true.
        const int order = prefix.first(common).compare(path.first(common));
        if (order != 0)
            return order > 0;
        // The shared part is equal here. If the path is no longer than the prefix, whatever
        // extends the prefix sorts after it; for "/a/" against "/a/x" the path is longer, so the
        // entry name must decide and the answer is false.
        return path.size() <= prefix.size();
    }

    static bool comesFirst(const Sample &left, const Sample &right)
    {
        if (left.bytes != right.bytes)
            return left.bytes > right.bytes;
        return left.path < right.path;
    }

    std::vector<Sample> m_samples;
};

struct DiagnosisCategoryTally
{
    qint64 bytes = 0;
    qint64 entryCount = 0;
    DiagnosisSampleSelection samples;
};

// Counts distinct root paths, so a scope that appears as two root nodes with the same path counts
// once.
qint64 diagnosisScopeRootCount(const SpaceAnalysisScanOutcome &outcome)
{
    QSet<QString> roots;
    for (const qsizetype index : outcome.rootNodes())
        roots.insert(outcome.nodePath(index));
    return roots.size();
}

std::optional<QString> diagnosisDatalessNote(const SpaceAnalysisDeduplicationSummary &deduplication)
{
    if (deduplication.datalessPlaceholderCount < 1)
        return std::nullopt;
    return QCoreApplication::translate(
               "SpaceAnalysisDiagnosis",
               "%1 个云端占位条目尚未下载：当前不占用空间，逻辑大小合计 %2，下载后会占用更多空间")
        .arg(DisplayNumber::groupedInteger(deduplication.datalessPlaceholderCount),
             SpaceAnalysisByteCount::text(deduplication.datalessLogicalBytes));
}

// A report without categories; a successful report starts from it too, since every other field is
// the same whatever the verdict.
SpaceAnalysisDiagnosisReport inconsistentOrEmpty(const SpaceAnalysisScanOutcome &outcome,
                                                 SpaceAnalysisDiagnosisState state)
{
    const SpaceAnalysisScanSummary &summary = outcome.summary();
    const SpaceAnalysisDeduplicationSummary &deduplication = outcome.deduplication();
    SpaceAnalysisDiagnosisReport report;
    report.state = state;
    // Taken from the scan summary even when the verdict is inconsistent, so in that case it is not
    // a sum the categories confirmed.
    report.denominatorBytes = summary.scannedTotalBytes;
    report.scannedScopeCount = diagnosisScopeRootCount(outcome);
    report.unreadableDirectoryCount = summary.unreadableDirectoryCount;
    report.cancelled = summary.cancelled;
    report.startedAt = summary.startedAt;
    report.finishedAt = summary.finishedAt;
    report.precisionNote = deduplication.precisionNote();
    report.hardLinkNote = deduplication.hardLinkNote();
    report.datalessNote = diagnosisDatalessNote(deduplication);
    report.datalessPlaceholderCount = deduplication.datalessPlaceholderCount;
    report.capacityIsUpperBound = deduplication.capacityIsUpperBound;
    return report;
}

// The path-rule state of every folder, each made from its parent's (parents come first).
std::vector<SpaceAnalysisDiagnosisPathRules> diagnosisFolderRules(const SpaceAnalysisScanOutcome &outcome)
{
    std::vector<SpaceAnalysisDiagnosisPathRules> rules(std::size_t(outcome.nodeCount()));
    for (qsizetype index = 0; index < outcome.nodeCount(); ++index) {
        const qsizetype parent = outcome.nodeParent(index);
        // A negative parent marks a scope root, which is fed its whole scope path so that rules
        // can see folders above the scanned scope.
        if (parent < 0) {
            rules[std::size_t(index)].feedPath(outcome.nodeScopePath(index).toUtf8());
        } else {
            // The parent's slot must already be filled; if a child came first it would copy an
            // empty state. Copying lets each folder add just one name instead of reading its path
            // again.
            rules[std::size_t(index)] = rules[std::size_t(parent)];
            rules[std::size_t(index)].feed(outcome.nodeNameBytes(index));
        }
    }
    return rules;
}

// Gives the bytes an entry adds to the totals. The set is shared by the whole walk: a file of 4096
// allocated bytes met under three paths gives 4096, 0 and 0, all of it in the category of the
// first path. Directories, symbolic links and other kinds give 0.
qint64 diagnosisCountedBytes(const SpaceAnalysisScanOutcome &outcome, qsizetype index,
                             std::unordered_set<SpaceAnalysisHardLinkKey, DiagnosisHardLinkHash> &seenLinks)
{
    switch (outcome.entryKind(index)) {
    case SpaceAnalysisEntryKind::regularFile:
        // The insertion is both test and record: it reports failure when the key was there
        // already. Files without a link key skip the set.
        if (const SpaceAnalysisHardLinkKey *link = outcome.entryHardLink(index);
            link && !seenLinks.insert(*link).second)
            return 0;
        return outcome.entryAllocatedBytes(index);
    case SpaceAnalysisEntryKind::package:
        return outcome.entryAllocatedBytes(index);
    case SpaceAnalysisEntryKind::directory:
    case SpaceAnalysisEntryKind::symbolicLink:
    case SpaceAnalysisEntryKind::other:
        break;
    }
    return 0;
}

} // namespace

namespace SpaceAnalysisDiagnosisEngine {

// Classifies a single entry from its full path, without the folder states that diagnose prepares
// for a whole scan.
std::pair<DiagnosisCategory, DiagnosisRule> classify(const SpaceAnalysisEntry &entry)
{
    SpaceAnalysisDiagnosisPathRules rules;
    rules.feedPath(entry.path.toUtf8());
    const DiagnosisRule rule = rules.decide(entry.kind, entry.displayName.toUtf8());
    return {SpaceAnalysisDiagnosisRules::category(rule), rule};
}

SpaceAnalysisDiagnosisReport diagnose(const SpaceAnalysisScanOutcome *outcome)
{
    using State = SpaceAnalysisDiagnosisState;
    if (!outcome)
        return SpaceAnalysisDiagnosisReport::noData();
    const SpaceAnalysisScanSummary &summary = outcome->summary();
    // Without entries the sum is zero, so a summary that claims any other total contradicts the
    // outcome and is reported as inconsistent instead of empty.
    if (outcome->entryCount() == 0) {
        return inconsistentOrEmpty(*outcome, summary.scannedTotalBytes != 0
                                                 ? State::inconsistentBy(DiagnosisReason::conservation)
                                                 : State{State::emptyResult, std::nullopt});
    }

    const std::vector<SpaceAnalysisDiagnosisPathRules> folders = diagnosisFolderRules(*outcome);
    std::array<DiagnosisCategoryTally, spaceAnalysisDiagnosisCategoryCount> tallies;
    std::array<qint64, spaceAnalysisDiagnosisRuleCount> ruleCounts{};
    std::unordered_set<SpaceAnalysisHardLinkKey, DiagnosisHardLinkHash> seenLinks;
    DiagnosisEntryPaths paths(*outcome);
    qint64 total = 0;
    for (qsizetype index = 0; index < outcome->entryCount(); ++index) {
        // Checked for every entry before its kind is looked at, so a negative size on a directory
        // also ends the diagnosis, although directories add no bytes.
        if (outcome->entryAllocatedBytes(index) < 0)
            return inconsistentOrEmpty(*outcome, State::inconsistentBy(DiagnosisReason::negative));
        const SpaceAnalysisEntryKind kind = outcome->entryKind(index);
        const QByteArrayView name = outcome->entryNameBytes(index);
        // A copy, because feeding the entry's name would otherwise change the folder state its
        // siblings start from.
        SpaceAnalysisDiagnosisPathRules rules = folders[std::size_t(outcome->entryParentNode(index))];
        rules.feed(name);
        const DiagnosisRule rule = rules.decide(kind, name);
        // Categories and rules index these arrays by enum value, so the values must run from zero
        // without gaps and the count constants must keep up with the enums.
        DiagnosisCategoryTally &tally = tallies[std::size_t(SpaceAnalysisDiagnosisRules::category(rule))];
        const qint64 bytes = diagnosisCountedBytes(*outcome, index, seenLinks);
        // The built-in reports a sum that does not fit instead of leaving signed overflow
        // undefined. The tallies are abandoned at that point, so the wrapped value is never shown.
        if (__builtin_add_overflow(tally.bytes, bytes, &tally.bytes) ||
            __builtin_add_overflow(total, bytes, &total))
            return inconsistentOrEmpty(*outcome, State::inconsistentBy(DiagnosisReason::overflow));
        // Entries that add no bytes are counted too, such as directories and repeated hard links,
        // so a count can be high where the bytes are low.
        ++tally.entryCount;
        ++ruleCounts[std::size_t(rule)];
        tally.samples.offer(bytes, index, paths);
    }
    // The walk must arrive at the same total as the scan, hard links included; a change to what
    // diagnosisCountedBytes counts has to be matched in the scan's total or each report with a
    // difference ends here.
    if (total != summary.scannedTotalBytes)
        return inconsistentOrEmpty(*outcome, State::inconsistentBy(DiagnosisReason::conservation));
    // Entries alone are not enough: an outcome of nothing but directories sums to 0 and is
    // reported as empty. This also keeps the later division away from zero.
    if (total <= 0)
        return inconsistentOrEmpty(*outcome, State{State::emptyResult, std::nullopt});

    // Cancelled wins over partial: a cancelled scan with 3 unreadable folders is cancelled, and
    // the folder count still reaches the report.
    const State state{summary.cancelled                       ? State::cancelled
                      : summary.unreadableDirectoryCount >= 1 ? State::partial
                                                              : State::complete,
                      std::nullopt};
    SpaceAnalysisDiagnosisReport report = inconsistentOrEmpty(*outcome, state);
    report.denominatorBytes = total;
    for (const DiagnosisCategory id : allCases<DiagnosisCategory>()) {
        const DiagnosisCategoryTally &tally = tallies[std::size_t(id)];
        // Only a category without entries is left out; one with entries but 0 bytes stays in the
        // list.
        if (tally.bytes <= 0 && tally.entryCount <= 0)
            continue;
        SpaceAnalysisDiagnosisCategory category;
        category.categoryID = id;
        category.bytes = tally.bytes;
        category.entryCount = tally.entryCount;
        for (const DiagnosisRule rule : allCases<DiagnosisRule>()) {
            // The counts were gathered per rule over the whole scan, and each category takes over
            // just those of its own rules.
            if (SpaceAnalysisDiagnosisRules::category(rule) == id)
                category.ruleCounts[std::size_t(rule)] = ruleCounts[std::size_t(rule)];
        }
        category.samplePaths = tally.samples.paths();
        report.categories.append(std::move(category));
    }
    std::stable_sort(
        report.categories.begin(), report.categories.end(),
        [](const SpaceAnalysisDiagnosisCategory &left, const SpaceAnalysisDiagnosisCategory &right) {
            if (left.bytes != right.bytes)
                return left.bytes > right.bytes;
            // Equal sizes are ordered by stored word, so the order does not depend on the
            // interface language.
            return storedWordView(left.categoryID) < storedWordView(right.categoryID);
        });
    // The minimum is needed because first requires a length the list really has; two categories
    // give a top list of two.
    report.topCategories = report.categories.first(std::min<qsizetype>(3, report.categories.size()));
    // The list is sorted by now, so its first category is the largest. Exactly half is enough: 500
    // of 1000 counts as prominent, 499 does not.
    report.hasProminentSource =
        !report.categories.isEmpty() && double(report.categories.first().bytes) / double(total) >= 0.5;
    return report;
}

// Moves otherScannedContent to the end whatever its size and keeps the others in their order:
// other 50, user files 30, caches 20 becomes user files, caches, other. The list is taken by
// value, so the caller's own order stays.
QList<SpaceAnalysisDiagnosisCategory> detailOrder(QList<SpaceAnalysisDiagnosisCategory> categories)
{
    std::stable_partition(categories.begin(), categories.end(),
                          [](const SpaceAnalysisDiagnosisCategory &category) {
                              return category.categoryID != DiagnosisCategory::otherScannedContent;
                          });
    return categories;
}

} // namespace SpaceAnalysisDiagnosisEngine

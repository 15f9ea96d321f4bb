#pragma once

#include "SpaceAnalysisScanOutcomeWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>

// How one entry of a built outcome differs from a dated, counted regular file.
struct SpaceAnalysisOutcomeEntryOptions
{
    SpaceAnalysisEntryKind kind = SpaceAnalysisEntryKind::regularFile;
    // The allocated bytes when not set.
    std::optional<qint64> logicalBytes = std::nullopt;
    // A fixed date when not set; `undated` leaves the date out.
    std::optional<QDateTime> modifiedAt = std::nullopt;
    bool undated = false;
    std::optional<SpaceAnalysisHardLinkKey> hardLink = std::nullopt;
    bool isDatalessPlaceholder = false;
    // Whether the bytes count; by default every measured entry except a further hard-link path.
    std::optional<bool> counted = std::nullopt;
};

// Builds a space-analysis outcome for a test from entries named by absolute path. Scopes come first;
// every entry lands in the scope that contains it, with nodes made for the folders on its way. The
// summary and deduplication totals are filled so that the outcome's four invariants hold; hard-linked
// files count at their first path. Placeholders, undated entries and odd values are allowed, and the
// totals can be adjusted afterwards to build a broken outcome. Paths may be given as bytes to hold
// names that are not UTF-8. Fails the current test on misuse.
class SpaceAnalysisOutcomeBuilder
{
public:
    using EntryOptions = SpaceAnalysisOutcomeEntryOptions;

    static QDateTime defaultModifiedAt();

    SpaceAnalysisOutcomeBuilder &scope(const QString &path, const QString &displayName = {});
    SpaceAnalysisOutcomeBuilder &directory(const QByteArray &path);
    SpaceAnalysisOutcomeBuilder &directory(const QString &path) { return directory(path.toUtf8()); }
    SpaceAnalysisOutcomeBuilder &entry(const QByteArray &path, qint64 allocatedBytes, const EntryOptions &options = {});
    SpaceAnalysisOutcomeBuilder &entry(const QString &path, qint64 allocatedBytes, const EntryOptions &options = {})
    {
        return entry(path.toUtf8(), allocatedBytes, options);
    }
    SpaceAnalysisOutcomeBuilder &unreadable(const QString &directoryPath);
    SpaceAnalysisOutcomeBuilder &cancelled(bool cancelled = true);

    // Changes the computed totals just before the outcome is made.
    SpaceAnalysisOutcomeBuilder &adjustSummary(std::function<void(SpaceAnalysisScanSummary &)> change);
    SpaceAnalysisOutcomeBuilder &adjustDeduplication(std::function<void(SpaceAnalysisDeduplicationSummary &)> change);

    SpaceAnalysisSharedOutcome build();

private:
    qsizetype nodeFor(const QByteArray &directoryPath);

    SpaceAnalysisScanOutcomeWriter m_writer;
    QList<QByteArray> m_scopePaths;
    QHash<QByteArray, qsizetype> m_nodes;
    QHash<QByteArray, qint64> m_linkFirstSighting;
    QHash<quint64, QSet<quint64>> m_linkDevicesByInode;
    SpaceAnalysisScanSummary m_summary;
    SpaceAnalysisDeduplicationSummary m_deduplication;
    std::function<void(SpaceAnalysisScanSummary &)> m_adjustSummary;
    std::function<void(SpaceAnalysisDeduplicationSummary &)> m_adjustDeduplication;
};

#pragma once

#include "SpaceAnalysisScanOutcome.h"

#include <QByteArrayView>

#include <optional>

// Fills one SpaceAnalysisScanOutcome while a scan walks: scope roots, directories and entries are
// appended in walk order, names as the file system's bytes. It keeps the per-directory counts that
// follow from what is added (child directories, regular files, counted bytes) and rolls the totals
// up when the outcome is finished. Used by one thread at a time; finish() hands the storage over.
class SpaceAnalysisScanOutcomeWriter
{
public:
    // What the walk learnt about one entry.
    struct EntryFacts
    {
        SpaceAnalysisEntryKind kind = SpaceAnalysisEntryKind::regularFile;
        qint64 allocatedBytes = 0;
        qint64 logicalBytes = 0;
        std::optional<qint64> modifiedSecondsSinceEpoch = std::nullopt;
        // Set for a regular file with two or more hard links.
        std::optional<SpaceAnalysisHardLinkKey> hardLink = std::nullopt;
        bool isDatalessPlaceholder = false;
        // The entry lies at or below a Trash folder: it counts, but is never offered as a large file.
        bool insideTrash = false;
        // Whether its bytes count in its directory and the scan total: every package, every regular
        // file except a further path of a hard-linked file already seen.
        bool counted = true;
    };

    // The root node of a scope; returns its node index.
    qsizetype addScopeRoot(const SpaceAnalysisScope &scope);
    // A child directory of `parentNode`, one level deeper; returns its node index.
    qsizetype addDirectory(qsizetype parentNode, QByteArrayView name);
    // An entry directly inside `parentNode`; returns its entry index.
    qsizetype addEntry(qsizetype parentNode, QByteArrayView name, const EntryFacts &facts);
    // The directory could not be listed (or lay too deep to be listed).
    void markUnreadable(qsizetype node);

    qsizetype nodeCount() const { return qsizetype(m_storage.nodes.size()); }
    qsizetype entryCount() const { return qsizetype(m_storage.entries.size()); }

    // Rolls every node's total up from its own bytes and its children's totals and hands the
    // storage to the outcome; the writer is empty afterwards.
    SpaceAnalysisSharedOutcome finish(const SpaceAnalysisScanSummary &summary,
                                      const SpaceAnalysisDeduplicationSummary &deduplication);

private:
    SpaceAnalysisOutcomeStorage m_storage;
};

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a space-analysis scan folded (hard links counted once) and what it cannot measure (cloud
// placeholders, copy-on-write clones), with the two sentences the results page shows about it.
// Plain value.
struct SpaceAnalysisDeduplicationSummary
{
    // Distinct hard-linked files (device and inode) met.
    qsizetype hardLinkGroupCount = 0;
    // Further paths of those files met after the first one.
    qsizetype hardLinkMemberCount = 0;
    // Allocated bytes of those further paths, not counted again.
    qint64 deduplicatedBytes = 0;
    // Inode numbers met as hard-linked files on two or more devices.
    qsizetype crossDeviceGroupCount = 0;
    qsizetype datalessPlaceholderCount = 0;
    qint64 datalessLogicalBytes = 0;
    // True when the outcome holds a regular-file or package entry, whose allocated size may overstate
    // real use because clones cannot be queried.
    bool capacityIsUpperBound = false;

    // How the counted total is to be read.
    QString precisionNote() const;
    // The hard-link folding in one sentence; nothing when no hard-linked file was met.
    std::optional<QString> hardLinkNote() const;

    bool operator==(const SpaceAnalysisDeduplicationSummary &) const = default;
};

#pragma once

#include "SpaceAnalysisOutcomeStorage.h"

#include <QtGlobal>

#include <unordered_set>

// The hard-linked regular files met by one space-analysis scan, over all its scopes: the first
// sighting of a device and inode carries the file's bytes, every later one is folded. Belongs to one
// scan and is filled in the outcome's order by the thread that builds the outcome.
class SpaceAnalysisHardLinkLedger
{
public:
    // Records one path of a file with two or more links. Returns whether it is the file's first
    // sighting in the scan, whose bytes count.
    bool recordSighting(const SpaceAnalysisHardLinkKey &key, qint64 allocatedBytes);

    // Distinct files met.
    qsizetype groupCount() const { return qsizetype(m_keys.size()); }
    // Paths met after a file's first one, and their allocated bytes.
    qsizetype memberCount() const { return m_memberCount; }
    qint64 deduplicatedBytes() const { return m_deduplicatedBytes; }
    // Inode numbers met on two or more devices.
    qsizetype crossDeviceGroupCount() const;

private:
    struct KeyHash
    {
        std::size_t operator()(const SpaceAnalysisHardLinkKey &key) const
        {
            return std::hash<std::uint64_t>()(key.inode * 0x9E3779B97F4A7C15ULL ^ key.device);
        }
    };

    std::unordered_set<SpaceAnalysisHardLinkKey, KeyHash> m_keys;
    qsizetype m_memberCount = 0;
    qint64 m_deduplicatedBytes = 0;
};

#pragma once

#include "SpaceAnalysisChunkedArray.h"
#include "SpaceAnalysisEntryKind.h"
#include "SpaceAnalysisNamePool.h"
#include "SpaceAnalysisScope.h"

#include <QList>

#include <cstdint>
#include <vector>

// The compact form of a scanned tree, shared by SpaceAnalysisScanOutcomeWriter (which fills it) and
// SpaceAnalysisScanOutcome (which reads it). Paths are never stored: they are the scope's path
// followed by the names up the parent chain.

inline constexpr std::uint32_t spaceAnalysisNoIndex = UINT32_MAX;

// Device and inode of a regular file with two or more hard links.
struct SpaceAnalysisHardLinkKey
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const SpaceAnalysisHardLinkKey &) const = default;
};

struct SpaceAnalysisEntryRecord
{
    enum Flag : std::uint8_t
    {
        datalessPlaceholder = 1,
        hasModifiedAt = 2,
        pathNotExact = 4,
        // At or below a Trash folder.
        insideTrash = 8,
    };

    std::int64_t allocatedBytes;
    std::int64_t logicalBytes;
    // Seconds since 1970, when `hasModifiedAt`.
    std::int64_t modifiedSeconds;
    std::uint64_t nameOffset;
    std::uint32_t parentNode;
    // Into SpaceAnalysisOutcomeStorage::hardLinks, or spaceAnalysisNoIndex.
    std::uint32_t hardLink;
    std::uint16_t nameLength;
    SpaceAnalysisEntryKind kind;
    std::uint8_t flags;
};

struct SpaceAnalysisNodeRecord
{
    enum Flag : std::uint8_t {
        unreadable = 1,
        pathNotExact = 2,
    };

    std::int64_t totalBytes;
    std::int64_t ownFileBytes;
    std::uint64_t nameOffset;
    // spaceAnalysisNoIndex for a scope root.
    std::uint32_t parentNode;
    std::uint32_t scope;
    std::uint32_t childDirectoryCount;
    std::uint32_t fileCount;
    std::uint16_t nameLength;
    std::uint16_t depth;
    std::uint8_t flags;
};

// 48 bytes per entry (plus its name) keeps a scan of millions of files well inside the memory the
// scanner may use; chunked storage adds no growth peak on top.
static_assert(sizeof(SpaceAnalysisEntryRecord) <= 48);
static_assert(sizeof(SpaceAnalysisNodeRecord) <= 48);

struct SpaceAnalysisOutcomeStorage
{
    QList<SpaceAnalysisScope> scopes;
    SpaceAnalysisChunkedArray<SpaceAnalysisEntryRecord> entries;
    SpaceAnalysisChunkedArray<SpaceAnalysisNodeRecord> nodes;
    std::vector<SpaceAnalysisHardLinkKey> hardLinks;
    SpaceAnalysisNamePool names;
};

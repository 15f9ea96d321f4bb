/*
 * Keeps one key per hard-linked file, so that its bytes count once per scan, and tallies the later
 * paths.
 */
#include "SpaceAnalysisHardLinkLedger.h"

#include "SaturatingSum.h"

#include <algorithm>
#include <vector>

bool SpaceAnalysisHardLinkLedger::recordSighting(const SpaceAnalysisHardLinkKey &key, qint64 allocatedBytes)
{
    // The insertion itself is the test: it fails when the key is already known.
    if (m_keys.insert(key).second)
        return true;
    ++m_memberCount;
    m_deduplicatedBytes = SaturatingSum::add(m_deduplicatedBytes, allocatedBytes);
    return false;
}

qsizetype SpaceAnalysisHardLinkLedger::crossDeviceGroupCount() const
{
    // Each key is one (device, inode) pair, so an inode met on two devices appears in two keys.
    std::vector<SpaceAnalysisHardLinkKey> keys(m_keys.begin(), m_keys.end());
    std::sort(keys.begin(), keys.end(), [](const SpaceAnalysisHardLinkKey &a, const SpaceAnalysisHardLinkKey &b) {
        return a.inode != b.inode ? a.inode < b.inode : a.device < b.device;
    });
    qsizetype count = 0;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Counts a run of equal inodes once, at its second key: 7, 7, 7, 9 gives 1.
        if (keys[i].inode == keys[i - 1].inode && (i < 2 || keys[i - 2].inode != keys[i].inode))
            ++count;
    }
    return count;
}

/*
 * Handles the location record that candidates share: reads go through location(), setters through
 * editableLocation(), and equality compares it last.
 */
#include "CleanupFileCandidate.h"

const CleanupCandidateLocation &CleanupFileCandidate::location() const
{
    // A candidate without a location reads these defaults, so the getters can return references.
    static const CleanupCandidateLocation none;
    return m_location ? *m_location : none;
}

CleanupCandidateLocation &CleanupFileCandidate::editableLocation()
{
    if (!m_location)
        m_location = new CleanupCandidateLocation;
    // Dereferencing the non-const pointer detaches it, so a shared record is copied before the
    // caller writes.
    return *m_location;
}

bool CleanupFileCandidate::operator==(const CleanupFileCandidate &other) const
{
    return m_text == other.m_text && m_allocatedBytes == other.m_allocatedBytes &&
           m_logicalBytes == other.m_logicalBytes && m_modifiedSeconds == other.m_modifiedSeconds &&
           m_modifiedNanoseconds == other.m_modifiedNanoseconds && m_deviceID == other.m_deviceID &&
           m_inode == other.m_inode && m_modifiedAt == other.m_modifiedAt &&
           (m_location == other.m_location || location() == other.location());
}

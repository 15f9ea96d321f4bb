/*
 * Reads the entry's current identity through the reader and releases the candidate's path only
 * when nothing differs from the record.
 */
#include "CandidateFileIdentityValidator.h"

// A null reader is replaced by the lstat one, so validate calls m_reader without a check.
CandidateFileIdentityValidator::CandidateFileIdentityValidator(
    std::shared_ptr<const CandidateFileIdentityReading> reader)
    : m_reader(reader ? std::move(reader) : std::make_shared<POSIXCandidateFileIdentityReader>())
{
}

std::expected<QString, CandidateFileIdentityFailure>
CandidateFileIdentityValidator::validate(const CleanupFileCandidate &candidate) const
{
    const std::expected<CandidateFileIdentity, int> current = m_reader->identity(candidate.path());
    if (!current)
        return std::unexpected(CandidateFileIdentityFailure::unavailable(current.error()));
    if (const auto mismatch = identityMismatch(candidate, *current))
        return std::unexpected(*mismatch);
    return candidate.path();
}

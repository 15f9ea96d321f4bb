#pragma once

#include "CandidateFileIdentity.h"
#include "CandidateFileIdentityReader.h"
#include "CleanupFileCandidate.h"

#include <expected>
#include <memory>

// Checks that a candidate's path still names the file the scan saw before anything acts on it.
class CandidateFileIdentityValidating
{
public:
    virtual ~CandidateFileIdentityValidating() = default;
    // The path to act on, or why the scan's record is stale.
    virtual std::expected<QString, CandidateFileIdentityFailure>
    validate(const CleanupFileCandidate &candidate) const = 0;
};

// The live check: reads the entry's identity (lstat by default) and compares it with the candidate
// (identityMismatch). Stateless apart from its reader; any thread.
class CandidateFileIdentityValidator final : public CandidateFileIdentityValidating
{
public:
    explicit CandidateFileIdentityValidator(
        std::shared_ptr<const CandidateFileIdentityReading> reader = nullptr);

    std::expected<QString, CandidateFileIdentityFailure>
    validate(const CleanupFileCandidate &candidate) const override;

private:
    std::shared_ptr<const CandidateFileIdentityReading> m_reader;
};

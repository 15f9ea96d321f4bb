#pragma once

#include "CandidateFileIdentity.h"

#include <QString>

#include <expected>

// Reads the identity of the entry at a path without following a final symbolic link; a failed
// look-up gives its errno value. Tests inject their own readings.
class CandidateFileIdentityReading
{
public:
    virtual ~CandidateFileIdentityReading() = default;
    virtual std::expected<CandidateFileIdentity, int> identity(const QString &path) const = 0;
};

// The live reader: lstat on the path. Stateless; any thread.
class POSIXCandidateFileIdentityReader final : public CandidateFileIdentityReading
{
public:
    std::expected<CandidateFileIdentity, int> identity(const QString &path) const override;
};

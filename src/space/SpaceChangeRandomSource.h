#pragma once

#include <QString>

#include <optional>

// Where the space-change salt comes from, so tests can hand in a known salt or none.
class SpaceChangeRandomSource
{
public:
    virtual ~SpaceChangeRandomSource() = default;

    // `byteCount` random bytes as lowercase hexadecimal ("%02x" each); nothing when none can be made.
    virtual std::optional<QString> randomSaltHex(int byteCount) const = 0;
};

// The system's cryptographically secure generator; never gives nothing (0 bytes or fewer give the
// empty text). Stateless; any thread.
class SystemSpaceChangeRandomSource final : public SpaceChangeRandomSource
{
public:
    std::optional<QString> randomSaltHex(int byteCount) const override;
};

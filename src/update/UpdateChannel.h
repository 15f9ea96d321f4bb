#pragma once

#include "StoredWords.h"

// The release channel a build belongs to and that every update manifest names; a manifest of
// another channel is never installed. The stored word is what the bundle, the manifest and the
// rollback log hold.
enum class UpdateChannel
{
    internal,
    rc,
    release
};

template <> struct StoredWords<UpdateChannel>
{
    static constexpr StoredWord<UpdateChannel> table[]{
        {UpdateChannel::internal, u"internal"},
        {UpdateChannel::rc, u"rc"},
        {UpdateChannel::release, u"release"},
    };
};

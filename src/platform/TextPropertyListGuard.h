#pragma once

#include "PropertyListGuard.h"

// The guard's reading of a text (XML) list, tokenised as the parser tokenises it. Pure; any thread.
namespace PropertyListGuard {

Verdict textVerdict(QByteArrayView bytes, Limits limits);

} // namespace PropertyListGuard

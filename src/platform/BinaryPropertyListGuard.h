#pragma once

#include "PropertyListGuard.h"

// The guard's reading of a binary list ("bplist00"): its trailer, offset table and objects, followed
// from the top object as the parser follows them. Pure; any thread.
namespace PropertyListGuard {

Verdict binaryVerdict(QByteArrayView bytes, Limits limits);

} // namespace PropertyListGuard

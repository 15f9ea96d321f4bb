#include "PropertyListGuard.h"

#include "BinaryPropertyListGuard.h"
#include "TextPropertyListGuard.h"

namespace PropertyListGuard {

Verdict inspect(QByteArrayView bytes, Limits limits)
{
    // The parser reads a list as binary exactly when it begins with "bplist00", as text otherwise.
    if (bytes.startsWith("bplist00"))
        return binaryVerdict(bytes, limits);
    return textVerdict(bytes, limits);
}

} // namespace PropertyListGuard

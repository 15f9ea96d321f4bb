// libFuzzer entry point for the property-list reader, both forms. Built and run by hand with
// run-property-list-fuzz.sh; the seed corpus lives in property-list-corpus/ and is also read by the
// reader's tests.

#include "PropertyListReader.h"

#include <QByteArray>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Walks a value read, as a caller would, so that a value the reader built wrongly is touched.
std::size_t weigh(const QVariant &value, int level)
{
    if (level > PropertyListLimits::standardDepth)
        std::abort();
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        std::size_t total = 1;
        for (const QVariant &item : value.toList())
            total += weigh(item, level + 1);
        return total;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        std::size_t total = 1;
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            total += 1 + std::size_t(entry.key().size()) + weigh(entry.value(), level + 1);
        return total;
    }
    case QMetaType::QString:
        return 1 + std::size_t(value.toString().size());
    case QMetaType::QByteArray:
        return 1 + std::size_t(value.toByteArray().size());
    default:
        return 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::expected<QVariant, PropertyListRefusal> read = readPropertyListWithin(bytes, PropertyListLimits{});
    if (read && weigh(*read, 1) > std::size_t(2 * PropertyListLimits::standardNodes + PropertyListLimits::standardBytes))
        std::abort();
    return 0;
}

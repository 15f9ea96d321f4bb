/*
 * Picks the binary or XML reader by the first eight bytes, gives it a fresh budget so that limits
 * apply per list, and counts the lists read successfully.
 */
#include "PropertyListReader.h"

#include "BinaryPropertyListReader.h"
#include "XmlPropertyListReader.h"

#include <atomic>

namespace {

// Shared by all threads; relaxed order is enough because the count guards no other data.
std::atomic<std::uint64_t> readLists{0};

} // namespace

std::expected<QVariant, PropertyListRefusal> readPropertyListWithin(QByteArrayView bytes,
                                                                    const PropertyListLimits &limits)
{
    PropertyListBudget budget(limits);
    // A list is binary exactly when it begins with "bplist00", XML otherwise.
    std::expected<QVariant, PropertyListRefusal> read =
        bytes.startsWith("bplist00") ? readBinaryPropertyList(bytes, budget) : readXmlPropertyList(bytes, budget);
    if (read)
        readLists.fetch_add(1, std::memory_order_relaxed);
    return read;
}

std::optional<QVariant> readPropertyList(const QByteArray &bytes, std::int64_t listBytes)
{
    PropertyListLimits limits;
    // Replaces just the size cap; the other limits, such as depth and nodes, keep their standard
    // values.
    limits.listBytes = listBytes;
    std::expected<QVariant, PropertyListRefusal> read = readPropertyListWithin(bytes, limits);
    if (!read)
        return std::nullopt;
    return *std::move(read);
}

std::uint64_t propertyListsParsed()
{
    return readLists.load(std::memory_order_relaxed);
}

#include "PropertyListReader.h"

#include "PropertyListGuard.h"

#include <QDateTime>

#include <plist/plist.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>

namespace {

std::atomic<std::uint64_t> parsedLists{0};

// The node as a Qt value; nothing when the list must be refused. Strings are taken with their
// length, so one holding a NUL is seen rather than asserted on; keys were checked by the guard,
// since the library gives them only through an accessor that aborts on a NUL.
std::optional<QVariant> propertyListValue(plist_t node, int depth)
{
    if (depth > PropertyListGuard::standardDepthLimit)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        if (value <= uint64_t(LLONG_MAX))
            return QVariant(qlonglong(value));
        return QVariant(qulonglong(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *value = plist_get_string_ptr(node, &length);
        if (!value)
            return QVariant(QString());
        if (length > uint64_t(INT_MAX) || std::memchr(value, 0, std::size_t(length)))
            return std::nullopt;
        return QVariant(QString::fromUtf8(value, qsizetype(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *value = plist_get_data_ptr(node, &length);
        if (length > uint64_t(INT_MAX))
            return std::nullopt;
        return QVariant(QByteArray(value, value ? qsizetype(length) : 0));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01T00:00:00Z.
        const qint64 ms = (qint64(sec) + 978307200LL) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<QVariant> item = propertyListValue(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*std::move(item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        const std::unique_ptr<void, decltype(&free)> iterGuard(iter, &free);
        while (iter) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            const std::unique_ptr<char, decltype(&free)> keyGuard(key, &free);
            std::optional<QVariant> item = propertyListValue(value, depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(QString::fromUtf8(key), *std::move(item));
        }
        return QVariant(map);
    }
    default:
        return QVariant();
    }
}

} // namespace

std::optional<QVariant> readPropertyList(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX))
        return std::nullopt;
    if (PropertyListGuard::inspect(bytes) != PropertyListGuard::Verdict::acceptable)
        return std::nullopt;
    parsedLists.fetch_add(1, std::memory_order_relaxed);
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    const std::unique_ptr<void, decltype(&plist_free)> guard(root, &plist_free);
    return propertyListValue(root, 0);
}

std::uint64_t propertyListsParsed()
{
    return parsedLists.load(std::memory_order_relaxed);
}

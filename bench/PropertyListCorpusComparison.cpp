// Compares the property-list reader with libplist 2.2's reading over a corpus of generated valid
// lists, value by value, run by hand:
//   mirelune_property_list_corpus_comparison [lists] [seed]
// Each list is built as a libplist tree from a seeded generator (every value type, nesting up to 64
// levels, Unicode keys and strings, dates, integers up to 2^63 - 1), written by libplist in XML and
// in binary form, and read back by both readers. Left out, since libplist 2.2 reads them wrongly:
// negative integers (it has no signed integer to write, writes an unsigned one past 2^63 - 1 as the
// negative one of the same bits and reads any negative one as unsigned) and dates outside 1933–2069
// (it keeps a date as 32-bit seconds from 2001); the reader's own tests hold the right values for
// those. Carriage returns in XML text are left out too: XML reads them as line feeds (libplist's
// writer does not escape them, its reader keeps them). See bench/README.md.

#include "PropertyListReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

// libplist's tree as Qt values, as the application read it while it used libplist.
QVariant libplistValue(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return value <= uint64_t(LLONG_MAX) ? QVariant(qlonglong(value)) : QVariant(qulonglong(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *value = plist_get_string_ptr(node, &length);
        return QVariant(QString::fromUtf8(value, value ? qsizetype(length) : 0));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *value = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(value, value ? qsizetype(length) : 0));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QVariant(QDateTime::fromMSecsSinceEpoch((qint64(sec) + 978307200LL) * 1000 + usec / 1000, Qt::UTC));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            list.append(libplistValue(plist_array_get_item(node, i)));
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        while (iter) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), libplistValue(value));
            free(key);
        }
        free(iter);
        return QVariant(map);
    }
    default:
        return QVariant();
    }
}

QString shown(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text.left(200);
}

// Where the two differ in type or value (integers of different Qt types differ, reals compare bit for
// bit), as a path and both values; nothing when they are the same.
std::optional<QString> difference(const QVariant &a, const QVariant &b, const QString &path = {})
{
    const auto differs = [&]() -> QString { return path + u": " + shown(a) + u" / " + shown(b); };
    if (a.typeId() != b.typeId())
        return differs();
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return differs();
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (std::optional<QString> found = difference(x[i], y[i], path + u'/' + QString::number(i)))
                return found;
        }
        return std::nullopt;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys())
            return QString(path + u": keys " + shown(x.keys()) + u" / " + shown(y.keys()));
        for (auto entry = x.cbegin(); entry != x.cend(); ++entry) {
            if (std::optional<QString> found = difference(entry.value(), y.value(entry.key()), path + u'/' + entry.key()))
                return found;
        }
        return std::nullopt;
    }
    case QMetaType::Double:
        if (std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0)
            return std::nullopt;
        return differs();
    default:
        if (a == b)
            return std::nullopt;
        return differs();
    }
}

class ListGenerator
{
public:
    explicit ListGenerator(std::uint64_t seed) : m_random(seed) {}

    // A top value: a dictionary most of the time, as Info.plist and launch lists are; now and then a
    // chain of arrays and dictionaries exactly `deep` levels deep.
    plist_t list(bool deep)
    {
        if (deep)
            return chain(1);
        plist_t top = plist_new_dict();
        fill(top, 1);
        return top;
    }

    int values = 0;

private:
    int below(int bound) { return int(m_random() % std::uint64_t(bound)); }

    QByteArray text(int maximum)
    {
        // ASCII, XML's own characters, accents, CJK, an astral character, tabs and line feeds. No
        // carriage return: XML reads every line end in text as a line feed, libplist keeps it.
        static const char *const pieces[]{"a", "Z", "0", " ", "_", ".", "<", ">", "&", "\"", "'", "é", "ß",
                                          "中", "键", "値", "😀", "\t", "\n", "=", "]]>", "&amp;", "CF", "Bundle"};
        QByteArray bytes;
        const int length = below(maximum + 1);
        for (int i = 0; i < length; ++i)
            bytes += pieces[below(int(std::size(pieces)))];
        return bytes;
    }

    plist_t leaf()
    {
        ++values;
        switch (below(7)) {
        case 0:
            return plist_new_bool(below(2));
        case 1: {
            // Small, 32-bit and up to 2^63 - 1. libplist writes a larger one as the negative integer of
            // the same 64 bits (and reads that back as the large one), so it stands with the negative
            // integers left out.
            static const int shifts[]{7, 16, 31, 32, 40, 62, 63};
            const int shift = shifts[below(int(std::size(shifts)))];
            const std::uint64_t value = m_random() & ((std::uint64_t(1) << shift) - 1);
            return plist_new_uint(value);
        }
        case 2: {
            // Whole, fractional, tiny and huge values.
            std::uniform_real_distribution<double> unit(-1.0, 1.0);
            static const double scales[]{1.0, 1000.0, 1e-300, 1e300, 0.0};
            double value = unit(m_random) * scales[below(int(std::size(scales)))];
            if (below(4) == 0)
                value = std::round(value * 1000.0);
            return plist_new_real(value);
        }
        case 3:
            return plist_new_string(text(40).constData());
        case 4: {
            QByteArray bytes(below(300), Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(m_random());
            return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
        }
        case 5:
            // Whole seconds from 2001 within 32 bits.
            return plist_new_date(int32_t(std::int64_t(m_random() % 4294967296ULL) - 2147483648LL), 0);
        default:
            return plist_new_string("");
        }
    }

    void fill(plist_t dict, int level)
    {
        const int entries = below(level == 1 ? 16 : 8);
        for (int i = 0; i < entries; ++i) {
            QByteArray key = text(12);
            if (plist_dict_get_item(dict, key.constData()))
                continue;
            ++values;
            plist_dict_set_item(dict, key.constData(), value(level + 1));
        }
    }

    plist_t value(int level)
    {
        if (level >= 64 || below(level + 2) > 1)
            return leaf();
        ++values;
        if (below(2)) {
            plist_t dict = plist_new_dict();
            fill(dict, level);
            return dict;
        }
        plist_t array = plist_new_array();
        const int items = below(8);
        for (int i = 0; i < items; ++i)
            plist_array_append_item(array, value(level + 1));
        return array;
    }

    plist_t chain(int level)
    {
        ++values;
        if (level == 64)
            return leaf();
        plist_t inner = chain(level + 1);
        if (below(2)) {
            plist_t array = plist_new_array();
            plist_array_append_item(array, inner);
            return array;
        }
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, text(6).constData(), inner);
        return dict;
    }

    std::mt19937_64 m_random;
};

struct Tally
{
    int lists = 0;
    int agreed = 0;
    long long bytes = 0;
};

void compare(const char *form, const QByteArray &bytes, int index, Tally &tally)
{
    ++tally.lists;
    tally.bytes += bytes.size();
    plist_t theirs = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &theirs);
    const std::unique_ptr<void, decltype(&plist_free)> guard(theirs, &plist_free);
    const std::optional<QVariant> ours = readPropertyList(bytes);
    std::optional<QString> differs;
    if (theirs && ours) {
        differs = difference(*ours, libplistValue(theirs));
        if (!differs) {
            ++tally.agreed;
            return;
        }
    }
    const QByteArray reason = !theirs ? QByteArray("libplist did not read it")
                              : !ours ? QByteArray("the reader refused it")
                                      : QString(u"the values differ at " + *differs).toUtf8();
    std::printf("list %d (%s, %lld bytes): %s\n", index, form, qlonglong(bytes.size()), reason.constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int lists = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261216;
    ListGenerator generator(seed);
    Tally xml;
    Tally binary;
    for (int index = 0; index < lists; ++index) {
        plist_t list = generator.list(index % 10 == 9);
        for (const bool binaryForm : {false, true}) {
            char *bytes = nullptr;
            uint32_t length = 0;
            if (binaryForm)
                plist_to_bin(list, &bytes, &length);
            else
                plist_to_xml(list, &bytes, &length);
            if (!bytes) {
                std::printf("list %d: libplist did not write it\n", index);
                continue;
            }
            compare(binaryForm ? "binary" : "XML", QByteArray(bytes, qsizetype(length)), index,
                    binaryForm ? binary : xml);
            free(bytes);
        }
        plist_free(list);
    }
    std::printf("seed %llu: %d lists in each form, %d values in all\n", static_cast<unsigned long long>(seed), lists,
                generator.values);
    std::printf("XML:    %d of %d agree (%lld bytes)\n", xml.agreed, xml.lists, xml.bytes);
    std::printf("binary: %d of %d agree (%lld bytes)\n", binary.agreed, binary.lists, binary.bytes);
    return xml.agreed == xml.lists && binary.agreed == binary.lists ? 0 : 1;
}

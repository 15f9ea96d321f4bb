/*
 * Produces property list bytes for tests in two ways: `xml` joins text by hand, while the other
 * functions fill a libplist dictionary and pass it to one shared helper that serialises and frees
 * it.
 */
#include "InfoPlistFixture.h"

#include <QStringBuilder>

#include <plist/plist.h>

#include <cstdlib>

namespace InfoPlistFixture {

QByteArray xml(const std::optional<QString> &bundleIdentifier)
{
    QByteArray entries = "<key>CFBundleExecutable</key><string>Fixture</string>";
    // No value leaves the key out, whereas an empty string still writes the key with an empty
    // value. Escaping turns "a&b" into "a&amp;b", which keeps the XML well formed.
    if (bundleIdentifier)
        entries += "<key>CFBundleIdentifier</key><string>" + bundleIdentifier->toHtmlEscaped().toUtf8() +
                   "</string>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries +
           "</dict></plist>";
}

namespace {

// The dictionary's bytes in the chosen form; frees the dictionary.
QByteArray serialisedInfoPlist(plist_t dict, bool binaryForm)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    if (binaryForm)
        plist_to_bin(dict, &bytes, &length);
    else
        plist_to_xml(dict, &bytes, &length);
    // Copies the bytes, since the buffer libplist allocated is released on the next line.
    QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    plist_free(dict);
    return result;
}

} // namespace

QByteArray binary(const QString &bundleIdentifier)
{
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the new node, so freeing the dictionary later frees it
    // too.
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(bundleIdentifier.toUtf8().constData()));
    return serialisedInfoPlist(dict, true);
}

QByteArray strings(const QMap<QString, QString> &entries, bool binaryForm)
{
    plist_t dict = plist_new_dict();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        plist_dict_set_item(dict, entry.key().toUtf8().constData(),
                            plist_new_string(entry.value().toUtf8().constData()));
    return serialisedInfoPlist(dict, binaryForm);
}

QByteArray values(const QVariantMap &entries)
{
    plist_t dict = plist_new_dict();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const QVariant &value = entry.value();
        plist_t node = nullptr;
        // The variant's stored type picks the node type. Types not named here fall back to text,
        // so a double 1.5 is written as the string "1.5".
        if (value.typeId() == QMetaType::Bool)
            node = plist_new_bool(value.toBool());
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            node = plist_new_uint(uint64_t(value.toLongLong()));
        else
            node = plist_new_string(value.toString().toUtf8().constData());
        plist_dict_set_item(dict, entry.key().toUtf8().constData(), node);
    }
    return serialisedInfoPlist(dict, false);
}

} // namespace InfoPlistFixture

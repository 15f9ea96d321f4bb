#include "InfoPlistFixture.h"

#include <QStringBuilder>

#include <plist/plist.h>

#include <cstdlib>

namespace InfoPlistFixture {

QByteArray xml(const std::optional<QString> &bundleIdentifier)
{
    QByteArray entries = "<key>CFBundleExecutable</key><string>Fixture</string>";
    if (bundleIdentifier)
        entries += "<key>CFBundleIdentifier</key><string>" + bundleIdentifier->toHtmlEscaped().toUtf8() +
                   "</string>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries +
           "</dict></plist>";
}

QByteArray binary(const QString &bundleIdentifier)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(bundleIdentifier.toUtf8().constData()));
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    plist_free(dict);
    return result;
}

QByteArray strings(const QMap<QString, QString> &entries, bool binaryForm)
{
    plist_t dict = plist_new_dict();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        plist_dict_set_item(dict, entry.key().toUtf8().constData(),
                            plist_new_string(entry.value().toUtf8().constData()));
    char *bytes = nullptr;
    uint32_t length = 0;
    if (binaryForm)
        plist_to_bin(dict, &bytes, &length);
    else
        plist_to_xml(dict, &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    plist_free(dict);
    return result;
}

} // namespace InfoPlistFixture

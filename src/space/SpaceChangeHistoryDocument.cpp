/*
 * Converts between snapshots and their JSON document, all or nothing: one element that cannot be
 * converted fails the whole call. The JSON shape is checked here, while the order of times and the
 * sums are left to the history store after decoding.
 */
#include "SpaceChangeHistoryDocument.h"

#include "StrictJsonParser.h"

namespace SpaceChangeHistoryDocument {

std::expected<QByteArray, QString> encoded(const QList<SpaceChangeSnapshot> &snapshots)
{
    nlohmann::json list = nlohmann::json::array();
    for (const SpaceChangeSnapshot &snapshot : snapshots) {
        std::optional<nlohmann::json> json = snapshot.toJson();
        if (!json)
            return std::unexpected(QStringLiteral("记录时间不是有限数值，无法写入。"));
        list.push_back(std::move(*json));
    }
    const nlohmann::json document{{"formatVersion", formatVersion}, {"snapshots", std::move(list)}};
    // dump throws on a string that is not valid UTF-8; the catch turns that into an error value.
    try {
        return QByteArray::fromStdString(document.dump());
    } catch (const nlohmann::json::exception &error) {
        return std::unexpected(QString::fromUtf8(error.what()));
    }
}

std::expected<QList<SpaceChangeSnapshot>, ReadFailure> decoded(QByteArrayView bytes)
{
    const std::expected<nlohmann::json, QString> document = StrictJsonParser::parse(bytes);
    if (!document || !document->is_object())
        return std::unexpected(ReadFailure::undecodable);
    const auto version = document->find("formatVersion");
    // True for signed and unsigned integers, but not for a float such as 1.0, which makes the
    // document undecodable.
    if (version == document->end() || !version->is_number_integer())
        return std::unexpected(ReadFailure::undecodable);
    // The library keeps signed and unsigned integers apart, so the number is compared in its own
    // type: 1 matches, while 2 and -1 are another version.
    if (!(version->is_number_unsigned() ? version->get<std::uint64_t>() == std::uint64_t(formatVersion)
                                        : version->get<std::int64_t>() == formatVersion))
        return std::unexpected(ReadFailure::otherVersion);
    const auto list = document->find("snapshots");
    if (list == document->end() || !list->is_array())
        return std::unexpected(ReadFailure::undecodable);
    QList<SpaceChangeSnapshot> snapshots;
    // Keeps the order of the file, which the store's time check relies on.
    for (const nlohmann::json &element : *list) {
        std::optional<SpaceChangeSnapshot> snapshot = SpaceChangeSnapshot::fromJson(element);
        if (!snapshot)
            return std::unexpected(ReadFailure::undecodable);
        snapshots.append(std::move(*snapshot));
    }
    return snapshots;
}

} // namespace SpaceChangeHistoryDocument

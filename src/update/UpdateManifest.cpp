/*
 * Turns the bytes of an update manifest into an UpdateManifest or a typed error, and writes a
 * manifest back as canonical JSON. parse goes from the cheapest check to the most specific: size,
 * repeated keys, syntax, the exact set of fields, their types, then their values. Each stage
 * relies on the ones before it, so their order matters. The signature is checked here for its form
 * only, not against the payload.
 */
#include "UpdateManifest.h"

#include "CanonicalJsonWriter.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <limits>

namespace {

using Json = nlohmann::json;

UpdateManifestError manifestError(UpdateManifestError::Kind kind,
                                  std::variant<std::monostate, qint64, QString> payload = {})
{
    return {kind, std::move(payload)};
}

// A JSON integer token in the signed 64-bit range; 1.0, 1e3 and 2^63 are not.
std::optional<qint64> manifestInteger(const Json &value)
{
    // The unsigned test has to come first, because is_number_integer is true for unsigned values
    // as well. The parser stores non-negative integers as unsigned, so 5 takes this branch and -5
    // the next one.
    if (value.is_number_unsigned()) {
        const auto number = value.get<Json::number_unsigned_t>();
        if (number > Json::number_unsigned_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_integer())
        return qint64(value.get<Json::number_integer_t>());
    return std::nullopt;
}

std::optional<QString> manifestString(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get_ref<const std::string &>());
}

// Member by member in the order of RawManifest; any wrong type fails the whole decoding.
std::optional<UpdateManifest::RawManifest> decodeRawManifest(const Json &object)
{
    // After the first wrong type, decoded stays false and the remaining calls do nothing.
    // object.at throws on a missing key, so the caller must have checked the field set beforehand.
    UpdateManifest::RawManifest raw;
    bool decoded = true;
    const auto integer = [&](const char *key, qint64 &field) {
        if (!decoded)
            return;
        const std::optional<qint64> value = manifestInteger(object.at(key));
        decoded = value.has_value();
        field = value.value_or(0);
    };
    const auto string = [&](const char *key, QString &field) {
        if (!decoded)
            return;
        std::optional<QString> value = manifestString(object.at(key));
        decoded = value.has_value();
        field = std::move(value).value_or(QString());
    };
    integer("schemaVersion", raw.schemaVersion);
    string("channel", raw.channel);
    string("version", raw.version);
    integer("build", raw.build);
    string("minSystemVersion", raw.minSystemVersion);
    string("packageURL", raw.packageURL);
    string("packageSHA256", raw.packageSHA256);
    integer("packageBytes", raw.packageBytes);
    string("publishedAt", raw.publishedAt);
    string("notes", raw.notes);
    string("signature", raw.signature);
    if (!decoded)
        return std::nullopt;
    return raw;
}

// Standard base64 with its "=" padding: Qt's strict decoding lets a missing padding through.
bool isSignatureText(const QString &text)
{
    // A 64-byte signature takes 88 characters, "==" included. Without the padding it has 86, and
    // 86 % 4 is 2, so it is refused here.
    if (text.size() % 4 != 0)
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok && decoded.decoded.size() == 64;
}

} // namespace

// The set is built on the first call and shared from then on. parse uses both its size and its
// contents, so a new field has to be added here, in decodeRawManifest and in the result.
const QSet<QString> &UpdateManifest::fieldNames()
{
    static const QSet<QString> names{
        QStringLiteral("schemaVersion"), QStringLiteral("channel"),          QStringLiteral("version"),
        QStringLiteral("build"),         QStringLiteral("minSystemVersion"), QStringLiteral("packageURL"),
        QStringLiteral("packageSHA256"), QStringLiteral("packageBytes"),     QStringLiteral("publishedAt"),
        QStringLiteral("notes"),         QStringLiteral("signature"),
    };
    return names;
}

std::expected<UpdateManifest, UpdateManifestError> UpdateManifest::parse(QByteArrayView data)
{
    using Kind = UpdateManifestError::Kind;
    if (data.size() > maximumBytes)
        return std::unexpected(manifestError(Kind::manifestTooLarge, qint64(data.size())));
    // This has to run on the raw bytes: the parsed object holds each key once, so a repetition
    // would no longer show.
    if (std::optional<QString> key = firstDuplicateTopLevelKey(data))
        return std::unexpected(manifestError(Kind::duplicateTopLevelKey, std::move(*key)));

    // The reader would skip a byte-order mark, which the key scan does not: a repeated key could
    // then pass unseen.
    if (data.startsWith("\xEF\xBB\xBF"))
        return std::unexpected(manifestError(Kind::notJSON));
    // The last two arguments turn off exceptions and comments: a syntax error comes back as a
    // discarded value, and a comment is a syntax error.
    const Json document = Json::parse(data.begin(), data.end(), nullptr, false, false);
    if (document.is_discarded() || !document.is_object())
        return std::unexpected(manifestError(Kind::notJSON));

    // Keys in the parsed object are distinct, so an equal count together with the loop's check
    // that each name is known proves that no field is missing and none is extra.
    if (document.size() != std::size_t(fieldNames().size()))
        return std::unexpected(manifestError(Kind::fieldSetMismatch));
    for (const auto &member : document.items()) {
        if (!fieldNames().contains(QString::fromStdString(member.key())))
            return std::unexpected(manifestError(Kind::fieldSetMismatch));
    }

    const std::optional<RawManifest> raw = decodeRawManifest(document);
    if (!raw)
        return std::unexpected(
            manifestError(Kind::fieldTypeMismatch, UpdateManifestError::decodingErrorName()));
    // Checked before the other values, so a manifest of another schema is reported as such and not
    // as a bad channel or digest.
    if (raw->schemaVersion != 1)
        return std::unexpected(manifestError(Kind::unsupportedSchema, raw->schemaVersion));
    const std::optional<UpdateChannel> channel = fromStoredForm<UpdateChannel>(raw->channel);
    if (!channel)
        return std::unexpected(manifestError(Kind::unknownChannel, raw->channel));
    if (raw->version.isEmpty())
        return std::unexpected(manifestError(Kind::emptyVersion));
    // \z matches only at the very end, whereas $ would also accept a trailing newline. Upper-case
    // digits are refused, so a digest has a single spelling.
    static const QRegularExpression digestPattern(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    if (!digestPattern.match(raw->packageSHA256).hasMatch())
        return std::unexpected(manifestError(Kind::malformedSHA256));
    // Zero passes; only negative sizes are refused here.
    if (raw->packageBytes < 0)
        return std::unexpected(manifestError(Kind::negativePackageBytes));
    if (!isSignatureText(raw->signature))
        return std::unexpected(manifestError(Kind::malformedSignature));

    // The values are matched by position, and many are strings, so two swapped ones would still
    // compile.
    return UpdateManifest{*channel,        raw->version,       raw->build,        raw->minSystemVersion,
                          raw->packageURL, raw->packageSHA256, raw->packageBytes, raw->publishedAt,
                          raw->notes,      raw->signature};
}

std::expected<QByteArray, QString> UpdateManifest::canonicalPayload() const
{
    // The signature is left out, so the payload is the same whatever it holds. The schema number
    // can be a constant because parse accepts no other than 1.
    return CanonicalJsonWriter::object({
        {QStringLiteral("schemaVersion"), qint64(1)},
        {QStringLiteral("channel"), storedForm(channel)},
        {QStringLiteral("version"), version},
        {QStringLiteral("build"), build},
        {QStringLiteral("minSystemVersion"), minSystemVersion},
        {QStringLiteral("packageURL"), packageURL},
        {QStringLiteral("packageSHA256"), packageSHA256},
        {QStringLiteral("packageBytes"), packageBytes},
        {QStringLiteral("publishedAt"), publishedAt},
        {QStringLiteral("notes"), notes},
    });
}

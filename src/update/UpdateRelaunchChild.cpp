/*
 * Turns a child's description into its ready line and back. Writing goes from the fields through
 * an ordered JSON object to escaped bytes; reading parses the document and pulls out each member
 * by name and type. Both directions report failure as evidenceIO, and neither judges whether the
 * values fit a particular relaunch.
 */
#include "UpdateRelaunchChild.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Json = nlohmann::json;

template <typename Integer> std::optional<Integer> integerMember(const Json &object, const char *key)
{
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // form gets its own range check before narrowing. For qint32, 2147483648 is refused rather
    // than wrapping to a negative id; 1.0 is refused because it is a floating-point number.
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<Integer>::max()))
            return std::nullopt;
        return Integer(value);
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
        return std::nullopt;
    return Integer(value);
}

std::optional<QString> stringMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::expected<QByteArray, UpdateRelaunchFailure> UpdateRelaunchChild::readyLine() const
{
    // The plain json type would sort the members by name; this one keeps insertion order.
    nlohmann::ordered_json object;
    object["token"] = token.toStdString();
    object["pid"] = pid;
    object["bundlePath"] = bundlePath.toStdString();
    object["build"] = build;
    std::string text;
    try {
        // Compact output escapes control characters inside strings, so the line feed appended
        // below is the only one in the line.
        text = object.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception &) {
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    }
    // The parent's decoder accepts both forms; the line always writes "/" as "\/". A "/" can only
    // occur inside a string here, so escaping every one is safe.
    QByteArray line;
    line.reserve(qsizetype(text.size()) + 8);
    for (const char character : text) {
        if (character == '/')
            line.append('\\');
        line.append(character);
    }
    line.append('\n');
    return line;
}

std::expected<UpdateRelaunchChild, UpdateRelaunchFailure>
UpdateRelaunchChild::fromJson(QByteArrayView document)
{
    // With exceptions off, malformed text yields a discarded value.
    const Json object = Json::parse(document.begin(), document.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    const auto token = stringMember(object, "token");
    const auto pid = integerMember<qint32>(object, "pid");
    const auto bundlePath = stringMember(object, "bundlePath");
    const auto build = integerMember<qint64>(object, "build");
    if (!token || !pid || !bundlePath || !build)
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    return UpdateRelaunchChild{*token, *pid, *bundlePath, *build};
}

/*
 * Converts between the settings map and JSON text. parse() runs the strict parser, checks the top
 * value and hands the tree to settingsValue(); encoded() builds a tree with settingsJson() and
 * prints it. Both converters recurse through lists and maps.
 */
#include "JsonSettingsFormat.h"

#include "StrictJsonParser.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace JsonSettingsFormat {

namespace {

using Json = nlohmann::json;

// Whole numbers written as floating point stay integers up to here, as they always have.
constexpr double settingsExactWholeLimit = 9.0e15;
// 2^63: from here on no signed 64-bit integer holds the number.
constexpr double settingsIntegerEnd = 9223372036854775808.0;

// Returns nullopt only for a whole number out of range; one such number at any depth fails the
// whole conversion. JSON null is different: it converts successfully to an invalid QVariant.
std::optional<QVariant> settingsValue(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return QVariant(value.get<bool>());
    case Json::value_t::number_integer:
        return QVariant(qlonglong(value.get<std::int64_t>()));
    // The nlohmann parser stores non-negative integers as unsigned, so a plain 42 arrives here.
    // 9223372036854775807 still fits, while 9223372036854775808 is refused.
    case Json::value_t::number_unsigned: {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return QVariant(qlonglong(number));
    }
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        // For example, 3.0 becomes the integer 3, 3.5 stays a double, 1e16 is whole but above the
        // exact limit and stays a double, and 1e19 is refused. The range check must come before
        // the cast, because converting an out-of-range double to an integer is undefined.
        if (std::isfinite(number) && number == std::trunc(number)) {
            if (std::fabs(number) >= settingsIntegerEnd)
                return std::nullopt;
            if (std::fabs(number) <= settingsExactWholeLimit)
                return QVariant(qlonglong(number));
        }
        return QVariant(number);
    }
    case Json::value_t::string:
        return QVariant(QString::fromStdString(value.get_ref<const std::string &>()));
    case Json::value_t::array: {
        bool allStrings = true;
        for (const Json &element : value)
            allStrings = allStrings && element.is_string();
        // An empty array also passes this test and becomes an empty QStringList. A mixed array
        // such as ["a", 1] becomes a QVariantList.
        if (allStrings) {
            QStringList strings;
            for (const Json &element : value)
                strings.append(QString::fromStdString(element.get_ref<const std::string &>()));
            return QVariant(strings);
        }
        QVariantList list;
        for (const Json &element : value) {
            std::optional<QVariant> converted = settingsValue(element);
            if (!converted)
                return std::nullopt;
            list.append(*std::move(converted));
        }
        return QVariant(list);
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::optional<QVariant> converted = settingsValue(it.value());
            if (!converted)
                return std::nullopt;
            map.insert(QString::fromStdString(it.key()), *std::move(converted));
        }
        return QVariant(map);
    }
    default:
        return QVariant();
    }
}

Json settingsJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        // The narrower integer types all fit in a signed 64-bit number, so they share one path.
        return std::int64_t(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return std::uint64_t(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // JSON has no form for NaN or infinity, so they are written as null.
        return std::isfinite(number) ? Json(number) : Json();
    }
    case QMetaType::QStringList: {
        Json array = Json::array();
        for (const QString &text : value.toStringList())
            array.push_back(text.toStdString());
        return array;
    }
    case QMetaType::QVariantList: {
        Json array = Json::array();
        for (const QVariant &element : value.toList())
            array.push_back(settingsJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = settingsJson(it.value());
        return object;
    }
    default:
        // Types without a case above, such as QUrl, are stored as their text and read back as
        // plain strings.
        if (value.isValid() && value.canConvert<QString>())
            return value.toString().toStdString();
        return Json();
    }
}

} // namespace

std::expected<QVariantMap, QString> parse(const QByteArray &bytes)
{
    // Blank text is not a JSON value, so it is answered before the parser sees it.
    if (bytes.trimmed().isEmpty())
        return QVariantMap();
    std::expected<Json, QString> document = StrictJsonParser::parse(bytes);
    if (!document)
        return std::unexpected(document.error());
    // Without this check a top-level array such as [1, 2] would pass through toMap() as an empty
    // map, and the settings would seem to be unset.
    if (!document->is_object())
        return std::unexpected(
            QCoreApplication::translate("JsonSettingsFormat", "设置文件的顶层不是 JSON 对象"));
    std::optional<QVariant> map = settingsValue(*document);
    if (!map)
        return std::unexpected(
            QCoreApplication::translate("JsonSettingsFormat", "设置文件中有超出可保存范围的整数"));
    return map->toMap();
}

QByteArray encoded(const QVariantMap &map)
{
    return QByteArray::fromStdString(
               settingsJson(QVariant(map)).dump(4, ' ', false, Json::error_handler_t::replace)) +
           '\n';
}

} // namespace JsonSettingsFormat

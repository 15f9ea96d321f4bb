/*
 * Converts single values to the form the history document stores, so that its writers share one
 * spelling for each type. The putOptional overloads differ only in the conversion they apply.
 */
#include "OperationHistoryJson.h"

#include "StoredDate.h"
#include "UuidText.h"

namespace OperationHistoryJson {

double date(const QDateTime &value)
{
    return StoredDate::toReferenceSeconds(value);
}

std::string uuid(const QUuid &value)
{
    return UuidText::of(value).toStdString();
}

nlohmann::json textList(const QStringList &values)
{
    nlohmann::json json = nlohmann::json::array();
    for (const QString &value : values)
        json.push_back(text(value));
    return json;
}

// An optional that holds an empty string still writes the key, with ""; only an optional without a
// value leaves it out.
void putOptional(nlohmann::json &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object[key] = text(*value);
}

void putOptional(nlohmann::json &object, const char *key, const std::optional<QUuid> &value)
{
    if (value)
        object[key] = uuid(*value);
}

void putOptional(nlohmann::json &object, const char *key, const std::optional<QDateTime> &value)
{
    if (value)
        object[key] = date(*value);
}

void putOptional(nlohmann::json &object, const char *key, const std::optional<qint64> &value)
{
    if (value)
        object[key] = *value;
}

} // namespace OperationHistoryJson

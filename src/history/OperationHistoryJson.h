#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// How the operation-history document writes its values: dates as seconds since
// 2001-01-01T00:00:00Z with fraction, UUIDs in upper case, strings as UTF-8, and an optional value
// left out entirely when it has none (never written as null). Pure, thread-safe.
namespace OperationHistoryJson {

inline std::string text(const QString &value)
{
    return value.toStdString();
}

double date(const QDateTime &value);
std::string uuid(const QUuid &value);
nlohmann::json textList(const QStringList &values);

void putOptional(nlohmann::json &object, const char *key, const std::optional<QString> &value);
void putOptional(nlohmann::json &object, const char *key, const std::optional<QUuid> &value);
void putOptional(nlohmann::json &object, const char *key, const std::optional<QDateTime> &value);
void putOptional(nlohmann::json &object, const char *key, const std::optional<qint64> &value);

} // namespace OperationHistoryJson

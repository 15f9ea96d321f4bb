#include "JsonSettingsFormat.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 9.0e15)
            return QVariant(qlonglong(d));
        return QVariant(d);
    }
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        bool allStrings = true;
        for (const QJsonValue &element : array)
            allStrings = allStrings && element.isString();
        if (allStrings) {
            QStringList strings;
            for (const QJsonValue &element : array)
                strings.append(element.toString());
            return QVariant(strings);
        }
        QVariantList list;
        for (const QJsonValue &element : array)
            list.append(fromJson(element));
        return QVariant(list);
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return QVariant(map);
    }
    default:
        return {};
    }
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    std::optional<QSettings::SettingsMap> parsed = parseJsonSettings(device.readAll());
    if (!parsed)
        return false;
    map.insert(*parsed);
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    // QJsonObject keeps its keys sorted.
    const QJsonObject object = QJsonObject::fromVariantMap(map);
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

} // namespace

std::optional<QSettings::SettingsMap> parseJsonSettings(const QByteArray &bytes)
{
    QSettings::SettingsMap map;
    if (bytes.trimmed().isEmpty())
        return map;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return map;
}

QSettings::Format jsonSettingsFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
    return format;
}

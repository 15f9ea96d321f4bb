#include "IgnoreRuleDocument.h"

#include "StoredDate.h"
#include "UuidText.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::json;
template <typename T> using Read = std::expected<T, IgnoreRuleRepositoryError>;

// Where a value sits in the document, as the error text names it: "rules[2].kind.type".
QString keyPath(const QString &parent, const char *key)
{
    const QString name = QString::fromUtf8(key);
    return parent.isEmpty() ? name : parent + u'.' + name;
}

std::unexpected<IgnoreRuleRepositoryError> missingKey(const QString &at)
{
    return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(
        QCoreApplication::translate("IgnoreRuleDocument", "缺少“%1”").arg(at)));
}

std::unexpected<IgnoreRuleRepositoryError> wrongType(const QString &at, const QString &expected)
{
    return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(
        QCoreApplication::translate("IgnoreRuleDocument", "“%1”应为%2").arg(at, expected)));
}

std::unexpected<IgnoreRuleRepositoryError> unknownValue(const QString &at, const QString &value)
{
    return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(
        QCoreApplication::translate("IgnoreRuleDocument", "“%1”的值“%2”无法识别").arg(at, value)));
}

QString objectType()
{
    return QCoreApplication::translate("IgnoreRuleDocument", "对象");
}

Read<const Json *> member(const Json &object, const char *key, const QString &parent)
{
    const auto found = object.find(key);
    if (found == object.end())
        return missingKey(keyPath(parent, key));
    return &*found;
}

Read<QString> stringMember(const Json &object, const char *key, const QString &parent)
{
    const Read<const Json *> value = member(object, key, parent);
    if (!value)
        return std::unexpected(value.error());
    if (!(*value)->is_string())
        return wrongType(keyPath(parent, key), QCoreApplication::translate("IgnoreRuleDocument", "字符串"));
    return QString::fromStdString((*value)->get<std::string>());
}

// A whole number; a number written with a fraction of zero counts as one.
Read<qint64> integerMember(const Json &object, const char *key, const QString &parent)
{
    const Read<const Json *> value = member(object, key, parent);
    if (!value)
        return std::unexpected(value.error());
    const Json &json = **value;
    if (json.is_number_integer() && !json.is_number_unsigned())
        return json.get<qint64>();
    if (json.is_number_unsigned() && json.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(json.get<quint64>());
    if (json.is_number_float()) {
        const double number = json.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
            return qint64(number);
    }
    return wrongType(keyPath(parent, key), QCoreApplication::translate("IgnoreRuleDocument", "整数"));
}

Read<double> numberMember(const Json &object, const char *key, const QString &parent)
{
    const Read<const Json *> value = member(object, key, parent);
    if (!value)
        return std::unexpected(value.error());
    if (!(*value)->is_number())
        return wrongType(keyPath(parent, key), QCoreApplication::translate("IgnoreRuleDocument", "数字"));
    return (*value)->get<double>();
}

Json kindToJson(const IgnoreRuleKind &kind)
{
    Json json = Json::object();
    json["type"] = storedForm(kind.tag()).toStdString();
    switch (kind.tag()) {
    case IgnoreRuleKind::KindTag::cleanupCandidate:
        json["locationID"] = kind.locationID().toStdString();
        json["path"] = kind.path().toStdString();
        break;
    case IgnoreRuleKind::KindTag::residueCandidate:
        json["bundleIdentifier"] = kind.bundleIdentifier().toStdString();
        json["residueKind"] = storedFormJson(kind.residueKind());
        json["path"] = kind.path().toStdString();
        break;
    case IgnoreRuleKind::KindTag::fixedPath:
    case IgnoreRuleKind::KindTag::applicationPath:
        json["path"] = kind.path().toStdString();
        break;
    case IgnoreRuleKind::KindTag::applicationBundleIdentifier:
        json["bundleIdentifier"] = kind.bundleIdentifier().toStdString();
        break;
    }
    return json;
}

Read<IgnoreRuleKind> kindFromJson(const Json &json, const QString &at)
{
    if (!json.is_object())
        return wrongType(at, objectType());
    const Read<QString> type = stringMember(json, "type", at);
    if (!type)
        return std::unexpected(type.error());
    const std::optional<IgnoreRuleKind::KindTag> tag = fromStoredForm<IgnoreRuleKind::KindTag>(*type);
    if (!tag)
        return unknownValue(keyPath(at, "type"), *type);

    if (*tag == IgnoreRuleKind::KindTag::applicationBundleIdentifier) {
        const Read<QString> identifier = stringMember(json, "bundleIdentifier", at);
        if (!identifier)
            return std::unexpected(identifier.error());
        return IgnoreRuleKind::applicationBundleIdentifier(*identifier);
    }
    const Read<QString> path = stringMember(json, "path", at);
    if (!path)
        return std::unexpected(path.error());
    switch (*tag) {
    case IgnoreRuleKind::KindTag::cleanupCandidate: {
        const Read<QString> locationID = stringMember(json, "locationID", at);
        if (!locationID)
            return std::unexpected(locationID.error());
        return IgnoreRuleKind::cleanupCandidate(*locationID, *path);
    }
    case IgnoreRuleKind::KindTag::residueCandidate: {
        const Read<QString> identifier = stringMember(json, "bundleIdentifier", at);
        if (!identifier)
            return std::unexpected(identifier.error());
        const Read<QString> residueWord = stringMember(json, "residueKind", at);
        if (!residueWord)
            return std::unexpected(residueWord.error());
        const std::optional<AppResidueKind> residueKind = fromStoredForm<AppResidueKind>(*residueWord);
        if (!residueKind)
            return unknownValue(keyPath(at, "residueKind"), *residueWord);
        return IgnoreRuleKind::residueCandidate(*identifier, *residueKind, *path);
    }
    case IgnoreRuleKind::KindTag::fixedPath:
        return IgnoreRuleKind::fixedPath(*path);
    case IgnoreRuleKind::KindTag::applicationPath:
        return IgnoreRuleKind::applicationPath(*path);
    case IgnoreRuleKind::KindTag::applicationBundleIdentifier:
        break;
    }
    return unknownValue(keyPath(at, "type"), *type);
}

Json ruleToJson(const IgnoreRule &rule)
{
    Json json = Json::object();
    json["createdAt"] = StoredDate::toReferenceSeconds(rule.createdAt);
    json["displayName"] = rule.displayName.toStdString();
    json["id"] = UuidText::of(rule.id).toStdString();
    json["kind"] = kindToJson(rule.kind);
    json["originalPath"] = rule.originalPath.toStdString();
    json["schemaVersion"] = rule.schemaVersion;
    return json;
}

Read<IgnoreRule> ruleFromJson(const Json &json, const QString &at)
{
    if (!json.is_object())
        return wrongType(at, objectType());
    IgnoreRule rule;

    const Read<QString> idText = stringMember(json, "id", at);
    if (!idText)
        return std::unexpected(idText.error());
    const std::optional<QUuid> id = UuidText::parse(*idText);
    if (!id)
        return unknownValue(keyPath(at, "id"), *idText);
    rule.id = *id;

    const Read<qint64> schemaVersion = integerMember(json, "schemaVersion", at);
    if (!schemaVersion)
        return std::unexpected(schemaVersion.error());
    rule.schemaVersion = *schemaVersion;

    const Read<const Json *> kindJson = member(json, "kind", at);
    if (!kindJson)
        return std::unexpected(kindJson.error());
    Read<IgnoreRuleKind> kind = kindFromJson(**kindJson, keyPath(at, "kind"));
    if (!kind)
        return std::unexpected(kind.error());
    rule.kind = std::move(*kind);

    const Read<QString> displayName = stringMember(json, "displayName", at);
    if (!displayName)
        return std::unexpected(displayName.error());
    rule.displayName = *displayName;

    const Read<QString> originalPath = stringMember(json, "originalPath", at);
    if (!originalPath)
        return std::unexpected(originalPath.error());
    rule.originalPath = *originalPath;

    const Read<double> createdAt = numberMember(json, "createdAt", at);
    if (!createdAt)
        return std::unexpected(createdAt.error());
    // About 300,000 years either side of 2001: beyond that no date converts reliably.
    if (!(std::fabs(*createdAt) < 1e13))
        return unknownValue(keyPath(at, "createdAt"), QString::number(*createdAt));
    rule.createdAt = StoredDate::fromReferenceSeconds(*createdAt);
    return rule;
}

} // namespace

nlohmann::json IgnoreRuleDocument::toJson() const
{
    Json rulesJson = Json::array();
    for (const IgnoreRule &rule : rules)
        rulesJson.push_back(ruleToJson(rule));
    Json json = Json::object();
    json["rules"] = std::move(rulesJson);
    json["schemaVersion"] = schemaVersion;
    return json;
}

std::expected<qint64, IgnoreRuleRepositoryError>
IgnoreRuleDocument::schemaVersionOf(const nlohmann::json &json)
{
    if (!json.is_object())
        return wrongType(QCoreApplication::translate("IgnoreRuleDocument", "文档"), objectType());
    return integerMember(json, "schemaVersion", {});
}

std::expected<IgnoreRuleDocument, IgnoreRuleRepositoryError>
IgnoreRuleDocument::fromJson(const nlohmann::json &json)
{
    const Read<qint64> version = schemaVersionOf(json);
    if (!version)
        return std::unexpected(version.error());
    IgnoreRuleDocument document;
    document.schemaVersion = *version;

    const Read<const Json *> rulesJson = member(json, "rules", {});
    if (!rulesJson)
        return std::unexpected(rulesJson.error());
    if (!(*rulesJson)->is_array())
        return wrongType(QStringLiteral("rules"), QCoreApplication::translate("IgnoreRuleDocument", "数组"));
    for (std::size_t i = 0; i < (*rulesJson)->size(); ++i) {
        Read<IgnoreRule> rule = ruleFromJson((**rulesJson)[i], QStringLiteral("rules[%1]").arg(i));
        if (!rule)
            return std::unexpected(rule.error());
        document.rules.append(std::move(*rule));
    }
    return document;
}

std::expected<void, IgnoreRuleRepositoryError> IgnoreRuleDocument::validate() const
{
    if (schemaVersion != currentSchemaVersion)
        return std::unexpected(IgnoreRuleRepositoryError::unknownSchema(schemaVersion));
    for (const IgnoreRule &rule : rules) {
        if (rule.schemaVersion != IgnoreRule::currentSchemaVersion)
            return std::unexpected(IgnoreRuleRepositoryError::unknownRuleSchema(rule.id, rule.schemaVersion));
        if (!rule.isStructurallyValid())
            return std::unexpected(IgnoreRuleRepositoryError::invalidRule(rule.id));
    }
    return {};
}

/*
 * Turns a list of ignore rules into JSON and back, and checks the result. Reading and checking are
 * separate steps: fromJson() fails on members it cannot read, while versions and the content of
 * rules are judged by validate(), which the caller has to run as well. The readers do not stop at
 * each failure; they leave it in the JsonObjectReader, and fromJson() looks there before it hands
 * out a document. Member names and stored words must stay the same in the writing and reading
 * functions.
 */
#include "IgnoreRuleDocument.h"

#include "JsonObjectReader.h"
#include "StoredDate.h"
#include "UuidText.h"

namespace {

using Json = nlohmann::json;
template <typename T> using Read = std::expected<T, IgnoreRuleRepositoryError>;

std::unexpected<IgnoreRuleRepositoryError> malformed(const QString &text)
{
    return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(text));
}

Json kindToJson(const IgnoreRuleKind &kind)
{
    Json json = Json::object();
    json["type"] = storedForm(kind.tag()).toStdString();
    // Each kind writes just the members it uses, and kindFrom() asks for the same ones. A new kind
    // needs a case in both.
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

// Reads a rule's kind; an unknown kind or residue word is a failure of `reader`.
std::optional<IgnoreRuleKind> kindFrom(JsonObjectReader reader)
{
    const QString type = reader.string("type");
    // Leaving here keeps the reader's own failure for a missing `type`, instead of going on to
    // reject its value as an unknown word.
    if (reader.failed())
        return std::nullopt;
    const std::optional<IgnoreRuleKind::KindTag> tag = fromStoredForm<IgnoreRuleKind::KindTag>(type);
    if (!tag) {
        reader.rejectValue("type", type);
        return std::nullopt;
    }
    // Handled before `path` is read, because this kind is stored without one and asking for it
    // would fail a good rule.
    if (*tag == IgnoreRuleKind::KindTag::applicationBundleIdentifier)
        return IgnoreRuleKind::applicationBundleIdentifier(reader.string("bundleIdentifier"));

    const QString path = reader.string("path");
    switch (*tag) {
    case IgnoreRuleKind::KindTag::cleanupCandidate:
        // A member that could not be read still yields a kind here, as in the path cases below;
        // the failure shows in the reader, not in the return value.
        return IgnoreRuleKind::cleanupCandidate(reader.string("locationID"), path);
    case IgnoreRuleKind::KindTag::residueCandidate: {
        const QString identifier = reader.string("bundleIdentifier");
        const QString residueWord = reader.string("residueKind");
        // Checked before the word is looked up, so that an unreadable member is not reported as an
        // unknown residue word.
        if (reader.failed())
            return std::nullopt;
        const std::optional<AppResidueKind> residueKind = fromStoredForm<AppResidueKind>(residueWord);
        if (!residueKind) {
            reader.rejectValue("residueKind", residueWord);
            return std::nullopt;
        }
        return IgnoreRuleKind::residueCandidate(identifier, *residueKind, path);
    }
    case IgnoreRuleKind::KindTag::fixedPath:
        return IgnoreRuleKind::fixedPath(path);
    case IgnoreRuleKind::KindTag::applicationPath:
        return IgnoreRuleKind::applicationPath(path);
    // Already returned above; listed so that the switch names each kind.
    case IgnoreRuleKind::KindTag::applicationBundleIdentifier:
        break;
    }
    return std::nullopt;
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

// Reads one rule; the members are read in this order so that the first failure named is stable.
IgnoreRule ruleFrom(JsonObjectReader &reader)
{
    IgnoreRule rule;
    rule.id = reader.uuid("id");
    rule.schemaVersion = reader.integer("schemaVersion");
    // Without a kind the rule keeps its default one and reading goes on. Such a rule must not be
    // used: whether the document stands is decided by the reader's failure.
    if (std::optional<IgnoreRuleKind> kind = kindFrom(reader.object("kind")))
        rule.kind = std::move(*kind);
    rule.displayName = reader.string("displayName");
    rule.originalPath = reader.string("originalPath");
    rule.createdAt = reader.referenceDate("createdAt");
    return rule;
}

} // namespace

nlohmann::json IgnoreRuleDocument::toJson() const
{
    // Made an array explicitly, since a default JSON value is null and an empty list has to be
    // written as [].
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
    // Looks at the version alone, so a document of another layout can be recognised even if its
    // rules could not be read by fromJson().
    const std::expected<qint64, QString> version = JsonObjectReader::versionOf(json, "schemaVersion");
    if (!version)
        return malformed(version.error());
    return *version;
}

std::expected<IgnoreRuleDocument, IgnoreRuleRepositoryError>
IgnoreRuleDocument::fromJson(const nlohmann::json &json)
{
    JsonObjectReader reader(json, {});
    IgnoreRuleDocument document;
    document.schemaVersion = reader.integer("schemaVersion");
    document.rules = reader.objectList("rules", ruleFrom);
    if (reader.failure())
        return malformed(*reader.failure());
    return document;
}

// Stops at the first problem, the document's version before its rules. A document without rules is
// valid if its version is.
std::expected<void, IgnoreRuleRepositoryError> IgnoreRuleDocument::validate() const
{
    if (schemaVersion != currentSchemaVersion)
        return std::unexpected(IgnoreRuleRepositoryError::unknownSchema(schemaVersion));
    for (const IgnoreRule &rule : rules) {
        // isStructurallyValid() tests the version too, so this has to come first: a rule of
        // version 2 is then reported as an unknown rule layout, not as an invalid rule.
        if (rule.schemaVersion != IgnoreRule::currentSchemaVersion)
            return std::unexpected(IgnoreRuleRepositoryError::unknownRuleSchema(rule.id, rule.schemaVersion));
        if (!rule.isStructurallyValid())
            return std::unexpected(IgnoreRuleRepositoryError::invalidRule(rule.id));
    }
    return {};
}

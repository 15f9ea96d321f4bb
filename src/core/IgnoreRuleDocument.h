#pragma once

#include "IgnoreRule.h"
#include "IgnoreRuleRepositoryError.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <expected>

// Everything the ignore-rule file holds: its layout version and the rules in the store's order.
//
// The JSON form is {"rules": [...], "schemaVersion": 1}; each rule is {"createdAt" (seconds since
// 2001-01-01T00:00:00Z with fraction), "displayName", "id" (upper-case UUID), "kind", "originalPath",
// "schemaVersion"}, and each kind is {"type", plus "locationID", "bundleIdentifier", "residueKind"
// (the residue kind's stored word) and "path" as the type carries them}. Reading requires every key
// with its JSON type and ignores keys it does not know. Plain value, any thread.
struct IgnoreRuleDocument
{
    static constexpr qint64 currentSchemaVersion = 1;

    qint64 schemaVersion = currentSchemaVersion;
    QList<IgnoreRule> rules;

    nlohmann::json toJson() const;
    // Reads the version alone, so that a document of another version is recognised whatever the
    // shape of the rest.
    static std::expected<qint64, IgnoreRuleRepositoryError> schemaVersionOf(const nlohmann::json &json);
    // Reads the whole document; a missing key, a wrong JSON type or an unknown stored word fails
    // with `malformedDocument`. Does not validate.
    static std::expected<IgnoreRuleDocument, IgnoreRuleRepositoryError> fromJson(const nlohmann::json &json);

    // The check made on every load and every save: the document's version first, then each rule in
    // order (its version, then its structure); the first failure decides.
    std::expected<void, IgnoreRuleRepositoryError> validate() const;

    bool operator==(const IgnoreRuleDocument &) const = default;
};

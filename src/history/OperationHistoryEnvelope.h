#pragma once

#include "OperationHistoryRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <expected>

// The whole "operation-history.json" document: its format version (always written as 1), the marker
// of the one-time import of the older summary files (written as 1 and then carried over unchanged),
// the notices for the history page and the records, newest first.
//
// Written pretty-printed with sorted keys; read strictly (StrictJsonParser, then every required key
// with its JSON type), or the document cannot be read at all. The store reads the version alone
// first and refuses any version but 1 before the rest is decoded. Plain value, any thread.
struct OperationHistoryEnvelope
{
    static constexpr qint64 currentSchemaVersion = 1;
    static constexpr qint64 currentLegacyMigrationVersion = 1;

    qint64 schemaVersion = currentSchemaVersion;
    qint64 legacyMigrationVersion = currentLegacyMigrationVersion;
    QStringList migrationNotes;
    QList<OperationHistoryRecord> entries;

    // The one notice a cleared history keeps.
    static QString clearedNotice();

    nlohmann::json toJson() const;
    static OperationHistoryEnvelope fromJson(JsonObjectReader reader);

    // The document's bytes as the store writes them.
    QByteArray encoded() const;
    // The whole document from its JSON value, whatever its version, or why it cannot be read.
    static std::expected<OperationHistoryEnvelope, QString> fromDocument(const nlohmann::json &document);
    // The document read from its bytes (strict JSON, then fromDocument), or why it cannot be read.
    static std::expected<OperationHistoryEnvelope, QString> decoded(const QByteArray &bytes);

    bool operator==(const OperationHistoryEnvelope &) const = default;
};

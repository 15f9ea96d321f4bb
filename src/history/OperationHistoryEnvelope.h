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
// Written pretty-printed with sorted keys; read strictly: every required key with its JSON type, or
// the document cannot be read at all. The version is not judged here: the store refuses any version
// but 1 after the document has been read. Plain value, any thread.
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
    // The document read from its bytes, or why it cannot be read (in the user's language).
    static std::expected<OperationHistoryEnvelope, QString> decoded(const QByteArray &bytes);

    bool operator==(const OperationHistoryEnvelope &) const = default;
};

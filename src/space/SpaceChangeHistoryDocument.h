#pragma once

#include "SpaceChangeSnapshot.h"

#include <QByteArray>

#include <expected>

// The stored form of the space-change history: {"formatVersion": 1, "snapshots": [...]}, compact,
// with the keys of every object sorted. Pure; any thread.
namespace SpaceChangeHistoryDocument {

inline constexpr qint64 formatVersion = 1;

enum class ReadFailure : quint8
{
    // Not JSON, not the document's shape, or a member of the wrong JSON type.
    undecodable,
    // A readable document of another format version.
    otherVersion,
};

// The bytes of a document holding `snapshots`; fails (with the reason) when a snapshot cannot be
// written, such as a time that is not finite.
std::expected<QByteArray, QString> encoded(const QList<SpaceChangeSnapshot> &snapshots);

// The snapshots of a stored document. The version is read first, so a newer writer's document is
// recognised whatever the shape of the rest.
std::expected<QList<SpaceChangeSnapshot>, ReadFailure> decoded(QByteArrayView bytes);

} // namespace SpaceChangeHistoryDocument

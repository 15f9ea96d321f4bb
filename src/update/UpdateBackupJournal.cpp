/*
 * Turns an update's journal into canonical JSON bytes and back, with the same eight keys named on
 * both sides; a key changed in one function must change in the other.
 */
#include "UpdateBackupJournal.h"

#include "CanonicalJsonWriter.h"
#include "JsonObjectReader.h"
#include "StrictJsonParser.h"

std::optional<QByteArray> UpdateBackupJournal::encoded() const
{
    const auto object = CanonicalJsonWriter::object({
        {QStringLiteral("channel"), channel},
        {QStringLiteral("id"), transactionID},
        {QStringLiteral("originalPath"), originalPath},
        {QStringLiteral("stagingVolume"), stagingVolume},
        {QStringLiteral("startedAt"), startedAt},
        {QStringLiteral("targetBuild"), targetBuild},
        {QStringLiteral("targetVersion"), targetVersion},
        {QStringLiteral("targetVolume"), targetVolume},
    });
    // The writer gives no object when a value cannot be written, and no partial journal is passed
    // on.
    if (!object)
        return std::nullopt;
    // Outside its texts compact JSON holds no "/", so every one belongs to a text.
    QByteArray data = *object;
    // "/a/b" becomes "\/a\/b", which JSON reads as the same text, so decoded() needs no step to
    // undo it.
    data.replace("/", "\\/");
    return data;
}

std::optional<UpdateBackupJournal> UpdateBackupJournal::decoded(QByteArrayView bytes)
{
    const std::expected<nlohmann::json, QString> document = StrictJsonParser::parse(bytes);
    if (!document || !document->is_object())
        return std::nullopt;
    JsonObjectReader reader(*document, {});
    UpdateBackupJournal journal;
    journal.channel = reader.string("channel");
    journal.transactionID = reader.string("id");
    journal.originalPath = reader.string("originalPath");
    journal.stagingVolume = reader.string("stagingVolume");
    journal.startedAt = reader.string("startedAt");
    journal.targetBuild = reader.integer("targetBuild");
    journal.targetVersion = reader.string("targetVersion");
    journal.targetVolume = reader.string("targetVolume");
    // One check after all the reads covers them together, so a half-filled journal never leaves
    // this function.
    if (reader.failed())
        return std::nullopt;
    return journal;
}
